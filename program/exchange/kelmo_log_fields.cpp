/*
 * Appends the program's fields to the last line of a code page 1252 log and rewrites the whole
 * file. The bytes are converted to UTF-8, split into lines, changed, joined and converted back.
 * Nothing looks for fields already there, so a second call on the same last line adds them again.
 */
#include "exchange/kelmo_log_fields.h"

#include <QString>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/text.h"

namespace vard99 {

namespace {

// Replaces character for character: "A;B" becomes "A B".
std::string FieldText(std::string text) {
  for (char& c : text)
    if (c == ';' || c == '\r' || c == '\n') c = ' ';
  return text;
}

}  // namespace

// asprintf reads %s as UTF-8, so the line must be converted first. nearbyint rounds halves to even
// in the default mode: 62.5 gives 62.
std::string KelmoLineWithFields(const std::string& line, const KelmoFields& f) {
  return QString::asprintf("%s;%d;%d;%lld;%s;%lld;%s;%d;%d", line.c_str(),
                           int(f.weightShortfall), int(f.plateLoadedAtStart),
                           static_cast<long long>(f.measureKey),
                           FieldText(f.patientName).c_str(),
                           static_cast<long long>(f.patientKey), FieldText(f.time).c_str(),
                           f.patientWeight, static_cast<int>(std::nearbyint(f.measuredLoad)))
      .toStdString();
}

bool AddKelmoFields(const std::filesystem::path& log, const KelmoFields& fields) {
  std::ifstream in(log, std::ios::binary);
  if (!in) return false;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  std::istringstream text(platform::cp1252ToUtf8(bytes));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) {
    // getline leaves the "\r" of a CRLF ending, and the fields would otherwise land after it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (lines.empty()) return false;
  lines.back() = KelmoLineWithFields(lines.back(), fields);

  std::filesystem::path temp = log;
  temp += ".tmp";
  std::error_code ec;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << platform::utf8ToCp1252(platform::joinCrlf(lines));
    // Closing flushes the buffer, so a full disk shows in the stream's state before the log is
    // replaced.
    out.close();
    if (!out) {
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, log, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

}  // namespace vard99

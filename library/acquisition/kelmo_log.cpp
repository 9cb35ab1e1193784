// The coupled-acquisition log: its file, its counters and the line of a coupled recording.
#include "acquisition/kelmo_log.h"

#include <QDate>
#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <vector>

#include "settings/library_state.h"
#include "plates/posture/posture_plate.h"
#include "settings/settings_text.h"
#include "acquisition/acquisition.h"
#include "platform/files.h"
#include "platform/text.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

namespace {

using TLines = std::vector<std::string>;

// Counter line of each acquisition type; any other type counts as "other".
constexpr int kKelmoStaticLine = 2;
constexpr int kKelmoDynamicLine = 3;
constexpr int kKelmoSequenceLine = 4;
constexpr int kKelmoOtherLine = 5;  // coupled recordings and any other kind

// Load cells of the posture plate in the order of the log: G, C, D.
constexpr int kLogCells[] = {0, 2, 1};

// The eight lines of a new log.
TLines InitialLines() {
  return {"0", "0", "0", "0", "0", "Date1", "Date2", kKelmoHeader};
}

// The lines of the log, UTF-8 without their ends; false when it cannot be read.
bool ReadLines(const std::filesystem::path& path, TLines& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return false;
  std::istringstream text(platform::cp1252ToUtf8(bytes));
  lines.clear();
  for (std::string line; std::getline(text, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  // A log cut short gets its missing leading lines back.
  const TLines initial = InitialLines();
  for (std::size_t i = lines.size(); i < initial.size(); ++i) lines.push_back(initial[i]);
  return true;
}

// Writes the whole log beside it and renames it over, so that a failed write keeps
// the previous log.
bool SaveLines(const std::filesystem::path& path, const TLines& lines) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << platform::utf8ToCp1252(platform::joinCrlf(lines));
    out.close();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

// A counter line's value; a line that holds no integer counts as 0.
int32_t CounterValue(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  const std::size_t last = line.find_last_not_of(' ');
  int32_t value = 0;
  if (first == std::string::npos) return 0;
  const char* begin = line.data() + first;
  const char* end = line.data() + last + 1;
  const auto [stop, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && stop == end ? value : 0;
}

int32_t Increment(std::string& line) {
  const int32_t value = CounterValue(line) + 1;
  line = std::to_string(value);
  return value;
}

int CounterLineOf(TAcqType type) {
  switch (type) {
    case TAcqType::Static:
      return kKelmoStaticLine;
    case TAcqType::TwoFeet:
      return kKelmoDynamicLine;
    case TAcqType::Sequence:
      return kKelmoSequenceLine;
    default:
      return kKelmoOtherLine;
  }
}

std::string Decimals(float value) {
  return platform::formatNumber("%.02f", static_cast<double>(value),
                                platform::DecimalSeparator::System);
}

}  // namespace

std::filesystem::path KelmoLogPath() {
  return platform::resolveNoCase(HostFolder, kKelmoLogFileName);
}

bool SetKelmoLogLine(int line, const std::string& text) {
  const std::filesystem::path path = KelmoLogPath();
  TLines lines;
  if (line < 1 || !std::filesystem::exists(path) || !ReadLines(path, lines)) return false;
  if (lines.size() < static_cast<std::size_t>(line)) lines.resize(line);
  lines[line - 1] = text;
  return SaveLines(path, lines);
}

void TAcqui::WriteKelmoLog(float xPodo, float yPodo, float xPost, float yPost) {
  const std::filesystem::path path = KelmoLogPath();
  if (!std::filesystem::exists(path) && !SaveLines(path, InitialLines())) return;
  TLines lines;
  if (!ReadLines(path, lines)) return;

  lines[kKelmoHeaderLine - 1] = kKelmoHeader;
  Increment(lines[kKelmoAllLine - 1]);
  const int32_t counted = Increment(lines[CounterLineOf(TypeAcq) - 1]);

  if (TypeAcq == TAcqType::Coupled) {
    std::vector<std::string> fields = {std::to_string(counted), ShortDateText(QDate::currentDate()),
                                       std::to_string(Frequence)};
    for (const int cell : kLogCells) {
      int32_t min = 0, max = 0, mean = 0;
      ChannelStats(PosturePlate.RawChannels[cell], min, max, mean);
      for (const int32_t v : {PosturePlate.Offsets[cell], min, mean, max})
        fields.push_back(std::to_string(v));
    }
    for (const float v : {xPodo, yPodo, xPost, yPost, xPost - xPodo, yPost - yPodo})
      fields.push_back(Decimals(v));
    fields.push_back(AgeingComp ? "1" : "0");
    std::string line = fields[0];
    for (std::size_t i = 1; i < fields.size(); ++i) line += ";" + fields[i];
    lines.push_back(line);
  }
  SaveLines(path, lines);
}

}  // namespace vardbox

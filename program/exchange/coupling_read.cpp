// Reading the coupling files into commands.
#include <QString>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "shell/app_log.h"
#include "shell/configuration.h"
#include "exchange/coupling_files.h"
#include "shell/date_text.h"
#include "shell/number_text.h"

namespace vard99 {

namespace fs = std::filesystem;

namespace {

// A record's fields are found by their place alone, so a line too many or too few shifts every
// field after it; the end line is the check on that.
constexpr int kRecordLines = 17;
// A birth date that does not read is the date value 0.
const QDate kNoDate(1899, 12, 30);
// COUPLAGE.INI: an eight-character birth date that does not convert, and one of
// another length.
const QDate kUnreadableIniDate(1993, 3, 3);
const QDate kMisshapenIniDate(1992, 2, 2);

// Any other code, the 0 passed for an empty line included, gives None and does not drop the
// record.
CouplingSex SexOf(char code) {
  if (code == '1') return CouplingSex::Male;
  if (code == '2') return CouplingSex::Female;
  return CouplingSex::None;
}

// Rounds to the nearest whole number, a tie going to the even one under the default rounding mode:
// 172.5 gives 172 and 173.5 gives 174. The range is tested before the cast because converting a
// value outside uint16_t is undefined.
std::optional<uint16_t> HeightOf(const std::string& text) {
  const auto value = StrToFloatAnySep(text);
  if (!value) return std::nullopt;
  const double rounded = std::nearbyint(*value);
  if (rounded < 0 || rounded > 65535) return std::nullopt;
  return static_cast<uint16_t>(rounded);
}

// Base 10 only, blanks around the number allowed; empty text, a decimal part or an overflow gives
// no value, which makes the caller skip the record.
std::optional<int32_t> WholeNumber(const std::string& text) {
  bool ok = false;
  const int value = QString::fromStdString(text).trimmed().toInt(&ok);
  return ok ? std::optional<int32_t>(value) : std::nullopt;
}

// The first characters of outside text, to name a record in the log.
std::string Shown(const std::string& text) {
  constexpr std::size_t kShown = 60;
  return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
}

// Blanks around the "#" do not matter. A line cut at the limit has empty text and so never counts
// as an end line.
bool EndLine(const CouplingLine& line) {
  return QString::fromStdString(line.Text).trimmed() == QStringLiteral("#");
}

// A line that holds only a command letter: the first line of a record.
bool StartLine(const CouplingLine& line) {
  // Stricter than the check on a record's first line, which looks at the first character only:
  // here the letter must stand alone, so that a name such as "Martin" is not taken for a new
  // record.
  const QString text = QString::fromStdString(line.Text).trimmed();
  return text.size() == 1 && QStringLiteral("AMSR").contains(text);
}

}  // namespace

std::optional<fs::path> FindCouplingFile(const fs::path& folder, const std::string& name) {
  const auto found = platform::findFileNoCase(folder, name);
  std::error_code ec;
  // symlink_status looks at the link itself, not at its target, which is what makes a link fail
  // the regular-file test.
  if (!found || !fs::is_regular_file(fs::symlink_status(*found, ec))) return std::nullopt;
  return found;
}

bool ReadCouplingBytes(const fs::path& file, std::size_t limit, std::string& bytes) {
  const std::string name = file.filename().string();
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  if (ec || !in) {
    WriteAppLog("couplage : " + name + " : lecture impossible");
    return false;
  }
  // The buffer never exceeds limit + 1 bytes, whatever size the file reports. A 100-byte file gets
  // 101 bytes, the read stops at the end of the file, and gcount brings the string back to 100.
  bytes.assign(std::min<std::size_t>(size, limit) + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (size > limit || bytes.size() > limit) {
    WriteAppLog("couplage : " + name + " : plus de " + std::to_string(limit) +
                " octets, refusé et laissé en place");
    bytes.clear();
    return false;
  }
  return true;
}

bool ReadExchangeFile(const fs::path& file, const Configuration& config, TCommandList& list) {
  // Cleared before the read, so that a refused file leaves an empty list and not the commands of
  // an earlier one.
  ClearCouplingCommands(list);
  std::string bytes;
  if (!ReadCouplingBytes(file, kExchangeFileLimit, bytes)) return false;
  ParseExchangeFile(SplitCouplingLines(bytes), config, list);
  return true;
}

std::vector<CouplingLine> SplitCouplingLines(const std::string& bytes) {
  std::vector<CouplingLine> lines;
  // The programs that write the file today write UTF-8; older ones Windows-1252, whose
  // accented letters never make valid UTF-8.
  const bool utf8 = platform::isValidUtf8(bytes);
  // Passing over the mark lets the first line begin with its command letter. Offsets still count
  // from the file's first byte, so that line then has offset 3.
  std::size_t start = utf8 && bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  while (start < bytes.size()) {
    // CR LF, LF or CR alone ends a line.
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    CouplingLine line;
    line.Offset = start;
    const std::size_t length = end - start;
    // A line over the limit keeps its place in the list with empty text, so the 17-line count of
    // the records around it still holds.
    if (length > kCouplingLineLimit) {
      line.TooLong = true;
    } else {
      // Converted after the split, so that Offset and length count bytes of the file: an accented
      // letter takes one byte in Windows-1252 but two in UTF-8.
      line.Text =
          utf8 ? bytes.substr(start, length) : platform::cp1252ToUtf8(bytes.substr(start, length));
    }
    lines.push_back(std::move(line));
    // For "A\r\nB" the first line ends at 1 and the next starts at 3. At the end of the bytes the
    // comparison sees an empty piece and start moves past the end, which stops the loop; a final
    // line break therefore adds no empty line.
    start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

void ParseExchangeFile(const std::vector<CouplingLine>& lines, const Configuration& config,
                       TCommandList& list) {
  const auto skipped = [](int record, std::size_t at, const std::string& why) {
    WriteAppLog("couplage : " + std::string(kExchangeFile) + " : enregistrement " +
                std::to_string(record) + " (ligne " + std::to_string(at + 1) + ") " + why +
                ", ignoré");
  };
  // Skipped records are counted too, so the number in the log and in the command is the record's
  // place in the file.
  int record = 0;
  for (std::size_t at = 0; at < lines.size();) {
    ++record;
    if (at + kRecordLines > lines.size()) {
      // A last record without all its lines (blank lines at the end are no record).
      if (std::any_of(lines.begin() + std::ptrdiff_t(at), lines.end(),
                      [](const CouplingLine& l) { return l.TooLong || !l.Text.empty(); }))
        skipped(record, at, "incomplet");
      return;
    }
    // Counts from 1, as the record's lines do: line(1) is the letter and line(17) the end line.
    const auto line = [&](int n) -> const std::string& { return lines[at + std::size_t(n) - 1].Text; };
    std::string why;
    const std::string& letter = line(1);
    const auto weight = StrToFloatAnySep(line(6));
    const auto height = HeightOf(line(7));
    const auto shoeSize = StrToFloatAnySep(line(8));
    const auto flag2 = WholeNumber(line(16));
    // Tested first, because a cut line has empty text: in a name or note it would pass as an empty
    // field, elsewhere it would be logged under the wrong reason.
    if (std::any_of(lines.begin() + std::ptrdiff_t(at),
                    lines.begin() + std::ptrdiff_t(at + kRecordLines),
                    [](const CouplingLine& l) { return l.TooLong; })) {
      why = "d'une ligne de plus de " + std::to_string(kCouplingLineLimit) + " octets";
    } else if (letter.empty() || std::string("AMSR").find(letter[0]) == std::string::npos) {
      why = "illisible (commande)";
    } else if (!weight || !height || !shoeSize || !flag2) {
      why = "illisible (nombre)";
    } else if (!EndLine(lines[at + kRecordLines - 1])) {
      why = "illisible (ligne de fin)";
    }
    if (!why.empty()) {
      skipped(record, at, why + " : " + Shown(line(1)) + " " + Shown(line(2)) + " " + Shown(line(3)));
      // The record ends at its end line or where the next record starts, whichever
      // comes first, so that a damaged record never takes a good one with it; else
      // after its 17 lines.
      const auto begin = lines.begin() + std::ptrdiff_t(at);
      // The search starts one line after the record's first, which may itself be a lone letter;
      // matching it would leave `at` where it is and loop forever. For a record at 0 that lacks a
      // line, "#" is found at index 15 and reading resumes at 16; a lone letter at 15 would resume
      // at 15 itself.
      const auto end = std::find_if(begin + 1, begin + kRecordLines, [](const CouplingLine& l) {
        return EndLine(l) || StartLine(l);
      });
      if (end == begin + kRecordLines)
        at += kRecordLines;
      else
        at = static_cast<std::size_t>(end - lines.begin()) + (EndLine(*end) ? 1 : 0);
      continue;
    }

    TCommand c;
    c.Record = record;
    c.Offset = lines[at].Offset;
    c.Letter = letter[0];
    c.Nom = line(2);
    c.Prenom = line(3);
    // Unlike a bad number, a bad date does not drop the record.
    c.BirthDate = ParseDate(line(4), config.ShortDateFormat).value_or(kNoDate);
    c.Sex = SexOf(line(5).empty() ? 0 : line(5)[0]);
    c.Weight = float(*weight);
    c.Height = *height;
    c.ShoeSize = float(*shoeSize);
    c.Address = line(9);
    c.Town = line(10);
    c.PostCode = line(11);
    c.PrivatePhone = line(12);
    c.Mobile = line(13);
    c.Mail = line(14);
    c.Note = line(15);
    c.Flag2 = *flag2;
    AddCouplingCommand(list, std::move(c));
    at += kRecordLines;
  }
}

// Adds to `list` without clearing it, unlike ReadExchangeFile.
bool ReadCouplingIni(const fs::path& file, TCommandList& list) {
  std::string bytes;
  if (!ReadCouplingBytes(file, kCouplingIniLimit, bytes)) return false;
  // The bytes were read only to apply the size limit and log a failure; IniFile opens the file by
  // its path.
  bytes.clear();
  // UTF-8 when the file is valid UTF-8, else Windows-1252, as EXCHANGE.TXT.
  const platform::IniFile ini(file, {platform::IniEncoding::Utf8, true});
  const auto text = [&](const char* key) { return ini.readString("Patient", key, ""); };
  const auto weight = StrToFloatAnySep(ini.readString("DossierMedical", "Poids", ""));
  const auto height = HeightOf(ini.readString("DossierMedical", "Taille", ""));
  const auto shoeSize = StrToFloatAnySep(ini.readString("DossierMedical", "Pointure", ""));
  if (!weight || !height || !shoeSize) {
    WriteAppLog("couplage : " + std::string(kCouplingIniFile) + " : patient illisible (nombre), ignoré");
    // The file itself was read, so this is still true, with no command added.
    return true;
  }

  TCommand c;
  c.Record = 0;  // the ini file's one patient
  c.Letter = 'A';
  c.OutsideKey = ini.readInteger("Patient", "CleUnique", 0);
  c.Nom = text("Nom");
  c.Prenom = text("Prenom");
  const int sex = ini.readInteger("Patient", "Sexe", 0);
  c.Sex = sex == 1 ? CouplingSex::Male : sex == 2 ? CouplingSex::Female : CouplingSex::None;
  const std::string birth = text("DateNaissance");
  c.BirthDate = kMisshapenIniDate;
  // Eight characters are taken as year, month, day: "19850412" becomes "12/04/1985" before
  // conversion. Any other length, an absent date included, keeps the date set above.
  if (birth.size() == 8) {
    const std::string dayFirst =
        birth.substr(6, 2) + "/" + birth.substr(4, 2) + "/" + birth.substr(0, 4);
    QDate date;
    c.BirthDate = StrToDateFlexible(dayFirst, date) == 1 ? date : kUnreadableIniDate;
  }
  c.Weight = float(*weight);
  c.Height = *height;
  c.ShoeSize = float(*shoeSize);
  c.Address = text("Adr1") + " " + text("Adr2");
  c.PostCode = text("CP");
  c.Town = text("Ville");
  c.PrivatePhone = text("Tel1");
  c.Mobile = text("Tel3");
  c.Mail = text("Email");
  // An ini value holds a single line, so "##" stands for a line break in the note: "a##b" becomes
  // two lines.
  c.Note = QString::fromStdString(text("Remarque")).replace("##", "\r\n").toStdString();
  AddCouplingCommand(list, std::move(c));
  return true;
}

}  // namespace vard99

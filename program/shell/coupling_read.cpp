// Reading the coupling files into commands.
#include <QString>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "shell/configuration.h"
#include "shell/coupling_files.h"
#include "shell/date_text.h"
#include "shell/number_text.h"

namespace vard99 {

namespace fs = std::filesystem;

namespace {

// Both the stride and the least number of lines for a record. The 17th line only has to be
// present; its content is not looked at.
constexpr int kRecordLines = 17;
// A birth date that does not read is the date value 0.
const QDate kNoDate(1899, 12, 30);
// COUPLAGE.INI: an eight-character birth date that does not convert, and one of
// another length.
const QDate kUnreadableIniDate(1993, 3, 3);
const QDate kMisshapenIniDate(1992, 2, 2);

CouplingSex SexOf(char code) {
  if (code == '1') return CouplingSex::Male;
  if (code == '2') return CouplingSex::Female;
  return CouplingSex::None;
}

// Rounds to the nearest whole number, a half going to the even one in the default rounding mode:
// 172.5 gives 172 and 173.5 gives 174. The range is tested before the cast because converting a
// value outside 0 to 65535 would be undefined.
std::optional<uint16_t> HeightOf(const std::string& text) {
  const auto value = StrToFloatAnySep(text);
  if (!value) return std::nullopt;
  const double rounded = std::nearbyint(*value);
  if (rounded < 0 || rounded > 65535) return std::nullopt;
  return static_cast<uint16_t>(rounded);
}

// An empty text, a decimal such as "3.5" or a number too large for an int gives no value.
std::optional<int32_t> WholeNumber(const std::string& text) {
  bool ok = false;
  const int value = QString::fromStdString(text).trimmed().toInt(&ok);
  return ok ? std::optional<int32_t>(value) : std::nullopt;
}

// Empty lines inside the text are kept, since a field is known only by its position in the record.
// A final line break adds no extra line: "a\r\n\r\nb\r\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::optional<fs::path> FindCouplingFile(const fs::path& folder, const std::string& name) {
  const auto found = platform::findFileNoCase(folder, name);
  std::error_code ec;
  // symlink_status looks at the entry itself and does not follow it, which is what makes a link
  // count as missing; an entry whose status cannot be read is refused too.
  if (!found || !fs::is_regular_file(fs::symlink_status(*found, ec))) return std::nullopt;
  return found;
}

bool ReadExchangeFile(const fs::path& file, const Configuration& config, TCommandList& list) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  ClearCouplingCommands(list);
  ParseExchangeFile(SplitLines(platform::cp1252ToUtf8(bytes)), config, list);
  // Emptied before the commands run, so that a failure cannot run them twice.
  std::ofstream(file, std::ios::binary | std::ios::trunc);
  return true;
}

void ParseExchangeFile(const std::vector<std::string>& lines, const Configuration& config,
                       TCommandList& list) {
  // A last record without its end line is not taken.
  for (std::size_t at = 0; at + kRecordLines <= lines.size(); at += kRecordLines) {
    // Fields are numbered from 1 as in the record: for the second record `at` is 17, so line(4) is
    // lines[20].
    const auto line = [&](int n) -> const std::string& { return lines[at + std::size_t(n) - 1]; };
    const std::string& letter = line(1);
    // Only the first character decides, and the empty test must come before it is read. Parsing
    // stops instead of skipping the record, because after a bad one the 17-line steps may no
    // longer fall on record starts; records already taken stay in the list.
    if (letter.empty() || std::string("AMSR").find(letter[0]) == std::string::npos) return;
    const auto weight = StrToFloatAnySep(line(6));
    const auto height = HeightOf(line(7));
    const auto shoeSize = StrToFloatAnySep(line(8));
    const auto flag2 = WholeNumber(line(16));
    // Numbers that do not read end the parsing, whereas a bad birth date or an unknown sex code
    // below gets a substitute and the record is kept.
    if (!weight || !height || !shoeSize || !flag2) return;

    TCommand c;
    c.Letter = letter[0];
    c.Nom = line(2);
    c.Prenom = line(3);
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
  }
}

void ReadCouplingIni(const fs::path& file, TCommandList& list) {
  const platform::IniFile ini(file, {platform::IniEncoding::Windows1252, true});
  const auto text = [&](const char* key) { return ini.readString("Patient", key, ""); };
  const auto weight = StrToFloatAnySep(ini.readString("DossierMedical", "Poids", ""));
  const auto height = HeightOf(ini.readString("DossierMedical", "Taille", ""));
  const auto shoeSize = StrToFloatAnySep(ini.readString("DossierMedical", "Pointure", ""));
  // Tested before a command is built, so a dropped patient leaves the list as it was and the
  // caller runs nothing.
  if (!weight || !height || !shoeSize) return;

  TCommand c;
  // The letter does not force a new row: AddOrModify handles 'A' and 'M' alike and updates a
  // patient it finds.
  c.Letter = 'A';
  c.OutsideKey = ini.readInteger("Patient", "CleUnique", 0);
  c.Nom = text("Nom");
  c.Prenom = text("Prenom");
  const int sex = ini.readInteger("Patient", "Sexe", 0);
  c.Sex = sex == 1 ? CouplingSex::Male : sex == 2 ? CouplingSex::Female : CouplingSex::None;
  const std::string birth = text("DateNaissance");
  c.BirthDate = kMisshapenIniDate;
  if (birth.size() == 8) {
    // Turns year, month, day into day first: "19800517" becomes "17/05/1980". The length test
    // above keeps these substr positions within the text.
    const std::string dayFirst =
        birth.substr(6, 2) + "/" + birth.substr(4, 2) + "/" + birth.substr(0, 4);
    QDate date;
    // Only a result of 1 is accepted as a date; other results give the 1993 marker, and a text not
    // eight characters long keeps the 1992 one set above.
    c.BirthDate = StrToDateFlexible(dayFirst, date) == 1 ? date : kUnreadableIniDate;
  }
  c.Weight = float(*weight);
  c.Height = *height;
  c.ShoeSize = float(*shoeSize);
  // The blank is added even when a part is missing, so two empty address lines give a single
  // blank.
  c.Address = text("Adr1") + " " + text("Adr2");
  c.PostCode = text("CP");
  c.Town = text("Ville");
  c.PrivatePhone = text("Tel1");
  c.Mobile = text("Tel3");
  c.Mail = text("Email");
  // Each "##" stands for a line break, as an INI value sits on one line: "a##b" becomes two lines.
  c.Note = QString::fromStdString(text("Remarque")).replace("##", "\r\n").toStdString();
  AddCouplingCommand(list, std::move(c));
}

}  // namespace vard99

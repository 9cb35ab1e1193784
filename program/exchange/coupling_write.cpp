// Writing the patients saved here into "ExchangeOut.txt" for the outside programs.
#include <fstream>

#include "platform/text.h"
#include "shell/configuration.h"
#include "exchange/coupling_files.h"
#include "shell/date_text.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace db = platform::db;

namespace {

constexpr const char* kRecordEnd = "#";

}  // namespace

std::string NoteOnOneLine(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += (text[i] == '\r' || text[i] == '\n') ? ' ' : text[i];
  }
  return out;
}

std::vector<std::string> CouplingRecordLines(TF_Data& data, const Configuration& config,
                                             char letter) {
  db::Table& p = data.tPat;
  const auto text = [&](const char* field) { return p.value(field).asString(); };
  const QDate birth = p.value("BIRTHDT").asDate();
  const std::string sex = text("SEXE");
  const std::string sexCode =
      sex.empty() || sex == " " ? std::string() : std::string(1, sex == "M" ? '1' : '2');
  const db::Value flag2 = p.value("FLAG2");
  return {std::string(1, letter),
          text("NOM"),
          text("PRENOM"),
          birth.isValid() ? FormatDate(birth, config.ShortDateFormat) : std::string(),
          sexCode,
          text("POIDS"),
          text("TAILLE"),
          text("POINTURE"),
          text("ADRESSE"),
          text("VILLE"),
          text("CP"),
          text("TELPRV"),
          text("MOBILE"),
          text("MAIL"),
          NoteOnOneLine(text("NOTE")),
          flag2.isNull() ? std::string() : std::to_string(flag2.asInt64()),
          kRecordEnd};
}

bool WriteExchangeOut(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << platform::utf8ToCp1252(platform::joinCrlf(lines));
  out.close();
  return bool(out);
}

bool WriteCouplingRecord(TF_Data& data, const Configuration& config, char letter,
                         const std::filesystem::path& file) {
  return WriteExchangeOut(file, CouplingRecordLines(data, config, letter));
}

}  // namespace vard99

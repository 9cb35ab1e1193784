/*
 * Makes a patient record in three steps: couplingPatientOf copies the table's current row into a
 * plain struct, couplingRecordLines lays it out as lines in a fixed order, and
 * appendCouplingRecord encodes and appends them. The lines carry no labels, so a missing value
 * still takes up an empty line to keep the later ones in place.
 */
#include "platform/coupling_record.h"

#include <fstream>

#include "platform/date_format.h"
#include "platform/db/table.h"
#include "platform/text.h"

namespace platform {
namespace {

constexpr const char* kRecordEnd = "#";

// "1" for a man, "2" for any other sex given, nothing when none is; a blank is none, as
// the old tables padded the one-letter field.
std::string sexCode(const std::string& sexe) {
  if (sexe.empty() || sexe == " ") return {};
  return std::string(1, sexe == "M" ? '1' : '2');
}

}  // namespace

CouplingPatient couplingPatientOf(const db::Table& patient) {
  const auto text = [&](const char* field) { return patient.value(field).asString(); };
  CouplingPatient p;
  p.nom = text("NOM");
  p.prenom = text("PRENOM");
  p.birthDate = patient.value("BIRTHDT").asDate();
  p.sexe = text("SEXE");
  p.poids = text("POIDS");
  p.taille = text("TAILLE");
  p.pointure = text("POINTURE");
  p.adresse = text("ADRESSE");
  p.ville = text("VILLE");
  p.cp = text("CP");
  p.telprv = text("TELPRV");
  p.mobile = text("MOBILE");
  p.mail = text("MAIL");
  p.note = text("NOTE");
  // Null stays apart from 0: it leaves the optional empty, which later gives an empty line rather
  // than "0".
  if (const db::Value flag2 = patient.value("FLAG2"); !flag2.isNull()) p.flag2 = flag2.asInt64();
  return p;
}

std::string noteOnOneLine(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The CR of a CR LF pair is dropped and its LF makes the blank, so the pair gives one blank
    // and not two.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += (text[i] == '\r' || text[i] == '\n') ? ' ' : text[i];
  }
  return out;
}

std::vector<std::string> couplingRecordLines(char kind, const CouplingPatient& p,
                                             const std::string& shortDateFormat) {
  return {std::string(1, kind),
          p.nom,
          p.prenom,
          p.birthDate.isValid() ? formatDate(p.birthDate, shortDateFormat) : std::string(),
          sexCode(p.sexe),
          p.poids,
          p.taille,
          p.pointure,
          p.adresse,
          p.ville,
          p.cp,
          p.telprv,
          p.mobile,
          p.mail,
          noteOnOneLine(p.note),
          p.flag2 ? std::to_string(*p.flag2) : std::string(),
          kRecordEnd};
}

bool appendCouplingRecord(const std::filesystem::path& file,
                          const std::vector<std::string>& lines) {
  // Binary mode keeps CR LF from turning into CR CR LF on Windows.
  std::ofstream out(file, std::ios::binary | std::ios::app);
  if (!out) return false;
  out << utf8ToCp1252(joinCrlf(lines));
  // Closing flushes the buffer, so a write that fails only then still shows in the state returned.
  out.close();
  return bool(out);
}

}  // namespace platform

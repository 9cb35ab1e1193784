/*
 * Exports the patient, the practice and the shown measurements as one ini file plus one binary
 * sample file per measurement. ExporteFichiersPatient collects the shown slots, reads the patient
 * and practice rows through FirstRow, writes the ini keys, then lets WriteSamples fetch the curves
 * and write them. A single ok flag runs through the writes: after the first failure the later ones
 * are skipped and one message is shown at the end. Files written before the failure are left in
 * the folder.
 */
#include "reports/patient_files.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "measurements/t_mesures.h"
#include "platform/db/database.h"
#include "platform/ini.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/date_text.h"
#include "vardbox.h"

namespace vard99 {

namespace db = platform::db;
namespace fs = std::filesystem;

namespace {

constexpr const char* kBaseName = "Patient";

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, or the loop would never end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// The first row of a statement as column name -> value.
std::map<std::string, db::Value> FirstRow(db::Database& database, const std::string& sql,
                                          const std::vector<db::Value>& values) {
  db::ResultSet rows;
  std::map<std::string, db::Value> row;
  // A failed query and an empty result both give an empty map, so the export goes on with empty
  // texts rather than stopping.
  if (!database.query(sql, values, &rows).ok() || rows.rows.empty()) return row;
  // Column names are upper-cased here, so lookups have to use upper-case names such as BIRTHDT.
  // The double bound covers a row shorter than the column list.
  for (size_t i = 0; i < rows.columns.size() && i < rows.rows[0].size(); ++i)
    row[QString::fromStdString(rows.columns[i]).toUpper().toStdString()] = rows.rows[0][i];
  return row;
}

// A missing column and a null value both read as an empty string.
std::string Text(const std::map<std::string, db::Value>& row, const char* column) {
  auto it = row.find(column);
  return it == row.end() || it->second.isNull() ? std::string() : it->second.asString();
}

// Shifting the bits out fixes the byte order whatever the machine: 1.0 is 0x3F800000 and is
// appended as 00 00 80 3F.
void PutFloat(std::string& bytes, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// An index past the end gives 0 instead of reading outside the stream; memcpy avoids any alignment
// demand on the byte buffer.
float FloatAt(const std::vector<uint8_t>& stream, size_t index) {
  float value = 0;
  if ((index + 1) * 4 <= stream.size()) std::memcpy(&value, stream.data() + index * 4, 4);
  return value;
}

// The samples of one measurement: X then Y, single precision, little-endian.
bool WriteSamples(const fs::path& file, const TMesureSlot& s, int base) {
  // A negative image count is taken as 0 and gives an empty file. Otherwise the file holds 8 bytes
  // per sample, so 1000 samples make 8000 bytes.
  const size_t count = static_cast<size_t>(std::max(0, s.ImageCount));
  std::vector<uint8_t> x(count * 4), y(count * 4);
  // The posture key wins when it is positive; otherwise the samples are asked for under the
  // acquisition key.
  const int32_t key = s.PostureKey > 0 ? s.PostureKey : s.AcqKey;
  VDGraphPost(key, 0, static_cast<uint8_t>(base), &x, &y);
  std::string bytes;
  bytes.reserve(count * 8);
  for (size_t i = 0; i < count; ++i) {
    PutFloat(bytes, FloatAt(x, i));
    PutFloat(bytes, FloatAt(y, i));
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the state is tested after it; testing earlier could miss a full
  // disk.
  out.close();
  return out.good();
}

}  // namespace

int ExporteFichiersPatient(const PatientFilesSource& source, const fs::path& folder,
                           std::string* baseName) {
  std::vector<int> shown;
  for (int slot = 1; slot <= kSlotCount; ++slot)
    if (source.shown && source.shown(slot)) shown.push_back(slot);
  // The patient comes from the first shown slot. With no slot shown, slot 1 supplies the patient
  // and no measurement section is written.
  const TMesureSlot& first = source.model.Slot(shown.empty() ? 1 : shown.front());

  const auto patient = FirstRow(source.db, "SELECT * FROM \"Patient\" WHERE \"PK_PAT\" = ?",
                                {db::Value(first.PatientKey)});
  const auto practice = FirstRow(source.db, "SELECT * FROM \"Clefs\"", {});
  const auto birth = patient.find("BIRTHDT");
  const std::string birthText =
      birth != patient.end() && !birth->second.isNull()
          ? FormatDate(birth->second.asDate(), source.config.ShortDateFormat)
          : std::string();

  const fs::path iniPath = folder / (std::string(kBaseName) + ".ini");
  platform::IniFile ini(iniPath, {platform::IniEncoding::Windows1252, true});
  bool ok = true;
  for (const char* section : {"mesure1", "mesure2", "mesure3", "mesure4"})
    ok = ok && ini.eraseSection(section);
  // The address becomes one line: its line breaks turn into spaces, then postcode and town follow.
  // The two joining spaces stay even when those fields are empty.
  const std::pair<const char*, std::string> patientKeys[] = {
      {"Nom", Text(patient, "NOM")},
      {"Prenom", Text(patient, "PRENOM")},
      {"Adresse", Replaced(Text(patient, "ADRESSE"), "\r\n", " ") + " " + Text(patient, "CP") +
                      " " + Text(patient, "VILLE")},
      {"Classe", Text(patient, "CLASSE") == "1" ? "A" : "E"},
      {"Taille", Text(patient, "TAILLE")},
      {"Pointure", Text(patient, "POINTURE")},
      {"DateNaissance", birthText}};
  for (const auto& [key, value] : patientKeys) ok = ok && ini.writeString("Patient", key, value);
  const std::pair<const char*, std::string> practiceKeys[] = {
      {"Nom", Text(practice, "NOM")},
      {"Adresse", Replaced(Text(practice, "ADRESSE"), "\r\n", " ")},
      {"Telephone", Text(practice, "TEL")}};
  for (const auto& [key, value] : practiceKeys) ok = ok && ini.writeString("Praticien", key, value);

  for (size_t n = 0; ok && n < shown.size(); ++n) {
    const TMesureSlot& s = source.model.Slot(shown[n]);
    // Sections are numbered by position in the shown list, not by slot: slots 2 and 4 give Mesure1
    // and Mesure2. The sample file carries the measurement's key instead, and NomFichier links the
    // two.
    const std::string section = "Mesure" + std::to_string(n + 1);
    const std::string file = std::string(kBaseName) + "_" + std::to_string(s.MeasureKey) + ".dat";
    const std::pair<const char*, std::string> keys[] = {
        {"Date", s.ExamDate + "-" + s.MeasureTime},
        {"Frequence", std::to_string(s.Frequency)},
        {"Duree", std::to_string(s.DurationMs)},
        {"Situation", Replaced(s.StimulationLabel, "\r", "-")},
        {"Commentaire", Replaced(s.MeasureNoteLine, "\r\n", " ")},
        {"NomFichier", file}};
    for (const auto& [key, value] : keys) ok = ok && ini.writeString(section, key, value);
    ok = ok && WriteSamples(folder / file, s, source.base);
  }
  if (!ok) {
    platform::showMessage("Les fichiers pour PosturoPro n'ont pas pu être écrits dans " +
                              folder.string() + ".",
                          "PosturoPro", platform::PromptIcon::Error);
    return 0;
  }
  if (baseName != nullptr) *baseName = kBaseName;
  return 1;
}

}  // namespace vard99

// The patient record of the coupling file "ExchangeOut.txt" that the outside programs
// (the patient-management programs, the shoe-size program) read: 17 lines, Windows-1252,
// each ended by CR LF. Vard99 writes it when a patient is saved or deleted, Harvel for
// every patient at a synchronisation; both make it here.
#pragma once

#include <QDate>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace db {
class Table;
}

inline constexpr const char* kExchangeOutFileName = "ExchangeOut.txt";

// The values of a Patient row the record carries, as the table holds them.
struct CouplingPatient {
  std::string nom, prenom;
  QDate birthDate;  // invalid when empty
  std::string sexe, poids, taille, pointure, adresse, ville, cp, telprv, mobile, mail, note;
  std::optional<int64_t> flag2;
};

// The current row of a cursor on Patient.
CouplingPatient couplingPatientOf(const db::Table& patient);

// The 17 lines: the kind letter, the values, the birth date in `shortDateFormat` (letters
// d, m, y) and the end line "#".
std::vector<std::string> couplingRecordLines(char kind, const CouplingPatient& patient,
                                             const std::string& shortDateFormat);

// A note on one line: every line break (CR LF, or a lone CR or LF) becomes one blank.
std::string noteOnOneLine(const std::string& text);

// Appends the lines in Windows-1252 with CR LF, creating the file when missing; false when
// it cannot be opened or written.
bool appendCouplingRecord(const std::filesystem::path& file, const std::vector<std::string>& lines);

}  // namespace platform

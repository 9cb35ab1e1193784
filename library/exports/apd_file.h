// The APD file: patient fields, plate geometry and the pressure values of one foot
// inside a window around its footprint, for the orthotic design programs that import it.
#pragma once

#include <QDateTime>
#include <cstdint>
#include <filesystem>
#include <string>

#include "acquisition/acquisition.h"

namespace vardbox {

// The window of the export, in sensor lines (X) and columns (Y) of the plate.
struct TApdWindow {
  int32_t StartX = 0;
  int32_t StartY = 0;
  int32_t CountX = 0;
  int32_t CountY = 0;
};

// The patient fields, as the host wrote them in the companion settings file.
struct TApdPatient {
  std::string FirstName, LastName, BirthDay, Sex, Street, City, ZIPCode, Country, Remark, Size;
};

// The companion of an APD file: its name less the last seven characters ("_DL.apd"),
// followed by ".ini".
std::filesystem::path ApdCompanionPath(const std::string& apdFile);
// The [Patient] fields of the companion; all empty when it does not exist.
TApdPatient ReadApdPatient(const std::filesystem::path& companion);

// The footprint's bounds with one line and column of margin on either side.
TApdWindow ApdWindow(const TAcqui& a, uint8_t foot, uint8_t threshold);

// The whole file, in Windows-1252 with CR LF line ends, dated `now`. Foot 1 left,
// 2 right, any other both (a dynamic acquisition then gives the left foot).
std::string BuildApdFile(const TAcqui& a, uint8_t foot, const TApdPatient& patient,
                         const QDateTime& now, uint8_t threshold);

}  // namespace vardbox

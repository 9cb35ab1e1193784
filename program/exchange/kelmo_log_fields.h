// The program's fields at the end of the last line of "_kelmo.log", the coupled
// recordings' log that the library writes: who was measured, when, and what the posture
// plate read when the recording was validated.
#pragma once

#include <filesystem>
#include <string>

namespace vard99 {

struct KelmoFields {
  bool weightShortfall = false;
  bool plateLoadedAtStart = false;
  int64_t measureKey = 0;
  std::string patientName;
  int64_t patientKey = 0;
  std::string time;  // the measurement's time as text
  int patientWeight = 0;
  float measuredLoad = 0;
};

// The line with the fields added, separated by ";"; a ";" or a line break in the name
// becomes a blank, so that the line keeps its number of fields.
std::string KelmoLineWithFields(const std::string& line, const KelmoFields& fields);

// Replaces the last line of the log by itself with the fields. The file is written
// beside it and renamed over, so a failed write keeps the log as it was; false then, or
// when the log cannot be read or holds no line.
bool AddKelmoFields(const std::filesystem::path& log, const KelmoFields& fields);

}  // namespace vard99

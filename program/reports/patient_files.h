// The files the outside posture program reads: Patient.ini with the patient, the
// practitioner and one section per shown measurement, and one file of centre-of-pressure
// samples per measurement.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace platform::db {
class Database;
}

namespace vard99 {

struct Configuration;
class TMesures;

struct PatientFilesSource {
  const Configuration& config;
  platform::db::Database& db;
  const TMesures& model;
  std::function<bool(int)> shown;  // the slots the posture view shows
  int base = 0;                    // the graph page's base of the samples
};

// Writes the files into `folder` (without a final separator) and gives their base name,
// "Patient"; returns 1. Every write is checked: a failure is told to the user and gives 0.
int ExporteFichiersPatient(const PatientFilesSource& source, const std::filesystem::path& folder,
                           std::string* baseName);

}  // namespace vard99

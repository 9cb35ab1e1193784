// Writes a patient exchange file (".VDI"): one patient, some of that patient's
// examinations with their assessments, documents, measurements, acquisition and posture
// rows, and the videos and documents they name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/archive/zip_archive.h"
#include "platform/db/database.h"

namespace vard99 {

struct ExchangeFolders {
  std::filesystem::path movies, mails, attached;
};

struct ExchangeExport {
  int64_t patientKey = 0;
  std::vector<int64_t> examKeys;  // in the order they go into the file
  // True in a one-examination export given a patient key: each examination keeps the
  // exporting database's patient key instead of the file's patient row.
  bool keepPatientKey = false;
  std::filesystem::path destination;
};

struct ExchangeExportOutcome {
  int files = -1;  // written into the archive; -1 when no file was written
  int exams = 0, measures = 0;
  std::string nom, prenom;
  std::string error;
};

ExchangeExportOutcome WriteExchangeFile(platform::db::Database& db, const ExchangeExport& what,
                                        const ExchangeFolders& folders,
                                        const platform::archive::Progress& progress);

}  // namespace vard99

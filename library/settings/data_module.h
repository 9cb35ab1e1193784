// The library's data module: its connection on the host's alias, the tables the
// exports read and write, and the workstation's step store.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/db/database.h"
#include "platform/db/table.h"

namespace vardbox {

inline constexpr const char* kDataTable = "Data";
inline constexpr const char* kPosturoTable = "Posturo";
inline constexpr const char* kPlatesTable = "Plates";
inline constexpr const char* kRefValueTable = "RefValue";
inline constexpr const char* kNormeTable = "Norme";
inline constexpr const char* kNormeIndex = "Norme existante";
inline constexpr const char* kVersionTable = "Version";

// The folder beside the host and the file in it that hold the step store.
inline constexpr const char* kStepStoreFolder = "Data";
inline constexpr const char* kStepStoreFileName = "TmpStep.sqlite";

// A table or the database could not be opened while the library started.
class StartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TfmMain {
 public:
  TfmMain();
  TfmMain(const TfmMain&) = delete;
  TfmMain& operator=(const TfmMain&) = delete;

  // Connects on the alias of the host folder's aliases.ini; throws StartError.
  void OpenDatabase(const std::string& alias);
  // Plates, Data, RefValue (rows of Type 0) and Norme, in this order; throws StartError.
  void OpenMainTables();
  // Posturo; throws StartError.
  void OpenPosturo();
  // The step store in `folder` (created when missing), emptied and opened; throws StartError.
  void OpenStepStore(const std::filesystem::path& folder);
  // Posturo, Data, Plates, RefValue, TmpStep and Norme, in this order, when open.
  void CloseTables();

  platform::db::Database Database;      // on the host's alias
  platform::db::Database StepDatabase;  // the workstation's own SQLite file
  platform::db::Table TAcq{Database};
  platform::db::Table TPosturo{Database};
  platform::db::Table TPla{Database};
  platform::db::Table TRef{Database};
  platform::db::Table tNorm{Database};
  platform::db::Table tTmpStep{StepDatabase};
};

// The system's power notice: a query to suspend (event 0) sets SuspendSeen, so that
// the plate is opened again before the next acquisition; a resume (event 7) is traced.
void HandlePowerBroadcast(int event);

}  // namespace vardbox

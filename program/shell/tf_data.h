// TF_Data, the main program's data module: its own connection to the database alias,
// the cursors that every window reads and writes directly (the patient, examination and
// measurement chain with its acquisition and posture rows, the reference tables), the
// shared queries and file dialogs. It deletes the rows that depend on a deleted patient,
// examination or measurement, and keeps the read-outs of the current patient and
// examination in step with them.
#pragma once

#include <QDate>
#include <filesystem>
#include <string>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/prompt.h"

class QComboBox;

namespace vard99 {

struct Configuration;

// A date as the library counts it: days since 30 December 1899 (0 for no date).
double LibraryDate(const QDate& date);

class TF_Data {
 public:
  // F_DataCreate. A database that cannot be reached is reported and the program asked
  // to end (`config.TerminateRequested`); the tables then stay closed.
  explicit TF_Data(Configuration& config);
  // F_DataDestroy: every table closed, then the connection.
  ~TF_Data();
  TF_Data(const TF_Data&) = delete;
  TF_Data& operator=(const TF_Data&) = delete;

  // The towns of the current patient's post code, into the main window's city list.
  void recupListeVilles();
  void recupListeVilles(QComboBox& towns);

  // The shared file dialogs: a caller sets the file name, folder, extension and filter
  // before each use and reads the path chosen.
  bool OpenDial(platform::FileQuestion question, std::string& path);
  bool SaveDial(platform::FileQuestion question, std::string& path);

  platform::db::Database DB;
  // The folder of the database's files, and the workstation's files beside it.
  std::filesystem::path DataFolder;

  platform::db::Table tPat{DB};
  platform::db::Table tExa{DB};
  platform::db::Table tMes{DB};
  platform::db::Table tClefs{DB};
  platform::db::Table tType{DB};
  platform::db::Table tPosturo{DB};
  platform::db::Table tProf{DB};
  platform::db::Table tPres{DB};
  platform::db::Table tPath{DB};
  platform::db::Table tUser{DB};
  platform::db::Table tNorme{DB};
  platform::db::Table tVille{DB};
  platform::db::Table tStimu{DB};
  platform::db::Table tData{DB};
  platform::db::Table TRef{DB};
  platform::db::Table tPlate{DB};
  platform::db::Table tBilan{DB};
  platform::db::Table tBilanParam{DB};
  platform::db::Table tDocs{DB};

  // The scratch query: callers close it, replace its text, open it and close it again.
  platform::db::Query Query{DB};
  // Statistics: each holds the pathology count until a statistics window replaces it.
  platform::db::Query qStatCpt{DB};
  platform::db::Query QStatCptM{DB};
  platform::db::Query QStatCptF{DB};
  // Patients by prescriber, pathology and profession.
  platform::db::Query qListPres{DB};
  platform::db::Query qListPath{DB};
  platform::db::Query qListProf{DB};
  // The assessment words of the left and right side.
  platform::db::Query QueryG{DB};
  platform::db::Query QueryD{DB};

 private:
  void F_DataCreate();
  // The database cannot be used: `message` shown, the engine's reason logged, and the
  // program ends before the login.
  void RefuseDatabase(const std::string& message, const std::string& engineError);
  // Opens every table on `DB`, in the module's order, with its index, master link and
  // filter; stops at the first that fails.
  platform::db::Status openTables();
  void closeTables();
  // The change handlers of the patient and examination cursors.
  void sPatDataChange();
  void sExaDataChange();
  // The cascades, run by the cursors before each delete, inside its transaction.
  platform::db::Status tPatBeforeDelete();
  platform::db::Status tExaBeforeDelete();
  platform::db::Status tMesBeforeDelete();

  Configuration& config_;
};

}  // namespace vard99

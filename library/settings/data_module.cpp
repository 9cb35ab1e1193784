/*
 * Opens the database on the host's alias and then the tables bound to it, so OpenDatabase comes
 * before OpenMainTables and OpenPosturo. A failed status becomes a StartError through Check. The
 * step store has its own connection to a separate SQLite file and does not depend on the alias.
 * Power notices are handled apart from the tables and only leave a flag and a trace.
 */
#include "settings/data_module.h"

#include <QTime>
#include <system_error>

#include "settings/box_log.h"
#include "settings/library_state.h"
#include "maintenance/schema/scratch_tables.h"
#include "platform/files.h"

namespace vardbox {

namespace {

// Power broadcast events the data module answers.
constexpr int kPowerQuerySuspend = 0;
constexpr int kPowerResumeSuspend = 7;

void Check(const platform::db::Status& status, const std::string& what) {
  if (!status.ok()) throw StartError(what + ": " + status.message());
}

// Skipping tables that are not open lets CloseTables run after a start that stopped halfway.
void CloseIfOpen(platform::db::Table& table) {
  if (table.isOpen()) table.close();
}

}  // namespace

TfmMain::TfmMain() = default;

void TfmMain::OpenDatabase(const std::string& alias) {
  Check(Database.openAlias(alias, HostFolder), "alias " + alias);
}

void TfmMain::OpenMainTables() {
  Check(TPla.open(kPlatesTable), kPlatesTable);
  Check(TAcq.open(kDataTable), kDataTable);
  Check(TRef.open(kRefValueTable), kRefValueTable);
  Check(TRef.setFilter({{"Type", platform::db::Condition::Op::Equal, platform::db::Value(0)}}),
        kRefValueTable);
  Check(tNorm.open(kNormeTable, kNormeIndex), kNormeTable);
}

void TfmMain::OpenPosturo() {
  Check(TPosturo.open(kPosturoTable), kPosturoTable);
}

void TfmMain::OpenStepStore(const std::filesystem::path& folder) {
  // The table goes before its connection, so that a repeated call starts over.
  CloseIfOpen(tTmpStep);
  StepDatabase.close();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / kStepStoreFileName;
  Check(schema::createTmpStep(file), schema::kTmpStepTable);
  Check(StepDatabase.openSqlite(file), schema::kTmpStepTable);
  // The file may still hold rows of an earlier run.
  Check(StepDatabase.execute("DELETE FROM " + platform::db::Database::quote(schema::kTmpStepTable)),
        schema::kTmpStepTable);
  Check(tTmpStep.open(schema::kTmpStepTable), schema::kTmpStepTable);
}

void TfmMain::CloseTables() {
  CloseIfOpen(TPosturo);
  CloseIfOpen(TAcq);
  CloseIfOpen(TPla);
  CloseIfOpen(TRef);
  CloseIfOpen(tTmpStep);
  CloseIfOpen(tNorm);
}

void HandlePowerBroadcast(int event) {
  const std::string time = QTime::currentTime().toString("HH:mm:ss").toStdString();
  if (event == kPowerQuerySuspend) {
    SuspendSeen = true;
    SystemDebugOutput("mise en veille " + time);
  } else if (event == kPowerResumeSuspend) {
    // SuspendSeen stays set on resume.
    SystemDebugOutput("retour de mise en veille " + time);
  }
}

}  // namespace vardbox

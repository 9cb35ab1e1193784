// The frame of Harvel's import wizards: four pages (source, user, summary, run), the
// choice of a source folder among the expected files, the opening of the source, the
// run over its top-level records with IMPORT.log, the counters and the report. Each
// wizard says what it opens, counts and appends.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "maintenance/import/import_source.h"
#include "platform/db/status.h"
#include "maintenance/maintenance_log.h"

class QLabel;
class QFileSystemModel;

namespace platform::db {
class Table;
class TableModel;
}  // namespace platform::db

namespace Ui {
class TfmImportWizard;
}

namespace harvel {

class TF_Data;

// What was appended during a run, per kind, and the source patients found already.
struct ImportCounters {
  int patients = 0;
  int existingPatients = 0;
  int examinations = 0;
  int measurements = 0;
  int users = 0;
  int professions = 0;
  int pathologies = 0;
  int prescribers = 0;
  int norms = 0;
  int exercises = 0;
  int protocols = 0;
};

class TfmImportWizard : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kLogName = "IMPORT.log";
  // The live data folder of the default installation, never a source.
  static constexpr const char* kLiveDataFolder = "DATA";

  struct Kind {
    std::string className;  // the window's object name
    std::string title;      // the first page's title
    std::vector<std::string> expectedFiles;
    int minimumFiles = 0;  // shown files that enable "&Suivant >"
    // Without the user page every record keeps its own user and the run takes none.
    bool userPage = true;
  };

  ~TfmImportWizard() override;

  // The folder chosen in the folder list; the file list and "&Suivant >" follow it.
  void setSourceFolder(const std::filesystem::path& folder);
  const std::filesystem::path& sourceFolder() const { return sourceFolder_; }
  // The rule of "&Suivant >" on the first page; true when it enables it.
  bool FilesChange();
  // Opens the source and shows its counts; false after telling the user why.
  bool OuvreBase();

  // The page moves.
  void btNextIntroClick();
  void btPriorUserClick();
  void btNextUserClick();
  void btPriorImportClick();
  // The run, from the summary page to its end.
  void btNextImportClick();

  const ImportCounters& counters() const { return counters_; }
  const std::filesystem::path& mediaRoot() const { return mediaRoot_; }

 protected:
  TfmImportWizard(TF_Data& data, Kind kind, QWidget* parent);

  // The source of a folder (or file) chosen; Paradox folders unless a wizard says else.
  virtual std::unique_ptr<ImportSource> makeSource(const std::filesystem::path& folder);
  // The files of the chosen folder the first page lists: the expected ones it holds.
  virtual std::vector<std::string> sourceFiles(const std::filesystem::path& folder) const;
  // The rule of "&Suivant >" on the first page, given the files listed.
  virtual bool nextAllowed(int shownFiles) const;
  // What the summary page names as the source: the folder, unless a wizard opens a file.
  virtual std::string sourceName() const;
  // The progress bar's maximum for a run.
  virtual int progressMaximum() const { return topLevelCount(); }
  // Where the source's videos and documents lie: the folder itself when it holds
  // "Movies", else its parent.
  virtual std::filesystem::path mediaRootOf(const std::filesystem::path& folder) const;
  // Opens the tables the wizard reads and shows their counts and notices; false with the
  // reason.
  virtual bool openSourceTables(ImportSource& source, std::string* error) = 0;
  // The records the run walks (patients, or examinations) and the import of one.
  virtual int topLevelCount() const = 0;
  virtual void importTopLevel(int index) = 0;
  virtual void endOfRun() {}

  // A value of the source that cannot be read ends the run after this record, with the
  // error box; what was appended before stays.
  void stopRun(const std::string& message);
  bool runStopped() const { return !stopMessage_.empty(); }
  // A notice or failure: a stamped line in the log, the bare text in the report.
  void report(const std::string& text);
  void reportFailure(const std::string& what, const std::string& id, const std::string& reason);
  // The source acquisition row (ID_Acq) a measurement names; -1 when there is none.
  static int acquisitionRow(SourceTable& acquisitions, int64_t idAcq);
  // A measurement whose acquisition row the source lacks.
  void reportNoAcquisition(const std::string& mesureId);
  // Appends the live acquisition row copied from the source row `row`, with VP and Zipped
  // as given, posted whole or cancelled; its key, or 0 after reporting the failure against
  // the measurement.
  int64_t ImportAcquisition(platform::db::Table& live, const SourceTable& source, int row,
                            const platform::db::Value& vp, const platform::db::Value& zipped,
                            const std::string& mesureId);
  // Where a measurement's two videos lie in the source, and their names.
  struct MesureVideos {
    std::filesystem::path folder;
    std::string left, right;
  };
  // What a measurement of the earlier products Lumbrack and Noxel is read from and
  // appended to.
  struct EarlierMesureTables {
    SourceTable& mesures;
    SourceTable& acquisitions;
    platform::db::Table& liveMesures;
    platform::db::Table& liveAcquisitions;
  };
  // The source measurement `row` of Lumbrack or Noxel appended to the examination
  // `examKey`: its acquisition row first, Zipped as `zippedOf` the source acquisition row
  // says, then the videos `videosOf` finds copied into the live Movies folder, then the
  // Mesure row; counted when appended, else reported.
  void ImportEarlierMesure(
      const EarlierMesureTables& tables, int row, int64_t examKey,
      const std::function<platform::db::Value(int acquisitionRow)>& zippedOf,
      const std::function<std::optional<MesureVideos>(const std::string& mesureId)>& videosOf);
  // The practice record: the source's first row in the order of its name written into the
  // live table's one row (appended when it has none), then `more` with that row; a failure
  // is reported as the practice's and leaves the live row as it was.
  void ImportPracticeRecord(platform::db::Table& live, SourceTable& source,
                            const std::function<platform::db::Status(int first)>& more);
  // Counters shown on the run page.
  void countPatient();
  void countExistingPatient();
  void countExamination();
  void countMeasurement();
  // A counter of the wizard's further kinds (users, norms ...), shown in `shown`.
  void countOther(int ImportCounters::*kind, QLabel* shown);
  // Labels of counts over several panels, given one width so that the counts read as one
  // column.
  static void alignLabels(std::initializer_list<QLabel*> labels);
  // Shows a count of the source on the summary page.
  void showCount(QLabel* label, int count);
  void showVideoNotice(bool shown);
  QWidget* optionsArea();
  // Where the run page shows the counters of the wizard's further kinds.
  QWidget* countsArea();

  TF_Data& data_;
  std::unique_ptr<Ui::TfmImportWizard> ui;
  int64_t userKey_ = 0;  // the current import user (Users.PK_USE)

 private:
  void showPage(QWidget* page);
  void openUsers();
  void takeUserKey();
  void refreshCounter(QLabel* label, int value);

  Kind kind_;
  std::filesystem::path sourceFolder_;
  std::filesystem::path mediaRoot_;
  std::unique_ptr<ImportSource> source_;
  MaintenanceLog log_;
  ImportCounters counters_;
  QFileSystemModel* folders_ = nullptr;
  std::unique_ptr<platform::db::Table> tUsers_;
  std::unique_ptr<platform::db::TableModel> usersModel_;
  bool running_ = false;
  std::string stopMessage_;
};

}  // namespace harvel

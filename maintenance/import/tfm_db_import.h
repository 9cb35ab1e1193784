// The merge of another database of this system: its patients with their users and
// professions, examinations with prescribers, pathologies and assessments, measurements
// with their acquisition and posture rows and videos, exercises, documents with their
// files, and on request the practice record and the protocols. No user page: each
// patient keeps the user of the source, looked up or appended by name.
#pragma once

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "maintenance/import/tfm_import_wizard.h"

namespace Ui {
class TfmDbImport;
class TfmDbImportCounts;
}  // namespace Ui

namespace harvel {

class TfmDbImport : public TfmImportWizard {
  Q_OBJECT

 public:
  explicit TfmDbImport(TF_Data& data, QWidget* parent = nullptr);
  ~TfmDbImport() override;

 protected:
  // A folder holding the SQLite file of a practice of this system is read as that
  // practice; any other as a folder of Paradox tables.
  std::unique_ptr<ImportSource> makeSource(const std::filesystem::path& folder) override;
  bool nextAllowed(int shownFiles) const override;
  std::string sourceName() const override;
  bool openSourceTables(ImportSource& source, std::string* error) override;
  int topLevelCount() const override { return static_cast<int>(patientOrder_.size()); }
  void importTopLevel(int index) override;
  void endOfRun() override;

 private:
  struct LivePatient {
    int64_t key = 0;
    int64_t classe = 0;
    int64_t user = 0;  // the user its dependants carry
    std::string nom;
  };
  bool ImportPatient(int row, LivePatient* live);
  bool ImportExamen(int row, const LivePatient& patient, int64_t* examKey);
  void ImportMesure(int row, int64_t examKey, int64_t user);
  void ImportJeu(int row, const LivePatient& patient);
  void ImportDocument(int row, const LivePatient& patient,
                      const std::map<int64_t, int64_t>& examKeys);
  void ImportCabinet();
  void ImportProtocole(int row);
  // A practice of this system moved whole: beyond the patients' rows, every user and
  // reference list entry, the appointments, and the lists the patients do not reach.
  void ImportPracticeLists();
  void ImportAppointments();
  // Appends the source rows of `table` whose `match` fields no live row has yet, all
  // their fields but the key copied; with `keepKey`, under their own key (rows that
  // others name by their key).
  void AppendMissingRows(const char* table, SourceTable* source,
                         const std::vector<std::string>& match, bool keepKey = false);
  // The SQLite file of a practice in the chosen folder, if it holds one.
  std::optional<std::filesystem::path> practiceFileOf(const std::filesystem::path& folder) const;

  // The live keys of the references of a source row; 0 when empty or when the append
  // failed (reported).
  int64_t userOf(int64_t sourceUser);
  int64_t professionOf(int64_t sourceProfession);
  int64_t pathologyOf(int64_t sourcePathology);
  int64_t prescriberOf(int64_t sourcePrescriber);
  // The live norm of the source norm key, found by name or appended.
  int64_t normOf(int64_t sourceNorm);
  // The live stimulation of the source key, found by its names or appended; 0 when the
  // source has no stimulation table (a Paradox folder) or none of that key.
  int64_t stimulationOf(int64_t sourceStimulation);
  void copyBilan(int64_t sourceExam, int64_t examKey);
  // The row of `table` whose `field` is `key`; -1 when none.
  static int rowOf(SourceTable* table, const char* field, int64_t key);
  void skipDependantsOf(int patientRow, const std::string& reason);

  std::unique_ptr<Ui::TfmDbImport> options_;
  std::unique_ptr<Ui::TfmDbImportCounts> counts_;
  SourceTable *tImpPat = nullptr, *tImpExa = nullptr, *tImpMes = nullptr, *tImpData = nullptr;
  SourceTable *tImpPosturo = nullptr, *tImpNorme = nullptr, *tImpBilan = nullptr;
  SourceTable *tImpDocs = nullptr, *tImpJeu = nullptr, *tImpType = nullptr;
  SourceTable *tImpUser = nullptr, *tImpProf = nullptr, *tImpPres = nullptr;
  SourceTable *tImpPath = nullptr, *tImpClefs = nullptr;
  // The tables a practice of this system adds.
  SourceTable *tImpRdv = nullptr, *tImpBilanParam = nullptr, *tImpVille = nullptr;
  SourceTable *tImpStimu = nullptr, *tImpRefValue = nullptr, *tImpParamJeu = nullptr;
  SourceTable* tImpPlates = nullptr;
  bool practiceFile_ = false;  // the source is the SQLite file of a practice
  // The live key of each source patient of this run, appended or found.
  std::map<int64_t, int64_t> patientKeys_;
  std::vector<int> patientOrder_;
  int clearedPasswords_ = 0;  // source passwords that were no hash, cleared in this run
  bool videos_ = false;     // the source's videos are copied
  bool documents_ = false;  // the source's document files are there
  std::unique_ptr<platform::db::Table> tPat, tUsers, tProf, tExa, tPres, tPath, tBilan, tMes, tData,
      tPosturo, tNorme, tJeu, tDocs, tType, tClefs;
};

}  // namespace harvel

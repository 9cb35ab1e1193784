// The import of a database of the earlier product Lumbrack: its patients, their
// examinations and footprint measurements with the stored images and videos, and on
// request the practice record. Every row appended belongs to the chosen user.
#pragma once

#include <memory>
#include <vector>

#include "maintenance/import/tfm_import_wizard.h"

namespace Ui {
class TfmLumbrack;
}

namespace harvel {

class TfmLumbrack : public TfmImportWizard {
  Q_OBJECT

 public:
  static constexpr const char* kSettingsFile = "Ardune.INI";

  explicit TfmLumbrack(TF_Data& data, QWidget* parent = nullptr);
  ~TfmLumbrack() override;

 protected:
  bool openSourceTables(ImportSource& source, std::string* error) override;
  int topLevelCount() const override { return static_cast<int>(patientOrder_.size()); }
  void importTopLevel(int index) override;
  void endOfRun() override;

 private:
  struct LivePatient {
    int64_t key = 0;
    int64_t classe = 0;
  };
  // Each returns whether the row was appended.
  bool ImportPatient(int row, LivePatient* live);
  bool ImportExamen(int row, const LivePatient& patient, int64_t* examKey);
  void ImportMesure(int row, int64_t examKey);
  void ImportCabinet();
  // A pathology of that name, appended when new; 0 when its append failed.
  int64_t pathologyOf(const std::string& name);
  void skipExaminationsOf(int patientRow, const std::string& reason);

  std::unique_ptr<Ui::TfmLumbrack> options_;
  SourceTable* tImpPat = nullptr;
  SourceTable* tImpExa = nullptr;
  SourceTable* tImpMes = nullptr;
  SourceTable* tImpData = nullptr;
  SourceTable* tImpClefs = nullptr;
  std::vector<int> patientOrder_;  // source patients in key order
  bool videos_ = false;            // the source's videos are copied
  std::unique_ptr<platform::db::Table> tPat, tExa, tBilan, tMes, tData, tPath, tClefs;
};

}  // namespace harvel

// The import of a database of the earlier product Noxel: its examinations and footprint
// measurements, with the stored images and the video clips. No patient is imported: each
// examination keeps the patient key of the source, which names a live patient.
#pragma once

#include <memory>
#include <vector>

#include "maintenance/import/tfm_import_wizard.h"

namespace harvel {

class TfmNoxel : public TfmImportWizard {
  Q_OBJECT

 public:
  static constexpr const char* kClipFolder = "clip";

  explicit TfmNoxel(TF_Data& data, QWidget* parent = nullptr);
  ~TfmNoxel() override;

  // The unattended run of the switch "import_noxel": the folder opened as a source, then
  // imported by the first user; false when the folder did not open or the run stopped
  // (the user was told).
  bool runUnattended(const std::filesystem::path& folder);

 protected:
  // The source root is always the parent of the source folder.
  std::filesystem::path mediaRootOf(const std::filesystem::path& folder) const override;
  bool openSourceTables(ImportSource& source, std::string* error) override;
  int topLevelCount() const override { return static_cast<int>(examOrder_.size()); }
  void importTopLevel(int index) override;

 private:
  bool ImportExamen(int row, int64_t* examKey);
  void ImportMesure(int row, int64_t examKey);

  SourceTable* tImpExa = nullptr;
  SourceTable* tImpMes = nullptr;
  SourceTable* tImpData = nullptr;
  std::vector<int> examOrder_;  // source examinations in the order of FK_PAT
  std::unique_ptr<platform::db::Table> tPat, tExa, tMes, tData;
};

}  // namespace harvel

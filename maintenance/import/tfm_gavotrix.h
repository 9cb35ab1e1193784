// The import of a patient file of the product Gavotrix: an Access file holding a table of
// patients or of patient cards. Patients only; what the source leaves empty of the
// required columns is filled with defaults.
#pragma once

#include <memory>

#include "maintenance/import/access_source.h"
#include "maintenance/import/access_wizard.h"

namespace Ui {
class TfmGavotrix;
}

namespace harvel {

class TfmGavotrix : public AccessWizard {
  Q_OBJECT

 public:
  static constexpr const char* kNotFound =
      "Table \"Patients\" ou \"Fiches Signalitiques\" non trouvée";
  // The progress bar over patient cards counts this many, whatever their number.
  static constexpr int kCardsProgress = 3300;

  explicit TfmGavotrix(TF_Data& data, QWidget* parent = nullptr,
                       AccessReader reader = readAccessFile);
  ~TfmGavotrix() override;

  // Every page button lands here and acts by its tag (1 to 5).
  void BtnClick(int tag);

 protected:
  std::vector<std::string> sourceFiles(const std::filesystem::path& folder) const override;
  bool nextAllowed(int shownFiles) const override { return shownFiles >= 1; }
  bool openSourceTables(ImportSource& source, std::string* error) override;
  int topLevelCount() const override { return table_ ? table_->rowCount() : 0; }
  int progressMaximum() const override;
  void importTopLevel(int index) override;

 private:
  void ImportPatient(int row);
  void ImportCard(int row);
  // Appends the patient; reported when refused.
  void appendPatient(const std::vector<std::pair<std::string, platform::db::Value>>& values,
                     const std::string& id);
  void chooseAdmin();

  std::unique_ptr<Ui::TfmGavotrix> options_;
  RowsTable* table_ = nullptr;
  bool cards_ = false;  // the source holds patient cards
  std::unique_ptr<platform::db::Table> tPat_;
};

}  // namespace harvel

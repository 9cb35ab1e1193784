// What the two wizards over Access files share: the file chosen in the first page's list,
// read whole into memory when "&Suivant >" opens it.
#pragma once

#include <functional>

#include "maintenance/import/rows_source.h"
#include "maintenance/import/tfm_import_wizard.h"

namespace harvel {

// Reads an Access file; nullptr with the reason when it cannot.
using AccessReader =
    std::function<std::unique_ptr<RowsSource>(const std::filesystem::path&, std::string*)>;

class AccessWizard : public TfmImportWizard {
  Q_OBJECT

 public:
  // The patients' birth date when the source gives none.
  static QDate defaultBirth() { return {1900, 1, 1}; }

 protected:
  AccessWizard(TF_Data& data, Kind kind, AccessReader reader, QWidget* parent);

  std::unique_ptr<ImportSource> makeSource(const std::filesystem::path& folder) override;
  std::string sourceName() const override { return file_.string(); }
  // The source read, or nullptr with the reason in `error`.
  RowsSource* access(std::string* error) const;
  const std::filesystem::path& file() const { return file_; }

 private:
  AccessReader reader_;
  std::filesystem::path file_;
  RowsSource* access_ = nullptr;
  std::string readError_;
};

}  // namespace harvel

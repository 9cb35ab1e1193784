#include "maintenance/import/access_wizard.h"

#include <QListWidget>

#include "ui_tfm_import_wizard.h"

namespace harvel {

AccessWizard::AccessWizard(TF_Data& data, Kind kind, AccessReader reader, QWidget* parent)
    : TfmImportWizard(data, std::move(kind), parent), reader_(std::move(reader)) {}

std::unique_ptr<ImportSource> AccessWizard::makeSource(const std::filesystem::path& folder) {
  // The file chosen, or the one the list shows when the user does not choose.
  const QListWidgetItem* chosen =
      ui->Files->currentItem() ? ui->Files->currentItem() : ui->Files->item(0);
  file_ = chosen ? folder / chosen->text().toStdString() : folder;
  readError_.clear();
  std::unique_ptr<RowsSource> read = reader_(file_, &readError_);
  // A file that does not read leaves an empty source; opening its tables tells why.
  if (!read) {
    if (readError_.empty()) readError_ = file_.string() + " illisible";
    read = std::make_unique<RowsSource>();
  }
  access_ = read.get();
  return read;
}

RowsSource* AccessWizard::access(std::string* error) const {
  if (!readError_.empty()) {
    *error = readError_;
    return nullptr;
  }
  return access_;
}

}  // namespace harvel

// TfmImport, the import wizard ("Assistant pour l'importation"): the user chooses a patient
// exchange file and it is read into the database. The main window also runs ImportFolder
// on a window it never shows, for the exchange files an outside program leaves in the
// link folder.
#pragma once

#include <QDialog>
#include <filesystem>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace vard99 {

struct Configuration;
class TF_Data;

class TfmImport : public QDialog {
  Q_OBJECT

 public:
  TfmImport(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmImport() override;

  // Imports every non-empty exchange file of the folder, in name order, each examination
  // to the patient key it carries; a file that went in is deleted, one that failed stays
  // for the next request. Returns 1.
  int ImportFolder(const std::filesystem::path& folder);

  void B_LoadClick();
  // Imports the file named in the source box; true when it went in.
  bool B_StartClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Configuration& config_;
  TF_Data& data_;
  QLineEdit* source_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* start_ = nullptr;
  bool folderMode_ = false;
};

}  // namespace vard99

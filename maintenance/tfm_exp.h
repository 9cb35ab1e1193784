// The synchronisation window: appends one coupling record of every patient to
// "ExchangeOut.txt" in the link folder, from which the shoe-size program Taldor takes the
// practice's whole patient list.
#pragma once

#include <QDialog>
#include <filesystem>
#include <memory>

#include "maintenance/maintenance_log.h"

namespace platform::db {
class Table;
}

namespace Ui {
class TfmExp;
}

namespace harvel {

class TF_Data;

class TfmExp : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kLogName = "SYNCHRO.log";
  // Where the link tool Verlink keeps its folder.
  static constexpr const char* kLinkKey = "HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Verlink";
  static constexpr const char* kLinkValue = "LinkPath";
  static constexpr char kRecordKind = 'A';

  explicit TfmExp(TF_Data& data, QWidget* parent = nullptr);
  ~TfmExp() override;

  // The link tool's folder, or the program folder when it has none or it is missing.
  std::filesystem::path LitDossierLien() const;
  const std::filesystem::path& linkFolder() const { return linkFolder_; }
  // Appends the record of the current patient row to `file`; false when the file cannot
  // be opened or written.
  bool EcritPatient(char kind, const std::filesystem::path& file) const;
  // The export of every patient: false when the database or the file stopped it (the
  // user has been told), or when a run is going on already.
  bool btSynchroClick();

 private:
  // Puts the stamped line into the report and the log.
  void report(const std::string& text);
  // Tells the user why the file refused the record.
  void fileFailed(const std::filesystem::path& file) const;

  TF_Data& data_;
  std::unique_ptr<Ui::TfmExp> ui;
  std::filesystem::path linkFolder_;
  MaintenanceLog log_;
  std::unique_ptr<platform::db::Table> tPat;  // Patient, open during a run
};

}  // namespace harvel

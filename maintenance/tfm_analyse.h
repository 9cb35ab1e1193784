// The analysis window: counts the measurements by kind before a chosen date and in
// total, and can purge those of older examinations with their acquisition and posture
// rows; a second scan counts, and can delete, the rows whose parent row is gone.
#pragma once

#include <QDialog>
#include <memory>

#include "maintenance/analyse_counts.h"

namespace platform::db {
class Table;
}

namespace Ui {
class TfmAnalyse;
}

namespace harvel {

class TF_Data;

class TfmAnalyse : public QDialog {
  Q_OBJECT

 public:
  // The buttons' tags: a scan counts, its "Effacer" deletes.
  static constexpr int kCount = 1;
  static constexpr int kDelete = 2;

  explicit TfmAnalyse(TF_Data& data, QWidget* parent = nullptr);
  ~TfmAnalyse() override;

  // The dated scan: false when it did not run to its end (a refused date, a database
  // failure; the user has been told) or was stopped.
  bool btScan1Click(int tag);
  // The orphan scan, likewise.
  bool btScanClick(int tag);
  // Tells the user the run is interrupted, then stops it before its next patient or row.
  void mbStopClick();

  const AnalyseCounts& counts() const { return counts_; }

 private:
  // One patient of the dated scan; false on a database failure (told).
  bool scanPatient(int64_t patientKey, const QDate& date, int tag, int patients);
  // One pass of the orphan scan over `table`: its rows whose `parentField` names no key
  // of `parents`; false on a failure (told).
  bool orphanPass(const char* table, const char* keyField, const char* parentField,
                  const std::string& parentKeys, const char* heading, int tag, QString& text);
  void failed(const std::string& message);

  TF_Data& data_;
  std::unique_ptr<Ui::TfmAnalyse> ui;
  std::unique_ptr<platform::db::Table> tPat;  // Patient, in the order of Patient_Existant
  AnalyseCounts counts_;
  bool stop_ = false;
  bool running_ = false;  // a scan lets clicks through: another scan waits its end
};

}  // namespace harvel

// The analysis window: counts the measurements by kind before a chosen date and in
// total, and can purge those of older examinations with their acquisition and posture
// rows; a second scan counts, and can delete, the rows whose parent row is gone.
#pragma once

#include <QDialog>
#include <memory>
#include <span>
#include <vector>

#include "maintenance/analyse_counts.h"
#include "platform/db/value.h"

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
  // Patients read at once, with their examinations and measurements.
  static constexpr int kPatientsPerRead = 100;
  // Milliseconds between two showings of the counts during a scan.
  static constexpr int kRefreshMs = 100;

  // One patient of the dated scan, from the rows of its examinations and measurements;
  // false on a database failure (told).
  bool scanPatient(std::span<const std::vector<platform::db::Value>> rows, const QDate& date,
                   int tag);
  // The progress, the dated count and, when counting, the result text.
  void showDatedProgress(int patientsDone, int patients, int tag);
  // One pass of the orphan scan over `table`: its rows whose `parentField` names no key
  // of `parents`; false on a failure (told).
  bool orphanPass(const char* table, const char* keyField, const char* parentField,
                  const std::string& parentKeys, const char* heading, int tag, QString& text);
  void failed(const std::string& message);

  TF_Data& data_;
  std::unique_ptr<Ui::TfmAnalyse> ui;
  bool tablesOpen_ = false;
  AnalyseCounts counts_;
  int lastExaminations_ = 0;  // of the last patient scanned that had any
  bool stop_ = false;
  bool running_ = false;  // a scan lets clicks through: another scan waits its end
};

}  // namespace harvel

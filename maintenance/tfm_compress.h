// The compression window: replaces each large uncompressed image blob of the table
// Data by a zlib stream and marks the row Zipped = 1; its hidden "&Nettoyer" deletes
// the measurements whose acquisition row is gone.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "maintenance/maintenance_log.h"

class QLineEdit;

namespace Ui {
class TfmCompress;
}

namespace harvel {

class TF_Data;

class TfmCompress : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kLogName = "COMPRESS.log";
  // Bytes per unit of the size setting: its "200" compresses blobs above 20000 bytes.
  static constexpr int64_t kBytesPerSizeUnit = 100;

  explicit TfmCompress(TF_Data& data, QWidget* parent = nullptr);
  ~TfmCompress() override;

  // The compression run over every row of Data: false when the database refused a read
  // or a write (the run goes on with the next rows) or nothing could run; failure()
  // then says the first reason.
  bool KompressClick();
  const std::string& failure() const { return failure_; }
  // Compresses the input stream into `compressed`; returns its size (0 on failure).
  int64_t CompresseFlux(std::vector<uint8_t>& compressed);
  // Deletes the Mesure rows whose acquisition (or, for "W", posture) row is missing.
  void CleanClick();
  // Shift+T shows or hides the size setting.
  void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Adds the line to the report and writes it to the log.
  void report(const QString& line);
  void showRow(int64_t key, int number, int count);
  void countUnder(QLineEdit* counter);
  // A row the database refused: reported, and kept as the run's failure when first.
  void rowFailed(int64_t id, const std::string& message);

  TF_Data& data_;
  std::unique_ptr<Ui::TfmCompress> ui;
  MaintenanceLog log_;
  std::vector<uint8_t> input_;  // the blob read from the row
  std::string failure_;
};

}  // namespace harvel

// TfmRech ("Patients existants"): moves the appointment dialog's patient table to the
// first patient whose name begins with the typed text, or the next name after it.
#pragma once

#include <QDialog>

class QLineEdit;
class QTableView;

namespace platform::db {
class Table;
class TableModel;
}  // namespace platform::db

namespace vard99 {

struct Configuration;
class TitledColumns;

class TfmRech : public QDialog {
  Q_OBJECT

 public:
  // `patients`: the table it moves; the appointment dialog's when nullptr.
  explicit TfmRech(Configuration& config, platform::db::Table* patients = nullptr,
                   QWidget* parent = nullptr);
  ~TfmRech() override;

  int ShowModal();
  void Edit2Change(const QString& text);
  QLineEdit* Edit2() const { return edit2_; }
  QTableView* lstPatient() const { return lstPatient_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  platform::db::Table* Patients() const;
  void Attach();
  void ShowCurrent();

  platform::db::Table* patients_;
  platform::db::Table* shown_ = nullptr;
  platform::db::TableModel* model_ = nullptr;
  TitledColumns* titled_ = nullptr;
  QLineEdit* edit2_ = nullptr;
  QTableView* lstPatient_ = nullptr;
};

}  // namespace vard99

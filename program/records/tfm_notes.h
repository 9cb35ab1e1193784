// TfmNotes ("Examens antérieurs"): the date, title and note of the current patient's
// examinations, four at a time, read-only, and their print. Opened by the main
// window's button of that name for one showing.
#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "shell/named_controls.h"

namespace Ui {
class TfmNotes;
}

namespace platform::db {
class QueryModel;
}

class QLineEdit;
class QTextEdit;

namespace vard99 {

struct Configuration;
class TF_Data;

class TfmNotes : public QDialog, public OwnControls<TfmNotes> {
  Q_OBJECT

 public:
  static constexpr int kShown = 4;

  // FormCreate: the current patient's examinations.
  TfmNotes(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmNotes() override;

  // False (said, logged) when the examinations could not be read.
  bool Read();
  int ShowModal();
  // The examinations from `first` in the four frames; the shared examination cursor
  // goes to the first of them.
  void ShowFrom(int first);
  void B_PrintClick();

  const platform::db::QueryModel& Exams() const { return *exams_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Frame {
    QWidget* panel = nullptr;
    QLineEdit* date = nullptr;
    QLineEdit* title = nullptr;
    QTextEdit* note = nullptr;
  };

  Configuration& config_;
  TF_Data& data_;
  std::unique_ptr<Ui::TfmNotes> ui_;
  std::unique_ptr<platform::db::QueryModel> exams_;
  std::array<Frame, kShown> frames_{};
  int first_ = 0;
};

}  // namespace vard99

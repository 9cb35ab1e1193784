// TfmDispo ("Disponibilités"): the next ten free slots of one practitioner for a visit of
// a given length from a given day; the picture of a row takes its slot.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QTime>
#include <vector>

#include "records/agenda_layout.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace vard99 {

struct Configuration;
class TF_Data;
class TfmParam;
class CalendarPanel;

class TfmDispo : public QDialog {
  Q_OBJECT

 public:
  // `users` and `currentDate`: the agenda's active practitioners and its first day shown;
  // `now` (the present moment when invalid): no slot before it is proposed.
  TfmDispo(Configuration& config, TF_Data& data, TfmParam* param, std::vector<TSelectUser> users,
           const QDate& currentDate, QWidget* parent = nullptr, const QDateTime& now = {});
  ~TfmDispo() override;

  void btTrouverClick();
  void sgClick(int row, int col);
  // The text of column 0 of the chosen row when that row lies within the grid; the text
  // is left unchanged otherwise.
  void GetChosenSlot(QString& text) const;
  // The chosen row's day and time; false when it holds no slot.
  bool ChosenSlot(QDate& day, QTime& time) const;
  // The index of the practitioner chosen in the list (0 when none matches).
  int ChosenUser() const;
  int ChosenRow() const { return chosenRow_; }

  QLineEdit* eDate() const { return eDate_; }
  QSpinBox* udDuree() const { return udDuree_; }
  QComboBox* cbUser() const { return cbUser_; }
  QTableWidget* sg() const { return sg_; }

 private:
  void BuildControls();
  // The found slots in the first rows; only they show the picture that takes a slot.
  void ShowSlots(const QStringList& lines);

  Configuration& config_;
  TF_Data& data_;
  TfmParam* param_;
  std::vector<TSelectUser> users_;
  QDateTime now_;
  int chosenRow_ = -1;

  QLineEdit* eDate_ = nullptr;
  QPushButton* btDate_ = nullptr;
  CalendarPanel* panCalend_ = nullptr;
  QSpinBox* udDuree_ = nullptr;
  QComboBox* cbUser_ = nullptr;
  QTableWidget* sg_ = nullptr;
};

}  // namespace vard99

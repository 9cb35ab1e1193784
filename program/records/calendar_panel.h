// The calendar panel of the agenda and of "Disponibilités": the month's name between "<"
// and ">" over a calendar whose weeks start on Monday; activating a day chooses it.
#pragma once

#include <QDate>
#include <QFrame>

class QCalendarWidget;
class QLabel;
class QPushButton;

namespace vard99 {

class CalendarPanel : public QFrame {
  Q_OBJECT

 public:
  // The object names of the month buttons and label, as each window names its own.
  struct Names {
    const char* previous;
    const char* next;
    const char* label;
  };
  CalendarPanel(const Names& names, QWidget* parent = nullptr);

  QCalendarWidget* calendar() const { return calendar_; }
  QLabel* monthLabel() const { return label_; }
  // The month of `day`, with `day` chosen.
  void ShowDay(const QDate& day);
  void NextMonth();
  void PreviousMonth();

 signals:
  void dayChosen(const QDate& day);

 private:
  void ShowMonth(int year, int month);

  QLabel* label_ = nullptr;
  QCalendarWidget* calendar_ = nullptr;
};

}  // namespace vard99

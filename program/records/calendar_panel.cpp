/*
 * Builds a French month calendar with its own previous and next buttons and a month label in place
 * of the widget's navigation bar. The buttons only turn the calendar's page; the page change
 * signal then updates the label, so the label follows however the page was turned. Activating a
 * day hides the panel and emits the day.
 */
#include "records/calendar_panel.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/control_tag.h"

namespace vard99 {

namespace {

// The tags the month buttons carry, as the windows' handlers know them.
constexpr int kNextTag = 10;
constexpr int kPreviousTag = 11;

}  // namespace

CalendarPanel::CalendarPanel(const Names& names, QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("panCalend"));
  setFrameShape(QFrame::Box);
  auto* column = new QVBoxLayout(this);
  auto* month = new QHBoxLayout;
  auto* previous = new QPushButton(QStringLiteral("<"), this);
  previous->setObjectName(QString::fromLatin1(names.previous));
  SetTag(previous, kPreviousTag);
  auto* next = new QPushButton(QStringLiteral(">"), this);
  next->setObjectName(QString::fromLatin1(names.next));
  SetTag(next, kNextTag);
  label_ = new QLabel(this);
  label_->setObjectName(QString::fromLatin1(names.label));
  label_->setAlignment(Qt::AlignCenter);
  month->addWidget(previous);
  month->addWidget(label_, 1);
  month->addWidget(next);
  column->addLayout(month);
  calendar_ = new QCalendarWidget(this);
  calendar_->setObjectName(QStringLiteral("Calendar2"));
  calendar_->setNavigationBarVisible(false);
  calendar_->setFirstDayOfWeek(Qt::Monday);
  calendar_->setLocale(QLocale(QLocale::French));
  column->addWidget(calendar_);
  // The panel starts hidden, and showing it is left to the window that owns it.
  hide();

  connect(previous, &QPushButton::clicked, this, &CalendarPanel::PreviousMonth);
  connect(next, &QPushButton::clicked, this, &CalendarPanel::NextMonth);
  connect(calendar_, &QCalendarWidget::currentPageChanged, this, &CalendarPanel::ShowMonth);
  // Activation is a double-click or Enter, so merely selecting a day leaves the panel open. It is
  // hidden before the signal, so a handler finds it already closed.
  connect(calendar_, &QCalendarWidget::activated, this, [this](const QDate& day) {
    hide();
    emit dayChosen(day);
  });
  // The calendar's first page was set before the connection above, so the label needs this first
  // call.
  ShowMonth(calendar_->yearShown(), calendar_->monthShown());
}

void CalendarPanel::ShowDay(const QDate& day) {
  calendar_->setSelectedDate(day);
  calendar_->setCurrentPage(day.year(), day.month());
  // The page signal is not emitted when the month is already the one shown, so the label is set
  // directly as well.
  ShowMonth(day.year(), day.month());
}

void CalendarPanel::NextMonth() {
  calendar_->showNextMonth();
}

void CalendarPanel::PreviousMonth() {
  calendar_->showPreviousMonth();
}

void CalendarPanel::ShowMonth(int year, int month) {
  label_->setText(
      QLocale(QLocale::French).toString(QDate(year, month, 1), QStringLiteral("MMMM yyyy")));
}

}  // namespace vard99

/*
 * Looks up free appointment slots and lets the user pick one. The find button gathers the date,
 * the visit length and the practitioner into a FreeSlotSearch, whose two callbacks supply the
 * opening hours and the booked appointments of a day, and the lines made from the result fill a
 * fixed grid. A click on a row's picture records the row and closes the dialog with result 1,
 * after which the caller reads the slot through ChosenSlot. The grid's text is where the found
 * slots are kept, so what FreeSlotLine writes must stay readable by ReadFreeSlotLine.
 */
#include "records/tfm_dispo.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/prompt.h"
#include "records/agenda_rows.h"
#include "records/agenda_slots.h"
#include "records/calendar_panel.h"
#include "records/tfm_param.h"
#include "shell/app_log.h"
#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/form_style.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace db = platform::db;

namespace {

constexpr int kSlotColumnWidth = 296;
constexpr int kPictureColumnWidth = 28;
constexpr int kMaxVisit = 100;
constexpr int kVisitStep = 5;
// Used both to write eDate_ and to read it back, so it must keep the same shape as the input mask
// set in BuildControls.
const char* const kDateFormat = "dd/MM/yyyy";

QPushButton* Button(const QString& caption, const char* name, int tag, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  SetTag(button, tag);
  return button;
}

// "dd/mm/yyyy" as the masked edit holds it: the year whole, nothing to guess.
QDate ReadDate(const QString& text) {
  return QDate::fromString(text, QString::fromLatin1(kDateFormat));
}

}  // namespace

TfmDispo::TfmDispo(Configuration& config, TF_Data& data, TfmParam* param,
                   std::vector<TSelectUser> users, const QDate& currentDate, QWidget* parent,
                   const QDateTime& now)
    : QDialog(parent),
      config_(config),
      data_(data),
      param_(param),
      users_(std::move(users)),
      now_(now.isValid() ? now : QDateTime::currentDateTime()) {
  setObjectName(QStringLiteral("fmDispo"));
  setWindowTitle(QStringLiteral("Disponibilités"));
  setModal(true);
  BuildControls();
  // The day after the one shown, but never a day already past.
  const QDate start = std::max(currentDate.addDays(1), now_.date());
  // With 10 March on the agenda and 20 March as the present day, the search starts on 20 March;
  // with 25 March on the agenda it starts on the 26th.
  panCalend_->ShowDay(start);
  eDate_->setText(start.toString(QString::fromLatin1(kDateFormat)));
  // Without param_ a visit lasts 30 minutes. The spin box clamps to its range, so a stored length
  // of 120 would show as 100.
  udDuree_->setValue(param_ != nullptr ? param_->ShortLength() : 30);
  for (const TSelectUser& u : users_) cbUser_->addItem(u.Name);
  // With no practitioner nothing is selected, and btTrouverClick then stops before it asks
  // ChosenUser for an index.
  cbUser_->setCurrentIndex(users_.empty() ? -1 : 0);
  ApplyFormStyle(this, config_);
}

TfmDispo::~TfmDispo() = default;

void TfmDispo::BuildControls() {
  auto* page = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  eDate_ = new QLineEdit(this);
  eDate_->setObjectName(QStringLiteral("eDate"));
  // The mask only limits the characters typed: 31/02/2024 passes it and is turned down by the
  // isValid test in btTrouverClick.
  eDate_->setInputMask(QStringLiteral("99/99/0000;_"));
  btDate_ = Button(QStringLiteral("..."), "btDate", 0, this);
  btDate_->setCheckable(true);
  top->addWidget(new QLabel(QStringLiteral("A partir du"), this), 0, 0);
  top->addWidget(eDate_, 0, 1);
  top->addWidget(btDate_, 0, 2);
  udDuree_ = new QSpinBox(this);
  udDuree_->setObjectName(QStringLiteral("udDuree"));
  udDuree_->setRange(0, kMaxVisit);
  udDuree_->setSingleStep(kVisitStep);
  top->addWidget(new QLabel(QStringLiteral("Pour une séance de "), this), 1, 0);
  top->addWidget(udDuree_, 1, 1);
  top->addWidget(new QLabel(QStringLiteral("Min"), this), 1, 2);
  cbUser_ = new QComboBox(this);
  cbUser_->setObjectName(QStringLiteral("cbUser"));
  top->addWidget(new QLabel(QStringLiteral("Praticien"), this), 2, 0);
  top->addWidget(cbUser_, 2, 1, 1, 2);
  auto* btTrouver = Button(QStringLiteral("&Trouver"), "btTrouver", 0, this);
  top->addWidget(btTrouver, 3, 1);
  page->addLayout(top);

  panCalend_ = new CalendarPanel({"B_Prev", "B_Next", "Label4"}, this);
  page->addWidget(panCalend_);

  sg_ = new QTableWidget(kFreeSlotRows, 2, this);
  sg_->setObjectName(QStringLiteral("sg"));
  sg_->horizontalHeader()->hide();
  sg_->verticalHeader()->hide();
  sg_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sg_->setColumnWidth(0, kSlotColumnWidth);
  sg_->setColumnWidth(1, kPictureColumnWidth);
  // The cells are created once here and owned by the table. ShowSlots and sgClick use item()
  // without a null test, so no cell may be taken out later.
  for (int row = 0; row < kFreeSlotRows; ++row) {
    sg_->setItem(row, 0, new QTableWidgetItem);
    sg_->setItem(row, 1, new QTableWidgetItem);
  }
  // The ten rows in sight.
  sg_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sg_->setMinimumSize(kSlotColumnWidth + kPictureColumnWidth + 4,
                      kFreeSlotRows * sg_->verticalHeader()->defaultSectionSize() + 4);
  page->addWidget(sg_, 1);

  connect(btTrouver, &QPushButton::clicked, this, &TfmDispo::btTrouverClick);
  connect(sg_, &QTableWidget::cellClicked, this, &TfmDispo::sgClick);
  connect(btDate_, &QPushButton::toggled, this, [this](bool down) {
    panCalend_->setVisible(down);
    if (down) panCalend_->raise();
  });
  connect(panCalend_, &CalendarPanel::dayChosen, this, [this](const QDate& day) {
    // Unchecking the button fires its toggled signal, and that handler hides the calendar.
    btDate_->setChecked(false);
    eDate_->setText(day.toString(QString::fromLatin1(kDateFormat)));
  });
}

// The result is an index into users_, found by name. With an empty list the 0 returned is not a
// usable index, so the caller must rule that case out first.
int TfmDispo::ChosenUser() const {
  for (size_t i = 0; i < users_.size(); ++i)
    if (users_[i].Name == cbUser_->currentText()) return static_cast<int>(i);
  return 0;
}

// Every row is rewritten: three lines fill rows 0 to 2 and clear the text and icon of the rest, an
// empty list clears the whole grid, and lines beyond kFreeSlotRows are dropped.
void TfmDispo::ShowSlots(const QStringList& lines) {
  // The picture of a row is the button that takes its slot: only where there is one.
  const QIcon take = style()->standardIcon(QStyle::SP_DialogApplyButton);
  for (int row = 0; row < kFreeSlotRows; ++row) {
    const bool slot = row < lines.size();
    sg_->item(row, 0)->setText(slot ? lines[row] : QString());
    sg_->item(row, 1)->setIcon(slot ? take : QIcon());
  }
}

void TfmDispo::btTrouverClick() {
  // Cleared before the checks, so that a refused date does not leave the slots of an earlier
  // search open to a click.
  ShowSlots({});
  if (users_.empty()) return;
  const int32_t user = users_[static_cast<size_t>(ChosenUser())].UserKey;
  const QDate from = ReadDate(eDate_->text());
  if (!from.isValid()) {
    platform::showMessage(
        QStringLiteral("'%1' n'est pas une date correcte").arg(eDate_->text()).toStdString(), {},
        platform::PromptIcon::Error);
    return;
  }
  FreeSlotSearch search;
  search.From = from;
  search.Now = now_;
  search.Length = udDuree_->value();
  TfmParam* param = param_;
  search.ShortLength = param != nullptr ? param->ShortLength() : 30;
  // Only indexes 1 to 6 are set here; without param all six count as working days.
  for (int weekday = 1; weekday <= 6; ++weekday)
    search.WorkingDays[weekday] = param == nullptr || param->WorkingDay(weekday);
  if (param != nullptr) {
    // The ranges are read back from the settings file, as the grid reads them.
    int start = 0, end = 0;
    param->GetDayBounds(start, end);
  }
  search.DayRange = [param](int weekday) {
    // Minutes since midnight: 480 is 8:00 and 1020 is 17:00, used when there is no param.
    int start = 480, end = 1020;
    if (param != nullptr) param->GetDayRange(weekday, start, end);
    return std::pair{start, end};
  };
  search.Booked = [this, user](const QDate& day) {
    std::vector<AgendaRdv> rows;
    if (const db::Status s = ReadDayRows(data_.DB, day, user, rows); !s)
      WriteAppLog("rdv: " + s.message());
    // Start times use the same minutes since midnight as the day range: 14:30 becomes 14 * 60 + 30
    // = 870, and a row without a valid time counts from 480, which is 8:00.
    std::vector<BookedSlot> booked;
    for (const AgendaRdv& r : rows)
      booked.push_back({r.Time.isValid() ? r.Time.hour() * 60 + r.Time.minute() : 480, r.Duree});
    return booked;
  };
  QStringList lines;
  for (const FreeSlot& slot : FindFreeSlots(search)) lines << FreeSlotLine(slot);
  ShowSlots(lines);
}

void TfmDispo::sgClick(int row, int col) {
  if (col != 1) return;
  // A row without a slot takes nothing; the list stays.
  QDate day;
  QTime time;
  // Whether the row's text can be read as a slot is the test here; the day and time obtained are
  // dropped, and ChosenSlot reads them again from the same text.
  if (row < 0 || row >= sg_->rowCount() || !ReadFreeSlotLine(sg_->item(row, 0)->text(), day, time))
    return;
  // Stored before done(), since the caller asks for the slot once the dialog has closed.
  chosenRow_ = row;
  done(1);
}

void TfmDispo::GetChosenSlot(QString& text) const {
  if (chosenRow_ < 0 || chosenRow_ >= sg_->rowCount()) return;
  text = sg_->item(chosenRow_, 0)->text();
}

bool TfmDispo::ChosenSlot(QDate& day, QTime& time) const {
  QString line;
  // With no row chosen the line stays empty and goes to the parser as it is.
  GetChosenSlot(line);
  return ReadFreeSlotLine(line, day, time);
}

}  // namespace vard99

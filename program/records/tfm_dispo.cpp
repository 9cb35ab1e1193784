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

#include "platform/prompt.h"
#include "records/agenda_rows.h"
#include "records/agenda_slots.h"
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
const char* const kShortYear = "dd/MM/yy";

QPushButton* Button(const QString& caption, const char* name, int tag, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  SetTag(button, tag);
  return button;
}

// "dd/mm/yy" as the masked edit holds it; two-digit years are of this century.
QDate ReadShortDate(const QString& text) {
  QDate day = QDate::fromString(text, QString::fromLatin1(kShortYear));
  if (day.isValid() && day.year() < 2000) day = day.addYears(100);
  return day;
}

}  // namespace

TfmDispo::TfmDispo(Configuration& config, TF_Data& data, TfmParam* param,
                   std::vector<TSelectUser> users, const QDate& currentDate, QWidget* parent)
    : QDialog(parent), config_(config), data_(data), param_(param), users_(std::move(users)) {
  setObjectName(QStringLiteral("fmDispo"));
  setWindowTitle(QStringLiteral("Disponibilités"));
  setModal(true);
  BuildControls();
  const QDate start = currentDate.addDays(1);
  calendar2_->setSelectedDate(start);
  calendar2_->setCurrentPage(start.year(), start.month());
  ShowCalendarMonth();
  eDate_->setText(start.toString(QString::fromLatin1(kShortYear)));
  udDuree_->setValue(param_ != nullptr ? param_->ShortLength() : 30);
  for (const TSelectUser& u : users_) cbUser_->addItem(u.Name);
  cbUser_->setCurrentIndex(users_.empty() ? -1 : 0);
  ApplyFormStyle(this, config_);
}

TfmDispo::~TfmDispo() = default;

void TfmDispo::BuildControls() {
  auto* page = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  eDate_ = new QLineEdit(this);
  eDate_->setObjectName(QStringLiteral("eDate"));
  eDate_->setInputMask(QStringLiteral("99/99/00;_"));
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

  panCalend_ = new QFrame(this);
  panCalend_->setObjectName(QStringLiteral("panCalend"));
  panCalend_->setFrameShape(QFrame::Box);
  auto* calendar = new QVBoxLayout(panCalend_);
  auto* month = new QHBoxLayout;
  auto* bPrev = Button(QStringLiteral("<"), "B_Prev", 11, panCalend_);
  auto* bNext = Button(QStringLiteral(">"), "B_Next", 10, panCalend_);
  label4_ = new QLabel(panCalend_);
  label4_->setObjectName(QStringLiteral("Label4"));
  label4_->setAlignment(Qt::AlignCenter);
  month->addWidget(bPrev);
  month->addWidget(label4_, 1);
  month->addWidget(bNext);
  calendar->addLayout(month);
  calendar2_ = new QCalendarWidget(panCalend_);
  calendar2_->setObjectName(QStringLiteral("Calendar2"));
  calendar2_->setNavigationBarVisible(false);
  calendar2_->setFirstDayOfWeek(Qt::Monday);
  calendar2_->setLocale(QLocale(QLocale::French));
  calendar->addWidget(calendar2_);
  panCalend_->hide();
  page->addWidget(panCalend_);

  sg_ = new QTableWidget(kFreeSlotRows, 2, this);
  sg_->setObjectName(QStringLiteral("sg"));
  sg_->horizontalHeader()->hide();
  sg_->verticalHeader()->hide();
  sg_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sg_->setColumnWidth(0, kSlotColumnWidth);
  sg_->setColumnWidth(1, kPictureColumnWidth);
  // The picture in every row is the button that takes the row's slot.
  const QIcon take = style()->standardIcon(QStyle::SP_DialogApplyButton);
  for (int row = 0; row < kFreeSlotRows; ++row) {
    sg_->setItem(row, 0, new QTableWidgetItem);
    auto* picture = new QTableWidgetItem(take, QString());
    sg_->setItem(row, 1, picture);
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
  connect(calendar2_, &QCalendarWidget::activated, this, [this](const QDate& day) {
    panCalend_->hide();
    btDate_->setChecked(false);
    ShowCalendarMonth();
    eDate_->setText(day.toString(QString::fromLatin1(kShortYear)));
  });
  for (QPushButton* b : {bPrev, bNext})
    connect(b, &QPushButton::clicked, this, [this, b] {
      if (TagOf(b) == 10) {
        calendar2_->showNextMonth();
      } else {
        calendar2_->showPreviousMonth();
      }
      ShowCalendarMonth();
    });
}

void TfmDispo::ShowCalendarMonth() {
  const QDate first(calendar2_->yearShown(), calendar2_->monthShown(), 1);
  label4_->setText(QLocale(QLocale::French).toString(first, QStringLiteral("MMMM yyyy")));
}

int TfmDispo::ChosenUser() const {
  for (size_t i = 0; i < users_.size(); ++i)
    if (users_[i].Name == cbUser_->currentText()) return static_cast<int>(i);
  return 0;
}

void TfmDispo::btTrouverClick() {
  for (int row = 0; row < kFreeSlotRows; ++row) sg_->item(row, 0)->setText(QString());
  if (users_.empty()) return;
  const int32_t user = users_[static_cast<size_t>(ChosenUser())].UserKey;
  const QDate from = ReadShortDate(eDate_->text());
  if (!from.isValid()) {
    platform::showMessage(
        QStringLiteral("'%1' n'est pas une date correcte").arg(eDate_->text()).toStdString(), {},
        platform::PromptIcon::Error);
    return;
  }
  FreeSlotSearch search;
  search.From = from;
  search.Length = udDuree_->value();
  TfmParam* param = param_;
  search.ShortLength = param != nullptr ? param->ShortLength() : 30;
  for (int weekday = 1; weekday <= 6; ++weekday)
    search.WorkingDays[weekday] = param == nullptr || param->WorkingDay(weekday);
  if (param != nullptr) {
    // The ranges are read back from the settings file, as the grid reads them.
    int start = 0, end = 0;
    param->GetDayBounds(start, end);
  }
  search.DayRange = [param](int weekday) {
    int start = 480, end = 1020;
    if (param != nullptr) param->GetDayRange(weekday, start, end);
    return std::pair{start, end};
  };
  search.Booked = [this, user](const QDate& day) {
    std::vector<AgendaRdv> rows;
    if (const db::Status s = ReadDayRows(data_.DB, day, user, rows); !s)
      WriteAppLog("rdv: " + s.message());
    std::vector<BookedSlot> booked;
    for (const AgendaRdv& r : rows)
      booked.push_back({r.Time.isValid() ? r.Time.hour() * 60 + r.Time.minute() : 480, r.Duree});
    return booked;
  };
  const std::vector<FreeSlot> found = FindFreeSlots(search);
  for (size_t row = 0; row < found.size(); ++row)
    sg_->item(static_cast<int>(row), 0)->setText(FreeSlotLine(found[row]));
}

void TfmDispo::sgClick(int row, int col) {
  if (col != 1) return;
  chosenRow_ = row;
  done(1);
}

void TfmDispo::GetChosenSlot(QString& text) const {
  if (chosenRow_ < 0 || chosenRow_ >= sg_->rowCount()) return;
  text = sg_->item(chosenRow_, 0)->text();
}

bool TfmDispo::ChosenSlot(QDate& day, QTime& time) const {
  QString line;
  GetChosenSlot(line);
  return ReadFreeSlotLine(line, day, time);
}

}  // namespace vard99

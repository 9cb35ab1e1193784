/*
 * Shows appointments in a grid and lets the user move, delete or open them. The view, first day
 * and practitioners live in layout_; BuildGrid lays out columns and rows from them and the
 * settings, then LoadRdv reads the rows of the days shown and repaints. Mouse signals store a
 * hovered cell, used by the menu and double click, and a separate pressed cell, used by drag and
 * drop. Changes to stored appointments go through the table tRdv_, which is placed on the right
 * row by LocateRdv first, and the grid is read again afterwards. tRdv_ is open while the page is
 * active, and BuildGrid reads no appointments while it is closed.
 */
#include "records/tfm_agenda.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "platform/canvas.h"
#include "platform/prompt.h"
#include "platform/report/report.h"
#include "records/agenda_booking.h"
#include "records/agenda_drawing.h"
#include "records/agenda_grid.h"
#include "records/agenda_objets.h"
#include "records/agenda_print.h"
#include "records/agenda_rows.h"
#include "records/agenda_slots.h"
#include "records/calendar_panel.h"
#include "records/tfm_accueil.h"
#include "records/tfm_dispo.h"
#include "records/tfm_param.h"
#include "records/tfm_rdv.h"
#include "reports/print_or_preview.h"
#include "reports/tf_print.h"
#include "reports/tf_print2.h"
#include "settings/acquisition_row.h"
#include "shell/app_log.h"
#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/form_style.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/tf_confirm.h"
#include "shell/tf_data.h"
#include "shell/vard_application.h"

namespace vard99 {

namespace db = platform::db;

namespace {

constexpr int kMinRowHeight = 35;
constexpr int kHintTime = 3000;
// This share and the next add up to 1: the time column takes 8 % of the width and the day columns
// divide the other 92 %.
constexpr double kColumnShare = 0.92;
constexpr double kTimeColumnShare = 0.08;
constexpr int kGridLineWidth = 1;
const char* const kNoUser = "Activez au moins un utilisateur";
const char* const kNotFound = "Erreur : enregistrement non trouvé !";
const char* const kNoRoom = "Le créneau n'est pas disponible sur cette durée";
const char* const kDeleteQuestion = "Voulez-vous supprimer ce rendez-vous ?";
const char* const kPrintLimit =
    "Pour une meilleure lisibilité, l'impression est limitée à 2 utilisateurs";
const char* const kPrintFailed = "Erreur : Création du rapport";
// Applies to the week view alone; bPrintClick lets day and month through with more practitioners.
constexpr int kMaxPrintedUsers = 2;

// The tag is the number the click handlers read back through TagOf, so one handler can serve
// several buttons.
QPushButton* Button(const QString& caption, const char* name, int tag, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  SetTag(button, tag);
  return button;
}

// Qt numbers Monday 1 to Sunday 7, so a Wednesday moves by 1 - 3 = -2 days, a Sunday by -6 and a
// Monday by 0.
QDate MondayOf(const QDate& day) {
  return day.addDays(1 - day.dayOfWeek());
}

}  // namespace

// now_ has to be set before the body runs, since Today() calls it for the first date. No grid is
// built here: that waits for the first showEvent, when the practitioners are loaded.
TfmAgenda::TfmAgenda(Configuration& config, TF_Data& data, TfmParam* param, QWidget* parent)
    : QWidget(parent),
      config_(config),
      data_(data),
      param_(param),
      now_([] { return QDateTime::currentDateTime(); }),
      tRdv_(data.DB) {
  setObjectName(QStringLiteral("fmAgenda"));
  BuildControls();
  layout_.View = AgendaView::Week;
  // The first week shown is the one "Semaine" and "Aujourd'hui" show: from its Monday.
  layout_.CurrentDate = MondayOf(Today());
  // Every change of the page's appointments shows at once in the home page's list.
  tRdv_.addListener([](db::Table::Change, int) {
    // The home page may not exist yet or any more, so it is looked up at each change instead of
    // being kept as a pointer.
    if (auto* home = LongLived<TfmAccueil>()) home->RefreshToday();
  });
  ApplyFormStyle(this, config_);
}

// Defaulted here and not in the header because ownRdv_ is a unique_ptr to TfmRdv, which the header
// merely declares; destroying it needs the full type.
TfmAgenda::~TfmAgenda() = default;

// Looks for the dialog in order: the one given to UseRdvDialog, the running program's, then one of
// its own, made at the first need and kept for later calls.
TfmRdv* TfmAgenda::Rdv() {
  if (rdv_ != nullptr) return rdv_;
  if (auto* rdv = LongLived<TfmRdv>()) return rdv;
  if (!ownRdv_) ownRdv_ = std::make_unique<TfmRdv>(config_, data_, Param(), this, this);
  return ownRdv_.get();
}

// The constructor has already taken its date from the real clock, so the date is worked out again.
// The grid is not rebuilt here.
void TfmAgenda::SetClockForTests(std::function<QDateTime()> now) {
  now_ = std::move(now);
  layout_.CurrentDate = layout_.View == AgendaView::Week ? MondayOf(Today()) : Today();
}

// Looked up at each call, and nullptr when there is no settings window: LoadUsers then finds no
// practitioners, Settings returns its defaults and TodayList leaves the purpose out.
TfmParam* TfmAgenda::Param() const {
  return param_ != nullptr ? param_ : LongLived<TfmParam>();
}

void TfmAgenda::BuildControls() {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  auto* panTop = new QFrame(this);
  panTop->setObjectName(QStringLiteral("panTop"));
  auto* top = new QHBoxLayout(panTop);
  auto* previous = Button(QStringLiteral("<"), "bPrevious", 0, panTop);
  auto* btToday = Button(QStringLiteral("&Aujourd'hui"), "btToday", 2, panTop);
  auto* next = Button(QStringLiteral(">"), "bNext", 1, panTop);
  auto* bDay = Button(QStringLiteral("&Jour"), "bDay", 0, panTop);
  auto* bWeek = Button(QStringLiteral("&Semaine"), "bWeek", 1, panTop);
  auto* bMonth = Button(QStringLiteral("&Mois"), "bMonth", 2, panTop);
  bCalend_ = Button(QStringLiteral("..."), "B_Calend", 0, panTop);
  bCalend_->setCheckable(true);
  lMonth_ = new QLabel(panTop);
  lMonth_->setObjectName(QStringLiteral("lMonth"));
  lWeekNo_ = new QLabel(panTop);
  lWeekNo_->setObjectName(QStringLiteral("lWeekNo"));
  auto* bDispo = Button(QStringLiteral("&Disponibilités"), "bDispo", 0, panTop);
  auto* bPrint = Button(QStringLiteral("Imprimer"), "bPrint", 0, panTop);
  bPrint->setToolTip(QStringLiteral("Imprimer"));
  for (QWidget* w : std::initializer_list<QWidget*>{previous, btToday, next, bDay, bWeek, bMonth,
                                                    bCalend_, lMonth_})
    top->addWidget(w);
  top->addStretch();
  top->addWidget(lWeekNo_);
  top->addWidget(bDispo);
  top->addWidget(bPrint);
  for (int slot = 0; slot < kMaxAgendaUsers; ++slot) {
    auto* box = new QCheckBox(panTop);
    box->setObjectName(QStringLiteral("cbUser%1").arg(slot));
    // Tag -1 marks a box that stands for no practitioner yet; cbUser0Click ignores toggles while
    // it is set.
    SetTag(box, -1);
    box->hide();
    top->addWidget(box);
    cbUsers_[slot] = box;
    connect(box, &QCheckBox::toggled, this, [this, slot] { cbUser0Click(slot); });
  }
  page->addWidget(panTop);

  panCalend_ = new CalendarPanel({"bCalPrevious", "bCalNext", "Label1"}, this);
  page->addWidget(panCalend_, 0, Qt::AlignRight);

  auto* pGrid = new QFrame(this);
  pGrid->setObjectName(QStringLiteral("P_Grid"));
  auto* grid = new QVBoxLayout(pGrid);
  grid->setContentsMargins(0, 0, 32, 16);
  dayGrid_ = new AgendaGridView(pGrid);
  dayGrid_->setObjectName(QStringLiteral("dayGrid"));
  dayGrid_->setToolTipDuration(kHintTime);
  model_ = new AgendaModel(layout_, this);
  dayGrid_->setModel(model_);
  dayGrid_->setItemDelegate(
      new AgendaDelegate([this](QPainter& painter, const QRect& rect, int col,
                                int row) { dayGridDrawCell(painter, rect, col, row); },
                         dayGrid_));
  // A drag needs an armed press on a cell outside row 0 and column 0, which hold titles and times.
  dayGrid_->dragArmed = [this] { return dragArmed_ && dragCol_ > 0 && dragRow_ > 0; };
  grid->addWidget(dayGrid_);
  page->addWidget(pGrid, 1);

  popEditMenu_ = new QMenu(this);
  popEditMenu_->setObjectName(QStringLiteral("popEditMenu"));
  QAction* popDelete = popEditMenu_->addAction(QStringLiteral("Supprimer"));
  popDelete->setObjectName(QStringLiteral("popDelete"));
  QAction* edit = popEditMenu_->addAction(QStringLiteral("Modifier"));
  edit->setObjectName(QStringLiteral("Edit"));
  QAction* popExam = popEditMenu_->addAction(QStringLiteral("Examen"));
  popExam->setObjectName(QStringLiteral("popExam"));

  // The tags are the cases of ChangeDate: 0 goes back, 1 goes forward, 2 returns to today.
  for (QPushButton* b : {previous, btToday, next})
    connect(b, &QPushButton::clicked, this, [this, b] { ChangeDate(TagOf(b)); });
  // These tags are cast straight to AgendaView in bDayClick, so they must keep to the numbering of
  // that enum.
  for (QPushButton* b : {bDay, bWeek, bMonth})
    connect(b, &QPushButton::clicked, this, [this, b] { bDayClick(TagOf(b)); });
  connect(bCalend_, &QPushButton::toggled, this, [this](bool down) {
    panCalend_->setVisible(down);
    panCalend_->ShowDay(layout_.CurrentDate);
  });
  connect(panCalend_, &CalendarPanel::dayChosen, this, [this](const QDate& day) {
    // The date is set before the button is released: setChecked(false) fires the toggled handler
    // above, which hides the panel and calls ShowDay with CurrentDate. In the other order the
    // panel would be given the old day.
    layout_.CurrentDate = day;
    bCalend_->setChecked(false);
    BuildGrid(true);
  });
  connect(dayGrid_, &AgendaGridView::cellHovered, this, &TfmAgenda::dayGridMouseMove);
  connect(dayGrid_, &AgendaGridView::cellPressed, this, &TfmAgenda::dayGridMouseDown);
  connect(dayGrid_, &AgendaGridView::cellDropped, this, &TfmAgenda::dayGridDragDrop);
  connect(dayGrid_, &AgendaGridView::popupAsked, this, &TfmAgenda::ShowPopup);
  // A press that did not end in a drop leaves nothing armed for the next one.
  connect(dayGrid_, &AgendaGridView::pressEnded, this, [this] { dragArmed_ = false; });
  connect(popDelete, &QAction::triggered, this, &TfmAgenda::popDeleteClick);
  connect(popExam, &QAction::triggered, this, &TfmAgenda::popExamClick);
  connect(edit, &QAction::triggered, this, &TfmAgenda::dayGridDblClick);
  connect(dayGrid_, &AgendaGridView::cellDoubleClicked, this, [this](int col, int row) {
    // The double-clicked cell is stored as the hovered one first, because dayGridDblClick takes no
    // position and works from hoverCol_ and hoverRow_, as it also does for the menu's "Modifier".
    dayGridMouseMove(col, row);
    dayGridDblClick();
  });
  connect(bDispo, &QPushButton::clicked, this, &TfmAgenda::bDispoClick);
  connect(bPrint, &QPushButton::clicked, this, &TfmAgenda::bPrintClick);
}

// The first showing does the building; later ones leave the grid as it was. It works on either
// side of SetActive(true): if the table is already open, BuildGrid loads the appointments here,
// otherwise SetActive builds again once it has opened it.
void TfmAgenda::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  layout_.View = AgendaView::Week;
  LoadUsers();
  BuildGrid(false);
  dayGrid_->setFocus();
}

// Heights go before widths, since SetWidths uses the total height of the rows to decide whether a
// vertical scroll bar takes room.
void TfmAgenda::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  SetRowHeights();
  SetWidths();
}

// Leaving the page closes the table. Coming back opens it if needed and rebuilds with the rows
// kept, so changes made elsewhere in the meantime appear. A failed opening is logged and the grid
// is built without reading appointments.
void TfmAgenda::SetActive(bool active) {
  if (!active) {
    tRdv_.close();
    return;
  }
  if (!tRdv_.isOpen()) {
    if (const db::Status s = tRdv_.open("rdv"); !s) WriteAppLog("rdv: " + s.message());
  }
  // Before its first showing the page has no practitioners yet: it builds itself then.
  if (shownOnce_) BuildGrid(true);
}

// Takes the practitioners in settings order, skipping those who do not use the agenda, until
// GetUser returns nullptr or the places are full. Boxes are filled from the last one backwards:
// with four places and two practitioners, the first gets slot 3, the second slot 2, and slots 0
// and 1 are hidden.
void TfmAgenda::LoadUsers() {
  layout_.Users.clear();
  TfmParam* param = Param();
  for (int i = 0; param != nullptr && static_cast<int>(layout_.Users.size()) < kMaxAgendaUsers;
       ++i) {
    const TUserInfo* info = param->GetUser(i);
    if (info == nullptr) break;
    if (!info->UsesAgenda) continue;
    const int j = static_cast<int>(layout_.Users.size());
    layout_.Users.push_back({info->Name, info->UserKey, kMaxAgendaUsers - 1 - j});
  }
  const int n = static_cast<int>(layout_.Users.size());
  for (int k = 0; k < n; ++k) {
    QCheckBox* box = cbUsers_[kMaxAgendaUsers - 1 - k];
    box->setText(layout_.Users[k].Name);
    // The tag is -1 while the box is ticked, so the toggled signal does not reach the part of
    // cbUser0Click that would add the practitioner a second time. The real key is set afterwards.
    SetTag(box, -1);
    box->setChecked(true);
    SetTag(box, layout_.Users[k].UserKey);
    box->show();
  }
  for (int slot = 0; slot < kMaxAgendaUsers - n; ++slot) cbUsers_[slot]->hide();
}

// Slot ties a box to its entry in Users whatever the column order has become. Unticking the last
// practitioner leaves Users empty: BuildGrid then shows its message and returns, with the former
// grid still on screen, which is why other handlers test for an empty list.
void TfmAgenda::cbUser0Click(int slot) {
  QCheckBox* box = cbUsers_[slot];
  if (TagOf(box) < 0) return;
  auto& users = layout_.Users;
  if (box->isChecked()) {
    // Shown again, the practitioner takes the last column.
    users.push_back({box->text(), TagOf(box), slot});
  } else {
    users.erase(std::remove_if(users.begin(), users.end(),
                               [slot](const TSelectUser& u) { return u.Slot == slot; }),
                users.end());
  }
  BuildGrid(false);
}

AgendaSettings TfmAgenda::Settings() {
  AgendaSettings s;
  TfmParam* param = Param();
  if (param == nullptr) return s;
  param->GetDayBounds(s.DayStart, s.DayEnd);
  s.ShortLength = param->ShortLength();
  // Working days are asked for weekdays 1 to 6, whereas the time ranges below cover 1 to 7.
  for (int weekday = 1; weekday <= 6; ++weekday)
    s.WorkingDays[weekday] = param->WorkingDay(weekday);
  s.RangesActive = param->RangesActive();
  for (int weekday = 1; weekday <= 7; ++weekday)
    param->GetDayRange(weekday, s.RangeStart[weekday], s.RangeEnd[weekday]);
  s.ShowObjet = param->ShowObjet();
  return s;
}

// Today and the settings are passed to the layout before anything is displayed. ShowLayout(true)
// then resets the model and spans for the new columns, and the appointments come last because they
// are placed in that finished layout.
void TfmAgenda::BuildGrid(bool keepRows) {
  if (layout_.Users.empty()) {
    platform::showMessage(kNoUser);
    return;
  }
  const AgendaSettings settings = Settings();
  layout_.Today = Today();
  layout_.Build(keepRows, settings);
  const QLocale french(QLocale::French);
  panCalend_->monthLabel()->setText(
      french.toString(panCalend_->calendar()->selectedDate(), QStringLiteral("MMMM yyyy")));
  lWeekNo_->setText(QStringLiteral("Semaine ") + QString::number(layout_.CurrentDate.weekNumber()));
  lMonth_->setText(french.toString(layout_.CurrentDate, QStringLiteral("MMMM yyyy")));
  ShowLayout(true);
  if (tRdv_.isOpen()) LoadRdv(settings);
}

void TfmAgenda::LoadRdv() {
  LoadRdv(Settings());
}

void TfmAgenda::LoadRdv(const AgendaSettings& settings) {
  std::vector<int32_t> keys;
  for (const TSelectUser& u : layout_.Users) keys.push_back(u.UserKey);
  std::vector<AgendaRdv> rows;
  const QDate first = layout_.CurrentDate;
  // Both ends are included: seven days from Monday the 3rd end on Sunday the 9th, 3 + 7 - 1.
  const QDate last = first.addDays(layout_.DaysShown() - 1);
  // Rows are read through the database directly, not through tRdv_, so the cursor used for editing
  // stays where it is. A failed read is logged and the layout is still loaded with whatever rows
  // holds.
  if (const db::Status s = ReadAgendaRows(data_.DB, first, last, keys, rows); !s)
    WriteAppLog("rdv: " + s.message());
  layout_.Load(settings, std::move(rows));
  ShowLayout(false);
}

// With rebuilt false the cells alone changed, so spans and sizes stay. With true the column count
// may differ, so old spans are cleared before the titles are spanned again.
void TfmAgenda::ShowLayout(bool rebuilt) {
  if (!rebuilt) {
    model_->Reloaded();
    dayGrid_->viewport()->update();
    return;
  }
  model_->Rebuilt();
  dayGrid_->clearSpans();
  for (int r = 0; r < layout_.HeaderRows(); ++r)
    for (int c = 1; c < layout_.ColCount(); ++c) {
      // A title may not run past the last column: with 8 columns, a title at column 6 asking for 7
      // gets min(7, 8 - 6) = 2.
      const int span =
          std::min(AgendaLayout::TitleSpan(layout_.Text(c, r)), layout_.ColCount() - c);
      if (span > 1) dayGrid_->setSpan(r, c, 1, span);
    }
  SetRowHeights();
  SetWidths();
}

// Shares the width between the columns. For a width of 1000, the time column gets 80; a day with
// two practitioners gives 460 per column, a week (1000 - 8) * 0.92 / 7 = 130, a month (1000 - 30)
// * 0.92 / 30 = 29. Fractions are cut off, so rounding cannot push the day columns beyond their
// share, and no column is narrower than 4.
void TfmAgenda::SetWidths() {
  const int cols = layout_.ColCount();
  if (cols == 0) return;
  const int n = std::max<int>(1, static_cast<int>(layout_.Users.size()));
  // The room without scroll bars, less the vertical one when the rows run past the foot:
  // measured on the viewport as it stands, the day's columns ran under that bar and a
  // sideways scroll bar hid the last rows.
  const QSize room = dayGrid_->maximumViewportSize();
  // The week's column width is not divided by the number of practitioners, so with more than one
  // the grid scrolls sideways and that bar takes height from the rows.
  const bool sideways = layout_.View == AgendaView::Week && n > 1;
  const int height =
      room.height() - (sideways ? dayGrid_->horizontalScrollBar()->sizeHint().height() : 0);
  double width = room.width();
  // Relies on the row heights already set: 40 rows of 35 make 1400, more than a room of 700, so
  // the vertical bar's width is taken off.
  if (dayGrid_->verticalHeader()->length() > height)
    width -= dayGrid_->verticalScrollBar()->sizeHint().width();
  double w = 0;
  switch (layout_.View) {
    case AgendaView::Day:
      w = width * kColumnShare / n;
      break;
    case AgendaView::Week:
      w = (width - 8 * kGridLineWidth) * kColumnShare / 7;
      break;
    case AgendaView::Month:
      w = (width - 30 * kGridLineWidth) * kColumnShare / 30;
      break;
  }
  dayGrid_->setColumnWidth(0, static_cast<int>(std::nearbyint(width * kTimeColumnShare)));
  for (int c = 1; c < cols; ++c)
    dayGrid_->setColumnWidth(c, std::max(4, static_cast<int>(std::trunc(w))));
}

// Rows fill the height when they are few and scroll when they are many: in 700 pixels, 10 rows get
// 70 each, while 40 rows would get 17 and are held at 35.
void TfmAgenda::SetRowHeights() {
  const int rows = layout_.RowCount();
  if (rows == 0) return;
  dayGrid_->verticalHeader()->setDefaultSectionSize(
      std::max(kMinRowHeight, dayGrid_->viewport()->height() / rows));
}

// The rows are not kept, as another view may need different ones. Going to the week moves the date
// back to its Monday; day and month keep the date as it is.
void TfmAgenda::bDayClick(int view) {
  layout_.View = static_cast<AgendaView>(view);
  if (layout_.View == AgendaView::Week) layout_.CurrentDate = MondayOf(layout_.CurrentDate);
  BuildGrid(false);
}

void TfmAgenda::ChangeDate(int tag) {
  // The month view moves by 7 days too, not by a calendar month.
  const int step = layout_.View == AgendaView::Day ? 1 : 7;
  switch (tag) {
    case 0:
      layout_.CurrentDate = layout_.CurrentDate.addDays(-step);
      break;
    case 1:
      layout_.CurrentDate = layout_.CurrentDate.addDays(step);
      break;
    case 2:
      layout_.CurrentDate = layout_.View == AgendaView::Day ? Today() : MondayOf(Today());
      break;
    // Tags 10 and 11 turn the small calendar's page and leave CurrentDate alone; the BuildGrid
    // below then refreshes the month label.
    case 10:
      panCalend_->NextMonth();
      break;
    case 11:
      panCalend_->PreviousMonth();
      break;
    default:
      break;
  }
  BuildGrid(true);
}

// Titles in row 0 and the time column are ignored, so the last real cell stays the hovered one. A
// hoverCol_ of 0 therefore means that no cell has been hovered yet.
void TfmAgenda::dayGridMouseMove(int col, int row) {
  if (col <= 0 || row <= 0) return;
  hoverCol_ = col;
  hoverRow_ = row;
}

// Arms a drag when the pressed cell holds an object. A right press, or a press while a drag is
// still armed, cancels it instead and leaves the pressed cell as stored before.
void TfmAgenda::dayGridMouseDown(int col, int row, Qt::MouseButton button) {
  if (button == Qt::RightButton) {
    dragArmed_ = false;
    return;
  }
  if (dragArmed_) {
    dragArmed_ = false;
    return;
  }
  dragCol_ = col;
  dragRow_ = row;
  dragArmed_ = layout_.Object(col, row) != nullptr;
}

// Disarms first, so any way out leaves no drag pending. The target is then checked twice: by
// CanDrop against the grid on screen, with a beep on refusal, and by CheckBookingFree against the
// stored rows. A drop on the starting cell writes nothing.
void TfmAgenda::dayGridDragDrop(int col, int row) {
  if (!dragArmed_) return;
  dragArmed_ = false;
  if (col < 0 || row < 0 || col >= layout_.ColCount() || row >= layout_.RowCount()) return;
  if (!CanDrop(col, row)) {
    QApplication::beep();
    return;
  }
  if (col == dragCol_ && row == dragRow_) return;
  const TCellObject* source = layout_.Object(dragCol_, dragRow_);
  if (source == nullptr) return;
  const int user = layout_.UserOfColumn(col);
  const QDate day = layout_.DayOfColumn(col);
  const int minutes = RowToMinutes(row);
  // Besides checking that the appointment still exists, this puts tRdv_ on its row; the length
  // read and the edit below both act on that row.
  if (!LocateRdv(source->RdvKey)) {
    platform::showMessage(kNotFound);
    return;
  }
  // The grid may be older than the rows: the new place is checked as stored, in the
  // transaction that moves the appointment.
  db::Transaction transaction(data_.DB);
  db::Status s = transaction.status();
  Booking booking;
  booking.UserKey = layout_.Users[static_cast<size_t>(user)].UserKey;
  booking.Day = day;
  booking.Start = minutes;
  // The length comes from the stored row, which may have changed since the grid was loaded.
  booking.Duree = tRdv_.value("Duree").asInt();
  booking.OwnKey = source->RdvKey;
  bool free = false;
  if (s) s = CheckBookingFree(data_.DB, booking, &free);
  if (s && !free) {
    transaction.rollback();
    platform::showMessage(kNoRoom);
    LoadRdv();
    return;
  }
  if (s) s = tRdv_.edit();
  // Each step runs if the ones before succeeded, and s carries the first failure down to the log.
  // Minutes count from midnight: 570 gives 570 / 60 = 9 and 570 % 60 = 30, so 09:30. Day, time and
  // practitioner change together, as a column stands for both a day and a practitioner.
  if (s)
    s = tRdv_.setValues({{"Date_rdv", db::Value(day)},
                         {"Heure_rdv", db::Value(QTime(minutes / 60, minutes % 60))},
                         {"Fk_use", db::Value(int64_t{booking.UserKey})}});
  s = tRdv_.postOrCancel(s);
  if (s) s = transaction.commit();
  if (!s) WriteAppLog("rdv: " + s.message());
  // Reads the grid again after success or failure, so it shows what is stored. It also replaces
  // the loaded rows, so source must not be used after this point.
  LoadRdv();
}

// Opens or refreshes the table before searching, so a row deleted elsewhere is reported as not
// found. False also covers a failed opening or refresh. On true, the cursor stands on the row for
// the caller to read, edit or remove.
bool TfmAgenda::LocateRdv(int key) {
  const db::Status s = tRdv_.isOpen() ? tRdv_.refresh() : tRdv_.open("rdv");
  if (!s) return false;
  return tRdv_.locate("Pk_rdv", db::Value(int64_t{key}));
}

void TfmAgenda::ShowPopup(const QPoint& globalPos) {
  if (hoverCol_ == 0 || hoverRow_ < layout_.HeaderRows()) return;
  popEditMenu_->popup(globalPos);
}

void TfmAgenda::popDeleteClick() {
  // The key is taken before the question is asked, so mouse moves in the meantime cannot change
  // which appointment is deleted.
  const int key = RdvAtCursor();
  if (key < 0) return;
  TF_Confirm* confirm = LongLived<TF_Confirm>();
  std::unique_ptr<TF_Confirm> own;
  if (confirm == nullptr) {
    own = std::make_unique<TF_Confirm>(config_, this);
    confirm = own.get();
  }
  const int answer = confirm->ShowModal(QString::fromUtf8(kDeleteQuestion));
  // The row is located after the answer, since it may have gone while the dialog was open. The
  // reload below runs for a refusal too.
  if (LocateRdv(key) && answer == 1) {
    if (const db::Status s = tRdv_.remove(); !s) WriteAppLog("rdv: " + s.message());
  }
  LoadRdv();
}

void TfmAgenda::popExamClick() {
  GoToExamOf(RdvAtCursor());
}

// A negative key, or an appointment not found, leaves the current patient selected; the
// examination page is opened all the same.
void TfmAgenda::GoToExamOf(int key) {
  if (key >= 0 && LocateRdv(key))
    data_.tPat.locate("PK_PAT", db::Value(int64_t{tRdv_.value("Fk_pat").asInt()}));
  if (MainWindowLink* main = MainLink()) main->PC_PAGE()->setCurrentIndex(kPageExamen);
}

void TfmAgenda::dayGridDblClick() {
  // A cell answering -2 opens nothing. -1 goes on to Setup as the key, the same value bDispoClick
  // passes for a new appointment.
  if (layout_.Users.empty() || RdvAtCursor() == -2) return;
  if (hoverCol_ <= 0 || hoverRow_ < layout_.HeaderRows()) return;
  const int key = RdvAtCursor();
  const int minutes = RowToMinutes(hoverRow_);
  const TSelectUser& user = layout_.Users[static_cast<size_t>(layout_.UserOfColumn(hoverCol_))];
  TfmRdv* rdv = Rdv();
  rdv->Setup(key, user.UserKey, QTime(minutes / 60, minutes % 60), layout_.DayOfColumn(hoverCol_),
             hoverRow_, hoverCol_);
  if (rdv->ShowModal() == TfmRdv::kExam) {
    GoToExamOf(key);
    return;
  }
  LoadRdv();
}

void TfmAgenda::bDispoClick() {
  TfmDispo dispo(config_, data_, Param(), layout_.Users, layout_.CurrentDate, this, now_());
  if (dispo.exec() != 1) return;
  QDate day;
  QTime time;
  // A row without a slot opens nothing.
  if (!dispo.ChosenSlot(day, time) || layout_.Users.empty()) return;
  const TSelectUser& user = layout_.Users[static_cast<size_t>(dispo.ChosenUser())];
  TfmRdv* rdv = Rdv();
  // Row and column are -1 because the slot comes from the search and not from a cell of the grid.
  rdv->Setup(-1, user.UserKey, time, day, -1, -1);
  rdv->ShowModal();
  LoadRdv();
}

void TfmAgenda::bPrintClick() {
  const int n = static_cast<int>(layout_.Users.size());
  if (layout_.View == AgendaView::Week && n > kMaxPrintedUsers) {
    platform::showMessage(kPrintLimit);
    return;
  }
  printLandscape_ = layout_.View != AgendaView::Day;
  printTitle_ = AgendaPrintTitle(layout_);
  VardApplication* app = VardApplication::Instance();
  TF_Print* print = app != nullptr ? app->Print() : nullptr;
  // Without a print object the area is a default QSize, whose sides are -1. RenderForPrint then
  // returns -1 and the method leaves before print is used below.
  const QSize area =
      print != nullptr ? print->Print2().AgendaPictureArea(printLandscape_) : QSize();
  if (RenderForPrint(area.width(), area.height()) < 0) {
    platform::showMessage(kPrintFailed);
    return;
  }
  platform::report::Report* report =
      print->Print2().PrepareAgenda(printTitle_, QString(), area.width(), area.height());
  // The agenda always previews, whatever the settings say.
  if (report != nullptr) ShowPreview(config_, *report, this);
}

int TfmAgenda::RenderForPrint(int width, int height) {
  if (width <= 0 || height <= 0) return -1;
  QImage page(width, height, QImage::Format_RGB888);
  if (page.isNull()) return -1;
  // A new QImage holds undefined pixels, so the page is whitened before drawing.
  page.fill(Qt::white);
  {
    // The inner block destroys the canvas before the image is saved, so drawing on it has ended by
    // then.
    platform::Canvas canvas(page);
    DrawAgendaPage(canvas, layout_, width, height);
  }
  const QString file = QString::fromStdString((config_.ProgramFolder / "_system.bmp").string());
  return page.save(file, "BMP") ? 1 : -1;
}

// Builds lines such as "09:30: Nom Prenom - 20mn", with the purpose placed before the length when
// the settings show it. Without a patient the purpose is given whatever the setting, so no line
// lacks a description. The list passed in is emptied first.
void TfmAgenda::TodayList(QStringList& list) {
  std::vector<AgendaRdv> rows;
  if (const db::Status s =
          ReadDayRows(data_.DB, Today(), static_cast<int32_t>(LoggedUserKey()), rows);
      !s)
    WriteAppLog("rdv: " + s.message());
  const TfmParam* param = Param();
  const bool showObjet = param != nullptr && param->ShowObjet();
  list.clear();
  for (const AgendaRdv& rdv : rows) {
    // The patient stays named when the purpose is shown too; the practitioner's own time
    // has no patient.
    QStringList what;
    if (rdv.PatientFound && rdv.Objet != kPersonalObjet)
      what << rdv.Nom + QLatin1Char(' ') + rdv.Prenom;
    if (showObjet || what.isEmpty()) what << ObjetLabel(rdv.Objet);
    list << rdv.Time.toString(QStringLiteral("HH:mm")) + QStringLiteral(": ") +
                what.join(QStringLiteral(" - ")) + QStringLiteral(" - ") +
                QString::number(rdv.Duree) + QStringLiteral("mn");
  }
}

void TfmAgenda::dayGridDrawCell(QPainter& painter, const QRect& rect, int col, int row) {
  platform::Canvas canvas(painter);
  // The time is read at each cell drawn, so the mark of the present time follows the clock as
  // cells are repainted: 14:20 is minute 860, turned into a row by the layout.
  const QTime now = now_().time();
  DrawAgendaCell(canvas, layout_, col, row, rect, MinutesToRow(now.hour() * 60 + now.minute()));
}

}  // namespace vard99

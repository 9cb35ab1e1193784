/*
 * Turns a view, a first date, a list of practitioners and the day's settings into a matrix of
 * encoded texts, then answers questions about it. Build sizes the matrix and writes titles and
 * time labels; Load must follow it, since it fills only cells that exist. Load writes the closed
 * marks first, then hands the sorted appointments one by one to Place, which writes over them. The
 * first slot's minute and the slot length are shared state on which the conversions between row
 * and time rest, so Build and Load need the same settings for the labels to match the
 * appointments.
 */
#include "records/agenda_layout.h"

#include <QLocale>
#include <algorithm>
#include <tuple>

#include "records/agenda_objets.h"

namespace vard99 {

namespace {

constexpr int kFallbackStart = 480;
constexpr int kFallbackRows = 10;
constexpr int kMonthDays = 30;
constexpr int kWeekDays = 7;
// Holds a label of kObjetLabelLength, 32 characters, and the three of the separator.
constexpr int kObjetTextLength = 35;
const QString kHintBreak = QStringLiteral("\n\r ");

QString Mark(QChar kind, uint32_t colour) {
  return kind + QString::number(colour);
}

// Rounds down below zero too, where plain division would round towards it. FloorDiv(-10, 30) gives
// -((10 + 29) / 30) = -1, so MinutesToRow puts a time ten minutes before the day's start one row
// above the first time row, not in it.
int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// A day that ends before it starts (a settings file written by hand) is shown as the
// fallback day, by the rows and by the appointments alike.
bool DayUsable(const AgendaSettings& settings) {
  return settings.DayEnd > settings.DayStart;
}

int DayStartShown(const AgendaSettings& settings) {
  return DayUsable(settings) ? settings.DayStart : kFallbackStart;
}

}  // namespace

int AgendaLayout::DaysShown() const {
  switch (View) {
    case AgendaView::Day:
      return 1;
    case AgendaView::Week:
      return kWeekDays;
    case AgendaView::Month:
      break;
  }
  return kMonthDays;
}

void AgendaLayout::Resize(int cols, int rows) {
  // Clearing first drops the old texts and objects. Resizing alone would keep them, and under
  // another column count they would turn up in other cells, because a cell's index is row * cols_
  // + col.
  cells_.clear();
  cells_.resize(static_cast<size_t>(cols) * rows);
  cols_ = cols;
  rows_ = rows;
}

bool AgendaLayout::Build(bool keepRows, const AgendaSettings& settings) {
  const int n = static_cast<int>(Users.size());
  if (n == 0) return false;
  headerRows_ = n == 1 || View == AgendaView::Month ? 1 : 2;
  int rows = rows_;
  // Even with keepRows the rows are worked out when there are none yet.
  if (!keepRows || rows_ == 0) {
    if (settings.ShortLength <= 0) return true;
    short_ = settings.ShortLength;
    start_ = settings.DayStart;
    // The extra row starts at the day's end: 540 to 1080 in slots of 30 gives 18 + 1 header + 1 =
    // 20 rows, the last labelled 18:00.
    rows = (settings.DayEnd - settings.DayStart) / short_ + headerRows_ + 1;
    if (!DayUsable(settings)) {
      start_ = kFallbackStart;
      // This total includes the header rows, so two of them leave eight time rows.
      rows = kFallbackRows;
    }
  }
  const int cols = View == AgendaView::Day    ? n + 1
                   : View == AgendaView::Week ? kWeekDays * n + 1
                                              : kMonthDays + 1;
  Resize(cols, rows);
  for (int r = headerRows_; r < rows_; ++r) {
    const int m = RowToMinutes(r);
    SetText(0, r, QString::asprintf("%02d:%02d", m / 60, m % 60));
  }
  const QLocale french(QLocale::French);
  const auto dayTitle = [&](const QDate& day) {
    return french.toString(day, QStringLiteral("dddd dd MMM"));
  };
  switch (View) {
    case AgendaView::Day:
      if (n == 1) {
        SetText(1, 0, dayTitle(CurrentDate));
      } else {
        // TitleSpan reads a single digit here, so the encoding holds for at most nine
        // practitioners.
        SetText(1, 0, QString::number(n) + QLatin1Char('_') + dayTitle(CurrentDate));
        for (int c = 2; c <= n; ++c) SetText(c, 0, QStringLiteral("#"));
        for (int c = 1; c <= n; ++c) SetText(c, 1, Users[c - 1].Name);
      }
      break;
    case AgendaView::Week:
      for (int c = 1; c < cols_; ++c) {
        const QDate day = DayOfColumn(c);
        if (n == 1) {
          SetText(c, 0,
                  (day == Today ? QStringLiteral("*") : QString()) +
                      french.toString(day, QStringLiteral("ddd dd MMM")));
        } else {
          // With three practitioners, columns 1, 4, 7 and so on begin a day and carry its title.
          SetText(c, 0,
                  (c - 1) % n == 0 ? QString::number(n) + QLatin1Char('_') + dayTitle(day)
                                   : QStringLiteral("#"));
          SetText(c, 1, Users[UserOfColumn(c)].Name);
        }
      }
      break;
    case AgendaView::Month:
      for (int c = 1; c < cols_; ++c) SetText(c, 0, QString::number(DayOfColumn(c).day()));
      break;
  }
  return true;
}

QDate AgendaLayout::DayOfColumn(int col) const {
  // At least 1, so that the week's division also works with an empty list.
  const int n = std::max<int>(1, static_cast<int>(Users.size()));
  switch (View) {
    case AgendaView::Day:
      return CurrentDate;
    case AgendaView::Week:
      // With three practitioners column 5 gives 4 / 3 = 1, the second day, and UserOfColumn gives
      // 4 % 3 = 1, the second practitioner.
      return CurrentDate.addDays((col - 1) / n);
    case AgendaView::Month:
      break;
  }
  return CurrentDate.addDays(col - 1);
}

int AgendaLayout::UserOfColumn(int col) const {
  const int n = static_cast<int>(Users.size());
  if (n == 0) return -1;
  switch (View) {
    case AgendaView::Day:
      return col - 1 >= 0 && col - 1 < n ? col - 1 : 0;
    case AgendaView::Week:
      return (col - 1) % n;
    case AgendaView::Month:
      break;
  }
  return 0;
}

const QString& AgendaLayout::Text(int col, int row) const {
  // Outside the grid the caller gets this shared empty text, so such a cell reads as free; CanDrop
  // relies on it. A reference into the grid lasts only until the next Build that resizes it.
  static const QString kNone;
  if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return kNone;
  return At(col, row).text;
}

const TCellObject* AgendaLayout::Object(int col, int row) const {
  if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return nullptr;
  return At(col, row).object.get();
}

void AgendaLayout::SetText(int col, int row, const QString& text) {
  // Place relies on this check: the part of a long appointment that runs past the last row is
  // dropped here.
  if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return;
  At(col, row).text = text;
}

void AgendaLayout::ClearTimeRows() {
  for (int r = headerRows_; r < rows_; ++r)
    for (int c = 1; c < cols_; ++c) {
      Cell& cell = At(c, r);
      cell.text.clear();
      cell.object.reset();
    }
}

void AgendaLayout::Load(const AgendaSettings& settings, std::vector<AgendaRdv> rows) {
  if (cols_ == 0 || Users.empty()) return;
  ClearTimeRows();
  // short_ is a divisor below and in Place, so a length of zero or less must not replace the one
  // in use.
  if (settings.ShortLength > 0) short_ = settings.ShortLength;
  start_ = DayStartShown(settings);
  const int n = static_cast<int>(Users.size());
  const int days = DaysShown();
  const QString closed = Mark(QLatin1Char('&'), kClosedColour);
  for (int d = 0; d < days; ++d) {
    const int weekday = CurrentDate.addDays(d).dayOfWeek();
    // The range test comes first because Sunday is 7 and WorkingDays ends at index 6.
    const bool working = weekday >= 1 && weekday <= 6 && settings.WorkingDays[weekday];
    const int first = View == AgendaView::Day ? 1 : View == AgendaView::Week ? n * d + 1 : d + 1;
    const int last = View == AgendaView::Day    ? std::max(1, n)
                     : View == AgendaView::Week ? n * (d + 1)
                                                : d + 1;
    for (int c = first; c <= last; ++c) {
      if (!working) {
        for (int r = headerRows_; r < rows_; ++r) SetText(c, r, closed);
        continue;
      }
      if (!settings.RangesActive) continue;
      const int rs = settings.RangeStart[weekday];
      const int re = settings.RangeEnd[weekday];
      // A range from 600 in a day from 540 with slots of 30 closes (600 - 540) / 30 = 2 rows. A
      // start before the day's own gives no positive count and closes none.
      if (rs != start_)
        for (int i = 0; i < (rs - start_) / short_; ++i) SetText(c, headerRows_ + i, closed);
      if (re != settings.DayEnd)
        for (int r = headerRows_; r < rows_; ++r)
          if (r - headerRows_ > (re - start_) / short_) SetText(c, r, closed);
    }
  }
  // Day, practitioner in list order, start time.
  struct Placed {
    int day;
    int user;
    // Points into the rows that Load owns and leaves unchanged until the last Place.
    const AgendaRdv* rdv;
  };
  std::vector<Placed> order;
  order.reserve(rows.size());
  for (const AgendaRdv& rdv : rows) {
    const qint64 day = CurrentDate.daysTo(rdv.Date);
    if (day < 0 || day >= days) continue;
    const auto user = std::find_if(Users.begin(), Users.end(),
                                   [&](const TSelectUser& u) { return u.UserKey == rdv.UserKey; });
    // Appointments of practitioners outside the list are left out.
    if (user == Users.end()) continue;
    order.push_back({static_cast<int>(day), static_cast<int>(user - Users.begin()), &rdv});
  }
  // Place depends on this order: a tail must be written before the appointment that starts in the
  // same slot, which then replaces it and remembers its colour. The key settles equal times, so
  // which one keeps the cell does not depend on the input order.
  std::stable_sort(order.begin(), order.end(), [](const Placed& a, const Placed& b) {
    return std::tie(a.day, a.user, a.rdv->Time, a.rdv->Key) <
           std::tie(b.day, b.user, b.rdv->Time, b.rdv->Key);
  });
  for (const Placed& p : order) Place(settings, *p.rdv, p.day, p.user);
}

void AgendaLayout::Place(const AgendaSettings& settings, const AgendaRdv& rdv, int dayIndex,
                         int userIndex) {
  const int m = rdv.Time.hour() * 60 + rdv.Time.minute();
  if (m < start_) return;
  // 10:10 is 610 minutes: (610 - 540) / 30 = 2, plus one header row gives row 3. The division
  // drops the ten minutes past the slot's start.
  const int row = (m - start_) / short_ + headerRows_;
  if (row >= rows_) return;
  auto object = std::make_unique<TCellObject>();
  object->RdvKey = rdv.Key;
  object->Objet = rdv.Objet >= 0 && rdv.Objet < kObjetCount ? rdv.Objet : 0;
  object->Lieu = rdv.Lieu;
  object->Statut = rdv.Statut;
  if (rdv.PatientFound) {
    object->PatientText = rdv.Nom + QLatin1Char(' ') + rdv.Prenom;
    object->Phone = rdv.Phone;
  }
  const int n = static_cast<int>(Users.size());
  const int col = View == AgendaView::Day    ? userIndex + 1
                  : View == AgendaView::Week ? n * dayIndex + userIndex + 1
                                             : dayIndex + 1;
  const uint32_t colour = ObjetColour(object->Objet);
  if (rdv.Duree > short_) {
    // 75 minutes in slots of 30 make 2 slots: the start cell and one "&" cell below it. The
    // remaining 15 minutes become a "%" cell in the row after.
    object->Slots = rdv.Duree / short_;
    for (int k = 1; k < object->Slots; ++k) SetText(col, row + k, Mark(QLatin1Char('&'), colour));
  }
  if (rdv.Duree % short_ > 0) SetText(col, row + object->Slots, Mark(QLatin1Char('%'), colour));
  if (View == AgendaView::Month) {
    // The month keeps no objects: the start cell becomes a mark as well, so Hint has nothing to
    // show there. Appointments of all listed practitioners share the day's one column.
    for (int k = 0; k < object->Slots; ++k) SetText(col, row + k, Mark(QLatin1Char('&'), colour));
    return;
  }
  Cell& cell = At(col, row);
  if (cell.object) {
    // Two starts in one slot (the short length changed since): the first keeps the cell.
    cell.object->AlsoHere.push_back(object->Objet == kPersonalObjet ? ObjetLabel(object->Objet)
                                                                    : object->PatientText);
    // The new object ends here and only its text lives on, so RdvAtCursor still gives the first
    // appointment's key.
    return;
  }
  // Text found here is a mark, left by an earlier tail or by a closed slot. Its colour is saved
  // now because the appointment's text replaces it next.
  if (!cell.text.isEmpty()) {
    object->PrevColour = MarkColour(cell.text).value_or(kWhiteRef);
    object->SharedMark = 2;
  }
  cell.text = AppointmentText(*object, settings.ShowObjet);
  cell.object = std::move(object);
}

QString AgendaLayout::AppointmentText(const TCellObject& object, bool showObjet) const {
  const QString label = ObjetLabel(object.Objet);
  // Without a patient, the practitioner's own time shows its label in the week whatever showObjet
  // says.
  const QString patient = object.Objet == kPersonalObjet ? QString() : object.PatientText;
  if (View == AgendaView::Day)
    return showObjet ? (label + QStringLiteral(" - ")).left(kObjetTextLength) + patient
                     : patient + QStringLiteral(" - ") + label;
  return showObjet || object.Objet == kPersonalObjet ? label : patient;
}

int AgendaLayout::MinutesToRow(int minutes) const {
  return FloorDiv(minutes - start_, short_) + headerRows_;
}

int AgendaLayout::RdvAtCursor(int col, int row) const {
  if (Text(col, row).startsWith(QLatin1Char('&'))) return -2;
  if (const TCellObject* object = Object(col, row)) return object->RdvKey;
  return -1;
}

bool AgendaLayout::CanDrop(int fromCol, int fromRow, int col, int row) const {
  const QString& target = Text(col, row);
  // A partial slot accepts a drop because Place lets a new start share it; closed slots, filled
  // slots and start cells refuse. The dragged appointment's own cells count as taken too, so one
  // of two slots cannot move by a single row.
  if (!target.isEmpty() && !target.startsWith(QLatin1Char('%'))) return false;
  const TCellObject* source = Object(fromCol, fromRow);
  if (source == nullptr) return true;
  // Slots past the last row are free, as the grid reads them.
  for (int k = 0; k < source->Slots; ++k) {
    const QString& cell = Text(col, row + k);
    if (!cell.isEmpty() && !cell.startsWith(QLatin1Char('%'))) return false;
  }
  return true;
}

QString AgendaLayout::Hint(int col, int row) const {
  const TCellObject* object = row >= headerRows_ ? Object(col, row) : nullptr;
  if (object == nullptr) return {};
  QString hint = object->Objet == kPersonalObjet
                     ? ObjetLabel(object->Objet)
                     : object->PatientText + kHintBreak + object->Phone + kHintBreak +
                           ObjetLabel(object->Objet);
  for (const QString& other : object->AlsoHere) hint += kHintBreak + QStringLiteral("+ ") + other;
  return hint;
}

int AgendaLayout::TitleSpan(const QString& text) {
  if (text.size() <= 3 || text[1] != QLatin1Char('_')) return 1;
  bool ok = false;
  const int span = text.left(1).toInt(&ok);
  return ok ? span : 2;
}

QString AgendaLayout::TitleText(const QString& text) {
  QString title = text;
  // The star must go first, since the span test expects its "_" at index 1.
  if (TitleIsToday(title)) title.remove(0, 1);
  if (title.size() > 3 && title[1] == QLatin1Char('_')) title.remove(0, 2);
  return title;
}

std::optional<uint32_t> AgendaLayout::MarkColour(const QString& text) {
  bool ok = false;
  // "&57455" gives 57455; a text of one character or none gives nothing.
  const uint32_t colour = text.mid(1).toUInt(&ok);
  if (!ok) return std::nullopt;
  return colour;
}

}  // namespace vard99

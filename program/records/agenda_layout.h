// The appointment book's grid without widgets: its rows and columns, header texts, the
// encoded cell texts with the appointments' cell objects, and the rules that read them
// (time of a row, appointment under a cell, where a dragged appointment may go).
//
// Cell texts: empty is a free slot; "&" and a colour number a filled slot (closed, or a
// later slot of a long appointment); "%" and a colour number a partial slot (an earlier
// appointment ends inside it); the appointment text on a start cell, which holds its
// TCellObject; "#" a header cell covered by a title to its left; "N_" before a title
// that spans N columns; "*" before the title of today in the week of one practitioner.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vard99 {

inline constexpr uint32_t kClosedColour = 16053492;
inline constexpr int kMaxAgendaUsers = 4;

enum class AgendaView { Day = 0, Week = 1, Month = 2 };

struct TSelectUser {
  QString Name;
  int32_t UserKey = 0;
  int32_t Slot = 0;  // the number 0 to 3 of its check box
};

struct TCellObject {
  int32_t RdvKey = 0;
  QString PatientText;
  QString Phone;
  uint8_t SharedMark = 0;   // 2: the start cell held the tail of an earlier appointment
  uint32_t PrevColour = 0;  // that earlier appointment's colour
  int32_t Slots = 1;
  int32_t Objet = 0;
  int32_t Lieu = 0;
  int32_t Statut = 0;
  // Further appointments of the same practitioner that start in this slot: the cell
  // keeps the first, its hint names the others.
  std::vector<QString> AlsoHere;
};

// A row of table rdv with its patient, as the grid places it.
struct AgendaRdv {
  int32_t Key = 0;
  int32_t PatientKey = 0;
  int32_t UserKey = 0;
  QDate Date;
  QTime Time;
  int32_t Duree = 0;
  int32_t Lieu = 0;
  int32_t Objet = 0;
  int32_t Statut = 0;
  bool PatientFound = false;
  QString Nom;
  QString Prenom;
  QString Phone;
};

// What the grid reads of the agenda settings.
struct AgendaSettings {
  int ShortLength = 30;
  int DayStart = 540;
  int DayEnd = 1080;
  // Weekday 1 (Monday) to 6; Sunday is never a working day.
  std::array<bool, 7> WorkingDays{false, true, true, true, true, true, false};
  bool RangesActive = false;
  // Weekday 1 to 7.
  std::array<int, 8> RangeStart{};
  std::array<int, 8> RangeEnd{};
  bool ShowObjet = false;
};

class AgendaLayout {
 public:
  struct Cell {
    QString text;
    std::unique_ptr<TCellObject> object;
  };

  AgendaView View = AgendaView::Week;
  QDate CurrentDate;
  QDate Today;
  std::vector<TSelectUser> Users;

  // Columns, header texts and, unless keepRows, the time rows. False with no practitioner
  // (nothing changes then). A short length of 0 or below leaves the rows and columns.
  bool Build(bool keepRows, const AgendaSettings& settings);
  // Closed slots and the appointments (any order; placed by day, practitioner in list
  // order, start time).
  void Load(const AgendaSettings& settings, std::vector<AgendaRdv> rows);

  int RowCount() const { return rows_; }
  int ColCount() const { return cols_; }
  int HeaderRows() const { return headerRows_; }
  int DayStart() const { return start_; }
  int ShortLength() const { return short_; }
  int DaysShown() const;
  // The day and the practitioner index of a column (the first practitioner in the month).
  QDate DayOfColumn(int col) const;
  int UserOfColumn(int col) const;

  const QString& Text(int col, int row) const;
  const TCellObject* Object(int col, int row) const;
  void SetText(int col, int row, const QString& text);

  int RowToMinutes(int row) const { return short_ * (row - headerRows_) + start_; }
  int MinutesToRow(int minutes) const;
  // -2 on a filled slot ("&"), the key of a start cell, -1 otherwise.
  int RdvAtCursor(int col, int row) const;
  // A drop of the appointment of (fromCol, fromRow) onto (col, row) fits.
  bool CanDrop(int fromCol, int fromRow, int col, int row) const;
  // The hint of a cell: patient, telephone and purpose; empty without an object.
  QString Hint(int col, int row) const;
  // The span of a header title ("2_" gives 2; 2 when the digit cannot be read), 1 else.
  static int TitleSpan(const QString& text);
  // A header text without its span or today mark.
  static QString TitleText(const QString& text);
  static bool TitleIsToday(const QString& text) { return text.startsWith(QLatin1Char('*')); }
  // The colour number after the first character; nothing when it cannot be read.
  static std::optional<uint32_t> MarkColour(const QString& text);

 private:
  Cell& At(int col, int row) { return cells_[static_cast<size_t>(row) * cols_ + col]; }
  const Cell& At(int col, int row) const { return cells_[static_cast<size_t>(row) * cols_ + col]; }
  void Resize(int cols, int rows);
  void ClearTimeRows();
  void Place(const AgendaSettings& settings, const AgendaRdv& rdv, int dayIndex, int userIndex);
  QString AppointmentText(const TCellObject& object, bool showObjet) const;

  int rows_ = 0;
  int cols_ = 0;
  int headerRows_ = 1;
  int start_ = 480;
  int short_ = 30;
  std::vector<Cell> cells_;
};

}  // namespace vard99

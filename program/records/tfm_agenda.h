// TfmAgenda: the appointment book on the main window's page "Agenda": the appointments of
// up to four practitioners by day, week or month in a grid of short-exam slots; moved by
// drag and drop, deleted, or opened on the examination page of their patient.
#pragma once

#include <QDateTime>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "platform/db/table.h"
#include "records/agenda_layout.h"

class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;

namespace vard99 {

struct Configuration;
class TF_Data;
class TfmParam;
class TfmRdv;
class AgendaGridView;
class AgendaModel;
class CalendarPanel;

class TfmAgenda : public QWidget {
  Q_OBJECT

 public:
  // `param`: the settings window it reads; the running program's when nullptr.
  TfmAgenda(Configuration& config, TF_Data& data, TfmParam* param = nullptr,
            QWidget* parent = nullptr);
  ~TfmAgenda() override;

  // Page 1 becomes active (the appointments are read while it is) or is left.
  void SetActive(bool active);
  bool RdvOpen() const { return tRdv_.isOpen(); }
  // Columns, titles and, unless keepRows, the time rows; then the appointments.
  Q_INVOKABLE void BuildGrid(bool keepRows);
  // The practitioners who use the agenda (four at most) and their check boxes.
  Q_INVOKABLE void LoadUsers();
  void LoadRdv();
  // Today's appointments of the user logged in, one line each.
  void TodayList(QStringList& list);

  int RowToMinutes(int row) const { return layout_.RowToMinutes(row); }
  int MinutesToRow(int minutes) const { return layout_.MinutesToRow(minutes); }
  int RdvAtCursor() const { return layout_.RdvAtCursor(hoverCol_, hoverRow_); }
  bool CanDrop(int col, int row) const { return layout_.CanDrop(dragCol_, dragRow_, col, row); }
  const AgendaLayout& Layout() const { return layout_; }
  AgendaView ViewMode() const { return layout_.View; }
  QDate CurrentDate() const { return layout_.CurrentDate; }
  void SetCurrentDate(const QDate& date) { layout_.CurrentDate = date; }

  // Handlers.
  void bDayClick(int view);
  void ChangeDate(int tag);
  void cbUser0Click(int slot);
  void dayGridMouseMove(int col, int row);
  void dayGridMouseDown(int col, int row, Qt::MouseButton button);
  void dayGridDragDrop(int col, int row);
  void popDeleteClick();
  void popExamClick();
  // Opens the appointment under the cursor, or a new one there ("Modifier" too).
  void dayGridDblClick();
  // The free-slot search; a slot taken opens a new appointment there.
  void bDispoClick();
  // Week of more than two practitioners refused; the page drawn for the agenda report.
  void bPrintClick();
  // Draws the page into "_system.bmp" of the program folder: 1, or -1 when it cannot.
  int RenderForPrint(int width, int height);
  // The report's title of the last bPrintClick and whether it prints in landscape.
  const QString& PrintTitle() const { return printTitle_; }
  bool PrintLandscape() const { return printLandscape_; }
  void dayGridDrawCell(QPainter& painter, const QRect& rect, int col, int row);

  // Tests: the present time (today and the arrow of the time column).
  void SetClockForTests(std::function<QDateTime()> now);
  // The appointment dialog it opens; the running program's when nullptr.
  void UseRdvDialog(TfmRdv* rdv) { rdv_ = rdv; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildControls();
  AgendaSettings Settings();
  void LoadRdv(const AgendaSettings& settings);
  void ShowLayout(bool rebuilt);
  void SetWidths();
  void SetRowHeights();
  // The page's rdv cursor on the row of that key, read afresh.
  bool LocateRdv(int key);
  void GoToExamOf(int key);
  void ShowPopup(const QPoint& globalPos);
  TfmParam* Param() const;
  TfmRdv* Rdv();
  QDate Today() const { return now_().date(); }

  Configuration& config_;
  TF_Data& data_;
  TfmParam* param_;
  TfmRdv* rdv_ = nullptr;
  std::unique_ptr<TfmRdv> ownRdv_;
  QString printTitle_;
  bool printLandscape_ = true;
  std::function<QDateTime()> now_;
  AgendaLayout layout_;
  platform::db::Table tRdv_;
  bool shownOnce_ = false;
  int hoverCol_ = 0;
  int hoverRow_ = 0;
  int dragCol_ = 0;
  int dragRow_ = 0;
  bool dragArmed_ = false;

  AgendaGridView* dayGrid_ = nullptr;
  AgendaModel* model_ = nullptr;
  std::array<QCheckBox*, kMaxAgendaUsers> cbUsers_{};
  QLabel* lWeekNo_ = nullptr;
  QLabel* lMonth_ = nullptr;
  CalendarPanel* panCalend_ = nullptr;
  QPushButton* bCalend_ = nullptr;
  QMenu* popEditMenu_ = nullptr;
};

}  // namespace vard99

/*
 * Connects the appointment layout to a Qt table view. The model reads the layout directly, so
 * Rebuilt or Reloaded has to be called after it changes for the view to follow. The delegate hands
 * each cell to a drawing function, and the view turns mouse events into signals carrying column
 * and row. A drag goes from the press through the distance test to a drop on the same view; the
 * dragged data is empty, so the receiver of the signals must remember which cell was pressed.
 */
#include "records/agenda_grid.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "records/agenda_layout.h"

namespace vard99 {

namespace {

const QString kDragType = QStringLiteral("application/x-vard-agenda-cell");
constexpr int kDragDistance = 4;

}  // namespace

int AgendaModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent is a cell, and cells have no children.
  return parent.isValid() ? 0 : layout_.RowCount();
}

int AgendaModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : layout_.ColCount();
}

QVariant AgendaModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return layout_.Text(index.column(), index.row());
  if (role == Qt::ToolTipRole && index.column() > 0) {
    const QString hint = layout_.Hint(index.column(), index.row());
    if (!hint.isEmpty()) return hint;
  }
  return {};
}

void AgendaModel::Rebuilt() {
  beginResetModel();
  endResetModel();
}

void AgendaModel::Reloaded() {
  // An empty table has no first or last cell to name in the signal.
  if (rowCount() > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void AgendaDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
  draw_(*painter, option.rect, index.column(), index.row());
}

AgendaGridView::AgendaGridView(QWidget* parent) : QTableView(parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(4);
  verticalHeader()->setMinimumSectionSize(4);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setMouseTracking(true);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDropIndicatorShown(false);
  setFocusPolicy(Qt::StrongFocus);
}

// The base handler is not called, so the view's own press handling does not run. Any button
// reports the cell, but only the left one can lead to a drag.
void AgendaGridView::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  pressAt_ = event->position().toPoint();
  pressed_ = event->button() == Qt::LeftButton;
  setFocus();
  if (index.isValid()) emit cellPressed(index.column(), index.row(), event->button());
}

void AgendaGridView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const QModelIndex index = indexAt(at);
  // Reported once per cell entered and not per movement. Leaving for an empty area keeps the last
  // cell, so coming straight back to it reports nothing.
  if (index.isValid() && (index.column() != hoverCol_ || index.row() != hoverRow_)) {
    hoverCol_ = index.column();
    hoverRow_ = index.row();
    emit cellHovered(hoverCol_, hoverRow_);
  }
  if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return;
  // The distance is the sum of both axes: a move of 2 and 2 reaches 4 and may start a drag, 2 and
  // 1 does not. An unset dragArmed means no drag.
  if ((at - pressAt_).manhattanLength() < kDragDistance || !dragArmed || !dragArmed()) return;
  // Cleared before exec, which runs its own event loop, so one press starts at most one drag.
  pressed_ = false;
  auto* drag = new QDrag(this);
  auto* mime = new QMimeData;
  mime->setData(kDragType, QByteArray());
  drag->setMimeData(mime);
  drag->exec(Qt::MoveAction);
  // exec returns when the drag is over, so after a successful drop cellDropped has already been
  // emitted when pressEnded follows.
  emit pressEnded();
}

void AgendaGridView::mouseReleaseEvent(QMouseEvent* event) {
  pressed_ = false;
  QTableView::mouseReleaseEvent(event);
  emit pressEnded();
}

// The second press of a double click arrives here and not in mousePressEvent, so it does not set
// pressed_ and cannot start a drag.
void AgendaGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid()) emit cellDoubleClicked(index.column(), index.row());
}

void AgendaGridView::wheelEvent(QWheelEvent* event) {
  // The horizontal angle serves when the vertical one is 0. Only the sign counts, so a turn of 240
  // moves one row just as 120 does.
  const int steps =
      event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
  if (steps == 0) return;
  const int direction = steps < 0 ? 1 : -1;
  // One row, or one column with Shift, never past the first or last.
  if (event->modifiers() & Qt::ShiftModifier) {
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(std::clamp(bar->value() + direction, bar->minimum(), bar->maximum()));
  } else {
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(std::clamp(bar->value() + direction, bar->minimum(), bar->maximum()));
  }
  event->accept();
}

// Only this view's own drag is taken, and row 0 and column 0 are refused as targets.
bool AgendaGridView::AcceptsDrop(const QDropEvent* event) const {
  if (event->source() != this || !event->mimeData()->hasFormat(kDragType)) return false;
  const QModelIndex index = indexAt(event->position().toPoint());
  return index.isValid() && index.column() > 0 && index.row() > 0;
}

void AgendaGridView::dragEnterEvent(QDragEnterEvent* event) {
  // The position is not tested yet: ignoring the entry would stop the move events, even if the
  // pointer later reached a valid cell.
  if (event->source() == this && event->mimeData()->hasFormat(kDragType)) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void AgendaGridView::dragMoveEvent(QDragMoveEvent* event) {
  if (AcceptsDrop(event)) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void AgendaGridView::dropEvent(QDropEvent* event) {
  if (!AcceptsDrop(event)) {
    event->ignore();
    return;
  }
  const QModelIndex index = indexAt(event->position().toPoint());
  event->acceptProposedAction();
  emit cellDropped(index.column(), index.row());
}

void AgendaGridView::contextMenuEvent(QContextMenuEvent* event) {
  emit popupAsked(event->globalPos());
}

}  // namespace vard99

// The appointment book's grid as a table view over its layout: the model gives the cell
// texts and hints, the delegate draws each cell, the view reports the mouse and carries
// the drag of an appointment within itself.
#pragma once

#include <QAbstractTableModel>
#include <QPoint>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

namespace vard99 {

class AgendaLayout;

class AgendaModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit AgendaModel(const AgendaLayout& layout, QObject* parent = nullptr)
      : QAbstractTableModel(parent), layout_(layout) {}

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // The layout changed its size (rebuilt) or only its cells (reloaded).
  void Rebuilt();
  void Reloaded();

 private:
  const AgendaLayout& layout_;
};

class AgendaDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using Draw = std::function<void(QPainter&, const QRect&, int col, int row)>;
  AgendaDelegate(Draw draw, QObject* parent)
      : QStyledItemDelegate(parent), draw_(std::move(draw)) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  Draw draw_;
};

class AgendaGridView : public QTableView {
  Q_OBJECT

 public:
  explicit AgendaGridView(QWidget* parent = nullptr);

  // Whether a press armed a drag (asked when the mouse has moved far enough).
  std::function<bool()> dragArmed;

 signals:
  void cellHovered(int col, int row);
  void cellPressed(int col, int row, Qt::MouseButton button);
  void cellDoubleClicked(int col, int row);
  void cellDropped(int col, int row);
  void popupAsked(const QPoint& globalPos);
  // The press ended without a drop on the grid (released in place, or the drag ended).
  void pressEnded();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  bool AcceptsDrop(const QDropEvent* event) const;

  QPoint pressAt_;
  bool pressed_ = false;
  int hoverCol_ = -1;
  int hoverRow_ = -1;
};

}  // namespace vard99

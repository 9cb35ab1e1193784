// TRangeSelector: a two-thumb range control. The start thumb points down onto the track
// from above, the end thumb up from below, and the selection bar between them drags both.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

#include "records/range_values.h"

namespace vard99 {

class TRangeSelector : public QWidget {
  Q_OBJECT
  Q_PROPERTY(double Min READ Min WRITE SetMin)
  Q_PROPERTY(double Max READ Max WRITE SetMax)
  Q_PROPERTY(double SelStart READ SelStart WRITE SetSelStart NOTIFY OnChange)
  Q_PROPERTY(double SelEnd READ SelEnd WRITE SetSelEnd NOTIFY OnChange)

 public:
  // The interaction states.
  enum State {
    kNone = 0,
    kDisabled = 1,
    kOverStart = 2,
    kDraggingStart = 3,
    kOverEnd = 4,
    kDraggingEnd = 5,
    kOverBar = 6,
    kDraggingBar = 7,
  };

  explicit TRangeSelector(QWidget* parent = nullptr);

  double Min() const { return values_.Min(); }
  double Max() const { return values_.Max(); }
  double SelStart() const { return values_.SelStart(); }
  double SelEnd() const { return values_.SelEnd(); }
  double SelLength() const { return values_.SelLength(); }
  void SetMin(double v);
  void SetMax(double v);
  void SetSelStart(double v);
  void SetSelEnd(double v);
  // Dragged thumbs and bar move by whole steps (in the control's units) from Min; 0 moves
  // them freely.
  void SetStep(double step) { step_ = step; }
  double Step() const { return step_; }

  int state() const { return state_; }
  QRect trackRect() const { return track_; }
  QRect barRect() const { return bar_; }
  QRect startThumbRect() const { return startThumb_; }
  QRect endThumbRect() const { return endThumb_; }
  int HitTest(int x, int y, bool pressed) const;

  QSize sizeHint() const override { return {300, 2 * kThumbHeight + 12}; }

 signals:
  void OnChange(TRangeSelector* sender);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  static constexpr int kThumbWidth = 12;
  static constexpr int kThumbHeight = 20;

  void UpdateGeometry();
  double ValueToX(double v) const;
  int TrackWidth() const { return width() - 2 * kThumbWidth; }
  void SetState(int state);
  void Changed();
  double Snapped(double v) const;

  RangeValues values_;
  int state_ = kNone;
  bool pressed_ = false;
  QPoint last_;
  bool skipNextMouseDown_ = false;
  double step_ = 0;
  // Where the drag began: the pointer's x and the selection then.
  int pressX_ = 0;
  double pressStart_ = 0;
  double pressEnd_ = 0;
  QRect track_, bar_, startThumb_, endThumb_;
};

}  // namespace vard99

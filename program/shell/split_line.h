// The split line of a footprint drawing, shared by the single view and the posture view:
// the line across the drawing area, dragged by the mouse, and the panel beside it that
// shows its height in percent and puts it back in the middle on a double click.
#pragma once

#include <functional>

class QEvent;
class QLabel;
class QObject;
class QWidget;

namespace vard99 {

struct SplitLine {
  QWidget* drawing;
  QWidget* line;
  QLabel* height;

  // The line's top at y across the drawing, the panel centred on it with the percentage.
  void Place(int y, int percent) const;
  // A drop at y: kept inside the drawing, its text y x 100 / the drawing's height rounded
  // (the text stays when the drawing has no height).
  void Drop(int y) const;
  // The line's top over the drawing's height; the ratio given when the drawing has none.
  float Ratio(float unchanged) const;
  // The percentage the panel shows, as the drawings pass it to the library (0 for no
  // number).
  float ShownPercent() const;
  // Back in the middle with "50".
  void Reset() const;
  // The line's press, move and release and the panel's double click; true when taken.
  // A release after a left press ends the drag at the drop height.
  bool Event(QObject* watched, QEvent* event, bool& dragging, const std::function<void(int)>& endDrag,
             const std::function<void()>& doubleClick) const;
};

}  // namespace vard99

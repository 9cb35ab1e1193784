#include "shell/split_line.h"

#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

namespace vard99 {

namespace {
constexpr int kPanelGap = 4;
}

void SplitLine::Place(int y, int percent) const {
  line->setGeometry(0, y, drawing->width(), line->height());
  height->move(drawing->width() - height->width() - kPanelGap,
               y + line->height() / 2 - height->height() / 2);
  height->setText(QString::number(percent));
  line->raise();
  height->raise();
}

void SplitLine::Drop(int y) const {
  const int h = drawing->height();
  y = std::clamp(y, 0, std::max(0, h - 1));
  const int percent = h != 0 ? static_cast<int>(std::nearbyint(y * 100.0 / h)) : height->text().toInt();
  Place(y, percent);
}

float SplitLine::Ratio(float unchanged) const {
  const int h = drawing->height();
  return h != 0 ? static_cast<float>(line->y()) / static_cast<float>(h) : unchanged;
}

float SplitLine::ShownPercent() const {
  // The panel shows whole numbers: read them without the general number parser, which
  // costs ten times as much and runs at every drawing of the animation.
  const QString text = height->text();
  bool whole = false;
  const int percent = text.toInt(&whole);
  return whole ? static_cast<float>(percent) : text.toFloat();
}

void SplitLine::Reset() const {
  Place(drawing->height() / 2, 50);
}

bool SplitLine::Event(QObject* watched, QEvent* event, bool& dragging,
                      const std::function<void(int)>& endDrag,
                      const std::function<void()>& doubleClick) const {
  if (watched == height && event->type() == QEvent::MouseButtonDblClick) {
    doubleClick();
    return true;
  }
  if (watched != line) return false;
  // The line sees every event (font and property changes too): only a mouse event is one.
  const auto mouse = [event] { return static_cast<const QMouseEvent*>(event); };
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      dragging = mouse()->button() == Qt::LeftButton;
      return true;
    case QEvent::MouseMove:
      return dragging;
    case QEvent::MouseButtonRelease:
      if (!dragging) return false;
      dragging = false;
      endDrag(line->mapToParent(mouse()->position().toPoint()).y());
      return true;
    default:
      return false;
  }
}

}  // namespace vard99

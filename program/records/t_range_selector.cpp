/*
 * Edits a start and an end value within a range, by mouse or typed entry. values_ holds the
 * numbers and the rectangles are derived from them, so a change rebuilds the geometry before
 * painting or hit testing uses it. Mouse events turn a position into a state through HitTest;
 * while a dragging state lasts, moves become value changes through the selection setters, which
 * lead to Changed and the OnChange signal. With a step set, a drag is reckoned from where it
 * began; without one, from the last move.
 */
#include "records/t_range_selector.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>

#include "platform/prompt.h"
#include "platform/text.h"
#include "shell/number_text.h"

namespace vard99 {

namespace {

// Edges count as inside.
bool Within(const QRect& r, int x, int y) {
  // QRect::right() would be one less: a thumb 12 wide at x 0 takes in 0 to 12.
  return x >= r.left() && x <= r.left() + r.width() && y >= r.top() && y <= r.top() + r.height();
}

int RoundPixel(double v) {
  return static_cast<int>(platform::roundHalfEven(v));
}

}  // namespace

TRangeSelector::TRangeSelector(QWidget* parent) : QWidget(parent) {
  // Moves must arrive with no button down, or the hover states would not show.
  setMouseTracking(true);
  // At this height, 44, the track is a single pixel row, y 22, between the two thumbs.
  setMinimumHeight(2 * kThumbHeight + 4);
  UpdateGeometry();
}

void TRangeSelector::SetMin(double v) {
  // A new limit shifts the thumbs but does not itself emit OnChange, as the selection setters do
  // through Changed.
  if (!values_.SetMin(v)) return;
  UpdateGeometry();
  update();
}

void TRangeSelector::SetMax(double v) {
  if (!values_.SetMax(v)) return;
  UpdateGeometry();
  update();
}

void TRangeSelector::SetSelStart(double v) {
  if (values_.SetSelStart(v)) Changed();
}

void TRangeSelector::SetSelEnd(double v) {
  if (values_.SetSelEnd(v)) Changed();
}

void TRangeSelector::Changed() {
  // Geometry first, so that a slot on OnChange reads the new rectangles.
  UpdateGeometry();
  update();
  emit OnChange(this);
}

double TRangeSelector::ValueToX(double v) const {
  const double span = Max() - Min();
  // An empty range puts both thumbs at the left end instead of dividing by zero. Otherwise, in a
  // widget 324 wide with a range of 0 to 10, the value 2.5 lands at 300 * 2.5 / 10 + 12 = 87.
  if (span == 0) return kThumbWidth;
  return TrackWidth() * (v - Min()) / span + kThumbWidth;
}

void TRangeSelector::UpdateGeometry() {
  const int w = width();
  const int h = height();
  track_ =
      QRect(QPoint(kThumbWidth, kThumbHeight + 2), QPoint(w - kThumbWidth, h - kThumbHeight - 2));
  const double xs = ValueToX(SelStart());
  const double xe = ValueToX(SelEnd());
  bar_ = QRect(QPoint(RoundPixel(xs), track_.top()), QPoint(RoundPixel(xe), track_.bottom()));
  // Centred on the value: x 87 gives a left edge of 81.
  startThumb_ = QRect(RoundPixel(xs - kThumbWidth / 2.0), 0, kThumbWidth, kThumbHeight);
  endThumb_ =
      QRect(RoundPixel(xe - kThumbWidth / 2.0), h - kThumbHeight, kThumbWidth, kThumbHeight);
}

int TRangeSelector::HitTest(int x, int y, bool pressed) const {
  if (!isEnabled()) return kDisabled;
  if (Within(startThumb_, x, y)) return pressed ? kDraggingStart : kOverStart;
  if (Within(endThumb_, x, y)) return pressed ? kDraggingEnd : kOverEnd;
  if (Within(bar_, x, y)) return pressed ? kDraggingBar : kOverBar;
  return kNone;
}

void TRangeSelector::SetState(int state) {
  // Hovering calls this at each move; only a new state repaints.
  if (state == state_) return;
  state_ = state;
  update();
}

void TRangeSelector::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateGeometry();
}

void TRangeSelector::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) SetState(isEnabled() ? kNone : kDisabled);
}

void TRangeSelector::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  // QWidget's own double-click handler calls mousePressEvent, so the flag set in ours is spent
  // here at once and the next real press counts.
  if (skipNextMouseDown_) {
    skipNextMouseDown_ = false;
    return;
  }
  const QPoint p = event->position().toPoint();
  // Other buttons leave it false and get a hover state, not a drag.
  pressed_ = event->button() == Qt::LeftButton;
  last_ = p;
  pressX_ = p.x();
  pressStart_ = SelStart();
  pressEnd_ = SelEnd();
  SetState(HitTest(p.x(), p.y(), pressed_));
}

double TRangeSelector::Snapped(double v) const {
  // Steps count from Min: with Min 0 and step 5, 12 gives 10 and 13 gives 15. The clamp keeps the
  // result in range: with Max 13, that 15 becomes 13. step_ must not be 0, which the caller
  // checks.
  const double snapped = Min() + std::round((v - Min()) / step_) * step_;
  return std::clamp(snapped, Min(), Max());
}

void TRangeSelector::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  const QPoint p = event->position().toPoint();
  const double delta = TrackWidth() > 0 ? (Max() - Min()) * (p.x() - last_.x()) / TrackWidth() : 0;
  if (step_ > 0 && (state_ == kDraggingStart || state_ == kDraggingEnd || state_ == kDraggingBar)) {
    // Whole steps from where the drag began, so that no time between two steps shows.
    const double moved = TrackWidth() > 0 ? (Max() - Min()) * (p.x() - pressX_) / TrackWidth() : 0;
    if (state_ == kDraggingStart) {
      SetSelStart(Snapped(pressStart_ + moved));
    } else if (state_ == kDraggingEnd) {
      SetSelEnd(Snapped(pressEnd_ + moved));
    } else {
      // The shift is rounded, not the ends, so the selection keeps its length: with step 5, a move
      // of 7 takes 3 to 8 on to 8 to 13.
      const double shift = std::round(moved / step_) * step_;
      const double start = pressStart_ + shift;
      const double end = pressEnd_ + shift;
      if (start >= Min() && start <= Max() && end >= Min() && end <= Max()) {
        // The end first when moving up, so that the start never passes it.
        if (shift > 0) SetSelEnd(end);
        SetSelStart(start);
        SetSelEnd(end);
      }
    }
    last_ = p;
    return;
  }
  switch (state_) {
    case kDraggingStart:
      SetSelStart(SelStart() + delta);
      break;
    case kDraggingEnd:
      SetSelEnd(SelEnd() + delta);
      break;
    case kDraggingBar: {
      const double start = SelStart() + delta;
      const double end = SelEnd() + delta;
      // If either end would leave the range, the move is dropped whole, so the bar is not squeezed
      // at the edge.
      if (start >= Min() && start <= Max() && end >= Min() && end <= Max()) {
        SetSelStart(start);
        SetSelEnd(end);
      }
      break;
    }
    default:
      // With the left button held from a press beside the thumbs and bar, reaching one of them
      // starts its drag here.
      SetState(HitTest(p.x(), p.y(), pressed_));
      break;
  }
  last_ = p;
}

void TRangeSelector::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  pressed_ = false;
  const QPoint p = event->position().toPoint();
  SetState(HitTest(p.x(), p.y(), false));
}

void TRangeSelector::mouseDoubleClickEvent(QMouseEvent* event) {
  // The press that comes with the double-click must not start a drag.
  skipNextMouseDown_ = true;
  QWidget::mouseDoubleClickEvent(event);
  const bool start = state_ == kOverStart || state_ == kDraggingStart;
  const bool end = state_ == kOverEnd || state_ == kDraggingEnd;
  if (!start && !end) return;
  const double present = start ? SelStart() : SelEnd();
  std::string typed;
  if (!platform::inputBox(start ? "Initial value" : "Final value",
                          start ? "Enter new initial value:" : "Enter new final value:",
                          platform::formatNumber("%g", present), typed))
    return;
  double value = 0;
  try {
    value = SafeStrToFloat(typed);
  } catch (const ConvertError&) {
    platform::showMessage("'" + typed + "' n'est pas une valeur numérique correcte", {},
                          platform::PromptIcon::Error);
    return;
  }
  // A typed value is not snapped to the step.
  if (start) {
    SetSelStart(value);
  } else {
    SetSelEnd(value);
  }
}

void TRangeSelector::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  QStyle* s = style();
  QStyleOptionSlider groove;
  groove.initFrom(this);
  groove.orientation = Qt::Horizontal;
  groove.rect = track_;
  groove.subControls = QStyle::SC_SliderGroove;
  groove.minimum = 0;
  groove.maximum = 100;
  s->drawComplexControl(QStyle::CC_Slider, &groove, &painter, this);

  QStyleOptionFrame barFrame;
  barFrame.initFrom(this);
  barFrame.rect = bar_;
  barFrame.lineWidth = 1;
  barFrame.state |= state_ == kDraggingBar ? QStyle::State_Sunken : QStyle::State_Raised;
  if (state_ == kOverBar) barFrame.state |= QStyle::State_MouseOver;
  painter.fillRect(bar_, isEnabled() ? palette().highlight() : palette().mid());
  s->drawPrimitive(QStyle::PE_Frame, &barFrame, &painter, this);

  // Each thumb is drawn as a slider of its own, confined to the thumb's rectangle, with only the
  // handle showing.
  const auto thumb = [&](const QRect& r, bool hover, bool dragging, QSlider::TickPosition ticks) {
    QStyleOptionSlider option;
    option.initFrom(this);
    option.orientation = Qt::Horizontal;
    option.rect = r;
    option.minimum = 0;
    option.maximum = 0;
    option.sliderPosition = 0;
    option.tickPosition = ticks;
    option.subControls = QStyle::SC_SliderHandle;
    // initFrom marks the option as hovered when the pointer is anywhere on the widget; cleared so
    // that only the thumb in use lights up.
    option.state &= ~QStyle::State_MouseOver;
    if (hover || dragging) {
      option.activeSubControls = QStyle::SC_SliderHandle;
      option.state |= QStyle::State_MouseOver;
    }
    if (dragging) option.state |= QStyle::State_Sunken;
    s->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
  };
  // The start thumb points down onto the track, the end thumb up.
  thumb(startThumb_, state_ == kOverStart, state_ == kDraggingStart, QSlider::TicksBelow);
  thumb(endThumb_, state_ == kOverEnd, state_ == kDraggingEnd, QSlider::TicksAbove);
}

}  // namespace vard99

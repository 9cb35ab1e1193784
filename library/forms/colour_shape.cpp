/*
 * Shows its colour by filling the frame's background and hands a click to OnClick, which may be
 * empty.
 */
#include "forms/colour_shape.h"

#include <QMouseEvent>
#include <QPalette>

namespace vardbox {

namespace {
constexpr int kSide = 24;
}  // namespace

TColourShape::TColourShape(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setFixedSize(kSide, kSide);
  setAutoFillBackground(true);
  setCursor(Qt::PointingHandCursor);
  SetColour(Qt::red);
}

void TColourShape::SetColour(const QColor& colour) {
  colour_ = colour;
  // The Window role is what autoFillBackground paints, so changing it recolours the square.
  QPalette p = palette();
  p.setColor(QPalette::Window, colour);
  setPalette(p);
}

void TColourShape::mousePressEvent(QMouseEvent* event) {
  if (OnClick) OnClick();
  event->accept();
}

}  // namespace vardbox

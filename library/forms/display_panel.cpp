/*
 * Remakes the panel's picture on show and resize, calling ensureSize before OnPaint or the plain
 * fill draws, and then asks for a repaint.
 */
#include "forms/display_panel.h"

namespace vardbox {

TDisplayPanel::TDisplayPanel(QWidget* parent) : platform::PaintBox(parent) {}

void TDisplayPanel::Repaint() {
  ensureSize();
  if (ActiveOnPaint && OnPaint) {
    OnPaint();
  } else {
    image().fill(palette().color(backgroundRole()));
  }
  update();
}

void TDisplayPanel::showEvent(QShowEvent* event) {
  platform::PaintBox::showEvent(event);
  Repaint();
}

void TDisplayPanel::resizeEvent(QResizeEvent* event) {
  platform::PaintBox::resizeEvent(event);
  Repaint();
}

}  // namespace vardbox

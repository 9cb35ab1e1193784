// The walkway page's zoom: the track enlarged from the slider, the overview of the
// whole track with a frame over the enlarged part, dragged to move it, and hidden
// again a while after the slider comes back to 100 %.
#include <QCursor>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "footprint/tfm_ana_drov.h"
#include "footprint/tfm_analyse.h"
#include "footprint/ui_tfm_ana_drov.h"
#include "footprint/walkway_layout.h"
#include "platform/clock.h"
#include "platform/paint_box.h"
#include "shell/library_switches.h"
#include "shell/main_window_link.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// The overview stays this long after the zoom is back to 100 %.
constexpr uint32_t kOverviewLingerMs = 1500;

}  // namespace

// The countdown starts only on a step from a higher position down to the minimum. Every other
// change stops it, so zooming in again during the wait keeps the overview on screen.
void TfmAnaDrov::tbZoomChange() {
  const int position = ui_->tbZoom->value();
  const int minimum = ui_->tbZoom->minimum();
  if (position == minimum && zoomLast_ > minimum)
    StartZoomCountdown();
  else
    tmZoom_->stop();
  ui_->pZoom->show();
  ui_->pZoom->raise();
  zoomLast_ = position;
  LibrarySwitches::Set(LibrarySwitch::TrackZoom, position);
  ui_->pbTrack->drawNow();
  DrawZoom();
}

void TfmAnaDrov::StartZoomCountdown() {
  zoomStart_ = platform::tickCount();
  tmZoom_->start();
}

void TfmAnaDrov::ZoomTick() {
  // Checked on each tick: 1499 ms after the start nothing happens, from 1500 ms on the overview is
  // hidden and the timer stops itself through tmZoomTimer.
  if (platform::tickCount() - zoomStart_ >= kOverviewLingerMs) tmZoomTimer();
}

void TfmAnaDrov::tmZoomTimer() {
  ui_->pZoom->hide();
  tmZoom_->stop();
  LibrarySwitches::Set(LibrarySwitch::TrackZoomOrigin, 0);
  zoomLast_ = -1;
}

QRect TfmAnaDrov::ZoomFrameRect() const {
  const walkway::Box frame =
      walkway::ZoomFrame(ui_->pbZoom->width(), ui_->pbZoom->height(), zoomLeft_, zoomTop_, ui_->tbZoom->value());
  return {frame.left, frame.top, frame.width, frame.height};
}

void TfmAnaDrov::DrawZoom() {
  if (single_ == nullptr || footprint::MainClosing()) return;
  // These switches are shared with the track's own drawing. They are cleared so that the overview
  // is painted without zoom, tool items or phases, and must be set again below, before the track
  // is next drawn.
  for (LibrarySwitch key : {LibrarySwitch::TrackZoom, LibrarySwitch::TrackZoomOrigin, LibrarySwitch::ToolItems,
                            LibrarySwitch::Phases})
    LibrarySwitches::Set(key, 0);
  // The whole track into the overview.
  single_->pbDessin2Paint(ui_->pbZoom);
  const int position = ui_->tbZoom->value();
  LibrarySwitches::Set(LibrarySwitch::TrackZoom, position);
  LibrarySwitches::Set(LibrarySwitch::TrackZoomOrigin,
                       walkway::ZoomOrigin(ui_->pbTrack->width(), ui_->pbTrack->height(), ui_->pbZoom->width(),
                                           ui_->pbZoom->height(), zoomLeft_, zoomTop_, position,
                                           ui_->tbZoom->minimum()));
  LibrarySwitches::Set(LibrarySwitch::ToolItems, 1);
  LibrarySwitches::Set(LibrarySwitch::Phases, footprint::MainDown(MainButton::Phase) ? 1 : 0);
  const QRect frame = ZoomFrameRect();
  // The rectangle is captured by value, so a later change of zoomLeft_ or zoomTop_ shows only
  // after another DrawZoom. A one-pixel pen draws one pixel past the given size, hence the -1: a
  // 100 x 40 frame is passed as 99 x 39.
  ui_->pbZoom->setTransient([frame](QPainter& painter) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::yellow, 1, Qt::SolidLine));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
  });
  ui_->pbZoom->drawNow();
  VDInitDraw(ui_->pbTrack, 0, 0, static_cast<uint16_t>(ui_->pbTrack->height()),
             static_cast<uint16_t>(ui_->pbTrack->width()));
}

void TfmAnaDrov::pbZoomMouseDown(QPoint at) {
  // The cursor shape doubles as the state: pbZoomMouseMove sets the arrow outside the frame, so a
  // press there starts no drag.
  if (ui_->pbZoom->cursor().shape() == Qt::ArrowCursor) return;
  dragging_ = true;
  dragFrom_ = at;
}

void TfmAnaDrov::pbZoomMouseMove(QPoint at) {
  if (!ZoomFrameRect().contains(at)) {
    ui_->pbZoom->setCursor(Qt::ArrowCursor);
    dragging_ = false;
    return;
  }
  ui_->pbZoom->setCursor(Qt::SizeAllCursor);
  if (!dragging_) return;
  // Adds only the movement since the previous event, because dragFrom_ follows the cursor. From
  // zoomLeft_ 10, a move from 50 to 57 gives 17 and the next one to 60 gives 20; neither offset
  // goes below 0.
  zoomLeft_ = std::max(0, zoomLeft_ + at.x() - dragFrom_.x());
  zoomTop_ = std::max(0, zoomTop_ + at.y() - dragFrom_.y());
  dragFrom_ = at;
  DrawZoom();
  ui_->pbTrack->drawNow();
}

void TfmAnaDrov::pbZoomMouseUp(QPoint at) {
  if (!dragging_) return;
  zoomLeft_ = std::max(0, zoomLeft_ + at.x() - dragFrom_.x());
  zoomTop_ = std::max(0, zoomTop_ + at.y() - dragFrom_.y());
  dragging_ = false;
  DrawZoom();
}

}  // namespace vard99

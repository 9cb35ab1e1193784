// The video page's frame: the picture a player's sink or a still file gives, with the
// grid and the measuring overlay painted over it at every repaint (nothing drawn by
// exclusive-or, nothing waited for).
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>

class QVideoSink;
class QVideoFrame;

namespace vard99 {

class VideoWindow : public QWidget {
  Q_OBJECT

 public:
  explicit VideoWindow(QWidget* parent = nullptr);

  // The sink a player feeds; its frames are shown as they come.
  QVideoSink* Sink() const { return sink_; }
  // A frame given directly: a still picture, or a source other than a player.
  void SetFrame(const QImage& frame);
  const QImage& Frame() const { return frame_; }
  // Frames shown since creation: a reader waits for it to move after a seek.
  uint64_t FramesShown() const { return framesShown_; }

  void SetGrid(bool on);
  bool Grid() const { return grid_; }
  // Painted over the frame and the grid: the measuring overlay.
  void SetOverlay(std::function<void(QPainter&)> overlay) { overlay_ = std::move(overlay); }
  // The mouse in the frame's pixels, for the measuring overlay.
  void SetMouse(std::function<void(int, int)> press, std::function<void(int, int)> move);

 signals:
  void frameShown();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void TakeFrame(const QVideoFrame& frame);

  QVideoSink* sink_;
  QImage frame_;
  uint64_t framesShown_ = 0;
  bool grid_ = false;
  std::function<void(QPainter&)> overlay_;
  std::function<void(int, int)> press_, move_;
};

}  // namespace vard99

// A widget the library paints into: it keeps a backing image, and its paint
// event only copies that image to the screen.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class QPainter;

namespace platform {

class PaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit PaintBox(QWidget* parent = nullptr);

  QImage& image() { return image_; }
  const QImage& image() const { return image_; }

  // Makes the image the widget's size, keeping what fits of the old picture and
  // filling new area with the background colour. True when it was resized.
  bool ensureSize();

  // The routine that draws the box's picture into its image, registered by the view
  // that shows the box.
  void setDrawRoutine(std::function<void(PaintBox&)> routine) { draw_ = std::move(routine); }
  bool hasDrawRoutine() const { return static_cast<bool>(draw_); }
  // Draws the picture afresh and puts it on the screen at once, so that it is new when
  // this returns; without a routine only the image is shown again.
  void drawNow();

  // Shapes painted over the image at each paint (a rubber band) and repainted away when
  // cleared: the image itself is never touched. An empty routine clears them.
  void setTransient(std::function<void(QPainter&)> routine);
  bool hasTransient() const { return static_cast<bool>(transient_); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage image_;
  std::function<void(PaintBox&)> draw_;
  std::function<void(QPainter&)> transient_;
};

}  // namespace platform

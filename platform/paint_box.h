// A widget the library paints into: it keeps a backing image, and its paint
// event only copies that image to the screen.
#pragma once

#include <QImage>
#include <QWidget>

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

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage image_;
};

}  // namespace platform

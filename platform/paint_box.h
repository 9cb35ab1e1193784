// A widget the library paints into: it keeps a backing image, and its paint
// event only copies that image to the screen.
//
// The box remembers which part of its image changed since it was last put on the
// screen, so that a drawing that changes a few pixels does not copy the whole picture
// to the screen again. A writer says what it changed (markChanged, or putPicture which
// finds it out); a writer that takes the image through image() without saying counts as
// having changed all of it.
#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <initializer_list>

class QPainter;

namespace platform {

class PaintBox : public QWidget {
  Q_OBJECT
  // The box's Tag, read by name ("tag") as on any control. Declared here, it is found
  // at once rather than after every property of QWidget: the views read it at each
  // drawing of an animation.
  Q_PROPERTY(int tag MEMBER tag_)

 public:
  explicit PaintBox(QWidget* parent = nullptr);

  // The image to write into freely: the whole box is then taken as changed.
  QImage& image();
  const QImage& image() const { return image_; }

  // Copies `picture` into the image with its top left corner at `at` (what falls
  // outside the image is dropped), writing only the pixels that differ, and marks the
  // bounding rectangle of those pixels as changed. Returns that rectangle, empty when
  // the image already held the picture. A picture of another format than the image's
  // is painted in whole and its whole rectangle marked.
  QRect putPicture(const QImage& picture, QPoint at);

  // Marks `rect` of the image as changed by its writer and asks for its paint.
  void markChanged(const QRect& rect);
  // What changed in the image and has not been put on the screen since.
  const QRegion& pendingRegion() const { return pending_; }

  // Makes the image the widget's size, keeping what fits of the old picture and
  // filling new area with the background colour. True when it was resized.
  bool ensureSize();

  // The routine that draws the box's picture into its image, registered by the view
  // that shows the box.
  void setDrawRoutine(std::function<void(PaintBox&)> routine) { draw_ = std::move(routine); }
  bool hasDrawRoutine() const { return static_cast<bool>(draw_); }
  // Draws the picture afresh and puts what changed on the screen at once, so that it is
  // new when this returns; without a routine only the pending changes are shown.
  void drawNow();
  // The same for several boxes: every routine runs first, then what they changed is put
  // on the screen. Boxes of one window then reach it in a single paint pass (the first
  // box's repaint paints every box of its window that waits for one). Null boxes are
  // skipped.
  static void drawNow(std::initializer_list<PaintBox*> boxes);

  // Changes at every write into the image, to a number no image of any box had before:
  // a writer that kept it after its own write can tell that nothing wrote since.
  quint64 writeStamp() const { return stamp_; }

  // Shapes painted over the image at each paint (a rubber band) and repainted away when
  // cleared: the image itself is never touched. An empty routine clears them.
  void setTransient(std::function<void(QPainter&)> routine);
  bool hasTransient() const { return static_cast<bool>(transient_); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The image was written into.
  void written();
  // Puts the pending changes on the screen at once.
  void showPending();

  int tag_ = 0;
  QImage image_;
  quint64 stamp_ = 0;
  QRegion pending_;
  std::function<void(PaintBox&)> draw_;
  std::function<void(QPainter&)> transient_;
};

}  // namespace platform

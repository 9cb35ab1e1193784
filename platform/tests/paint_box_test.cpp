/*
 * Tests PaintBox, a widget that shows a QImage it owns. Views write into that image, directly or
 * with putPicture, and the box keeps the region that changed until it is painted; drawNow runs the
 * draw routine and then paints that region at once. The tests watch this from three sides:
 * PaintRecorder notes the painted regions, OnScreen reads back what the window shows, and
 * pendingRegion tells what is still to be painted. Taking image() from a non-const box counts as
 * writing the whole image, so checks read it through a const reference. The last fixture draws
 * several boxes together and counts the passes per window.
 */
#include "platform/paint_box.h"

#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <functional>
#include <utility>

#include "platform/canvas.h"
#include "platform/tests/qt_test_app.h"

namespace platform {
namespace {

// A QWidget needs the application object to exist. Members of a derived fixture are constructed
// before SetUp runs, so making the application there would be too late.
class PaintBoxTest : public ::testing::Test {
 protected:
  // Before any member widget of a derived fixture is made.
  PaintBoxTest() { testing::qtApp(); }
};

TEST_F(PaintBoxTest, ImageFollowsTheWidgetSizeAndKeepsWhatFits) {
  PaintBox box;
  box.resize(40, 30);
  // The box is not shown, so it gets no resize event yet; the image takes the new size only
  // through this call.
  box.ensureSize();
  EXPECT_EQ(box.image().size(), QSize(40, 30));
  EXPECT_EQ(box.image().format(), QImage::Format_RGB32);
  box.image().setPixel(1, 1, qRgb(255, 0, 0));
  EXPECT_FALSE(box.ensureSize()) << "already the right size";

  box.resize(60, 50);
  EXPECT_TRUE(box.ensureSize());
  EXPECT_EQ(box.image().size(), QSize(60, 50));
  EXPECT_EQ(box.image().pixel(1, 1), qRgb(255, 0, 0));
}

TEST_F(PaintBoxTest, ShownWidgetResizesItsImageByItself) {
  PaintBox box;
  box.show();
  box.resize(33, 22);
  QCoreApplication::processEvents();
  EXPECT_EQ(box.image().size(), QSize(33, 22));
}

TEST_F(PaintBoxTest, PaintingCopiesTheImageToTheScreen) {
  PaintBox box;
  box.resize(20, 10);
  box.ensureSize();
  {
    Canvas canvas(box.image());
    canvas.fillRect(0, 0, 20, 10, Qt::white);
    canvas.fillRect(5, 2, 9, 6, Qt::blue);
  }
  box.update();
  const QImage shown = box.grab().toImage();
  // The blue rectangle covers columns 5 to 8 and rows 2 to 5, so this pixel lies inside it and (9,
  // 6) just outside.
  EXPECT_EQ(shown.pixel(6, 3), QColor(Qt::blue).rgb());
  EXPECT_EQ(shown.pixel(9, 6), QColor(Qt::white).rgb());
}

TEST_F(PaintBoxTest, DrawingNowRunsTheViewsRoutineAndShowsItsPicture) {
  PaintBox box;
  box.resize(20, 10);
  box.ensureSize();
  box.drawNow();  // no routine yet: nothing to draw, nothing fails
  int draws = 0;
  box.setDrawRoutine([&](PaintBox& target) {
    ++draws;
    // The Canvas is a temporary, destroyed at the end of this statement, so drawing is finished
    // before the routine returns.
    Canvas(target.image()).fillRect(0, 0, 20, 10, Qt::green);
  });
  EXPECT_TRUE(box.hasDrawRoutine());
  box.drawNow();
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(box.image().pixel(3, 3), QColor(Qt::green).rgb());
  box.repaint();
  EXPECT_EQ(draws, 1) << "a paint event only copies the picture";
}

// Records the region of every paint event the box receives.
class PaintRecorder : public QObject {
 public:
  explicit PaintRecorder(QWidget& widget) { widget.installEventFilter(this); }
  QRegion painted;
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      // Regions add up until a test resets them, so several small paints would look like one here;
      // `paints` tells them apart.
      painted += static_cast<QPaintEvent*>(event)->region();
      ++paints;
    }
    // False lets the event go on to the box, which still paints itself.
    return false;
  }
};

// What the window system holds of the box (its backing store), not a fresh rendering.
QImage OnScreen(PaintBox& box) {
  // Converted to the format of the box's own image, so that the two can be compared directly.
  return box.screen()->grabWindow(box.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage Filled(QSize size, QColor colour, QImage::Format format = QImage::Format_RGB32) {
  QImage picture(size, format);
  picture.fill(colour);
  return picture;
}

class ShownPaintBox : public PaintBoxTest {
 protected:
  void SetUp() override {
    box_.resize(60, 40);
    box_.show();
    QCoreApplication::processEvents();
    // Taking the image for writing marks the whole box as changed, and drawNow paints that away.
    // The recorder is cleared afterwards, so tests start with a white box, nothing pending and no
    // paints counted.
    box_.image().fill(Qt::white);
    box_.drawNow();
    recorder_.painted = QRegion();
    recorder_.paints = 0;
  }
  // Read without marking the box changed, as a free write through image() would.
  const QImage& Image() const { return box_.image(); }
  PaintBox box_;
  // Declared after box_ because members are constructed in this order and the recorder installs
  // itself on the box.
  PaintRecorder recorder_{box_};
};

TEST_F(ShownPaintBox, OnlyWhatChangedIsPaintedAndTheScreenFollowsTheImage) {
  const QImage white = Filled({60, 40}, Qt::white);
  QImage onePixel = white.copy();
  onePixel.setPixel(3, 4, qRgb(0, 0, 255));
  QImage twoPixels = onePixel.copy();
  twoPixels.setPixel(2, 31, qRgb(255, 0, 0));
  twoPixels.setPixel(47, 9, qRgb(0, 255, 0));
  struct Case {
    const char* what;
    std::function<void(PaintBox&)> write;
    QRect painted;  // empty: no paint at all
  };
  // The cases build on each other: each starts from the image the previous one left. With two more
  // pixels at (2, 31) and (47, 9), the rectangle spans columns 2 to 47 and rows 9 to 31; the pixel
  // at (3, 4) is unchanged and stays out. The picture in another format paints its full 4 x 3
  // although the pixels below are cyan already. The return to white spans the whole box, since red
  // is left in the first corner and cyan in the last.
  const Case cases[] = {
      {"one pixel differs", [&](PaintBox& b) { b.putPicture(onePixel, {0, 0}); }, {3, 4, 1, 1}},
      {"the same picture again", [&](PaintBox& b) { b.putPicture(onePixel, {0, 0}); }, {}},
      {"two far pixels more: their bounding rectangle",
       [&](PaintBox& b) { b.putPicture(twoPixels, {0, 0}); }, QRect(QPoint(2, 9), QPoint(47, 31))},
      {"a picture partly outside, at a negative corner",
       [&](PaintBox& b) { b.putPicture(Filled({10, 10}, Qt::red), {-5, -5}); }, {0, 0, 5, 5}},
      {"a picture over the far edge",
       [&](PaintBox& b) { b.putPicture(Filled({10, 10}, Qt::cyan), {55, 35}); }, {55, 35, 5, 5}},
      {"a picture of another format is written whole",
       [&](PaintBox& b) { b.putPicture(Filled({4, 3}, Qt::cyan, QImage::Format_RGB888), {56, 36}); },
       {56, 36, 4, 3}},
      {"a marked change, clipped to the box",
       [&](PaintBox& b) {
         // Cut to the 60 x 40 box, this leaves 10 x 10 pixels. The next rectangle ends left of and
         // above the box, so it adds nothing.
         b.markChanged({50, 30, 20, 20});
         b.markChanged({-10, -10, 5, 5});
       },
       {50, 30, 10, 10}},
      {"a free write into the image repaints the whole box",
       [&](PaintBox& b) { b.image().setPixel(30, 20, qRgb(1, 2, 3)); }, {0, 0, 60, 40}},
      {"all back to white", [&](PaintBox& b) { b.putPicture(white, {0, 0}); },
       QRect(QPoint(0, 0), QPoint(59, 39))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder_.painted = QRegion();
    recorder_.paints = 0;
    // The write becomes the draw routine, so it happens inside drawNow, as a view's drawing would.
    box_.setDrawRoutine(c.write);
    box_.drawNow();
    // No event loop runs between drawNow and this check, so the paint must have happened within
    // the call.
    EXPECT_EQ(recorder_.painted, QRegion(c.painted));
    EXPECT_EQ(recorder_.paints, c.painted.isEmpty() ? 0 : 1);
    EXPECT_TRUE(box_.pendingRegion().isEmpty());
    EXPECT_EQ(OnScreen(box_), Image());
  }
}

TEST_F(ShownPaintBox, PutPictureTellsTheRectangleItChanged) {
  const QImage blue = Filled({5, 4}, Qt::blue);
  EXPECT_EQ(box_.putPicture(blue, {10, 8}), QRect(10, 8, 5, 4));
  // Without drawNow the change stays pending, and putPicture has only changed the image.
  EXPECT_EQ(box_.pendingRegion(), QRegion(10, 8, 5, 4));
  EXPECT_EQ(box_.putPicture(blue, {10, 8}), QRect()) << "nothing differs";
  // The blue picture first covers columns 10 to 14 and now 11 to 15, so only column 15 differs,
  // over its 4 rows.
  EXPECT_EQ(box_.putPicture(blue, {11, 8}), QRect(15, 8, 1, 4)) << "one column more";
  EXPECT_EQ(box_.putPicture(blue, {100, 100}), QRect()) << "wholly outside";
  QImage expected = Filled({60, 40}, Qt::white);
  {
    QPainter painter(&expected);
    painter.drawImage(10, 8, blue);
    painter.drawImage(11, 8, blue);
  }
  EXPECT_EQ(Image(), expected);
}

TEST_F(ShownPaintBox, AnExposeOrAResizeShowsTheWholeImage) {
  // Changes made while the box is hidden, then an expose by showing it again.
  box_.hide();
  box_.putPicture(Filled({8, 8}, Qt::darkGreen), {20, 10});
  box_.drawNow();
  box_.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(OnScreen(box_), Image());
  // The picture covers columns 20 to 27 and rows 10 to 17, so this is its last pixel.
  EXPECT_EQ(Image().pixel(27, 17), QColor(Qt::darkGreen).rgb());

  // A change left to the next event pass (no drawNow) reaches the screen there.
  box_.putPicture(Filled({3, 3}, Qt::black), {0, 0});
  QCoreApplication::processEvents();
  EXPECT_TRUE(box_.pendingRegion().isEmpty());
  EXPECT_EQ(OnScreen(box_), Image());

  // Grown: the new area in the background colour, the old picture kept and shown.
  box_.resize(90, 50);
  QCoreApplication::processEvents();
  box_.drawNow();
  EXPECT_EQ(Image().size(), QSize(90, 50));
  EXPECT_EQ(OnScreen(box_), Image());
  // Lies wholly in the area gained by growing from 60 x 40, so it shows that the new part can be
  // written and painted like the old.
  box_.putPicture(Filled({4, 4}, Qt::red), {80, 45});
  box_.drawNow();
  EXPECT_EQ(OnScreen(box_), Image());
}

TEST_F(PaintBoxTest, WriteStampChangesAtEveryWriteAndAtNothingElse) {
  PaintBox box;
  box.resize(20, 10);
  box.ensureSize();
  const QImage blue = Filled({4, 4}, Qt::blue);
  struct Case {
    const char* what;
    std::function<void(PaintBox&)> act;
    bool writes;
  };
  // One box serves for the whole list, so order matters: "the same picture again" writes nothing
  // only because the case before it put that picture there.
  const Case cases[] = {
      {"a picture that changes pixels", [&](PaintBox& b) { b.putPicture(blue, {2, 2}); }, true},
      {"the same picture again", [&](PaintBox& b) { b.putPicture(blue, {2, 2}); }, false},
      {"a picture wholly outside", [&](PaintBox& b) { b.putPicture(blue, {50, 50}); }, false},
      {"a picture of another format",
       [&](PaintBox& b) { b.putPicture(Filled({2, 2}, Qt::blue, QImage::Format_RGB888), {2, 2}); },
       true},
      {"the image taken to be written", [](PaintBox& b) { b.image(); }, true},
      {"the image read", [](PaintBox& b) { std::as_const(b).image(); }, false},
      {"a marked change", [](PaintBox& b) { b.markChanged({1, 1, 2, 2}); }, true},
      {"a marked change outside", [](PaintBox& b) { b.markChanged({30, 30, 2, 2}); }, false},
      {"the size already right", [](PaintBox& b) { b.ensureSize(); }, false},
      {"a new size", [](PaintBox& b) { b.resize(25, 12); b.ensureSize(); }, true},
      {"drawn and shown without a write",
       [](PaintBox& b) {
         // An empty routine: running it, showing the result and repainting must all leave the
         // stamp alone.
         b.setDrawRoutine([](PaintBox&) {});
         b.drawNow();
         b.repaint();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const quint64 before = box.writeStamp();
    c.act(box);
    EXPECT_EQ(box.writeStamp() != before, c.writes);
  }
  // Another box's writes never give a stamp this box had.
  const quint64 last = box.writeStamp();
  PaintBox other;
  // Calling the non-const image() is enough to count as a write and give this box a new stamp.
  other.image();
  EXPECT_GT(other.writeStamp(), last);
}

// The boxes of one window, each with a routine that puts its own picture.
class BoxesOfOneWindow : public PaintBoxTest {
 protected:
  void SetUp() override {
    window_.resize(200, 80);
    for (int i = 0; i < 3; ++i) {
      boxes_[i] = new PaintBox(&window_);
      // The boxes start at x = 10, 70 and 130 and are 50 wide, so 10 pixels part them and painting
      // one does not touch its neighbour. The window owns them as its children and deletes them.
      boxes_[i]->setGeometry(10 + 60 * i, 10, 50, 50);
      pictures_[i] = Filled({50, 50}, Qt::white);
      // The picture is read when the routine runs, so a test changes a box by editing pictures_[i]
      // and calling drawNow. The index is captured by value because the loop variable is gone by
      // then.
      boxes_[i]->setDrawRoutine([this, i](PaintBox& b) { b.putPicture(pictures_[i], {0, 0}); });
    }
    other_.resize(30, 30);
    other_pictures_ = Filled({30, 30}, Qt::white);
    other_.setDrawRoutine([this](PaintBox& b) { b.putPicture(other_pictures_, {0, 0}); });
    window_.show();
    other_.show();
    window_.installEventFilter(&passes_);
    other_.installEventFilter(&passes_);
    QCoreApplication::processEvents();
    PaintBox::drawNow({boxes_[0], boxes_[1], boxes_[2], &other_});
    // Lets any events left from showing and drawing pass now, so that they do not count in a test.
    QCoreApplication::processEvents();
  }

  // Counts the synchronous paint passes of the windows.
  class PassCounter : public QObject {
   public:
    int passes = 0;

   protected:
    bool eventFilter(QObject*, QEvent* event) override {
      // Qt sends this event to the top-level window, not to the child boxes, when its changed
      // parts are to be painted. One event therefore stands for one pass, however many boxes it
      // covers, which is why the filter sits on the windows.
      if (event->type() == QEvent::UpdateRequest) ++passes;
      return false;
    }
  };

  // What the window system holds of a box of the window.
  QImage OnScreenInWindow(const PaintBox& box) {
    // Grabs the whole window and cuts the box out of it; the geometry of a direct child is already
    // in the window's coordinates.
    const QImage whole = window_.screen()->grabWindow(window_.winId()).toImage();
    return whole.copy(box.geometry()).convertToFormat(QImage::Format_RGB32);
  }

  QWidget window_;
  PaintBox* boxes_[3] = {};
  QImage pictures_[3];
  PaintBox other_;  // a window of its own
  QImage other_pictures_;
  PassCounter passes_;
};

TEST_F(BoxesOfOneWindow, AreDrawnThenShownInOnePassWithTheScreenEqualToTheirImages) {
  // Each recorder is built in place in the array, since a QObject cannot be copied and the filter
  // is registered by its address. They are made after SetUp, so its paints are not seen.
  PaintRecorder recorders[3] = {PaintRecorder(*boxes_[0]), PaintRecorder(*boxes_[1]),
                                PaintRecorder(*boxes_[2])};
  struct Case {
    const char* what;
    std::function<void()> change;
    bool withOtherWindow;
    int passes;
    QRect painted[3];  // per box; empty: not painted
  };
  // Edits only the stored picture; the box learns of it when its routine next puts the picture.
  auto dot = [](QImage& picture, QPoint at, QColor colour) { picture.setPixel(at, colour.rgb()); };
  const Case cases[] = {
      {"all three change",
       [&] {
         dot(pictures_[0], {1, 2}, Qt::red);
         dot(pictures_[1], {10, 20}, Qt::green);
         dot(pictures_[2], {49, 49}, Qt::blue);
       },
       false, 1, {{1, 2, 1, 1}, {10, 20, 1, 1}, {49, 49, 1, 1}}},
      {"only the last changes", [&] { dot(pictures_[2], {0, 0}, Qt::black); }, false, 1,
       {{}, {}, {0, 0, 1, 1}}},
      {"nothing changes", [] {}, false, 0, {}},
      {"a box of another window has its own pass",
       [&] {
         dot(pictures_[1], {5, 5}, Qt::yellow);
         dot(other_pictures_, {3, 3}, Qt::red);
       },
       true, 2, {{}, {5, 5, 1, 1}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    for (PaintRecorder& r : recorders) {
      r.painted = QRegion();
      r.paints = 0;
    }
    passes_.passes = 0;
    if (c.withOtherWindow) {
      // The null entry must be skipped. other_ stands between two boxes of window_, and those must
      // still share one pass, which makes 2 passes in all and not 3.
      PaintBox::drawNow({boxes_[0], nullptr, boxes_[1], &other_, boxes_[2]});
    } else {
      PaintBox::drawNow({boxes_[0], nullptr, boxes_[1], boxes_[2]});
    }
    EXPECT_EQ(passes_.passes, c.passes);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      // An unchanged box has an empty expected region, so it must not be painted even when its
      // neighbours in the same window are.
      EXPECT_EQ(recorders[i].painted, QRegion(c.painted[i]));
      EXPECT_EQ(recorders[i].paints, c.painted[i].isEmpty() ? 0 : 1);
      EXPECT_TRUE(boxes_[i]->pendingRegion().isEmpty());
      EXPECT_EQ(OnScreenInWindow(*boxes_[i]), std::as_const(*boxes_[i]).image());
      // Together with the check above, this ties all three stages: the stored picture, the box's
      // image and the screen hold the same pixels.
      EXPECT_EQ(std::as_const(*boxes_[i]).image(), pictures_[i]);
    }
    EXPECT_TRUE(other_.pendingRegion().isEmpty());
    EXPECT_EQ(OnScreen(other_), std::as_const(other_).image());
  }
}

}  // namespace
}  // namespace platform

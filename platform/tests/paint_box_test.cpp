#include "platform/paint_box.h"

#include <gtest/gtest.h>

#include <QPixmap>

#include "platform/canvas.h"
#include "platform/tests/qt_test_app.h"

namespace platform {
namespace {

class PaintBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::qtApp(); }
};

TEST_F(PaintBoxTest, ImageFollowsTheWidgetSizeAndKeepsWhatFits) {
  PaintBox box;
  box.resize(40, 30);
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
    Canvas(target.image()).fillRect(0, 0, 20, 10, Qt::green);
  });
  EXPECT_TRUE(box.hasDrawRoutine());
  box.drawNow();
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(box.image().pixel(3, 3), QColor(Qt::green).rgb());
  box.repaint();
  EXPECT_EQ(draws, 1) << "a paint event only copies the picture";
}

}  // namespace
}  // namespace platform

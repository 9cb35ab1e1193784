/*
 * Checks what Canvas leaves in a QImage, pixel by pixel. A test draws inside an inner block, so
 * that the Canvas is destroyed before the image is read, and then looks at the result through
 * paintedPixels, which lists the non-white pixels, and boundsOf, which reduces that list to one
 * rectangle. Shapes are given by two corners, and the expectations treat the right and bottom
 * coordinates as lying just outside the shape. The last test passes a caller's QPainter instead of
 * an image and checks that painter's settings after the Canvas has gone.
 */
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "platform/tests/qt_test_app.h"

namespace platform {
namespace {

// Opaque white as QImage::pixel reports it: a Format_RGB32 image reads back with alpha 0xFF, so
// whole 32-bit values can be compared.
constexpr QRgb kWhite = 0xFFFFFFFF;

QImage blank(int w = 12, int h = 10) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// Goes row by row, so the points are ordered by y, then x. White drawn on white does not count as
// painted, so a test has to draw in another colour to see its pixels.
std::vector<QPoint> paintedPixels(const QImage& image) {
  std::vector<QPoint> points;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != kWhite) points.emplace_back(x, y);
    }
  }
  return points;
}

// Unites one-pixel rectangles. A default QRect is null and adds nothing to a union, so an empty
// list gives QRect(), and (3,4) with (5,6) gives QRect(3, 4, 3, 3).
QRect boundsOf(const std::vector<QPoint>& points) {
  QRect r;
  for (const QPoint& p : points) r |= QRect(p, QSize(1, 1));
  return r;
}

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::qtApp(); }
};

TEST_F(CanvasTest, FillRectLeavesOutTheRightAndBottomEdge) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    QRect filled;  // empty: nothing drawn
  };
  const std::vector<Case> cases = {
      {"2 x 2 from the origin", 0, 0, 2, 2, QRect(0, 0, 2, 2)},
      {"one pixel", 3, 4, 4, 5, QRect(3, 4, 1, 1)},
      {"no width", 5, 1, 5, 6, QRect()},
      {"inverted", 6, 6, 2, 2, QRect()},
  };
  for (const Case& c : cases) {
    QImage image = blank();
    {
      Canvas canvas(image);
      canvas.fillRect(c.x1, c.y1, c.x2, c.y2, Qt::black);
    }
    const std::vector<QPoint> painted = paintedPixels(image);
    // Count and bounds together prove a solid fill: as many pixels as the rectangle's area leaves
    // no room for a hole. A default QRect has width and height 0, so the cases that draw nothing
    // expect 0 pixels from the same product.
    EXPECT_EQ(int(painted.size()), c.filled.width() * c.filled.height()) << c.name;
    EXPECT_EQ(boundsOf(painted), c.filled) << c.name;
  }
}

TEST_F(CanvasTest, FillRectUsesTheBrushAndNoBrushFillsNothing) {
  QImage image = blank();
  {
    Canvas canvas(image);
    canvas.setBrush(Qt::red);
    canvas.fillRect(0, 0, 2, 2);
    canvas.setNoBrush();
    canvas.fillRect(4, 4, 8, 8);
  }
  // Only the first rectangle counts, 2 x 2 = 4 pixels; a fill without a brush would have added 4 x
  // 4 = 16 more.
  EXPECT_EQ(paintedPixels(image).size(), 4u);
  EXPECT_EQ(image.pixel(1, 1), QColor(Qt::red).rgb());
}

TEST_F(CanvasTest, RectangleOutlinesInsideItsBoxAndFillsWithTheBrush) {
  QImage image = blank();
  {
    Canvas canvas(image);
    canvas.setPen(Qt::black);
    canvas.setBrush(Qt::blue);
    canvas.rectangle(1, 2, 6, 7);
  }
  // A QRect made from two points includes both of them, so the box 1, 2, 6, 7 is expected to cover
  // columns 1 to 5 and rows 2 to 6.
  EXPECT_EQ(boundsOf(paintedPixels(image)), QRect(QPoint(1, 2), QPoint(5, 6)));
  const QRgb black = QColor(Qt::black).rgb();
  for (QPoint corner : {QPoint(1, 2), QPoint(5, 2), QPoint(1, 6), QPoint(5, 6)}) {
    EXPECT_EQ(image.pixel(corner), black) << corner.x() << "," << corner.y();
  }
  EXPECT_EQ(image.pixel(3, 4), QColor(Qt::blue).rgb());
}

TEST_F(CanvasTest, RectangleWithoutPenIsOnePixelSmaller) {
  QImage image = blank();
  {
    Canvas canvas(image);
    canvas.setNoPen();
    canvas.setBrush(Qt::black);
    canvas.rectangle(0, 0, 4, 3);
  }
  // The box 0, 0, 4, 3 spans 4 x 3 pixels when outlined; without a pen the fill is expected to
  // lose one more column and row, leaving 3 x 2.
  EXPECT_EQ(boundsOf(paintedPixels(image)), QRect(0, 0, 3, 2));
}

TEST_F(CanvasTest, EllipseTouchesEveryEdgeOfItsBoxAndStaysInside) {
  QImage image = blank(20, 16);
  {
    Canvas canvas(image);
    canvas.setNoBrush();
    canvas.ellipse(2, 3, 14, 11);
  }
  EXPECT_EQ(boundsOf(paintedPixels(image)), QRect(QPoint(2, 3), QPoint(13, 10)));
  // The box covers columns 2 to 13 and rows 3 to 10, so this pixel lies beside its centre, well
  // away from the outline.
  EXPECT_EQ(image.pixel(8, 7), kWhite) << "no brush: hollow";
}

TEST_F(CanvasTest, LineLeavesOutItsLastPoint) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
  };
  const std::vector<Case> cases = {
      {"horizontal", 0, 0, 5, 0}, {"vertical", 2, 0, 2, 6},        {"diagonal", 0, 0, 4, 4},
      {"shallow", 0, 0, 7, 3},    {"steep backwards", 5, 8, 2, 1}, {"right to left", 9, 2, 1, 2},
  };
  for (const Case& c : cases) {
    QImage image = blank();
    {
      Canvas canvas(image);
      canvas.line(c.x1, c.y1, c.x2, c.y2);
    }
    const std::vector<QPoint> painted = paintedPixels(image);
    // A line that omits its last point has one pixel per step along its longer axis: 0,0 to 7,3
    // gives max(7, 3) = 7, where both ends included would give 8.
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    EXPECT_EQ(int(painted.size()), steps) << c.name;
    EXPECT_NE(image.pixel(c.x1, c.y1), kWhite) << c.name << ": first point drawn";
    EXPECT_EQ(image.pixel(c.x2, c.y2), kWhite) << c.name << ": last point left out";
  }
}

TEST_F(CanvasTest, LinesDrawnEndToEndCoverEachCornerOnce) {
  QImage image = blank();
  {
    Canvas canvas(image);
    canvas.moveTo(1, 1);
    canvas.lineTo(5, 1);
    canvas.lineTo(5, 5);
    canvas.lineTo(1, 5);
    canvas.lineTo(1, 1);
  }
  // Four sides of 4 pixels each. Every lineTo leaves its end point to the next line, and the last
  // one ends on the pixel where the first began, so no corner is missing or drawn twice.
  EXPECT_EQ(paintedPixels(image).size(), 16u);
  EXPECT_EQ(boundsOf(paintedPixels(image)), QRect(QPoint(1, 1), QPoint(5, 5)));
}

TEST_F(CanvasTest, SetPixelAndColourReferences) {
  QImage image = blank();
  {
    Canvas canvas(image);
    canvas.setPixel(3, 4, colorFromRef(0x000000FF));
  }
  EXPECT_EQ(paintedPixels(image), std::vector<QPoint>{QPoint(3, 4)});
  EXPECT_EQ(image.pixel(3, 4), QColor(255, 0, 0).rgb()) << "0x00BBGGRR: low byte is red";
  EXPECT_EQ(colorToRef(QColor(0x12, 0x34, 0x56)), 0x00563412u);
}

TEST_F(CanvasTest, TextOutHangsTheTextBelowAndRightOfItsPoint) {
  QImage image = blank(120, 60);
  int width = 0, height = 0;
  {
    Canvas canvas(image);
    canvas.setNoBrush();
    canvas.textOut(10, 20, "Ag 12");
    width = canvas.textWidth("Ag 12");
    height = canvas.textHeight();
  }
  const QRect bounds = boundsOf(paintedPixels(image));
  ASSERT_FALSE(bounds.isEmpty());
  // Glyphs need not reach the edges of the text box, so the test asks for containment, with one
  // column more than textWidth reports.
  EXPECT_TRUE(QRect(10, 20, width + 1, height).contains(bounds)) << "text box";
}

TEST_F(CanvasTest, TextBackgroundIsTheBrush) {
  QImage image = blank(120, 60);
  int width = 0, height = 0;
  {
    Canvas canvas(image);
    canvas.setBrush(Qt::yellow);
    canvas.textOut(5, 5, "x");
    width = canvas.textWidth("x");
    height = canvas.textHeight();
  }
  // The brush colours the whole text box, so here the painted bounds must equal the measured size
  // exactly, whatever the glyph covers.
  EXPECT_EQ(boundsOf(paintedPixels(image)), QRect(5, 5, width, height));
}

TEST_F(CanvasTest, BorrowedPainterGetsItsStateBack) {
  QImage image = blank();
  QPainter painter(&image);
  painter.setPen(QPen(Qt::green, 3));
  // Switched on beforehand so that the test sees both changes: off while the Canvas lives, on
  // again once its block ends.
  painter.setRenderHint(QPainter::Antialiasing, true);
  {
    Canvas canvas(painter);
    canvas.rectangle(0, 0, 4, 4);
    EXPECT_FALSE(painter.testRenderHint(QPainter::Antialiasing));
  }
  EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
  EXPECT_EQ(painter.pen().width(), 3);
  EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
}

}  // namespace
}  // namespace platform

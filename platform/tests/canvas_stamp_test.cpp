// Stamps and centred text of the canvas.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/stamp.h"
#include "platform/tests/qt_test_app.h"

namespace platform {
namespace {

// Differs from every colour the tests draw with, so an untouched pixel can be told from a drawn
// one.
const QColor kPaper(1, 2, 3);

// The first pixels where two pictures differ, empty when they are the same.
std::string Differences(const QImage& a, const QImage& b) {
  // Lists at most five positions, enough to place a fault in a failure message. The loops follow
  // the size of `a`, so both pictures should be equally large.
  std::string out;
  int shown = 0;
  for (int y = 0; y < a.height() && shown < 5; ++y) {
    for (int x = 0; x < a.width() && shown < 5; ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      out += std::to_string(x) + "," + std::to_string(y) + " ";
      ++shown;
    }
  }
  return out;
}

class CanvasStampTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::qtApp(); }

  // The same drawing on a fresh picture, through a painter set up by `prepare`.
  static QImage Paint(const std::function<void(Canvas&)>& draw,
                      const std::function<void(QPainter&)>& prepare = {},
                      QImage::Format format = QImage::Format_RGB32, QSize size = QSize(40, 30)) {
    QImage image(size, format);
    image.fill(kPaper);
    QPainter painter(&image);
    // The painter is set up before the canvas exists, so that the canvas meets the clip or
    // transform from its first drawing on.
    if (prepare) prepare(painter);
    {
      Canvas canvas(painter);
      draw(canvas);
    }
    painter.end();
    // One common format lets pictures painted in different formats be compared pixel by pixel.
    return image.convertToFormat(QImage::Format_RGB32);
  }
};

// Compares each shape, with and without a pen, at each point with the same shape drawn directly.
// Far corners are exclusive: -1 to 2 makes 3 pixels.
TEST_F(CanvasStampTest, AStampGivesThePixelsOfTheShapeDrawnInPlace) {
  struct Shape {
    const char* what;
    bool ellipse;
    int x1, y1, x2, y2;  // around the stamp's point
  };
  const std::vector<Shape> shapes = {
      {"3 x 3 square", false, -1, -1, 2, 2}, {"11 x 7 rectangle", false, -5, -3, 6, 4},
      {"3 x 3 ellipse", true, -1, -1, 2, 2}, {"13 x 13 ellipse", true, -6, -6, 7, 7},
      {"2 x 2 ellipse", true, -1, -1, 1, 1}, {"10 x 6 ellipse", true, 0, 0, 10, 6},
  };
  // Inside, and across every edge of the picture.
  const std::vector<QPoint> points = {{20, 15}, {21, 14}, {0, 0}, {39, 29}, {-3, 12}, {38, 2}};
  for (const Shape& s : shapes) {
    for (const bool pen : {true, false}) {
      for (const QPoint& p : points) {
        SCOPED_TRACE(std::string(s.what) + (pen ? " with a pen" : " without") + " at " +
                     std::to_string(p.x()) + "," + std::to_string(p.y()));
        auto style = [&](Canvas& c) {
          if (pen) {
            c.setPen(Qt::red);
          } else {
            c.setNoPen();
          }
          c.setBrush(Qt::blue);
        };
        // Drawn in place on a picture 10 pixels larger on every side, so that the shape
        // lies whole inside it, then cut back to the picture.
        const QImage direct = Paint(
                                  [&](Canvas& c) {
                                    style(c);
                                    // The margin of 10 is enough for the largest shape: the 13 x
                                    // 13 ellipse at x = -3 starts at -3 + 10 - 6 = 1, and at x =
                                    // 39 it ends before 39 + 10 + 7 = 56 of 60.
                                    const int x = p.x() + 10, y = p.y() + 10;
                                    if (s.ellipse) {
                                      c.ellipse(x + s.x1, y + s.y1, x + s.x2, y + s.y2);
                                    } else {
                                      c.rectangle(x + s.x1, y + s.y1, x + s.x2, y + s.y2);
                                    }
                                  },
                                  {}, QImage::Format_RGB32, QSize(60, 50))
                                  .copy(10, 10, 40, 30);
        const QImage stamped = Paint([&](Canvas& c) {
          // The style comes before the stamp is made because the pen then in force decides which
          // pixels are outline.
          style(c);
          const Stamp stamp = s.ellipse ? c.makeEllipseStamp(s.x1, s.y1, s.x2, s.y2)
                                        : c.makeRectangleStamp(s.x1, s.y1, s.x2, s.y2);
          c.stamp(stamp, p.x(), p.y());
        });
        EXPECT_EQ(Differences(stamped, direct), "");
      }
    }
  }
}

TEST_F(CanvasStampTest, StampsTakeTheColoursCurrentWhenDrawn) {
  const QImage picture = Paint([](Canvas& c) {
    // Made before any colour is chosen: a stamp records only whether a run is outline or inside.
    const Stamp square = c.makeRectangleStamp(0, 0, 5, 5);
    c.setPen(Qt::red);
    c.setBrush(Qt::blue);
    c.stamp(square, 2, 2);
    c.setPen(Qt::green);
    c.setNoBrush();
    c.stamp(square, 10, 2);
  });
  // The square covers 2 to 6 both ways, so 2,2 is a corner of its outline and 4,4 its centre. The
  // second square has the same two places at 10,2 and 12,4.
  EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::red));
  EXPECT_EQ(picture.pixelColor(4, 4), QColor(Qt::blue));
  EXPECT_EQ(picture.pixelColor(10, 2), QColor(Qt::green));
  EXPECT_EQ(picture.pixelColor(12, 4), kPaper) << "no brush: hollow";
}

// A clip or a transform keeps directTarget() from allowing raw writes, so these stamps take the
// fillRect path and must still match the shape drawn directly.
TEST_F(CanvasStampTest, ClippedOrTransformedPaintersGetTheSameStamps) {
  const std::vector<std::pair<const char*, std::function<void(QPainter&)>>> setups = {
      {"clipped", [](QPainter& p) { p.setClipRect(QRect(5, 5, 12, 9)); }},
      {"translated", [](QPainter& p) { p.translate(3, 4); }},
  };
  for (const auto& [what, prepare] : setups) {
    SCOPED_TRACE(what);
    auto style = [](Canvas& c) {
      c.setPen(Qt::red);
      c.setBrush(Qt::blue);
    };
    const QImage direct = Paint(
        [&](Canvas& c) {
          style(c);
          c.ellipse(4, 4, 15, 13);
        },
        prepare);
    const QImage stamped = Paint(
        [&](Canvas& c) {
          style(c);
          // The box -5,-4 to 6,5 around the point 9,8 is 4,4 to 15,13, the one drawn directly
          // above. The clip starting at 5,5 cuts off its first row and column.
          c.stamp(c.makeEllipseStamp(-5, -4, 6, 5), 9, 8);
        },
        prepare);
    EXPECT_EQ(Differences(stamped, direct), "");
  }
  // A picture in another pixel format goes through the painter as well.
  const QImage rgb888 = Paint(
      [](Canvas& c) {
        c.setPen(Qt::red);
        c.setBrush(Qt::blue);
        c.stamp(c.makeRectangleStamp(0, 0, 4, 4), 1, 1);
      },
      {}, QImage::Format_RGB888);
  // The stamp covers 1 to 4 both ways, so 1,1 is on the outline and 2,2 is the first pixel inside
  // it.
  EXPECT_EQ(rgb888.pixelColor(1, 1), QColor(Qt::red));
  EXPECT_EQ(rgb888.pixelColor(2, 2), QColor(Qt::blue));
}

TEST_F(CanvasStampTest, CentredTextSitsInTheMiddleOfItsBoxAndStaysInside) {
  QFont font;
  font.setPixelSize(11);
  // Smoothed edges would mix white with the paper and fail the check below that each pixel is
  // purely one or the other.
  font.setStyleStrategy(QFont::NoAntialias);
  const QImage picture = Paint([&](Canvas& c) {
    c.setFont(font);
    c.setTextColor(Qt::white);
    c.setBrush(Qt::blue);  // centred text has no background
    c.textCentred(4, 4, 36, 26, "88");
  });
  QRect inked;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QColor colour = picture.pixelColor(x, y);
      // A blue pixel fails here too, which shows that the brush set above is not painted behind
      // the text.
      ASSERT_TRUE(colour == kPaper || colour == QColor(Qt::white)) << x << "," << y;
      if (colour == QColor(Qt::white)) inked |= QRect(x, y, 1, 1);
    }
  }
  ASSERT_FALSE(inked.isEmpty());
  // The box runs from 4 to 36 and from 4 to 26, so its middle is 20,15. The tolerances leave room
  // for the digits' own uneven margins.
  EXPECT_NEAR(inked.center().x(), 20, 2);
  EXPECT_NEAR(inked.center().y(), 15, 3);

  const QImage clipped = Paint([&](Canvas& c) {
    c.setFont(font);
    c.setTextColor(Qt::white);
    // Six digits of an 11-pixel font are far wider than this 4 x 4 box, so the text has to be cut.
    // Ink may appear only on pixels 10 to 13 in each direction.
    c.textCentred(10, 10, 14, 14, "888888");
  });
  for (int y = 0; y < clipped.height(); ++y) {
    for (int x = 0; x < clipped.width(); ++x) {
      if (clipped.pixelColor(x, y) != kPaper) {
        EXPECT_TRUE(QRect(10, 10, 4, 4).contains(x, y)) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace platform

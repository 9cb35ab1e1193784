// The second report module without a plate: the bitmap rotation that stands walkway
// footprints upright, and the landmark report's picture and result lines.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "platform/report/report.h"
#include "reports/tf_print.h"
#include "reports/tf_print2.h"
#include "shell/tests/program_db_fixture.h"

namespace vard99 {
namespace {

// A picture whose every pixel tells where it was: red x, green y.
QImage Numbered(int width, int height) {
  // The coordinates serve as colour values, so width and height must not exceed 256.
  QImage image(width, height, QImage::Format_RGB888);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixelColor(x, y, QColor(x, y, 100));
  return image;
}

// The turn is about a corner between pixels: for -90 about (5, 5), target (0, 0) takes source (9,
// 0), where 9 is 2 × 5 - 1. About (2, 2) the same formula gives 3 - y, so target rows from 4 on
// fall outside the source and are white.
TEST(RotateBitmap, EachTargetPixelTakesItsTurnedSourceOrWhite) {
  struct Case {
    double angle;
    QPoint centre;
    // The source pixel of target (x, y) when inside a 10 × 10 source.
    QPoint (*source)(int x, int y);
  } const cases[] = {
      {-90, {5, 5}, [](int x, int y) { return QPoint(9 - y, x); }},
      {-90, {2, 2}, [](int x, int y) { return QPoint(3 - y, x); }},
      {0, {5, 5}, [](int x, int y) { return QPoint(x, y); }},
      {180, {5, 5}, [](int x, int y) { return QPoint(9 - x, 9 - y); }},
  };
  const QImage source = Numbered(10, 10);
  for (const Case& c : cases) {
    // Size and format differ from the source on purpose: the call must replace them with the
    // source's size and RGB888.
    QImage target(3, 3, QImage::Format_ARGB32);
    TF_Print2::RotateBitmap(source, target, c.angle, c.centre);
    ASSERT_EQ(target.size(), source.size());
    EXPECT_EQ(target.format(), QImage::Format_RGB888);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const QPoint from = c.source(x, y);
        const QColor expected =
            QRect(0, 0, 10, 10).contains(from) ? source.pixelColor(from) : QColor(Qt::white);
        EXPECT_EQ(target.pixelColor(x, y), expected)
            << "angle " << c.angle << " centre " << c.centre.x() << " at " << x << "," << y;
      }
  }
}

// By the same rule target (x, y) takes source (599 - y, x). Target (0, 0) is therefore the red
// pixel at (599, 0), and (299, 599) the blue one at (0, 299). Target (400, 100) takes (499, 400),
// which lies below the 300 drawn rows.
TEST(RotateBitmap, AWalkDrawnAlongItsLengthStandsUpAfterAQuarterTurnOfItsSquare) {
  // 600 × 300 squared to 600 × 600 (white below), turned -90° about (300, 300): the
  // drawn rows become the first 300 columns, read from the bottom up.
  QImage square(600, 600, QImage::Format_RGB888);
  square.fill(Qt::white);
  square.setPixelColor(599, 0, Qt::red);   // the walk's far end, at the top
  square.setPixelColor(0, 299, Qt::blue);  // its start, at the bottom
  QImage turned;
  TF_Print2::RotateBitmap(square, turned, -90, QPoint(300, 300));
  EXPECT_EQ(turned.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(turned.pixelColor(299, 599), QColor(Qt::blue));
  EXPECT_EQ(turned.pixelColor(400, 100), QColor(Qt::white));
}

// The height follows from the width and the shape of the rendered image. A small posture of 1000 ×
// 500 gives 330 × 165. A walkway is placed upright, so 600 × 300 gives 186 × 372 and 900 × 300
// gives 186 × 558. The static case stays square although the small flag is set.
TEST(DRCompare, ThePictureIsPlacedAndRenderedByKindAndImageSize) {
  const QRectF note(390, 80, 330, 60);
  const struct {
    MeasureKind kind;
    bool small;
    int n;
    double left, width, height;
    QSize render;
  } cases[] = {
      {MeasureKind::Posture, true, 2, 390, 330, 165, {1000, 500}},
      {MeasureKind::Walkway, true, 1, 104, 186, 372, {600, 300}},
      {MeasureKind::Walkway, true, 2, 474, 186, 372, {600, 300}},
      {MeasureKind::Walkway, false, 2, 474, 186, 558, {900, 300}},
      {MeasureKind::Posture, false, 2, 390, 330, 330, {500, 500}},
      {MeasureKind::Static, true, 2, 390, 330, 330, {500, 500}},
  };
  for (const auto& c : cases) {
    const auto place = TF_Print2::PlaceComparePicture(c.kind, c.small, c.n, note);
    SCOPED_TRACE(::testing::Message() << int(c.kind) << " small " << c.small << " n " << c.n);
    EXPECT_EQ(place.left, c.left);
    EXPECT_EQ(place.width, c.width);
    EXPECT_EQ(place.height, c.height);
    EXPECT_EQ(QSize(place.renderWidth, place.renderHeight), c.render);
  }
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own to instantiate.
class VevovReport : public ProgramDbTest {};

TEST_P(VevovReport, TheMemoLosesItsFirstTwoLinesAndThePictureIsTheProgramFolders) {
  TF_Print print(config_, true);
  // A reference to the module that `print` provides, so `print` has to stay alive while it is
  // used.
  TF_Print2& module = print.Print2();
  module.setData(&data());
  // The heading and the blank line after it are dropped and the rest is joined with line feeds. A
  // memo of one line or none gives an empty text.
  const struct {
    QStringList memo;
    QString printed;
  } cases[] = {
      {{"Résultats Pied Gauche", "", "L1 = 12.0", "L2 = 8.5", "A = 31.0"},
       "L1 = 12.0\nL2 = 8.5\nA = 31.0"},
      {{"Résultats Pied Gauche"}, ""},
      {{}, ""},
  };
  QImage foot(40, 60, QImage::Format_RGB888);
  foot.fill(Qt::green);
  const auto picture = config_.ProgramFolder / "_system.bmp";
  // The report reads its picture from this file, so it is written before the first report is
  // prepared. The odd size of 40 × 60 shows that the image found in the report is this one.
  ASSERT_TRUE(foot.save(QString::fromStdString(picture.string()), "BMP"));
  for (const auto& c : cases) {
    platform::report::Report* r = module.PrepareVevovReport(c.memo);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->find<platform::report::Label>("ppMemo1")->text, c.printed)
        << c.memo.join('|').toStdString();
    EXPECT_EQ(r->find<platform::report::Picture>("ppFoot")->image.size(), QSize(40, 60));
  }
  // With the file gone, the next report must have no picture, not the one loaded for the reports
  // before it.
  std::filesystem::remove(picture);
  platform::report::Report* r = module.PrepareVevovReport({});
  EXPECT_TRUE(r->find<platform::report::Picture>("ppFoot")->image.isNull());
  EXPECT_EQ(r->orientation, QPageLayout::Portrait);
}

INSTANTIATE_PROGRAM_DB_TEST(VevovReport);

}  // namespace
}  // namespace vard99

// The video page's arithmetic: image times, stored offsets, link names and the
// measuring overlay's results.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "posture/measure_tool_math.h"
#include "posture/video_sync.h"

namespace vard99 {
namespace {

using measure_tool::Point;

TEST(VideoSync, ImageTimesCountFromTheOffset) {
  struct Case {
    const char* what;
    int32_t image;
    float msPerImage;
    int64_t offset;
    int64_t expected;
  };
  // Offsets are in units of 100 ns, 10000 to the millisecond, and image 1 lies at time zero. Image
  // 26 at 40 ms is 25 * 40 = 1000 ms, or 10000000 units, added to the offset of 20000000.
  const Case cases[] = {
      {"the first image is the offset itself", 1, 40, 20000000, 20000000},
      {"image 26 at 40 ms is one second on", 26, 40, 20000000, 30000000},
      {"fractions of a unit are cut", 2, 33.33333f, 0, 333333},
      {"without an offset the images' time alone", 11, 10, 0, 1000000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(video::ImageVideoTime(c.image, c.msPerImage, c.offset), c.expected) << c.what;
}

TEST(VideoSync, StoredOffsetsLoadAsTheyMean) {
  struct Case {
    const char* what;
    int32_t stored;
    const char* path;
    int64_t offset;
    bool writeBack;
  };
  // Both the file type and the size of the number decide: 1500 on an AVI is taken as milliseconds
  // and becomes 1500 * 10000 = 15000000, to be written back, while 20000000 on an AVI is already
  // in units and stays.
  const Case cases[] = {
      {"an old offset in ms on an AVI", 1500, "/m/media4l.avi", 15000000, true},
      {"the same number on another file is units", 1500, "/m/media4l.mp4", 1500, false},
      {"an offset in units", 20000000, "/m/media4l.avi", 20000000, false},
      {"0 is not synchronised", 0, "/m/media4l.avi", 0, false},
      {"a negative offset (a wrapped one) is not synchronised", -2147000000, "/m/media4l.avi", 0, false},
  };
  for (const Case& c : cases) {
    const video::LoadedOffset loaded = video::OffsetFromStored(c.stored, c.path);
    EXPECT_EQ(loaded.offset, c.offset) << c.what;
    EXPECT_EQ(loaded.writeBack, c.writeBack) << c.what;
  }
  // The stored field is a signed 32-bit number of 100 ns units, so its largest value, 2147483647,
  // is about 214.7 seconds. One unit more, or a negative offset, does not fit.
  EXPECT_TRUE(video::OffsetFitsField(std::numeric_limits<int32_t>::max()));
  EXPECT_FALSE(video::OffsetFitsField(int64_t{std::numeric_limits<int32_t>::max()} + 1)) << "past 214.7 s";
  EXPECT_FALSE(video::OffsetFitsField(-1));
}

TEST(VideoSync, LinkNames) {
  EXPECT_EQ(video::StoredVideoName(42, 1, ".avi"), "media42l.avi");
  EXPECT_EQ(video::StoredVideoName(42, 2, ".JPG"), "media42r.JPG");
  EXPECT_EQ(video::StoredVideoName(42, 0, ".mp4"), "media42r.mp4") << "any side but 1 is the right";
  for (const char* bare : {"media42l.avi", "clip 1.mp4"}) EXPECT_TRUE(video::IsBareFileName(bare)) << bare;
  // A bare name has no directory part of either slash style. The empty name, the parent directory
  // and a drive prefix without a slash are refused as well.
  for (const char* outside : {"", "..", "../secret.avi", "/etc/passwd", "sub/clip.avi", "C:\\clip.avi", "c:clip.avi"})
    EXPECT_FALSE(video::IsBareFileName(outside)) << outside;
  // The last extension decides, whatever its case: "a.jpg.avi" is a film, and "jpg" without a dot
  // has no extension to match.
  for (const char* picture : {"a.jpg", "a.JPEG", "a.Bmp"}) EXPECT_TRUE(video::IsPictureName(picture)) << picture;
  for (const char* film : {"a.avi", "a.jpg.avi", "jpg"}) EXPECT_FALSE(video::IsPictureName(film)) << film;
}

TEST(VideoSync, SteppingAndTexts) {
  // One step is 100000 units, or 10 ms, and is held between 0 and the stop position: 39950000 +
  // 100000 would pass 40000000 and ends there.
  EXPECT_EQ(video::StepBack(50000), 0) << "5 ms back goes to the start";
  EXPECT_EQ(video::StepBack(100000), 0);
  EXPECT_EQ(video::StepBack(250000), 150000);
  EXPECT_EQ(video::StepOn(39950000, 40000000), 40000000) << "near the end stops at the end";
  EXPECT_EQ(video::StepOn(1000000, 40000000), 1100000);
  EXPECT_EQ(video::VideoTimeText(30000000, 40000000), "3000 / 4000 ms ");
  // Here image n shows n * 1000 / 25 ms, so image 1 reads 40 and image 26 reads 1040, past the
  // total of 1000; ImageVideoTime instead puts image 1 at zero. Short numbers are padded to three
  // characters.
  EXPECT_EQ(video::DoraTimeText(26, 1000, 25), "1040 / 1000 ms ");
  EXPECT_EQ(video::DoraTimeText(1, 1000, 25), " 40 / 1000 ms ");
  // 3723004 ms is 1 h, 2 min, 3 s and 4 ms; the parts are written without leading zeros.
  EXPECT_EQ(video::RecordingTimeText(3723004), "1:2:3:4");
  EXPECT_EQ(video::BarPosition(30000000, 40000000, 100), 75);
  EXPECT_EQ(video::BarPosition(5, 0, 100), 0) << "no stop position";
}

TEST(VideoSync, LayoutByPlate) {
  // Of the width, 105 is set aside and 1000 shared out. The small plate takes two units of 300 for
  // the pressure picture, and the video gets 399 of the rest.
  const video::VideoPageLayout small = video::LayoutFor(1105, 700, video::VideoPlate::Small);
  EXPECT_EQ(small.unit, 300);  // 1000 / 3.33
  EXPECT_EQ(small.pressureWidth, 600);
  EXPECT_EQ(small.videoWidth, 399);
  // The walkway takes three units, 3 * 231 = 693, where the last plate below takes one.
  const video::VideoPageLayout walkway = video::LayoutFor(1105, 700, video::VideoPlate::Walkway);
  EXPECT_EQ(walkway.unit, 231);
  EXPECT_EQ(walkway.pressureWidth, 693);
  const video::VideoPageLayout other = video::LayoutFor(1105, 500, video::VideoPlate::Other);
  EXPECT_EQ(other.unit, 300) << "limited by the panel's height less 200";
  EXPECT_EQ(other.pressureWidth, 300);
}

TEST(MeasureTool, Angles) {
  struct Case {
    const char* what;
    Point first, vertex, last;
    const char* text;
  };
  // The angle is measured at the middle point between the two rays leaving it, so a straight line
  // is 180 and a fold is 0. A ray without length has no direction and counts as 90. The last case
  // covers a cosine that rounding could push past -1, for which an arc cosine gives NaN.
  const Case cases[] = {
      {"a right angle", {100, 0}, {0, 0}, {0, 100}, "90.0°"},
      {"a straight continuation", {-100, 0}, {0, 0}, {100, 0}, "180.0°"},
      {"folded back on itself", {100, 0}, {0, 0}, {50, 0}, "0.0°"},
      {"an obtuse angle", {100, 0}, {0, 0}, {-100, 100}, "135.0°"},
      {"an acute angle", {100, 0}, {0, 0}, {100, 100}, "45.0°"},
      {"a segment without length", {0, 0}, {0, 0}, {100, 0}, "90.0°"},
      {"nearly straight: rounding never gives NaN", {-1e8, 1}, {0, 0}, {1e8, 0}, "180.0°"},
  };
  for (const Case& c : cases) {
    const double angle = measure_tool::AngleDegrees(c.first, c.vertex, c.last);
    EXPECT_FALSE(std::isnan(angle)) << c.what;
    EXPECT_EQ(measure_tool::AngleText(angle), c.text) << c.what;
  }
}

TEST(MeasureTool, LengthsAfterCalibration) {
  float calibration = 0;
  // 10 cm over 200 pixels gives 0.05 cm per pixel; the 60 by 80 segment below is 100 pixels long
  // and so reads 5 cm.
  ASSERT_TRUE(measure_tool::CalibrationFor(10, measure_tool::PixelDistance({0, 0}, {200, 0}), calibration));
  EXPECT_FLOAT_EQ(calibration, 0.05f);
  EXPECT_EQ(measure_tool::LengthText(measure_tool::PixelDistance({0, 0}, {60, 80}), calibration, "cm"), "5 cm");
  // A refused calibration leaves the previous factor untouched, which the next check relies on.
  EXPECT_FALSE(measure_tool::CalibrationFor(10, 0, calibration)) << "a segment of no length calibrates nothing";
  EXPECT_FLOAT_EQ(calibration, 0.05f);
  // A typed length of 0 is accepted, unlike a segment of no pixels: it returns true and sets the
  // factor to 0, which removes the calibration.
  ASSERT_TRUE(measure_tool::CalibrationFor(0, 200, calibration));
  EXPECT_EQ(calibration, 0.0f) << "0 typed: not calibrated";
}

}  // namespace
}  // namespace vard99

// The walkway page's, the spatio-temporal table's and the step synthesis's arithmetic.
#include <gtest/gtest.h>

#include "footprint/spacio_temp_rows.h"
#include "footprint/synthese_axis.h"
#include "footprint/walkway_layout.h"

namespace vard99::walkway {
namespace {

// Positions run from 0 to 100 and image count + 1 is the global one, so image 101 of 200 gives
// (101 - 1) * 100 / 200 = 50. A count of 0 must give position 0 instead of dividing by it.
TEST(WalkwaySlider, ImagesAndSliderPositionsMapBothWays) {
  struct Case {
    const char* what;
    int image, count, position;
  };
  const Case cases[] = {{"the first image is at the start", 1, 200, 0},
                        {"image 101 of 200 is halfway", 101, 200, 50},
                        {"the global image is at the end", 201, 200, 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(SliderOfImage(c.image, c.count), c.position) << c.what;
    EXPECT_EQ(ImageOfSlider(c.position, c.count), c.image) << c.what;
  }
  EXPECT_EQ(SliderOfImage(5, 0), 0) << "no image";
}

// At speed 0 the interval is 1000 / 25 = 40 ms. A negative speed lengthens it, a positive one
// shortens it no further than 1 ms, and a frequency of 0 has no interval.
TEST(WalkwayAnimation, TheIntervalFollowsTheFrequencyAndTheSpeedDownToOneMillisecond) {
  EXPECT_EQ(AnimationInterval(25, 0), 40);
  EXPECT_EQ(AnimationInterval(25, -2), 170);
  EXPECT_EQ(AnimationInterval(25, 10), 1);
  EXPECT_EQ(AnimationInterval(0, 3), std::nullopt);
}

// x: 30 of 150 overview pixels is 120 on a track of 600, doubled by the 200 % zoom to 240. y: 10
// of 50 is 40 on a track of 200, doubled to 80. x goes into the bits from 16 up.
TEST(WalkwayZoom, TheOriginPacksXHighAndYLowInTrackPixels) {
  EXPECT_EQ(ZoomOrigin(600, 200, 150, 50, 30, 10, 200, 100), 240 * 65536 + 80);
  EXPECT_EQ(ZoomOrigin(600, 200, 150, 50, 0, 0, 500, 100), 0);
  EXPECT_EQ(ZoomOrigin(600, 200, 0, 50, 30, 10, 200, 100), 0) << "no overview yet";
}

// At 200 % the frame is half the overview, 75 x 25, so its corner can go no further than (75, 25).
// At 300 % the height 50 / 3 rounds to 17.
TEST(WalkwayZoom, TheFrameShowsTheZoomedShareAndStaysInsideTheOverview) {
  EXPECT_EQ(ZoomFrame(150, 50, 30, 10, 200), (Box{30, 10, 75, 25}));
  EXPECT_EQ(ZoomFrame(150, 50, 140, 45, 200), (Box{75, 25, 75, 25})) << "moved back inside";
  EXPECT_EQ(ZoomFrame(150, 50, 0, 0, 300), (Box{0, 0, 50, 17}));
}

TEST(WalkwayLayout, TheTrackKeepsItsProportionsAndTheRestFollowsBelowIt) {
  // A wide view: the height limits the track, three times as long as high, centred.
  EXPECT_EQ(LayOutPage(2000, 800, false, 4, 22, 60).track, (Box{312, 4, 1584, 528}));
  // A narrow one: the width limits it.
  const PageLayout narrow = LayOutPage(1000, 800, false, 4, 22, 60);
  // 800 / 3 gives 266, the fraction dropped. Each part starts 5 pixels below the one before: 4 +
  // 266 + 5 = 275, then 275 + 22 + 5 = 302, then 302 + 60 + 5 = 367.
  EXPECT_EQ(narrow.track, (Box{204, 4, 800, 266}));
  EXPECT_EQ(narrow.slider, (Box{204, 275, 800, 22}));
  EXPECT_EQ(narrow.phases, (Box{204, 302, 800, 60}));
  EXPECT_EQ(narrow.chart, (Box{204, 367, 800, 800 - 60 - 22 - 266 - 40}));
  EXPECT_EQ(LayOutPage(1000, 800, true, 4, 22, 60).track.height, 400) << "the short walkway";
}

TEST(SpacioTable, ValuesGoToTheirRowsAndEmptyOrAngleCellsShowAsTheyShould) {
  // Eighteen values make nine left and right pairs: index 12 is the left of pair 6, index 17 the
  // right of pair 8.
  std::vector<int32_t> values(18);
  for (int i = 0; i < 18; ++i) values[static_cast<std::size_t>(i)] = 100 + i;
  values[12] = 0;     // a left step length of 0
  values[17] = 1234;  // the right angle in hundredths
  const std::vector<SpacioCell> cells = SpacioCells(values);
  ASSERT_EQ(cells.size(), 9u);
  EXPECT_EQ(cells[0].row, 1);
  EXPECT_EQ(cells[0].left, "100");
  EXPECT_EQ(cells[0].right, "101");
  EXPECT_EQ(cells[5].row, 6);
  EXPECT_EQ(cells[6].row, 8) << "the lengths after an empty row";
  EXPECT_EQ(cells[6].left, "") << "a zero length shows nothing";
  EXPECT_EQ(cells[8].row, 10);
  EXPECT_EQ(cells[8].right, "12.34");
  EXPECT_TRUE(SpacioCells(std::vector<int32_t>(17, 5)).empty()) << "too few values";
  EXPECT_EQ(SpacioRowTitles()[10], QString::fromUtf8(" Angle (°)"));
  EXPECT_TRUE(SpacioRowTitles()[7].isEmpty());
}

// At 50 images a second an image lasts 20 ms: image 3 stands at 60, and 100 ms is image 5.
TEST(SyntheseAxis, MillisecondsGoThroughTheFrequencyAndPastTheStepIsItsMaximum) {
  EXPECT_DOUBLE_EQ(SynthesePointX(3, false, 50), 3);
  EXPECT_DOUBLE_EQ(SynthesePointX(3, true, 50), 60);
  EXPECT_EQ(SyntheseImageAt(100, true, 50), 5);
  EXPECT_EQ(SyntheseImageAt(4.6, false, 50), 5);
  EXPECT_EQ(SyntheseImageAt(-3, false, 50), 1) << "at least the first image";
  // The step has 45 images of a measurement of 200. Image 46 lies past it and gives 201, one more
  // than the measurement's count.
  EXPECT_EQ(SyntheseStepImage(40, 45, 200), 40);
  EXPECT_EQ(SyntheseStepImage(46, 45, 200), 201);
}

}  // namespace
}  // namespace vard99::walkway

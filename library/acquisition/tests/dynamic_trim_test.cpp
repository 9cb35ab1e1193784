// The step ends of a two-feet recording: the last image of each foot with a loaded
// sensor, and the recording cut to the longer step.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "acquisition/acquisition.h"
#include "acquisition/tests/foot_fixture.h"
#include "settings/current_measure.h"
#include "settings/library_settings.h"

namespace vardbox {
namespace {

class DynamicTrim : public testing::FootTest {
 protected:
  // A two-feet recording of `images` 4 x 4 images whose loaded ones are listed; image
  // k's loaded sensor holds 10 + k (its last sensor: the first one is never examined).
  void Record(int images, const std::vector<int>& loaded) {
    Shape(a_, 4, 4, 1, images);
    for (int k : loaded) Set(a_, k, 3, 3, static_cast<uint8_t>(10 + k));
  }
  // The loaded value of each recorded image (0 for an empty one).
  std::vector<int> Marks() const {
    std::vector<int> marks;
    for (int k = 0; k < a_.NbImages; ++k) marks.push_back(a_.Image(k)[15]);
    return marks;
  }

  TAcqui a_;
};

TEST_F(DynamicTrim, EachFootEndsAtItsLastLoadedImage) {
  const struct {
    const char* name;
    int images;
    std::vector<int> loaded;
    int32_t left, right;
  } cases[] = {
      {"left ends at image 2, right at image 6", 10, {0, 1, 2, 5, 6}, 3, 2},
      {"nothing loaded", 10, {}, 1, 0},
      {"only image 0 of the left step (never examined)", 10, {0}, 1, 0},
      {"image 5 starts the right step and is examined", 10, {5}, 1, 1},
      {"both steps to their last image", 8, {3, 7}, 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Record(c.images, c.loaded);
    EXPECT_EQ(a_.LastValidImage(1, CurrentMeasureSettings().Threshold), c.left);
    EXPECT_EQ(a_.LastValidImage(2, CurrentMeasureSettings().Threshold), c.right);
    EXPECT_EQ(a_.LastValidImage(0, CurrentMeasureSettings().Threshold), -1);
    EXPECT_EQ(a_.LastValidImage(3, CurrentMeasureSettings().Threshold), -1);
  }
}

TEST_F(DynamicTrim, OnlyATwoFeetRecordingHasStepEnds) {
  Shape(a_, 4, 4, 2, 6);
  Set(a_, 2, 3, 3, 50);
  EXPECT_EQ(a_.LastValidImage(1, CurrentMeasureSettings().Threshold), -1);
  const TStream before = a_.Images;
  a_.TrimDynamic(CurrentMeasureSettings().Threshold);
  EXPECT_EQ(a_.NbImages, 6);
  EXPECT_EQ(a_.Images, before);
}

TEST_F(DynamicTrim, TheRecordingIsCutToTheLongerStep) {
  const struct {
    const char* name;
    int images;
    std::vector<int> loaded;
    std::vector<int> marks;  // after the trim
  } cases[] = {
      {"the left step is longer", 10, {1, 2, 5}, {0, 11, 12, 15, 0, 0}},
      {"the right step is longer", 10, {1, 5, 6, 7}, {0, 11, 0, 15, 16, 17}},
      {"both steps full", 6, {1, 2, 3, 4, 5}, {0, 11, 12, 13, 14, 15}},
      {"nothing loaded: one image a foot", 10, {}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Record(c.images, c.loaded);
    a_.TrimDynamic(CurrentMeasureSettings().Threshold);
    EXPECT_EQ(a_.NbImages, c.marks.size());
    EXPECT_EQ(Marks(), c.marks);
    EXPECT_EQ(a_.Images.size(), (c.marks.size() + 2) * 16) << "room for the maximum images";
  }
}

TEST_F(DynamicTrim, ASensorAtTheThresholdDoesNotCount) {
  Record(6, {});
  SensorThreshold = 20;
  Set(a_, 1, 3, 3, 20);
  Set(a_, 4, 3, 3, 21);
  EXPECT_EQ(a_.LastValidImage(1, CurrentMeasureSettings().Threshold), 1) << "image 1 is not loaded";
  EXPECT_EQ(a_.LastValidImage(2, CurrentMeasureSettings().Threshold), 2);
}

}  // namespace
}  // namespace vardbox

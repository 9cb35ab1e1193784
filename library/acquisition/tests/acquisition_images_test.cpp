// The image queries of the acquisition: image-number check with its messages,
// normalisation, rows, columns and bounds with pressure, display maximum images,
// load-cell statistics and the integer part of a text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/tests/acquisition_fixture.h"
#include "settings/current_measure.h"
#include "settings/display_options.h"

namespace vardbox {
namespace {

using namespace vardbox::testing;

// Builds an acquisition by hand in memory, without a database. Make must run before At, because it
// sizes the stream; a further Make in the same test starts again from an all-zero stream. The
// state members are declared before the acquisition, so they are set up before it and outlive it.
class AcquisitionImages : public ::testing::Test {
 protected:
  // An acquisition of `type` on a grid of `columns` x `lines` with `images` recorded
  // images and room for its maximum images, all empty.
  void Make(uint8_t type, uint16_t columns, uint16_t lines, uint16_t images) {
    // The type is set first because MaxImageCount below depends on it: type 1 with 2 images of 2
    // sensors gets (2 + 2) x 2 = 8 bytes.
    a.TypeAcq = AcqTypeOf(type);
    a.Plate.NbCapX = columns;
    a.Plate.NbCapY = lines;
    a.Plate.SensorCount = columns * lines;
    a.DimImage = a.Plate.SensorCount;
    a.NbImages = images;
    a.Images.assign((std::size_t{images} + a.MaxImageCount()) * a.DimImage, 0);
    a.Loaded = true;
  }
  uint8_t& At(int image, int column, int line) {
    return a.Images[std::size_t(image) * a.DimImage + line * a.Plate.NbCapX + column];
  }

  LibraryHome home_;
  EngineState state_;
  TAcqui a;
};

TEST_F(AcquisitionImages, CheckImageNumberAcceptsTheNumbersOfEachType) {
  // With 10 recorded images, type 1 accepts two more numbers for its maximum images, types 2, 4
  // and 5 one more, and type 6 none. Type 0 knows image 1 alone, and types 3 and 7 refuse every
  // number tried.
  const struct {
    uint8_t type;
    std::vector<int32_t> valid, invalid;
  } cases[] = {
      {0, {1}, {0, 2, -1}},  {1, {1, 10, 12}, {0, 13}},
      {2, {1, 11}, {0, 12}}, {4, {1, 11}, {0, 12}},
      {5, {1, 11}, {0, 12}}, {6, {1, 10}, {0, 11}},
      {3, {}, {0, 1, 2}},    {7, {}, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.type});
    Make(c.type, 2, 2, 10);
    for (int32_t n : c.valid) {
      // The check may write to its argument, so it gets a copy and the table value stays available
      // for the comparison.
      int32_t number = n;
      EXPECT_TRUE(a.CheckImageNumber(number, "VDResult")) << n;
      EXPECT_EQ(number, n);
    }
    for (int32_t n : c.invalid) {
      int32_t number = n;
      EXPECT_FALSE(a.CheckImageNumber(number, "VDResult")) << n;
      EXPECT_EQ(number, 1) << "an invalid number is reset to 1";
    }
  }
}

TEST_F(AcquisitionImages, CheckImageNumberTellsWhatIsWrong) {
  // Type 3 refuses the number although the acquisition is loaded, which brings up the first
  // message; clearing Loaded below brings up the second.
  Make(3, 2, 2, 1);
  a.IdAcq = 17;
  int32_t n = 4;
  EXPECT_FALSE(a.CheckImageNumber(n, "VDGetMatrix"));
  a.Loaded = false;
  a.NbImages = 6;
  n = 5;
  EXPECT_FALSE(a.CheckImageNumber(n, "VDDraw"));
  EXPECT_EQ(n, 5) << "an unloaded acquisition leaves the number alone";
  // An assertion that stops the test, since the lines below index both messages.
  ASSERT_EQ(home_.responder.asked().size(), 2u);
  EXPECT_EQ(home_.responder.asked()[0].text,
            "Invalid img nr : 4\n\rFunction       :VDGetMatrix\n\rAcqui ID       :17\n\r"
            "Acqui type     :3\n\rAcqui NbImg    :1");
  EXPECT_EQ(home_.responder.asked()[1].text,
            "Acqui not loaded : 5\n\rFunction         :VDDraw\n\rAcqui ID         :17\n\r"
            "Acqui Type       :3\n\rAcqui NbImg      :6");
}

TEST_F(AcquisitionImages, NormalizeRescalesTheRecordedImagesOnly) {
  Make(2, 2, 1, 2);  // two images of two sensors, then the maximum image
  a.Images = {10, 100, 50, 0, 7, 7};
  // The greatest recorded value is 100, so the factor is 255 / 100. Products are cut, not rounded
  // (50 x 2.55 = 127.5 gives 127), and the 7s of the maximum image stay as they are.
  EXPECT_FLOAT_EQ(a.Normalize(255), 2.55f);
  // 10 x 2.55 (single precision, a hair below 25.5) gives 25.
  EXPECT_EQ(a.Images, (TStream{25, 255, 127, 0, 7, 7}));

  Make(0, 2, 1, 2);
  a.Images = {0, 50, 200, 0};
  // The first image peaks at 50, hence 255 / 50 = 5.1. The 200 of the second image does not count
  // for the factor but is still scaled, to 1020, and capped.
  EXPECT_FLOAT_EQ(a.Normalize(255), 5.1f) << "a static image is measured on its first image";
  EXPECT_EQ(a.Images, (TStream{0, 255, 255, 0})) << "larger results stop at 255";

  Make(1, 2, 1, 2);
  EXPECT_EQ(a.Normalize(255), 1.0f) << "empty images change nothing";
  EXPECT_EQ(a.Images, TStream(8, 0));
}

TEST_F(AcquisitionImages, RowsAndColumnsWithPressure) {
  SensorThreshold = 20;
  Make(0, 6, 4, 1);
  At(0, 1, 1) = 21;  // left half of line 1
  At(0, 3, 2) = 21;  // right half of line 2 (columns 3 to 5)
  At(0, 5, 3) = 20;  // equal to the threshold: not loaded
  // Part 0 is the whole line, 1 its left half and 2 its right half. Lines -1 and 4 lie outside the
  // four lines and count as without pressure.
  const struct {
    int part, line;
    bool loaded;
  } rows[] = {{0, 0, false}, {0, 1, true},  {1, 1, true},  {2, 1, false}, {1, 2, false},
              {2, 2, true},  {0, 3, false}, {0, 4, false}, {0, -1, false}};
  for (const auto& r : rows)
    EXPECT_EQ(a.RowHasPressure(0, r.part, r.line, CurrentMeasureSettings().Threshold), r.loaded)
        << r.part << " " << r.line;
  // Column 5 holds 20, equal to the threshold, so it is expected as not loaded.
  const std::vector<bool> columns{false, true, false, true, false, false};
  for (int c = 0; c < 6; ++c)
    EXPECT_EQ(a.ColumnHasPressure(0, c, CurrentMeasureSettings().Threshold), columns[c]) << c;
  EXPECT_FALSE(a.ColumnHasPressure(0, 6, CurrentMeasureSettings().Threshold));
  EXPECT_FALSE(a.ColumnHasPressure(5, 1, CurrentMeasureSettings().Threshold))
      << "an image the stream does not hold";
}

TEST_F(AcquisitionImages, FootBoundsOfEachType) {
  struct Case {
    const char* name;
    uint8_t type, foot;
    std::vector<std::array<int, 3>> loaded;  // image, column, line
    int top, left, height, width;
  };
  const Case cases[] = {
      {"a static image, both feet", 0, 0, {{0, 1, 2}, {0, 3, 4}, {0, 6, 5}}, 2, 1, 4, 6},
      {"a static image, left half", 0, 1, {{0, 1, 2}, {0, 3, 4}, {0, 6, 5}}, 2, 1, 4, 3},
      {"a static image, right half from the middle column",
       0,
       2,
       {{0, 1, 2}, {0, 3, 4}, {0, 6, 5}},
       2,
       3,
       4,
       4},
      {"a static image, right half without pressure", 0, 2, {{0, 1, 2}}, 2, 7, 1, 1},
      {"an empty image", 0, 0, {}, 8, 7, 0, 1},
      {"two feet, left maximum image", 1, 1, {{2, 2, 3}, {3, 5, 6}}, 3, 2, 1, 1},
      {"two feet, right maximum image", 1, 2, {{2, 2, 3}, {3, 5, 6}}, 6, 5, 1, 1},
      {"a sequence: its maximum image", 2, 0, {{0, 0, 0}, {2, 4, 4}}, 4, 4, 1, 1},
      {"a coupled recording: its maximum image", 4, 0, {{2, 3, 1}}, 1, 3, 1, 1},
  };
  SensorThreshold = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.type, 8, 8, 2);
    for (const auto& [image, column, line] : c.loaded) At(image, column, line) = 9;
    // Starting from -1, a value none of the cases expects, shows up an output that was not
    // written.
    int32_t top = -1, left = -1, height = -1, width = -1;
    a.FootBounds(c.foot, CurrentMeasureSettings().Threshold, top, left, height, width);
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(width, c.width);
  }
}

TEST_F(AcquisitionImages, FootBoundsRefuseAGridTheImageCannotHold) {
  const struct {
    const char* name;
    uint16_t columns, lines;
    int top, left, height, width;
  } cases[] = {
      {"the plate's own grid", 8, 8, 2, 1, 1, 1},
      {"one column too many", 9, 8, 0, 0, 0, 0},
      {"a damaged plate row of 32767 x 32767 sensors", 32767, 32767, 0, 0, 0, 0},
      {"no columns", 0, 8, 0, 0, 0, 0},
  };
  SensorThreshold = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Make(0, 8, 8, 1);
    At(0, 1, 2) = 9;
    // The grid is changed after Make, so DimImage stays 64: 9 x 8 = 72 sensors no longer fit. A
    // refused grid gives four zeros, unlike an empty image on a valid grid.
    a.Plate.NbCapX = c.columns;
    a.Plate.NbCapY = c.lines;
    int32_t top = -1, left = -1, height = -1, width = -1;
    a.FootBounds(0, CurrentMeasureSettings().Threshold, top, left, height, width);
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(width, c.width);
  }
}

TEST_F(AcquisitionImages, DisplayMaximumImagesAreDoubledAsOftenAsTheFactorSays) {
  SensorThreshold = 0;
  // Both sides grow by the factor, so the 2 x 2 image of 4 bytes becomes 4 x 8 x 8 = 256 at factor
  // 8. Factors 0 and 1 both leave it as it is.
  const struct {
    uint8_t factor;
    std::size_t size;
  } cases[] = {{0, 4}, {1, 4}, {2, 16}, {4, 64}, {8, 256}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.factor});
    DisplayOptions.OptInterpolation = c.factor;
    Make(1, 2, 2, 2);
    At(2, 1, 0) = 100;  // left maximum image
    At(3, 0, 1) = 60;   // right maximum image
    a.MakeDisplayMaxImages(CurrentMeasureSettings().Threshold);
    ASSERT_EQ(a.MaxImageLeft.size(), c.size);
    ASSERT_EQ(a.MaxImageRight.size(), c.size);
    if (c.factor <= 1) {
      EXPECT_EQ(a.MaxImageLeft, (TStream{0, 100, 0, 0}));
      EXPECT_EQ(a.MaxImageRight, (TStream{0, 0, 60, 0}));
    }
    if (c.factor == 2) {
      // Each written line of the doubled left image reads 0, 38, 75 (the known doubling).
      EXPECT_EQ(TStream(a.MaxImageLeft.begin(), a.MaxImageLeft.begin() + 3), (TStream{0, 38, 75}));
    }
  }
  // EngineState does not put this option back, so the test does.
  DisplayOptions.OptInterpolation = 0;
}

TEST_F(AcquisitionImages, ChannelStatsOverTheFramesOfSamples) {
  // With one pair of singles a frame takes 2 x 4 = 8 bytes, which makes the 24 bytes below three
  // frames. EngineState restores the layout.
  PairsPerFrame = 1;
  a.Samples.assign(3 * 8, 0);  // three frames
  // The last reading would be the minimum if it counted; the expected 200 shows that it does not.
  const std::vector<uint16_t> readings{500, 200, 900, 1};
  int32_t min = -1, max = -1, mean = -1;
  a.ChannelStats(readings, min, max, mean);
  EXPECT_EQ(min, 200);
  EXPECT_EQ(max, 900);
  EXPECT_EQ(mean, 533) << "1600 div 3; the fourth reading has no frame";

  // Without frames there is nothing to divide by: minimum and maximum become 0, while the mean
  // keeps the caller's value.
  a.Samples.clear();
  mean = 77;
  a.ChannelStats(readings, min, max, mean);
  EXPECT_EQ(mean, 77);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 0);
}

TEST(ParseIntPart, TakesTheIntegerBeforeTheFirstCommaElseBeforeTheFirstPoint) {
  // The comma is looked for first, so "3.5,1" leaves "3.5", which is no integer, and fails. A
  // leading space or a single sign is accepted; a trailing space or an empty part before the comma
  // is not.
  const struct {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {{"42", true, 42},   {"42,5", true, 42}, {"41.5", true, 41}, {"3.5,1", false, 0},
               {"-7,2", true, -7}, {" 38", true, 38},  {"38 ", false, 0},  {"", false, 0},
               {",5", false, 0},   {"4a", false, 0},   {"+12", true, 12},  {"+-1", false, 0}};
  for (const auto& c : cases) {
    int32_t value = 0;
    EXPECT_EQ(ParseIntPart(c.text, value), c.ok) << c.text;
    // The value is compared after a success alone, so what a failed parse leaves in it is not
    // fixed here.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace vardbox

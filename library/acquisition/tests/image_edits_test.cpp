// The image edits in memory: one-sensor shifts and their refusals, quarter turns, the
// half turn and mirror of a sequence, the clearing of half the columns and the
// centrings, each with the maximum images and results rebuilt.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "acquisition/acquisition.h"
#include "acquisition/tests/foot_fixture.h"
#include "settings/current_measure.h"

namespace vardbox {
namespace {

using Bytes = std::vector<uint8_t>;

// Holds the one acquisition that the cases of a test share. Each case calls Shape first and relies
// on it to leave no load from the case before.
class ImageEdits : public testing::FootTest {
 protected:
  // Returns a copy, so it stays comparable after a later edit. An index past the recorded images
  // reads a maximum image.
  Bytes ImageOf(int k) const {
    const auto i = a_.Image(k);
    return Bytes(i.begin(), i.end());
  }
  // Every sensor of the images [first, end) takes a value that tells it apart.
  void Number(int first, int end) {
    // Values run from 1 to 250, so no sensor is empty. As 7 and 250 have no common factor, they
    // repeat within an image only after 250 sensors, and the grids used here have at most 25.
    for (int k = first; k < end; ++k)
      for (int i = 0; i < a_.DimImage; ++i)
        a_.Images[std::size_t(k) * a_.DimImage + i] = static_cast<uint8_t>((i * 7 + k) % 250 + 1);
  }
  // Loaded sensors at lines [top, bottom], columns [left, right] of image k.
  void Footprint(int k, int top, int bottom, int left, int right, uint8_t value = 100) {
    for (int l = top; l <= bottom; ++l)
      for (int c = left; c <= right; ++c) Set(a_, k, c, l, value);
  }

  TAcqui a_;
};

TEST_F(ImageEdits, AShiftIsRefusedWhenPressureWouldLeaveTheGrid) {
  const struct {
    const char* name;
    uint8_t direction;
    int column, line;  // the one loaded sensor, on the edge the shift goes towards
  } cases[] = {
      {"towards column 0", 0, 0, 3},
      {"towards line 0", 1, 2, 0},
      {"towards the last column", 2, 5, 3},
      {"towards the last line", 3, 2, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shape(a_, 6, 5, 2, 3);
    // Only image 1 is loaded, so the refusal with foot 0 shows that one image about to lose
    // pressure stops the shift of the whole selection.
    Set(a_, 1, c.column, c.line, 90);
    a_.BuildMaxImages();
    const Bytes before = a_.Images;
    EXPECT_EQ(a_.ShiftImages(0, c.direction), -1);
    EXPECT_EQ(a_.Images, before);
    // The other foot's images do not hold it: their shift goes ahead.
    EXPECT_EQ(a_.ShiftImages(3, c.direction), 1) << "image 0 alone";
  }
}

TEST_F(ImageEdits, AShiftMovesEachSelectedImageOneSensorAndBringsInZeros) {
  // 3 columns x 2 lines, values 1..6 line after line, nothing on the edges' far side.
  const struct {
    const char* name;
    uint8_t direction;
    Bytes image, moved;
  } cases[] = {
      {"left", 0, {0, 1, 2, 0, 3, 4}, {1, 2, 0, 3, 4, 0}},
      {"up", 1, {0, 0, 0, 1, 2, 3}, {1, 2, 3, 0, 0, 0}},
      {"right", 2, {1, 2, 0, 3, 4, 0}, {0, 1, 2, 0, 3, 4}},
      {"down", 3, {1, 2, 3, 0, 0, 0}, {0, 0, 0, 1, 2, 3}},
      {"direction 5 moves nothing", 5, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shape(a_, 3, 2, 1, 4);
    // Each image has 3 x 2 = 6 sensors. In a two-feet acquisition of four images, foot 2 selects
    // images 2 and 3, and the maximum images follow at 4 (left) and 5 (right).
    for (int k = 0; k < 4; ++k)
      std::copy(c.image.begin(), c.image.end(), a_.Images.begin() + k * 6);
    // The result is 1 for direction 5 too, although its image is loaded on all edges: an unknown
    // direction is not refused, it just changes nothing.
    EXPECT_EQ(a_.ShiftImages(2, c.direction), 1);
    EXPECT_EQ(ImageOf(0), c.image) << "the left foot stays";
    EXPECT_EQ(ImageOf(1), c.image);
    EXPECT_EQ(ImageOf(2), c.moved);
    EXPECT_EQ(ImageOf(3), c.moved);
    EXPECT_EQ(ImageOf(5), c.moved) << "the right maximum image is rebuilt";
  }
}

TEST_F(ImageEdits, TheFootArgumentSelectsTheImagesMoved) {
  // Foot 0 takes all images, 1 the first half, 2 the second half, and the larger value 7 image 0
  // alone. The split into halves holds here for a sequence (type 2), not only for a two-feet
  // acquisition.
  const struct {
    uint8_t foot;
    std::vector<bool> moved;  // of the four recorded images
  } cases[] = {
      {0, {true, true, true, true}},
      {1, {true, true, false, false}},
      {2, {false, false, true, true}},
      {7, {true, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.foot});
    Shape(a_, 4, 4, 2, 4);
    for (int k = 0; k < 4; ++k) Set(a_, k, 1, 1, 50);
    ASSERT_EQ(a_.ShiftImages(c.foot, 2), 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(a_.Images[k * 16 + 1 * 4 + 2] == 50, c.moved[k]) << k;
  }
}

TEST_F(ImageEdits, AShiftRebuildsTheResults) {
  Shape(a_, 8, 8, 0, 1);
  Footprint(0, 2, 4, 2, 4);
  a_.CalcResults(CurrentMeasureSettings());
  const float x = a_.Results[0].Centre.X;
  ASSERT_EQ(a_.ShiftImages(0, 2), 1);
  // Centre.X counts in sensors, so one column to the right adds 1. Results left from the first
  // CalcResults would still give x.
  EXPECT_FLOAT_EQ(a_.Results[0].Centre.X, x + 1);
}

TEST_F(ImageEdits, AnAnticlockwiseThenAClockwiseQuarterTurnGiveTheImageBack) {
  Shape(a_, 5, 5, 1, 4);
  Number(0, 4);
  // Only the four recorded images are compared. Number leaves the maximum images alone, while the
  // turns rebuild them.
  const Bytes before(a_.Images.begin(), a_.Images.begin() + 4 * 25);
  ASSERT_EQ(a_.RotateImages(0, false), 1);
  // Without this check, a turn that did nothing would pass the round trip below.
  EXPECT_NE(ImageOf(0), Bytes(before.begin(), before.begin() + 25));
  ASSERT_EQ(a_.RotateImages(0, true), 1);
  EXPECT_EQ(Bytes(a_.Images.begin(), a_.Images.begin() + 4 * 25), before);
}

TEST_F(ImageEdits, AQuarterTurnTakesTheTopLeftSensorToItsCorner) {
  const struct {
    const char* name;
    bool clockwise;
    int column, line;
  } cases[] = {{"clockwise: top right", true, 3, 0}, {"anticlockwise: bottom left", false, 0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shape(a_, 4, 4, 2, 2);
    Set(a_, 0, 0, 0, 77);
    Set(a_, 1, 0, 0, 77);
    // Foot 1 selects image 0 only, the first half of the two. Its corner load goes from index 0 to
    // index 3 clockwise or 12 anticlockwise; image 1 starts at 16 and the maximum image at 32.
    ASSERT_EQ(a_.RotateImages(1, c.clockwise), 1);
    EXPECT_EQ(a_.Images[c.line * 4 + c.column], 77);
    EXPECT_EQ(a_.Images[16], 77) << "image 1 is another foot's";
    EXPECT_EQ(a_.Images[32 + c.line * 4 + c.column], 77) << "the maximum image follows";
  }
}

TEST_F(ImageEdits, AQuarterTurnOnAGridThatIsNotSquareIsRefused) {
  Shape(a_, 6, 4, 2, 2);
  // Image 2 is the maximum image. It gets numbers of its own, which differ from the maximum of
  // images 0 and 1, so a rebuild after the refusal would show as a change.
  Number(0, 3);
  const Bytes before = a_.Images;
  EXPECT_EQ(a_.RotateImages(0, true), -1);
  EXPECT_EQ(a_.Images, before);
}

TEST_F(ImageEdits, TheSequenceFlipsServeOnlyTheTimedSequencesOfModel13) {
  const struct {
    const char* name;
    uint8_t type;
    int32_t model;
    int32_t result;
  } cases[] = {
      {"sequence of model 13", 2, 13, 1},
      {"sequence of model 12", 2, 12, -1},
      {"static of model 13", 0, 13, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both flips have the same condition, type 2 together with model 13; either one alone is
    // refused. What an accepted flip does to the sensors is checked in the next two tests.
    for (bool mirror : {false, true}) {
      Shape(a_, 4, 3, c.type, 2);
      a_.Plate.Model = PlateModelOf(c.model);
      Number(0, 2);
      const Bytes before = a_.Images;
      EXPECT_EQ(mirror ? a_.MirrorSequence() : a_.TurnSequence(), c.result);
      if (c.result < 0) {
        EXPECT_EQ(a_.Images, before);
      }
    }
  }
}

TEST_F(ImageEdits, AHalfTurnExchangesOppositeSensorsAndKeepsAnOddMiddleLine) {
  Shape(a_, 3, 3, 2, 2);
  a_.Plate.Model = TPlateModel::Passox;
  const Bytes image = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (int k = 0; k < 2; ++k) std::copy(image.begin(), image.end(), a_.Images.begin() + k * 9);
  ASSERT_EQ(a_.TurnSequence(), 1);
  // Sensor i of the outer lines changes places with sensor 8 - i, so 1 and 9 swap corners. The
  // middle line keeps its order 4, 5, 6 and is not reversed.
  const Bytes turned = {9, 8, 7, 4, 5, 6, 3, 2, 1};
  EXPECT_EQ(ImageOf(0), turned);
  EXPECT_EQ(ImageOf(1), turned);
  EXPECT_EQ(ImageOf(2), turned) << "maximum image";
}

TEST_F(ImageEdits, AMirrorExchangesTheColumnsOfEachLine) {
  Shape(a_, 3, 2, 2, 1);
  a_.Plate.Model = TPlateModel::Passox;
  const Bytes image = {1, 2, 3, 4, 5, 6};
  std::copy(image.begin(), image.end(), a_.Images.begin());
  ASSERT_EQ(a_.MirrorSequence(), 1);
  // Columns 0 and 2 change places, while the middle column and the order of the lines stay.
  EXPECT_EQ(ImageOf(0), (Bytes{3, 2, 1, 6, 5, 4}));
}

TEST_F(ImageEdits, ClearingAHalfZeroesHalfTheColumnsOfASetOfImages) {
  // The foot argument does not select images as it does for ShiftImages. In a two-feet acquisition
  // foot 2 clears columns in images 0 and 1, and foot 1 in images 2 and 3; in a sequence it only
  // chooses which columns are cleared, in all images.
  const struct {
    const char* name;
    uint8_t type;
    uint8_t foot;
    std::vector<bool> cleared;  // of the four recorded images
    int firstColumn;            // of the two cleared ones (of 4)
  } cases[] = {
      {"two feet, foot 2: right columns of the first half", 1, 2, {true, true, false, false}, 2},
      {"two feet, foot 1: left columns of the second half", 1, 1, {false, false, true, true}, 0},
      {"sequence, foot 2: right columns of every image", 2, 2, {true, true, true, true}, 2},
      {"sequence, foot 0: left columns of every image", 2, 0, {true, true, true, true}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shape(a_, 4, 2, c.type, 4);
    std::fill(a_.Images.begin(), a_.Images.begin() + 4 * 8, 9);
    a_.ClearHalf(c.foot);
    for (int k = 0; k < 4; ++k)
      for (int l = 0; l < 2; ++l)
        for (int col = 0; col < 4; ++col) {
          const bool zero = c.cleared[k] && col >= c.firstColumn && col < c.firstColumn + 2;
          EXPECT_EQ(a_.Images[k * 8 + l * 4 + col], zero ? 0 : 9) << k << " " << l << " " << col;
        }
  }
}

TEST_F(ImageEdits, ACentringBringsTheFootprintToTheMiddleOfTheGrid) {
  const struct {
    const char* name;
    int top, bottom;  // loaded lines of a 48-line grid
    int move;
  } cases[] = {
      {"lines 10 to 29 move down by 4", 10, 29, 4},
      {"lines 30 to 40 move up by 12", 30, 40, -12},
      {"lines 0 to 46 move by nothing (rounded towards zero)", 0, 46, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shape(a_, 48, 48, 2, 2);
    // A value no case produces: it shows that ShiftY is written only when the images move, since
    // the last case must leave 99.
    a_.ShiftY = 99;
    for (int k = 0; k < 2; ++k) Footprint(k, c.top, c.bottom, 20, 27);
    a_.BuildMaxImages();
    a_.CenterVertically(0);
    EXPECT_EQ(a_.ShiftY, c.move == 0 ? 99 : c.move);
    for (int k = 0; k < 3; ++k) {
      EXPECT_TRUE(a_.RowHasPressure(k, 0, c.top + c.move, CurrentMeasureSettings().Threshold)) << k;
      // In the last case this asks for line -1, which must count as a line without pressure.
      EXPECT_FALSE(a_.RowHasPressure(k, 0, c.top + c.move - 1, CurrentMeasureSettings().Threshold))
          << k;
      EXPECT_TRUE(a_.RowHasPressure(k, 0, c.bottom + c.move, CurrentMeasureSettings().Threshold))
          << k;
    }
  }
}

TEST_F(ImageEdits, AHorizontalCentringMovesTheColumnsAndSetsShiftX) {
  Shape(a_, 48, 48, 0, 1);
  Footprint(0, 5, 10, 30, 45);  // e = (47 + 30 - 45) div 2 = 16: 14 columns left
  a_.CenterHorizontally(0);
  // The 16 loaded columns land on 16 to 31, which leaves 16 free columns on each side of the 48.
  EXPECT_EQ(a_.ShiftX, -14);
  EXPECT_TRUE(a_.ColumnHasPressure(0, 16, CurrentMeasureSettings().Threshold));
  EXPECT_FALSE(a_.ColumnHasPressure(0, 15, CurrentMeasureSettings().Threshold));
  EXPECT_TRUE(a_.ColumnHasPressure(0, 31, CurrentMeasureSettings().Threshold));
  EXPECT_FALSE(a_.ColumnHasPressure(0, 32, CurrentMeasureSettings().Threshold));
}

TEST_F(ImageEdits, ACentringLeavesTheImagesWhenItFindsNoSpan) {
  const struct {
    const char* name;
    uint8_t type;
    uint8_t foot;
    int line;  // the only loaded line; -1 none
  } cases[] = {
      {"pressure on line 0 only: no bottom from line 1", 0, 0, 0},
      {"no pressure", 0, 0, -1},
      {"both feet of a two-feet acquisition", 1, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shape(a_, 8, 8, c.type, 2);
    if (c.line >= 0)
      for (int k = 0; k < 2; ++k) Set(a_, k, 3, c.line, 80);
    a_.BuildMaxImages();
    a_.ShiftY = 5;
    const Bytes before = a_.Images;
    a_.CenterVertically(c.foot);
    EXPECT_EQ(a_.Images, before);
    EXPECT_EQ(a_.ShiftY, 5);
  }
}

TEST_F(ImageEdits, ACentringOfOneFootUsesItsMaximumImageAndGoesOnPastRefusals) {
  // Left step: a footprint on lines 2 to 5 in image 0 and on lines 0 to 1 in image 1,
  // so that every shift down goes ahead; the right step stays.
  Shape(a_, 8, 16, 1, 4);
  // The two images give different moves on their own: image 0 alone would move by (15 + 2 - 5) div
  // 2 - 2 = 4 and image 1 by 7. A ShiftY of 5 therefore comes only from the lines of both
  // together.
  Footprint(0, 2, 5, 3, 4);
  Footprint(1, 0, 1, 3, 4);
  Footprint(2, 0, 0, 3, 4);
  a_.BuildMaxImages();
  // Maximum image of the left foot: lines 0 to 5; e = (15 + 0 - 5) div 2 = 5.
  a_.CenterVertically(1);
  EXPECT_EQ(a_.ShiftY, 5);
  EXPECT_TRUE(a_.RowHasPressure(0, 0, 10, CurrentMeasureSettings().Threshold));
  EXPECT_FALSE(a_.RowHasPressure(0, 0, 11, CurrentMeasureSettings().Threshold));
  EXPECT_TRUE(a_.RowHasPressure(1, 0, 5, CurrentMeasureSettings().Threshold));
  EXPECT_TRUE(a_.RowHasPressure(2, 0, 0, CurrentMeasureSettings().Threshold))
      << "the right step stays";

  // Static images centred on image 0 alone: image 1, two lines above the bottom, lets
  // two of the six shifts down go ahead and refuses the others.
  Shape(a_, 8, 16, 0, 2);
  Footprint(0, 0, 3, 3, 4);
  Footprint(1, 13, 13, 3, 4);
  a_.CenterVertically(0);
  // ShiftY holds the computed move, not the number of shifts that went ahead, so it can't be used
  // to tell where the footprint now lies.
  EXPECT_EQ(a_.ShiftY, 6) << "e = (15 + 0 - 3) div 2";
  EXPECT_TRUE(a_.RowHasPressure(0, 0, 2, CurrentMeasureSettings().Threshold));
  EXPECT_FALSE(a_.RowHasPressure(0, 0, 1, CurrentMeasureSettings().Threshold));
  EXPECT_TRUE(a_.RowHasPressure(1, 0, 15, CurrentMeasureSettings().Threshold));
}

}  // namespace
}  // namespace vardbox

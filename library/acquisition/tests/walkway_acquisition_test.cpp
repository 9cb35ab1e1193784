// The walkway recording's images: decoding one image record, turning a walk that ran
// the other way, the pressed width and the crop to a shorter plate model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "acquisition/walkway_acquisition.h"
#include "plates/tests/plate_test_devices.h"
#include "settings/library_settings.h"

namespace vardbox {
namespace {

// Checks TAcquiDR's image handling on a plate of 192 x 64 sensors, with no device involved.
// Recording() lays out a stream of zeros with one block more than the recorded images, and the
// tests press sensors in it through At(). That last block is the maximum image, so the tests that
// turn or crop a walk call BuildMaxImages before they do so. Record() builds the header that
// ExtractImage decodes.
constexpr int kColumns = 192;  // three modules
constexpr int kLines = 64;
constexpr int kSensors = kColumns * kLines;

class WalkwayAcquisition : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = SensorThreshold;
    // A global, saved above and restored in TearDown. At 30, the values 80 and 100 used below
    // count as pressed and 7 does not.
    SensorThreshold = 30;
    walk_.Plate.Model = TPlateModel::Drovan;
    walk_.Plate.NbCapX = kColumns;
    walk_.Plate.NbCapY = kLines;
    walk_.Plate.DimCapX = walk_.Plate.DimCapY = 7.62f;
    walk_.Plate.SensorCount = kSensors;
    walk_.DimImage = kSensors;
  }
  void TearDown() override { SensorThreshold = saved_; }

  // `images` recorded images and the room of the maximum image.
  void Recording(TAcqType type, int images) {
    walk_.TypeAcq = type;
    walk_.NbImages = static_cast<uint16_t>(images);
    // Clears the stream for each case of a loop, but leaves the plate as the previous case made
    // it.
    walk_.Images.assign(std::size_t(images + 1) * kSensors, 0);
  }
  uint8_t& At(int image, int line, int column) {
    return walk_.Images[std::size_t(image) * kSensors + std::size_t(line) * kColumns + column];
  }

  TAcquiDR walk_;
  uint8_t saved_ = 0;
};

// The bounds are inclusive and the byte count is stored low byte first: 12289 becomes 0x01, 0x30.
std::vector<uint8_t> Record(int firstColumn, int lastColumn, int firstLine, int lastLine,
                            int bytes) {
  std::vector<uint8_t> r(kWalkInfoRecord, 0);
  r[2] = static_cast<uint8_t>(firstColumn);
  r[3] = static_cast<uint8_t>(lastColumn);
  r[4] = static_cast<uint8_t>(firstLine);
  r[5] = static_cast<uint8_t>(lastLine);
  r[6] = static_cast<uint8_t>(bytes & 0xFF);
  r[7] = static_cast<uint8_t>(bytes >> 8);
  return r;
}

TEST_F(WalkwayAcquisition, AnImageRecordIsDecodedIntoItsRectangle) {
  Recording(TAcqType::Walkway, 1);
  const std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(walk_.ExtractImage(Record(10, 12, 5, 6, 6), data), 1);
  EXPECT_EQ(At(0, 5, 10), 1);
  EXPECT_EQ(At(0, 5, 12), 3);
  EXPECT_EQ(At(0, 6, 10), 4);
  EXPECT_EQ(At(0, 6, 12), 6);
  // Counts over both blocks, which shows that decoding leaves the maximum image alone.
  EXPECT_EQ(std::count(walk_.Images.begin(), walk_.Images.end(), 0), kSensors * 2 - 6);
}

TEST_F(WalkwayAcquisition, ARectangleLargerThanItsBytesLeavesTheRestAtZero) {
  Recording(TAcqType::Walkway, 1);
  std::fill(walk_.Images.begin(), walk_.Images.begin() + kSensors, 9);
  // The rectangle has six sensors but the record counts four bytes; the two 77s are there to show
  // that the count, not the size of the data, ends the copy.
  const std::vector<uint8_t> data = {1, 2, 3, 4, 77, 77};
  ASSERT_EQ(walk_.ExtractImage(Record(10, 12, 5, 6, 4), data), 1);
  EXPECT_EQ(At(0, 6, 10), 4);
  EXPECT_EQ(At(0, 6, 11), 0) << "past the counted bytes";
  EXPECT_EQ(At(0, 6, 12), 0);
  EXPECT_EQ(At(0, 0, 0), 0) << "the rest of the image is cleared";
}

TEST_F(WalkwayAcquisition, ABadRecordLeavesAnEmptyImage) {
  struct Case {
    const char* name;
    std::vector<uint8_t> record;
    std::size_t dataBytes;
    int32_t expected;
  };
  // Each refusal has its own code. The oversized count also exceeds the 100 data bytes, so -6
  // shows that the image size is checked before the data block's length.
  const std::vector<Case> cases = {
      {"last line 64", Record(0, 1, 0, 64, 2), 100, -3},
      {"first line after the last", Record(0, 1, 7, 6, 2), 100, -2},
      {"column 192", Record(0, 192, 0, 0, 2), 100, -4},
      {"more bytes than an image", Record(0, 1, 0, 0, kSensors + 1), 100, -6},
      {"bytes past the data block", Record(0, 5, 0, 0, 6), 4, -1},
  };
  for (const Case& c : cases) {
    Recording(TAcqType::Walkway, 1);
    // Filled with 9 so that the zeros found afterwards prove that a refused record clears its
    // image too.
    std::fill(walk_.Images.begin(), walk_.Images.begin() + kSensors, 9);
    const std::vector<uint8_t> data(c.dataBytes, 50);
    EXPECT_EQ(walk_.ExtractImage(c.record, data), c.expected) << c.name;
    EXPECT_EQ(std::count(walk_.Images.begin(), walk_.Images.begin() + kSensors, 0), kSensors)
        << c.name;
  }
}

TEST_F(WalkwayAcquisition, AWalkFromTheFarHalfIsTurnedHalfRound) {
  struct Case {
    int column;
    bool turned;
  };
  // The limit lies between columns 97 and 98, slightly past the middle of 192.
  for (const Case c : {Case{98, true}, Case{97, false}, Case{10, false}}) {
    Recording(TAcqType::Walkway, 2);
    At(0, 3, c.column) = 100;
    // In the far half in every case, so this later step alone does not cause a turn.
    At(1, 2, 150) = 80;
    walk_.BuildMaxImages();
    ASSERT_EQ(walk_.NormalizeDirection(), 1);
    if (c.turned) {
      EXPECT_EQ(At(0, kLines - 1 - 3, kColumns - 1 - c.column), 100) << c.column;
      EXPECT_EQ(At(1, kLines - 1 - 2, kColumns - 1 - 150), 80) << c.column;
      EXPECT_EQ(At(2, kLines - 1 - 3, kColumns - 1 - c.column), 100) << "maximum rebuilt";
      EXPECT_EQ(At(2, 3, c.column), 0) << "maximum rebuilt";
    } else {
      EXPECT_EQ(At(0, 3, c.column), 100) << c.column;
      EXPECT_EQ(At(2, 2, 150), 80) << c.column;
    }
  }
}

TEST_F(WalkwayAcquisition, ThePressedWidthOfASequence) {
  Recording(TAcqType::Sequence, 1);
  EXPECT_LT(walk_.PressedWidth(), 0) << "an empty maximum image";
  // With one recorded image, index 1 is the maximum image. Image 0 stays empty, so the width is
  // read from the maximum alone.
  At(1, 10, 20) = 100;
  At(1, 40, 85) = 100;
  // The distance between the outer columns, 85 - 20, not the number of columns covered.
  EXPECT_EQ(walk_.PressedWidth(), 65);
  Recording(TAcqType::Walkway, 1);
  EXPECT_EQ(walk_.PressedWidth(), -1) << "only a timed sequence has one";
}

TEST_F(WalkwayAcquisition, TheCropKeepsTheFeetOnTheWiderModel) {
  testing::PlatesTable plates;
  struct Case {
    int firstPressed;
    int windowStart;
  };
  // The window starts one column before the first pressed one, kept between 0 and 192 - 128 = 64:
  // 10 gives 9 and 150 gives 64.
  for (const Case c : {Case{0, 0}, Case{10, 9}, Case{150, 64}}) {
    Recording(TAcqType::Walkway, 1);
    // The crop of the previous case left the shorter model on the plate, so the model and its size
    // are set again.
    walk_.Plate.LoadById(CodeOf(TPlateModel::Drovan), *plates);
    walk_.Plate.NbCapX = kColumns;
    walk_.Plate.SensorCount = kSensors;
    walk_.DimImage = kSensors;
    At(0, 30, c.firstPressed) = 100;
    At(0, 63, 191) = 7;  // below the threshold: not pressed
    walk_.BuildMaxImages();
    ASSERT_EQ(walk_.CropToWidth(128, *plates), 1);
    EXPECT_EQ(walk_.Plate.Model, TPlateModel::Passox) << c.firstPressed;
    EXPECT_EQ(walk_.DimImage, 8192) << c.firstPressed;
    ASSERT_EQ(walk_.Images.size(), 2u * 8192) << c.firstPressed;
    // Lines are now 128 wide, so At() no longer fits. Column 150 in a window from 64 lands in
    // column 86.
    EXPECT_EQ(walk_.Images[30 * 128 + c.firstPressed - c.windowStart], 100) << c.firstPressed;
    EXPECT_EQ(walk_.Images[8192 + 30 * 128 + c.firstPressed - c.windowStart], 100)
        << "the maximum image too";
  }
}

}  // namespace
}  // namespace vardbox

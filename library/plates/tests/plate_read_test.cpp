// Reading an image: the native plates over a device that delivers chosen frames, the
// multiplexer and interface libraries through entry points the tests stand in for.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "plates/driver_library.h"
#include "settings/library_settings.h"
#include "plates/plate_device.h"
#include "plates/plate_unit_state.h"
#include "settings/tests/library_home.h"
#include "plates/tests/plate_test_devices.h"
#include "platform/clock.h"
#include "platform/ini.h"

namespace vardbox {
namespace {

using testing::FramePlate;

// Reads images through TPlate and compares the caller's buffer with what the device or driver was
// told to deliver. Each kind of plate has a fixture that opens it in SetUp: the native one over a
// device with queued frames, the other two over functions placed in DriverEntries. Those functions
// cannot capture anything, so they take their values from variables at file level, which the Fake
// functions reset. Buffers start at 0xEE, so an untouched buffer can be told from one cleared to
// zeros. Settings are globals and are set again before each test.
class PlateRead : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlateUnitState();
    UsbOverlapped = true;
    LigneOff = false;
    Positioner = 0;
    StopAcquiContinue = true;
  }
  void TearDown() override { Positioner = 0; }

  platform::FakeClock clock_;
  testing::LibraryHome home_;
  testing::PlatesTable plates_;
  testing::EntryPoints entries_;
  TPlate plate_;
};

// --- Native plates ---

class NativeRead : public PlateRead {
 protected:
  void SetUp() override {
    PlateRead::SetUp();
    auto device = std::make_unique<FramePlate>(48);
    device_ = device.get();
    plate_.SetTransport(std::move(device));
    ASSERT_EQ(plate_.Open("LOVRA", *plates_), 1);
    // Done after the open, because SensorCount is not known before it.
    image_.assign(plate_.SensorCount, 0xEE);
  }
  // A frame with one loaded sensor, the header bytes set.
  static std::vector<uint8_t> Frame() {
    std::vector<uint8_t> frame(2304, 0);
    frame[0] = 0xA5;
    frame[1] = frame[2] = 7;
    // High enough that the image is not taken for noise and turned into zeros.
    frame[1000] = 120;
    return frame;
  }
  FramePlate* device_ = nullptr;
  std::vector<uint8_t> image_;
};

TEST_F(NativeRead, AFrameOfTheRightSizeIsCorrected) {
  for (const bool overlapped : {true, false}) {
    SCOPED_TRACE(overlapped);
    // Switched while the plate is open: both ways of reading must give the same image from one
    // open plate.
    UsbOverlapped = overlapped;
    std::vector<uint8_t> frame = Frame();
    frame[2256] = 20;  // a corner cell; the plate's corner level 0 is 35 (memory unset)
    // Loaded neighbours, so that the zero in the corner cell comes from the level and not from the
    // rule for isolated cells.
    frame[2255] = frame[2257] = 40;
    device_->Queue(frame);
    plate_.ReadImage(image_.data(), 1);
    EXPECT_EQ(DiagLevels[0], 35);
    EXPECT_EQ(image_[0] + image_[1] + image_[2], 0) << "the frame header carries no value";
    EXPECT_EQ(image_[1000], 120);
    EXPECT_EQ(image_[2256], 0) << "20 minus 35";
    EXPECT_EQ(image_[2255], 40);
  }
}

TEST_F(NativeRead, AFrameThatIsNoImageGivesZeros) {
  const std::vector<uint8_t> zeros(2304, 0);
  struct Case {
    const char* what;
    std::vector<uint8_t> frame;  // empty: nothing comes
    bool failReads;
  };
  std::vector<uint8_t> longer = Frame();
  // A longer frame is refused as a whole; its first 2304 bytes are not taken as the image.
  longer.resize(4096, 50);
  std::vector<uint8_t> shorter = Frame();
  shorter.resize(2303);
  const Case cases[] = {{"a longer frame", longer, false},
                        {"a shorter frame", shorter, false},
                        {"no frame in time", {}, false},
                        {"a failing device", Frame(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The round before left zeros, which would pass for a result if the buffer were not filled
    // again.
    image_.assign(2304, 0xEE);
    if (!c.frame.empty()) device_->Queue(c.frame);
    device_->FailReads(PlatePipe::kData, c.failReads);
    plate_.ReadImage(image_.data(), 1);
    EXPECT_EQ(image_, zeros);
    // Switched off again so that the failure does not reach a later round.
    device_->FailReads(PlatePipe::kData, false);
  }
}

TEST_F(NativeRead, ASmallMaximumAfterTheCorrectionsGivesZeros) {
  std::vector<uint8_t> frame(2304, 0);
  frame[0] = 200;  // header bytes do not count
  frame[700] = 9;
  device_->Queue(frame);
  plate_.ReadImage(image_.data(), 1);
  // Had the 200 in the header counted, the maximum would have been high enough to keep the 9.
  EXPECT_EQ(*std::max_element(image_.begin(), image_.end()), 0);
}

TEST_F(NativeRead, ACountAboveFourReadsNothing) {
  device_->Queue(Frame());
  device_->ClearLog();
  plate_.ReadImage(image_.data(), 5);
  // A refused count leaves the buffer as it was, unlike a failed read, which clears it. The caller
  // must not take the old contents for a new image.
  EXPECT_EQ(image_, std::vector<uint8_t>(2304, 0xEE));
  EXPECT_TRUE(device_->RequestCodes().empty());
}

TEST_F(NativeRead, EachImageIsRequestedOnItsOwn) {
  device_->ClearLog();
  for (int k = 0; k < 3; ++k) {
    device_->Queue(Frame());
    plate_.ReadImage(image_.data(), 1);
  }
  // One trigger for each read and none ahead of time.
  EXPECT_EQ(device_->RequestCodes(), (std::vector<uint32_t>{132, 132, 132}));
}

// --- The multiplexer (model 7) ---

int32_t Ready = 1;  // pictures the multiplexer reports
int32_t (*Sensor)(int32_t row, int32_t column) = nullptr;

// The varying part runs from 10 to 249 and so never carries into 0x300. Row 8, column 55 gives 567
// % 240 + 10 = 97, hence 0x361 with 97 in its low byte.
int32_t MuxValue(int32_t row, int32_t column) {
  return 0x300 + (row * 64 + column) % 240 + 10;  // only the low byte is the value
}

// Fills the entries that the plate calls, each answering 0 for success. The plus sign turns a
// lambda into a plain function pointer, which works only while it captures nothing.
void FakeMultiplexer() {
  DriverEntries.muxTest = +[] { return 0; };
  DriverEntries.muxOpen = +[] { return 0; };
  DriverEntries.muxSetPictures = +[](int32_t) { return 0; };
  DriverEntries.muxMeasure = +[] { return 0; };
  DriverEntries.muxClose = +[] { return 0; };
  DriverEntries.muxGetPictures = +[](int32_t* ready) {
    *ready = Ready;
    return 0;
  };
  DriverEntries.muxGetWert = +[](int32_t, int32_t row, int32_t column, int32_t* value) {
    *value = Sensor(row, column);
    return 0;
  };
  Ready = 1;
  Sensor = MuxValue;
}

// Leaves the plate open but not yet measuring; a test that wants images calls StartContinuous
// first.
class MuxRead : public PlateRead {
 protected:
  void SetUp() override {
    PlateRead::SetUp();
    // Must come before the open, which calls muxTest.
    FakeMultiplexer();
    ASSERT_EQ(plate_.Open("VESKA", *plates_), 1);
    image_.assign(plate_.SensorCount, 0xEE);
  }
  std::vector<uint8_t> image_;
};

TEST_F(MuxRead, ReadsOnlyWhenOpenAndStarted) {
  TPlate closed;
  // Loading does not open the plate, so its read gives -1, while the open plate that is not
  // measuring gives -3.
  ASSERT_TRUE(closed.LoadById(7, *plates_));
  EXPECT_EQ(closed.ReadMuxImage(image_.data()), -1);
  EXPECT_EQ(plate_.ReadMuxImage(image_.data()), -3);
  EXPECT_EQ(image_, std::vector<uint8_t>(2304, 0)) << "the caller sees an empty plate";
  EXPECT_EQ(plate_.StopContinuous(), -3);
  EXPECT_EQ(plate_.StartContinuous(), 1);
  EXPECT_TRUE(plate_.Scanning());
  EXPECT_EQ(plate_.StartContinuous(), 1);
  EXPECT_EQ(plate_.ReadMuxImage(image_.data()), 1);
  EXPECT_EQ(plate_.StopContinuous(), 1);
  EXPECT_FALSE(plate_.Scanning());
}

TEST_F(MuxRead, ContinuousMeasuringFailsWhenTheMultiplexerCannotOpen) {
  DriverEntries.muxOpen = +[] { return 1; };
  EXPECT_EQ(plate_.StartContinuous(), -3);
  EXPECT_FALSE(plate_.Scanning());
}

TEST_F(MuxRead, ContinuousMeasuringIsKeptWhenTheSettingsSaySo) {
  ASSERT_EQ(plate_.StartContinuous(), 1);
  StopAcquiContinue = false;
  // The call answers 1 although measuring goes on, so the result does not tell whether it ended;
  // Scanning does.
  EXPECT_EQ(plate_.StopContinuous(), 1);
  EXPECT_TRUE(plate_.Scanning());
}

TEST_F(MuxRead, TheImageIsTheMatrixCentreWithItsColumnsMirrored) {
  ASSERT_EQ(plate_.StartContinuous(), 1);
  plate_.ReadImage(image_.data(), 1);
  // The matrix is 64 x 64 and the image its middle 48 x 48, rows and columns 8 to 55. Image cell 0
  // comes from row 8, column 63 - 8 = 55.
  for (int i = 8; i < 56; ++i) {
    for (int j = 8; j < 56; ++j) {
      ASSERT_EQ(image_[(i - 8) * 48 + (j - 8)], MuxValue(i, 63 - j) & 0xFF)
          << "row " << i << " column " << j;
    }
  }
}

TEST_F(MuxRead, PositionerSensorsAreLeftOutOfTheImageAndItsMaximum) {
  ASSERT_EQ(plate_.StartContinuous(), 1);
  Positioner = 1;
  // Only sensor 10 of the image (matrix row 8, column 63 - 18) is loaded.
  Sensor = +[](int32_t row, int32_t column) { return row == 8 && column == 45 ? 200 : 3; };
  // With sensor 10 masked the highest value left is 3, so the whole image becomes zeros. If the
  // 200 still counted towards the maximum, the 3s would stay, as they do further down.
  plate_.ReadImage(image_.data(), 1);
  EXPECT_EQ(image_, std::vector<uint8_t>(2304, 0));

  Positioner = 0;
  plate_.ReadImage(image_.data(), 1);
  EXPECT_EQ(image_[10], 200);
  EXPECT_EQ(image_[11], 3);
}

TEST_F(MuxRead, NoPictureReadyGivesZeros) {
  ASSERT_EQ(plate_.StartContinuous(), 1);
  Ready = 0;
  // The result is 1 even with no picture ready, so only the zeros show that nothing was measured.
  EXPECT_EQ(plate_.ReadMuxImage(image_.data()), 1);
  EXPECT_EQ(image_, std::vector<uint8_t>(2304, 0));
}

TEST_F(MuxRead, TheFiltersRunWhenFiltered) {
  // The file is written before a new plate is opened, since the fixture's own plate was opened
  // without these settings.
  home_.write("Vardbox.ini", "[VESKA]\nFiltered=1\nfColonne=1\nfGhost=1\nGhostTable=1000,2000\n");
  TPlate plate;
  ASSERT_EQ(plate.Open("VESKA", *plates_), 1);
  ASSERT_EQ(plate.StartContinuous(), 1);
  // Column 5 of the image loaded at both ends with 30; sensors 1000 and 2000 ghosts.
  Sensor = +[](int32_t row, int32_t column) {
    // Undoes the cut and the mirroring, so the values can be given by image line and column.
    const int line = row - 8, x = 63 - column - 8;
    if (x == 5 && (line == 0 || line == 47 || line == 20)) return line == 20 ? 31 : 30;
    if (line * 48 + x == 1000) return 50;
    if (line * 48 + x == 2000) return 50;
    if (line * 48 + x == 2001) return 20;  // the right neighbour of 2000
    return 0;
  };
  plate.ReadImage(image_.data(), 1);
  EXPECT_EQ(image_[5], 0);
  EXPECT_EQ(image_[20 * 48 + 5], 0) << "31 is at most 30 + 1";
  EXPECT_EQ(image_[1000], 0) << "no loaded neighbour";
  // Its right neighbour carries 20, and 15 is enough to keep a ghost.
  EXPECT_EQ(image_[2000], 50);
}

TEST_F(MuxRead, TheGhostTableIsBuiltFromTenImagesOfTheEmptyPlate) {
  home_.write("Vardbox.ini", "[VESKA]\nFiltered=0\n");
  // Static, so that the two lambdas below can use it without a capture; the assignment after it
  // starts the count afresh if the test is repeated.
  static int frame = 0;
  frame = 0;
  // Sensor 17 shows 2 once, sensor 530 shows 1 always: both ghosts; the rest empty.
  DriverEntries.muxGetPictures = +[](int32_t* ready) {
    *ready = 1;
    // One picture is asked for per image, so this numbers the image that Sensor is about to fill.
    ++frame;
    return 0;
  };
  Sensor = +[](int32_t row, int32_t column) {
    const int index = (row - 8) * 48 + (63 - column - 8);
    // Loaded in one image out of ten. A mean of 0.2 rounded down would miss this sensor, yet it
    // has to be listed.
    if (index == 17) return frame == 4 ? 2 : 0;
    return index == 530 ? 1 : 0;
  };
  const uint32_t start = clock_.now();
  EXPECT_EQ(plate_.BuildGhostTable(), 2);
  EXPECT_EQ(frame, 10);
  // Ten images have nine gaps between them, 9 x 100 ms.
  EXPECT_EQ(clock_.now() - start, 900u) << "100 ms between the images";
  EXPECT_EQ(platform::IniFile(SettingsFilePath()).readString("VESKA", "GhostTable"), "17,530");
  EXPECT_FALSE(plate_.Scanning());

  TPlate closed;
  EXPECT_EQ(closed.BuildGhostTable(), -1);
}

// --- The interface library (model 8) ---

std::vector<uint8_t> Readings;  // the value each read gives every sensor, in turn
// Counts the reads and also picks the next value from Readings.
int ReadCount = 0;
int InitCount = 0;

// Must run before the open, which calls the initialisation and so raises InitCount again.
void FakeInterface() {
  Readings = {10, 11, 13};
  ReadCount = InitCount = 0;
  DriverEntries.init_interface_ardune = +[](int32_t) {
    ++InitCount;
    return 0;
  };
  DriverEntries.acquisition_image_ardune4040 = +[](int32_t, uint8_t* image) {
    // The remainder starts the list over, so a run of 200 reads does not go past its three values.
    const uint8_t value = Readings[ReadCount++ % Readings.size()];
    std::fill_n(image, 1600, value);
    return 0;
  };
}

class InterfaceRead : public PlateRead {
 protected:
  void SetUp() override {
    PlateRead::SetUp();
    FakeInterface();
    ASSERT_EQ(plate_.Open("DUNE", *plates_), 1);
    image_.assign(plate_.SensorCount, 0xEE);
  }
  std::vector<uint8_t> image_;
};

TEST_F(InterfaceRead, ACountAveragesThatManyReadsRoundedDown) {
  plate_.ReadImage(image_.data(), 3);
  EXPECT_EQ(ReadCount, 3);
  // (10 + 11 + 13) / 3 = 11.33, rounded down to 11.
  EXPECT_EQ(image_, std::vector<uint8_t>(1600, 11));
}

TEST_F(InterfaceRead, CountsZeroAndOneReadOnceAndAboveTwoHundredNothing) {
  plate_.ReadImage(image_.data(), 0);
  plate_.ReadImage(image_.data(), 1);
  EXPECT_EQ(ReadCount, 2);
  // The two calls took the readings 10 and 11 in turn. A single read hands over its value as it
  // is, so the second leaves 11.
  EXPECT_EQ(image_[0], 11);
  image_.assign(1600, 0xEE);
  plate_.ReadImage(image_.data(), 201);
  EXPECT_EQ(ReadCount, 2);
  EXPECT_EQ(image_[0], 0xEE);
  plate_.ReadImage(image_.data(), 200);
  // 2 reads from before plus 200: the upper limit itself is still allowed.
  EXPECT_EQ(ReadCount, 202);
}

TEST_F(InterfaceRead, ALostInterfaceIsInitialisedAgainAndReadOnceMore) {
  // The open in SetUp has already initialised once; from here the counter shows only what the read
  // causes.
  InitCount = 0;
  DriverEntries.acquisition_image_ardune4040 = +[](int32_t, uint8_t* image) {
    std::fill_n(image, 1600, 40);
    // The first read fills the buffer but reports -2, the second succeeds. The plate initialises
    // in between, and the lost read is not added in: the image is 40, not 80.
    return ReadCount++ == 0 ? -2 : 0;
  };
  plate_.ReadImage(image_.data(), 1);
  EXPECT_EQ(InitCount, 1);
  EXPECT_EQ(ReadCount, 2);
  EXPECT_EQ(image_[5], 40);
}

}  // namespace
}  // namespace vardbox

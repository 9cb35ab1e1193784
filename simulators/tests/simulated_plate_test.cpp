// The simulated native plate: images on request, its memory, its switches and log.
#include "simulators/simulated_plate.h"

#include <gtest/gtest.h>

#include <vector>

namespace simulators {
namespace {

using vardbox::EncodeRequestBlock;

// Sends the acquisition request that asks the plate for one image. RequestOut only reports that
// the request was accepted, so a test fetches the image itself with a separate Read on the data
// pipe.
bool Trigger(SimulatedDevice& plate) {
  return plate.RequestOut(PlatePipe::kData,
                          EncodeRequestBlock({vardbox::kRequestAcquisitionControl, 0, 0}));
}

TEST(SimulatedNativePlate, DeliversOneImageAfterEachTrigger) {
  SimulatedPlate plate(64);
  ASSERT_TRUE(plate.OpenPipe(PlatePipe::kData, 0));
  // A 64-sensor plate sends one byte per sensor, so a whole image is 64 * 64 = 4096 bytes.
  std::vector<uint8_t> image(64 * 64);
  // With the pipe open and no image pending, a read returns 0, which keeps "nothing there" apart
  // from the -1 of a failed read.
  EXPECT_EQ(plate.Read(PlatePipe::kData, image, 100), 0);  // nothing asked for yet
  ASSERT_TRUE(Trigger(plate));
  ASSERT_EQ(plate.Read(PlatePipe::kData, image, 100), 64 * 64);
  EXPECT_NE(image[0], 0);  // the first three bytes are no sensors
  int loaded = 0;
  for (std::size_t i = 3; i < image.size(); ++i) loaded += image[i] > 10;
  EXPECT_GT(loaded, 400);
  EXPECT_EQ(plate.Read(PlatePipe::kData, image, 100), 0);  // one image a trigger

  // A smaller read takes what fits.
  ASSERT_TRUE(Trigger(plate));
  std::vector<uint8_t> part(100);
  EXPECT_EQ(plate.Read(PlatePipe::kData, part, 100), 100);
}

TEST(SimulatedNativePlate, KeepsTheLevelsAndThresholdWrittenToIt) {
  SimulatedPlate plate(40);
  ASSERT_TRUE(plate.OpenPipe(PlatePipe::kData, 0));
  // The level travels in the high byte of the second value: 120 * 256 carries 120, which shows up
  // in memory byte 1.
  plate.RequestOut(PlatePipe::kData,
                   EncodeRequestBlock({vardbox::kRequestElectrodeLevel, 120 * 256, 0}));
  plate.RequestOut(PlatePipe::kData,
                   EncodeRequestBlock({vardbox::kRequestOffsetLevel, 15 * 256, 0}));
  // The threshold is the high byte of the third value, so 6 * 256 ends up as 6 in memory byte 3.
  plate.RequestOut(PlatePipe::kData,
                   EncodeRequestBlock({vardbox::kRequestConfiguration, 513, 6 * 256}));
  // Byte 0 is the plate size given to the constructor, followed by electrode level, offset level
  // and threshold.
  EXPECT_EQ(plate.Memory(0, 4), (std::vector<uint8_t>{40, 120, 15, 6}));
  std::array<uint8_t, 2> bytes{};
  // The third value is the start address and the reply's size sets the length: two bytes from
  // address 1 give the levels 120 and 15.
  ASSERT_TRUE(plate.RequestIn(PlatePipe::kData,
                              EncodeRequestBlock({vardbox::kRequestReadMemory, 0, 1}), bytes));
  EXPECT_EQ(bytes, (std::array<uint8_t, 2>{120, 15}));
  EXPECT_EQ(plate.Memory(16, 5), (std::vector<uint8_t>(5, 255)));
}

TEST(SimulatedNativePlate, FailsEachStepItIsToldTo) {
  SimulatedPlate plate(48);
  std::array<uint8_t, 8> reply{};
  const auto version = EncodeRequestBlock({vardbox::kRequestVersion, 0, 0});

  EXPECT_FALSE(plate.RequestIn(PlatePipe::kData, version, reply));  // pipe not open
  plate.FailOpen(PlatePipe::kData);
  EXPECT_FALSE(plate.OpenPipe(PlatePipe::kData, 0));
  // The injected failure must go first, or the next open would fail because of it and prove
  // nothing about the device number.
  plate.ClearFailures();
  EXPECT_FALSE(plate.OpenPipe(PlatePipe::kData, 1));  // one device only
  ASSERT_TRUE(plate.OpenPipe(PlatePipe::kData, 0));

  // The pattern makes any write visible: a failed request must leave the caller's reply untouched.
  reply.fill(0x55);
  plate.FailRequest(vardbox::kRequestVersion);
  EXPECT_FALSE(plate.RequestIn(PlatePipe::kData, version, reply));
  EXPECT_EQ(reply, (std::array<uint8_t, 8>{0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}));

  // Only reads are made to fail, so the trigger after this still succeeds and the -1 comes from
  // the read alone.
  plate.FailReads(PlatePipe::kData);
  ASSERT_TRUE(Trigger(plate));
  std::vector<uint8_t> image(48 * 48);
  EXPECT_EQ(plate.Read(PlatePipe::kData, image, 100), -1);

  // Memory reads past the end are rejected; the log holds every request, rejected or not.
  std::array<uint8_t, 8> tooFar{};
  EXPECT_FALSE(plate.RequestIn(PlatePipe::kData,
                               EncodeRequestBlock({vardbox::kRequestReadMemory, 0, 60}), tooFar));
  // Version is code 1 and appears twice, so even the request on the unopened pipe was logged; then
  // come the trigger (132) and the rejected memory read (4).
  EXPECT_EQ(plate.RequestCodes(), (std::vector<uint32_t>{1, 1, 132, 4}));
  plate.ClearLog();
  EXPECT_TRUE(plate.Requests().empty());
}

TEST(SimulatedNativePlate, RejectsTheWalkwayRequests) {
  SimulatedPlate plate(48);
  // The pipe is opened first so that the rejection below can only come from the request code.
  ASSERT_TRUE(plate.OpenPipe(PlatePipe::kData, 0));
  std::array<uint8_t, 4> status{};
  EXPECT_FALSE(plate.RequestIn(PlatePipe::kData,
                               EncodeRequestBlock({vardbox::kRequestWalkwayStatus, 0, 0}), status));
}

}  // namespace
}  // namespace simulators

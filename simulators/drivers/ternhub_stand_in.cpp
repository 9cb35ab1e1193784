// Stand-in for the multiplexer library of model 7: a 64 x 64 matrix whose central
// 48 x 48 sensors, columns mirrored, show a person standing on the plate.
#include <vector>

#pragma GCC visibility push(default)
#include "platform/driver_entry_points.h"
#pragma GCC visibility pop
#include "simulators/drivers/stand_in_control.h"
#include "simulators/pressure_images.h"

namespace {

constexpr int kMatrixSide = 64;  // rows and columns of the multiplexer
constexpr int kBorder = 8;       // rows and columns around the plate's sensors
constexpr int kPlateSide = 48;

bool Measuring = false;
int Frame = 0;
std::vector<uint8_t> Picture;  // the plate's sensors of the last picture

}  // namespace

using stand_in::Called;

int32_t muxTest() {
  return Called("muxTest").value_or(0);
}

int32_t muxOpen() {
  return Called("muxOpen").value_or(0);
}

int32_t muxSetPictures(int32_t) {
  return Called("muxSetPictures").value_or(0);
}

int32_t muxMeasure() {
  if (auto failure = Called("muxMeasure")) return *failure;
  Measuring = true;
  return 0;
}

int32_t muxGetPictures(int32_t* ready) {
  if (auto failure = Called("muxGetPictures")) return *failure;
  if (ready == nullptr) return -1;
  *ready = Measuring ? 1 : 0;
  if (Measuring) Picture = simulators::StandingFeetImage(kPlateSide, kPlateSide, Frame++);
  return 0;
}

// Called once a sensor, so left out of the log.
int32_t muxGetWert(int32_t, int32_t row, int32_t column, int32_t* value) {
  if (auto failure = Called("muxGetWert", false)) return *failure;
  if (value == nullptr || row < 0 || row >= kMatrixSide || column < 0 || column >= kMatrixSide) {
    return -1;
  }
  const int line = row - kBorder;
  const int x = kMatrixSide - 1 - column - kBorder;
  const bool onPlate = line >= 0 && line < kPlateSide && x >= 0 && x < kPlateSide;
  *value = onPlate && !Picture.empty() ? Picture[line * kPlateSide + x] : 0;
  return 0;
}

int32_t muxClose() {
  if (auto failure = Called("muxClose")) return *failure;
  Measuring = false;
  return 0;
}

int32_t muxRelease() {
  return Called("muxRelease").value_or(0);
}
int32_t muxGetDataSize() {
  return Called("muxGetDataSize").value_or(0);
}
int32_t muxGetData() {
  return Called("muxGetData").value_or(0);
}

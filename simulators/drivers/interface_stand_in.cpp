// Stand-in for the interface libraries (built as libKernova.so and libdllbouchon.so):
// model 8's plate of 40 x 40 sensors with a person standing on it.
#include <algorithm>
#include <vector>

#pragma GCC visibility push(default)
#include "platform/driver_entry_points.h"
#pragma GCC visibility pop
#include "simulators/drivers/stand_in_control.h"
#include "simulators/pressure_images.h"

namespace {

constexpr int kPlateSide = 40;
// Goes up with each picture delivered, so successive calls ask for successive frames; a forced
// result or a null buffer leaves it as it is.
int Frame = 0;

}  // namespace

using stand_in::Called;

int32_t init_interface_ardune(int32_t) {
  // Zero unless a test has set a result under this very name.
  return Called("init_interface_ardune").value_or(0);
}

int32_t acquisition_image_ardune4040(int32_t, uint8_t* image) {
  if (auto failure = Called("acquisition_image_ardune4040")) return *failure;
  if (image == nullptr) return -1;
  const std::vector<uint8_t> picture =
      simulators::StandingFeetImage(kPlateSide, kPlateSide, Frame++);
  // The buffer must have room for the whole picture, one byte a sensor, since the caller passes no
  // size.
  std::copy(picture.begin(), picture.end(), image);
  return 0;
}

int32_t acquisition_image_ardune() {
  return Called("acquisition_image_ardune").value_or(0);
}
int32_t init_interface_orna() {
  return Called("init_interface_orna").value_or(0);
}
int32_t reglage_tension_sortie_orna() {
  return Called("reglage_tension_sortie_orna").value_or(0);
}
int32_t acquisition_image_orna() {
  return Called("acquisition_image_orna").value_or(0);
}

// Recording new acquisitions from the plates.
#include "engine/acquisition.h"

namespace vardbox {

void TAcqui::ReadPlatForm(const TPlate&, uint8_t, uint16_t, uint16_t, int32_t) {}
bool TAcqui::CaptureStep(const TPlate&, int32_t, bool, bool, TStream&, std::size_t&) {
  return false;
}

}  // namespace vardbox

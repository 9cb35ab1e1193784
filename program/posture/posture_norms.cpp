#include "posture/posture_norms.h"

#include "reports/posture_services.h"

namespace vard99::posture_norms {

int32_t Key(int) {
  return 0;
}

bool Inside(int slot, int parameter, float value) {
  const auto& inNorm = CurrentPostureServices().inNorm;
  return !inNorm || inNorm(slot, parameter, value);
}

QString Text(int slot, int parameter) {
  const auto& normText = CurrentPostureServices().normText;
  return normText ? normText(slot, parameter) : QString();
}

}  // namespace vard99::posture_norms

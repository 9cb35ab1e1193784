#include "posture/posture_norms.h"

#include "posture/t_normes.h"

namespace vard99::posture_norms {

// Without the application's look-up no norm applies.

int32_t Key(int slot) {
  TNormes* normes = TNormes::Instance();
  return normes != nullptr ? normes->NormFor(slot) : 0;
}

bool Inside(int slot, int parameter, float value) {
  TNormes* normes = TNormes::Instance();
  return normes == nullptr || normes->InNorm(slot, parameter, value);
}

QString Text(int slot, int parameter) {
  TNormes* normes = TNormes::Instance();
  return normes != nullptr ? normes->NormText(slot, parameter) : QString();
}

}  // namespace vard99::posture_norms

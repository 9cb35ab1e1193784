// The norm look-up as the combined posture view asks it: the norm key of a slot, whether
// a parameter's value lies inside that norm and the norm's text.
#pragma once

#include <QString>
#include <cstdint>

namespace vard99::posture_norms {

// The key of the norm that applies to the slot; 0 when none.
int32_t Key(int slot);
// True when no norm applies or the value lies inside it.
bool Inside(int slot, int parameter, float value);
// The norm of the parameter as text; empty when none applies.
QString Text(int slot, int parameter);

}  // namespace vard99::posture_norms

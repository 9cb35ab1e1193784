// The inputs of the posture results taken from an acquisition as it stands.
#pragma once

#include "results/posture_input.h"

namespace vardbox {

class TAcqui;

// The work copies, the posture header, the plate and the image centres of `acqui`,
// with the frame layout of the library's mode, the current length unit and the
// [POSTURO] ratios.
TPostureInput PostureInputFrom(const TAcqui& acqui);

}  // namespace vardbox

// The inputs of the posture results taken from an acquisition as it stands.
#pragma once

#include "results/posture_input.h"

namespace vardbox {

class TAcqui;

// The work copies, the posture header, the plate and the image centres of `acqui`,
// with the frame layout of the library's mode, the current length unit and the
// [POSTURO] ratios.
TPostureInput PostureInputFrom(const TAcqui& acqui);

// The same without the work copies and the image centres: what the reference centre
// (TResultPosturo::SetCentreBase) reads, asked again at every drawing.
TPostureInput PostureHeaderFrom(const TAcqui& acqui);

}  // namespace vardbox

// The recording routine of each acquisition type, called by TAcqui::ReadPlatForm
// once the acquisition's header is prepared (type, counts, plate, empty images).
#pragma once

#include <cstdint>

namespace vardbox {

class TAcqui;
class TPlate;

// Types 0 and 3: one image of `scans` scans.
void RecordSingleImage(TAcqui& a, TPlate& plate, int scans);
// Type 1: a left step, then a right step, NbImages div 2 images each over half of
// `durationMs`.
void RecordTwoFeetDynamic(TAcqui& a, TPlate& plate, int32_t durationMs);
// Type 2: NbImages images evenly over `durationMs`.
void RecordTimedSequence(TAcqui& a, TPlate& plate, int32_t durationMs);
// Type 4: the coupling thread records NbImages images and as many posture samples.
void RecordCoupled(TAcqui& a, int32_t frequency);
// Type 6: the posture thread records NbImages samples, shown live as a stabilogram.
void RecordStabilometry(TAcqui& a, int32_t frequency);

}  // namespace vardbox

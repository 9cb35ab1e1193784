// The end of a recording's stop on the posture plate's stream, the same for the posture
// and the coupled reading threads once they are parked.
#pragma once

#include <cstdint>
#include <vector>

namespace vardbox {

class TPlatePosturo;

// Halts the stream: the frames already arrived are taken first, those still in flight
// after `extraWaitMs` and a last short wait. False, with the line purged, when the plate
// did not halt.
bool HaltStream(TPlatePosturo& plate, uint32_t extraWaitMs = 0);
// A cancelled recording after the halt: its stream freed; the code of the stop, the
// thread's `result` or kReadCancelled when the thread had none.
int32_t CancelledStop(TPlatePosturo& plate, int32_t result);
// The frames of the recording decoded into `expected` pairs in `pairs`: 1, or
// kReadUndecodable when they could not be decoded or some were passed over (their
// places would put the later ones out of time: such a recording is not stored).
int32_t DecodeRecording(TPlatePosturo& plate, int32_t expected, bool trace,
                        std::vector<uint8_t>& pairs, float& load);

}  // namespace vardbox

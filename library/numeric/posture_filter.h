// The low-pass and high-pass filters of a posture channel: 21 symmetric taps chosen by
// the filter kind and the channel's frequency.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vardbox {

// Filter kinds of the host's buttons.
constexpr int32_t kFilterNone = 0;
constexpr int32_t kFilterLowPass = 1;
constexpr int32_t kFilterHighPass = 2;

constexpr int kFilterTaps = 21;
using TFilterTaps = std::array<double, kFilterTaps>;

// The taps of `kind` for a channel sampled at `frequency` (5, 10, 20 or 40 Hz);
// null for any other kind or frequency.
const TFilterTaps* FilterTapsFor(int32_t kind, int32_t frequency);

// Filters the used pair of every frame of `frames` in place, from an unfiltered copy:
// out(n) = sum of taps(k) in(n - 21 + k) from frame 21 on (so delayed by 11 frames);
// the first 21 frames keep their values through the low-pass filter and become 0
// through the high-pass one. `pairOffset` is the byte of the used (x, y) singles in a
// frame of `frameBytes`. False, nothing changed, when no tap set fits.
bool ApplyPostureFilter(std::span<uint8_t> frames, std::size_t frameBytes, std::size_t pairOffset,
                        int32_t kind, int32_t frequency);

}  // namespace vardbox

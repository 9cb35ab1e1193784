// The energy of a centre-of-pressure spectrum split into up to five frequency bands at
// the limits the practitioner set: per band its energy, its share of the whole, its RMS
// and its mean frequency, as the band tables show them. No widgets: the tables copy the
// cells.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vard99 {

inline constexpr int kBandTableRows = 5;     // the range titles, then four values
inline constexpr int kBandTableColumns = 7;  // the row titles, five bands, the total
inline constexpr int kBandLimits = 4;

// The cells of one band table; column 0 (the row titles) is left empty here.
using BandCells = std::array<std::array<std::string, kBandTableColumns>, kBandTableRows>;

struct BandRecording {
  uint16_t frequency = 0;  // samples a second
  int32_t durationMs = 0;
};

// The highest frequency a band table covers, in whole Hz.
int BandTopFrequency(uint16_t frequency);

// The bands of one axis: `spectrum` the singles the library gave (only those present
// are read), `binWidth` the width of one bin in Hz, `limits` the texts of the four
// band limits as typed.
BandCells CalculeBandes(const BandRecording& recording, std::span<const float> spectrum,
                        double binWidth, const std::array<std::string, kBandLimits>& limits);

}  // namespace vard99

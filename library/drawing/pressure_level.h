// The pressure level (1 to 100) of a sensor value: one level per value at low
// pressures, coarser above. The level is the colour entry of the sensor.
#pragma once

#include <array>
#include <cstdint>

namespace vardbox {

namespace pressure_level_detail {

// Values first..last give (v - first) div width + level.
struct Band {
  int first;
  int last;
  int width;
  int level;
};

constexpr Band kBands[] = {
    {1, 5, 1, 1},      {6, 85, 2, 6},     {86, 95, 1, 46},   {96, 110, 3, 56},
    {111, 130, 4, 61}, {131, 145, 3, 66}, {146, 165, 4, 71}, {166, 180, 3, 76},
    {181, 200, 4, 81}, {201, 215, 3, 86}, {216, 255, 4, 91},
};

// Value 0 (asked only with a zero sensor threshold) takes the lowest level.
constexpr std::array<uint8_t, 256> BuildLevels() {
  std::array<uint8_t, 256> levels{};
  levels[0] = 1;
  for (const Band& band : kBands) {
    for (int v = band.first; v <= band.last; ++v) {
      levels[v] = static_cast<uint8_t>((v - band.first) / band.width + band.level);
    }
  }
  return levels;
}

inline constexpr std::array<uint8_t, 256> kLevels = BuildLevels();

}  // namespace pressure_level_detail

constexpr uint8_t PressureLevel(uint8_t value) {
  return pressure_level_detail::kLevels[value];
}

}  // namespace vardbox

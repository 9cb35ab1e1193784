// The sensor trace "sensor.log": the posture plate's offsets and coefficients, then
// the raw values of each decoded frame (appended while decoding).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vardbox {

inline constexpr const char* kSensorTraceName = "sensor.log";

// The five header lines: offsets and coefficients of the load cells G, D and C, the
// coefficients with the system's decimal separator.
std::string SensorTraceHeader(const std::array<int32_t, 3>& offsets,
                              const std::array<float, 3>& coefficients);

// Rewrites "sensor.log" in the host folder with the header of the posture plate.
void WriteSensorTraceHeader();

}  // namespace vardbox

#include "plates/posture/sensor_trace.h"

#include <charconv>
#include <fstream>

#include "settings/library_state.h"
#include "plates/posture/posture_plate.h"
#include "platform/files.h"
#include "platform/text.h"

namespace vardbox {

namespace {

// The shortest text that reads back as the same single.
std::string Decimal(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  std::string s(text, end);
  for (char& c : s) {
    if (c == '.') c = platform::systemDecimalSeparator();
  }
  return s;
}

}  // namespace

std::string SensorTraceHeader(const std::array<int32_t, 3>& offsets,
                              const std::array<float, 3>& coefficients) {
  return "Offset G-D-C\r\n" + std::to_string(offsets[0]) + ";" + std::to_string(offsets[1]) + ";" +
         std::to_string(offsets[2]) + "\r\nCCalibration G-D-C\r\n" + Decimal(coefficients[0]) +
         ";" + Decimal(coefficients[1]) + ";" + Decimal(coefficients[2]) + "\r\nSensors G-D-C\r\n";
}

void WriteSensorTraceHeader() {
  const auto path = platform::resolveNoCase(HostFolder, kSensorTraceName);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      << SensorTraceHeader(PosturePlate.Offsets, PosturePlate.Coefficients);
}

}  // namespace vardbox

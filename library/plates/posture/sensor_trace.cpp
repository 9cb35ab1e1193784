/*
 * Builds the text that heads the sensor trace and writes it over the file in the host folder, so
 * that a later traced decoding finds a file to append its frames to.
 */
#include "plates/posture/sensor_trace.h"

#include <fstream>

#include "settings/library_state.h"
#include "settings/settings_text.h"
#include "plates/posture/posture_plate.h"
#include "platform/files.h"

namespace vardbox {

std::string SensorTraceHeader(const std::array<int32_t, 3>& offsets,
                              const std::array<float, 3>& coefficients) {
  return "Offset G-D-C\r\n" + std::to_string(offsets[0]) + ";" + std::to_string(offsets[1]) + ";" +
         std::to_string(offsets[2]) + "\r\nCCalibration G-D-C\r\n" +
         SystemDecimal(coefficients[0]) + ";" + SystemDecimal(coefficients[1]) + ";" +
         SystemDecimal(coefficients[2]) + "\r\nSensors G-D-C\r\n";
}

void WriteSensorTraceHeader() {
  const auto path = platform::resolveNoCase(HostFolder, kSensorTraceName);
  // Truncating drops the frames of earlier decodings; binary mode keeps the CRLF line ends as
  // built.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      << SensorTraceHeader(PosturePlate.Offsets, PosturePlate.Coefficients);
}

}  // namespace vardbox

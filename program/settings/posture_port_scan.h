// The search for the posture plate on the machine's serial ports: each port is opened
// at the plate's speed, asked its status and closed again.
#pragma once

#include <filesystem>
#include <vector>

namespace vard99 {

// Line speed of the posture plate kind ([PlatePosturo] TypePlate): 19200 for the older
// serial plate (1), 57600 otherwise.
int PostureBaud(int plateKind);

// The port number stored for a device: n for /dev/ttyS<n-1>, else its place in the
// list of ports (from 1).
int PosturePortNumber(const std::filesystem::path& device, int placeInList);

// True when the device opens and answers the status query ("ST" and a carriage return)
// with at least 35 characters. The port is closed again in every case.
bool AnswersAsPosturePlate(const std::filesystem::path& device, int baud);

}  // namespace vard99

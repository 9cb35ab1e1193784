#include "plates/plate_transport_factory.h"

#include <string>

#include "plates/libusb_transport.h"
#include "simulators/simulated_plate.h"
#include "simulators/simulated_walkway.h"

namespace vardbox {

namespace {

constexpr const char* kPlateSection = "PLATE";
constexpr int32_t kWalkwayModel = 12;

bool SameNoCase(std::string text, const std::string& word) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text == word;
}

// Sensors a side that a simulated native plate of a model reports.
uint8_t SimulatedSideSize(int32_t model) {
  switch (model) {
    case 11:
      return 40;
    case 14:
      return 64;
    default:
      return 48;
  }
}

}  // namespace

std::unique_ptr<PlateTransport> CreatePlateTransport(const platform::IniFile& settings,
                                                     int32_t model) {
  if (!SameNoCase(settings.readString(kPlateSection, "Transport"), "simulated")) {
    return std::make_unique<LibusbTransport>(ReadUsbSettings(settings));
  }
  if (model == kWalkwayModel) return std::make_unique<simulators::SimulatedWalkway>();
  const simulators::PlateScene scene =
      SameNoCase(settings.readString(kPlateSection, "SimulatedScene"), "step")
          ? simulators::PlateScene::kStep
          : simulators::PlateScene::kStanding;
  return std::make_unique<simulators::SimulatedPlate>(SimulatedSideSize(model), scene);
}

}  // namespace vardbox

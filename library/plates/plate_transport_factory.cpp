/*
 * Creates the transport of a native plate from the [PLATE] settings and steers the simulated ones
 * afterwards. CreatePlateTransport chooses between libusb, a simulated plate and a simulated
 * walkway; the later functions find out by dynamic_cast which one they hold and leave a real
 * transport alone. ShowSimulatedFoot acts only on a plate already in the step scene, so
 * ShowSimulatedScene has to come before it in a two-feet recording.
 */
#include "plates/plate_transport_factory.h"

#include <algorithm>
#include <string>

#include "plates/libusb_transport.h"
#include "simulators/simulated_plate.h"
#include "simulators/simulated_walkway.h"

namespace vardbox {

namespace {

constexpr const char* kPlateSection = "PLATE";

// Only the text is lowered, so the word must be given in small letters; "Left" matches "left".
bool SameNoCase(std::string text, const std::string& word) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text == word;
}

// A missing or unknown scene word means standing.
simulators::PlateScene SceneOf(const platform::IniFile& settings) {
  const std::string scene = settings.readString(kPlateSection, "SimulatedScene");
  if (SameNoCase(scene, "step")) return simulators::PlateScene::kStep;
  if (SameNoCase(scene, "crossing")) return simulators::PlateScene::kCrossing;
  return simulators::PlateScene::kStanding;
}

simulators::StepFoot StepFootOf(const platform::IniFile& settings) {
  const std::string foot = settings.readString(kPlateSection, "SimulatedFoot");
  if (SameNoCase(foot, "left")) return simulators::StepFoot::kLeft;
  if (SameNoCase(foot, "alternate")) return simulators::StepFoot::kAlternate;
  return simulators::StepFoot::kRight;
}

// A shorter walkway, or a walk that starts on the right foot, for the tests.
int WalkwayModulesOf(const platform::IniFile& settings) {
  constexpr int kModules = 3;
  // The limits keep the count usable and within the uint8_t it is cast to: 0 becomes 1 and 12
  // becomes 8.
  return std::clamp(settings.readInteger(kPlateSection, "SimulatedModules", kModules), 1, 8);
}

// Without the setting, or with a word other than "right", the walk doesn't start on the right
// foot.
bool RightFootFirstOf(const platform::IniFile& settings) {
  return SameNoCase(settings.readString(kPlateSection, "SimulatedFirstFoot"), "right");
}

}  // namespace

uint8_t NativeSide(TPlateModel model) {
  switch (model) {
    case TPlateModel::Melka:
      return 40;
    case TPlateModel::Melkax:
      return 64;
    default:
      return 48;
  }
}

// Simulation has to be named outright; a missing or misspelt value leads to the USB transport.
bool NamesSimulatedTransport(const platform::IniFile& settings) {
  return SameNoCase(settings.readString(kPlateSection, "Transport"), "simulated");
}

std::unique_ptr<PlateTransport> CreatePlateTransport(const platform::IniFile& settings,
                                                     TPlateModel model) {
  if (!NamesSimulatedTransport(settings)) {
    return std::make_unique<LibusbTransport>(ReadUsbSettings(settings));
  }
  // Only Drovan gets the walkway. Other models get a square plate, with a side of 48 unless
  // NativeSide names another.
  if (model == TPlateModel::Drovan) {
    const auto modules = static_cast<uint8_t>(WalkwayModulesOf(settings));
    auto walkway = std::make_unique<simulators::SimulatedWalkway>(modules);
    walkway->SetRightFootFirst(RightFootFirstOf(settings));
    return walkway;
  }
  auto plate = std::make_unique<simulators::SimulatedPlate>(NativeSide(model), SceneOf(settings));
  plate->SetStepFoot(StepFootOf(settings));
  return plate;
}

bool IsSimulatedTransport(PlateTransport& transport) {
  return dynamic_cast<simulators::SimulatedPlate*>(&transport) != nullptr ||
         dynamic_cast<simulators::SimulatedWalkway*>(&transport) != nullptr;
}

// True also for a transport that isn't simulated, where nothing is done. TPlate::RestartScene
// releases the device on false.
bool RestartSimulatedScene(PlateTransport& transport, const platform::IniFile& settings) {
  if (auto* plate = dynamic_cast<simulators::SimulatedPlate*>(&transport)) {
    plate->SetScene(SceneOf(settings));
    plate->SetStepFoot(StepFootOf(settings));
  }
  if (auto* walkway = dynamic_cast<simulators::SimulatedWalkway*>(&transport)) {
    // Its length is the device's own: a walkway of another length is another device.
    constexpr int kModuleColumns = simulators::SimulatedWalkway::kColumnsPerModule;
    // Compared before anything is changed: a walkway of 3 modules with 4 in the settings is
    // refused and keeps its first foot.
    if (walkway->Columns() != WalkwayModulesOf(settings) * kModuleColumns) return false;
    walkway->SetRightFootFirst(RightFootFirstOf(settings));
  }
  return true;
}

void ShowSimulatedScene(PlateTransport& transport, const platform::IniFile& settings,
                        SimulatedRecording recording) {
  auto* plate = dynamic_cast<simulators::SimulatedPlate*>(&transport);
  // A non-empty SimulatedScene counts as named even when SceneOf doesn't know the word.
  if (plate == nullptr || !settings.readString(kPlateSection, "SimulatedScene").empty()) return;
  const auto scene = recording == SimulatedRecording::kStepAlone ? simulators::PlateScene::kCrossing
                     : recording == SimulatedRecording::kTwoFeetSteps
                         ? simulators::PlateScene::kStep
                         : simulators::PlateScene::kStanding;
  // The steps of one multi-step recording go on alternating.
  if (plate->Scene() == scene) return;
  // Reached only when the scene changes, so a repeated call for the same scene doesn't restart the
  // step or its alternation.
  plate->SetScene(scene);
  const bool footNamed = !settings.readString(kPlateSection, "SimulatedFoot").empty();
  plate->SetStepFoot(footNamed ? StepFootOf(settings) : simulators::StepFoot::kAlternate);
}

// Leaves the plate alone unless it is stepping and both settings are empty, so a foot or scene
// named by the user isn't overridden.
void ShowSimulatedFoot(PlateTransport& transport, const platform::IniFile& settings, uint8_t foot) {
  auto* plate = dynamic_cast<simulators::SimulatedPlate*>(&transport);
  if (plate == nullptr || plate->Scene() != simulators::PlateScene::kStep ||
      !settings.readString(kPlateSection, "SimulatedScene").empty() ||
      !settings.readString(kPlateSection, "SimulatedFoot").empty())
    return;
  // From its heel strike, as a foot put down anew.
  plate->SetScene(simulators::PlateScene::kStep);
  // A foot other than 1 is taken as right.
  plate->SetStepFoot(foot == 1 ? simulators::StepFoot::kLeft : simulators::StepFoot::kRight);
}

}  // namespace vardbox

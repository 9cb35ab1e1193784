/*
 * Turns each acquisition request into one pressure image, which waits in pending_ until the next
 * read of the data pipe takes it. Its size follows byte 0 of memory_, its picture the scene and
 * the running frame_. A read that finds nothing waiting counts as a signal too: with alternating
 * feet it ends one step and readies the other foot. The setters take mutex_ because they change
 * the state these answers work from.
 */
#include "simulators/simulated_plate.h"

#include <algorithm>

#include "simulators/pressure_images.h"

namespace simulators {

namespace {

// USB interface 2.0, logic 1.4, firmware 3.1 (bytes 0-1, 3-2 and 5-4).
constexpr SimulatedDevice::Version kPlateVersion = {2, 0, 4, 1, 1, 3, 0, 0};
constexpr uint8_t kElectrodeLevel = 160;
constexpr uint8_t kOffsetLevel = 20;
constexpr uint8_t kThresholdByte = 4;
constexpr uint8_t kUnsetLevel = 255;       // a level the factory never wrote
constexpr std::size_t kCornerLevels = 16;  // memory address of the five corner levels

}  // namespace

SimulatedPlate::SimulatedPlate(uint8_t sideSize, PlateScene scene)
    : SimulatedDevice(kPlateVersion), scene_(scene) {
  const uint8_t configuration[] = {sideSize, kElectrodeLevel, kOffsetLevel, kThresholdByte};
  std::copy(std::begin(configuration), std::end(configuration), memory_.begin());
  std::fill_n(memory_.begin() + kCornerLevels, 5, kUnsetLevel);
}

void SimulatedPlate::SetScene(PlateScene scene) {
  std::lock_guard lock(mutex_);
  scene_ = scene;
  frame_ = 0;
  pending_.clear();
}

PlateScene SimulatedPlate::Scene() const {
  std::lock_guard lock(mutex_);
  return scene_;
}

// kAlternate begins with the left foot. Clearing footShown_ keeps the host's first emptying of the
// pipe from swapping that foot before any image has shown it.
void SimulatedPlate::SetStepFoot(StepFoot foot) {
  std::lock_guard lock(mutex_);
  stepFoot_ = foot;
  stepSide_ = foot == StepFoot::kRight ? FootSide::kRight : FootSide::kLeft;
  footShown_ = false;
  footChanges_ = 0;
}

int SimulatedPlate::SensorsASide() const {
  const uint8_t byte0 = memory_[0];
  return byte0 == 64 || byte0 == 40 || byte0 == 32 ? byte0 : 48;
}

bool SimulatedPlate::AnswerOut(PlatePipe /*pipe*/, const UsbRequest& request) {
  switch (request.code) {
    case vardbox::kRequestElectrodeLevel:
      // The level travels in the high byte of the value: 0xA000 stores 160.
      memory_[1] = static_cast<uint8_t>(request.value >> 8);
      return true;
    case vardbox::kRequestOffsetLevel:
      memory_[2] = static_cast<uint8_t>(request.value >> 8);
      return true;
    case vardbox::kRequestConfiguration:
      memory_[3] = static_cast<uint8_t>(request.index >> 8);
      return true;
    case vardbox::kRequestAcquisitionControl: {
      const int side = SensorsASide();
      // The steps of an alternating walk differ in strength, by up to two fifths.
      const double strength = 1.0 - 0.1 * ((footChanges_ * 3) % 5);
      const bool step = scene_ != PlateScene::kStanding;
      pending_ =
          step ? StepImage(side, side, frame_, stepSide_, strength, scene_ == PlateScene::kCrossing)
               : StandingFeetImage(side, side, frame_);
      // Has to look before the header bytes go in: 0xA5 would make an empty frame count as one
      // with the foot on it.
      if (step && !footShown_)
        footShown_ =
            std::any_of(pending_.begin(), pending_.end(), [](uint8_t v) { return v != 0; });
      // The first three bytes carry no sensor value.
      pending_[0] = 0xA5;
      // Low byte first: frame 300 gives 44 and 1.
      pending_[1] = static_cast<uint8_t>(frame_);
      pending_[2] = static_cast<uint8_t>(frame_ >> 8);
      ++frame_;
      return true;
    }
    default:
      return false;
  }
}

int SimulatedPlate::ReadPending(PlatePipe pipe, std::span<uint8_t> buffer) {
  if (pipe != PlatePipe::kData) return 0;
  if (pending_.empty()) {
    // A read with no image asked for: the host empties the pipe before a recording.
    if (stepFoot_ == StepFoot::kAlternate && footShown_) {
      stepSide_ = stepSide_ == FootSide::kLeft ? FootSide::kRight : FootSide::kLeft;
      // Several empty reads in a row therefore swap the foot once.
      footShown_ = false;
      // The strength goes 1.0, 0.7, 0.9, 0.6, 0.8 for 0 to 4 changes, then repeats.
      ++footChanges_;
      frame_ = 0;
    }
    return 0;
  }
  // A buffer shorter than the image gets its beginning; the rest is dropped by the clear below.
  const std::size_t count = std::min(buffer.size(), pending_.size());
  std::copy_n(pending_.begin(), count, buffer.begin());
  pending_.clear();
  return static_cast<int>(count);
}

}  // namespace simulators

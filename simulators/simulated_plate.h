// A native USB plate (models 9, 11 and 14) behind PlateTransport: it answers the
// version and memory requests, keeps the levels and configuration written to it,
// and delivers one image on the data pipe after each single-image trigger.
#pragma once

#include <vector>

#include "simulators/pressure_images.h"
#include "simulators/simulated_device.h"

namespace simulators {

// What stands on the simulated plate.
enum class PlateScene {
  kStanding,  // two feet of a standing person, swaying slightly
  kStep,      // a foot rolling from heel to toe, between empty frames
  kCrossing,  // the same step walked across the plate, along its columns
};

// Which foot makes the steps of the step scene.
enum class StepFoot {
  kRight,
  kLeft,
  // Left first, then the other foot at each new recording: the host empties the plate's
  // pipe before each, and the step starts afresh from its heel strike, pressing a little
  // harder or softer than the one before, as no two steps are alike.
  kAlternate,
};

class SimulatedPlate : public SimulatedDevice {
 public:
  // Configuration byte 0 tells the sensors a side (64, 40, 32; other values mean 48).
  // Memory: the configuration at 0 (byte 1 electrode level, 2 offset level, 3 threshold
  // byte; requests 128, 129 and 131 rewrite them) and five unset corner levels at 16.
  explicit SimulatedPlate(uint8_t sideSize, PlateScene scene = PlateScene::kStanding);

  // Shows `scene` from its first image on, as a plate just opened would.
  void SetScene(PlateScene scene);
  PlateScene Scene() const;
  void SetStepFoot(StepFoot foot);

 protected:
  bool AnswerOut(PlatePipe pipe, const UsbRequest& request) override;
  int ReadPending(PlatePipe pipe, std::span<uint8_t> buffer) override;

 private:
  int SensorsASide() const;

  PlateScene scene_;
  StepFoot stepFoot_ = StepFoot::kRight;
  FootSide stepSide_ = FootSide::kRight;
  bool footShown_ = false;  // a step image with the foot on it since the last change
  int footChanges_ = 0;
  int frame_ = 0;
  std::vector<uint8_t> pending_;  // the image triggered and not read yet
};

}  // namespace simulators

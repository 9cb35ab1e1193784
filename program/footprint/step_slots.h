// The steps a multi-step recording holds: per foot, up to a fixed number of slots packed
// from the first, each with the key of the library's temporary step and the step's four
// curves (force, surface, peak and mean pressure, one point per image); the chosen step
// of each foot; and the mean curve that chooses one when a foot has three steps or more.
// No widget here: the window shows what this holds.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "footprint/mean_curve.h"
#include "shell/foot.h"

namespace vard99::multistep {

// No step chosen.
constexpr int kNoSelection = -1;

// Curve kinds, in the order each step's curves are made; the radio buttons' Tags.
enum CurveKind { kForce = 0, kSurface = 1, kPmax = 2, kPmoy = 3, kCurveKinds = 4 };

using Curve = ImageCurve;
using StepCurves = std::array<Curve, kCurveKinds>;

// One record of a captured step's list: what one image gives.
struct StepPoint {
  float surface = 0, pmax = 0, pmoy = 0;
};

// Force of an image from its surface and mean pressure: the pressure unit 1 (kPa) needs
// no conversion, the others are converted from their kilograms per square centimetre.
double StepForce(const StepPoint& point, int32_t pressureUnit);
// The four curves of a step from its list.
StepCurves CurvesOf(const std::vector<StepPoint>& points, int32_t pressureUnit);

// The curve nearest the mean: the smallest sum that is not zero, the first on equal
// sums; -1 when every sum is zero.
int NearestToMean(const Curve& mean, const std::vector<const Curve*>& curves);

class StepSlots {
 public:
  // 4 steps a foot on the single small plate, else 8.
  explicit StepSlots(int stepsPerFoot);

  int StepsPerFoot() const { return perFoot_; }
  int Count(uint8_t foot) const;
  int LeftCount() const { return Count(kLeftFoot); }
  int RightCount() const { return Count(kRightFoot); }
  bool Full(uint8_t foot) const { return Count(foot) >= perFoot_; }
  // Print and validate make sense with a step of each foot.
  bool PairPossible() const { return LeftCount() >= 1 && RightCount() >= 1; }

  // Slots count from 1: left 1..StepsPerFoot, right StepsPerFoot+1..2 x StepsPerFoot.
  int SlotOf(uint8_t foot, int number) const;
  uint8_t FootOf(int slot) const;
  int NumberOf(int slot) const;  // within its foot, from 1
  // The step's key, 0 for an empty slot or one out of range.
  int32_t Key(int slot) const;
  bool Holds(int slot) const { return Key(slot) > 0; }
  const StepCurves& Curves(uint8_t foot, int number) const;

  // The chosen slot of the foot, kNoSelection for none.
  int Selected(uint8_t foot) const;
  void Select(uint8_t foot, int slot);
  int SelectedLeft() const { return Selected(kLeftFoot); }
  int SelectedRight() const { return Selected(kRightFoot); }
  // Both chosen slots hold a step.
  bool PairChosen() const;

  // Keeps a new step at the end of its foot: the slot it took, 0 when the foot is full.
  int Keep(uint8_t foot, int32_t key, StepCurves curves);
  // Removes the step of `slot`; the steps behind it move up. False for an empty slot.
  bool Remove(int slot);
  // Moves the step of `slot` to the end of the other foot: the slot it took, 0 when the
  // slot is empty or the other foot full.
  int Move(int slot);

  // The foot's choice after a change: with one or two steps and none chosen, or a choice
  // past the last step, the first; from three steps on, the step whose curve of `kind`
  // is nearest the mean curve (the choice stays when none is). No step: none.
  void AutoSelect(uint8_t foot, int kind);
  // The mean of the foot's curves of `kind`; empty with fewer than two steps.
  Curve Mean(uint8_t foot, int kind) const;
  // The largest force of every step held, of both feet: the 100 % of the force curves
  // shown, as the graph window takes the larger peak of a measurement's two feet. 1 when
  // there is none.
  double ForceReference() const;

 private:
  struct Step {
    int32_t key = 0;
    StepCurves curves;
  };
  std::vector<Step>& Steps(uint8_t foot) { return foot == kLeftFoot ? left_ : right_; }
  const std::vector<Step>& Steps(uint8_t foot) const { return foot == kLeftFoot ? left_ : right_; }

  int perFoot_;
  std::vector<Step> left_, right_;
  int selectedLeft_ = kNoSelection, selectedRight_ = kNoSelection;
};

}  // namespace vard99::multistep

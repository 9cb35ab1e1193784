/*
 * Keeps the captured steps of each foot in a packed list and maps them to slot numbers that run
 * through the left foot first, then the right. CurvesOf turns a step's points into curves, Keep
 * stores them, and Mean and NearestToMean use them to find a representative step. The selections
 * are stored as slot numbers, separate from the lists, so changing a list does not adjust them.
 * AutoSelect does that afterwards.
 */
#include "footprint/step_slots.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vard99::multistep {

namespace {

constexpr int32_t kPressureKpa = 1;
// From kilograms per square centimetre to the force's unit.
constexpr double kFromKgPerCm2 = 0.09807;
constexpr double kSurfaceScale = 10;

}  // namespace

double StepForce(const StepPoint& point, int32_t pressureUnit) {
  // The product itself: neither the body weight nor a reference force divides it.
  const double pressure = pressureUnit == kPressureKpa ? point.pmoy : point.pmoy * kFromKgPerCm2;
  // With kPa, a mean pressure of 200 on a surface of 50 gives 200 / 10 * 50 = 1000.
  return pressure / kSurfaceScale * point.surface;
}

// All four curves get one value per point, so the same index means the same image in each.
StepCurves CurvesOf(const std::vector<StepPoint>& points, int32_t pressureUnit) {
  StepCurves curves;
  for (const StepPoint& p : points) {
    curves[kForce].push_back(StepForce(p, pressureUnit));
    curves[kSurface].push_back(p.surface);
    curves[kPmax].push_back(p.pmax);
    curves[kPmoy].push_back(p.pmoy);
  }
  return curves;
}

int NearestToMean(const Curve& mean, const std::vector<const Curve*>& curves) {
  int nearest = -1;
  // Starting at infinity lets the first non-zero sum win, and the strict comparison below keeps it
  // on a tie.
  double smallest = std::numeric_limits<double>::infinity();
  for (std::size_t n = 0; n < curves.size(); ++n) {
    const double sum = Deviation(mean, *curves[n]);
    if (sum != 0 && sum < smallest) {
      smallest = sum;
      nearest = static_cast<int>(n);
    }
  }
  return nearest;
}

StepSlots::StepSlots(int stepsPerFoot) : perFoot_(stepsPerFoot) {}

int StepSlots::Count(uint8_t foot) const {
  return static_cast<int>(Steps(foot).size());
}

int StepSlots::SlotOf(uint8_t foot, int number) const {
  // With 8 steps a foot, the third right step is slot 11; FootOf and NumberOf undo this.
  return foot == kLeftFoot ? number : perFoot_ + number;
}

uint8_t StepSlots::FootOf(int slot) const {
  return slot > perFoot_ ? kRightFoot : kLeftFoot;
}

int StepSlots::NumberOf(int slot) const {
  return slot > perFoot_ ? slot - perFoot_ : slot;
}

int32_t StepSlots::Key(int slot) const {
  // FootOf and NumberOf do not check their argument, so the range is tested first; slot 0 would
  // otherwise index before the list.
  if (slot < 1 || slot > 2 * perFoot_) return 0;
  const std::vector<Step>& steps = Steps(FootOf(slot));
  const int number = NumberOf(slot);
  return number <= static_cast<int>(steps.size()) ? steps[static_cast<std::size_t>(number - 1)].key
                                                  : 0;
}

const StepCurves& StepSlots::Curves(uint8_t foot, int number) const {
  // Unlike Key, this throws std::out_of_range when the foot has no step of that number.
  return Steps(foot).at(static_cast<std::size_t>(number - 1)).curves;
}

int StepSlots::Selected(uint8_t foot) const {
  return foot == kLeftFoot ? selectedLeft_ : selectedRight_;
}

void StepSlots::Select(uint8_t foot, int slot) {
  (foot == kLeftFoot ? selectedLeft_ : selectedRight_) = slot;
}

bool StepSlots::PairChosen() const {
  // A selection can outlive its step after Remove or Move, so each slot is checked again for a
  // step.
  return selectedLeft_ != kNoSelection && selectedRight_ != kNoSelection && Holds(selectedLeft_) &&
         Holds(selectedRight_);
}

int StepSlots::Keep(uint8_t foot, int32_t key, StepCurves curves) {
  if (Full(foot)) return 0;
  Steps(foot).push_back({key, std::move(curves)});
  // The count already includes the new step, so it is that step's number.
  return SlotOf(foot, Count(foot));
}

bool StepSlots::Remove(int slot) {
  if (!Holds(slot)) return false;
  std::vector<Step>& steps = Steps(FootOf(slot));
  // Closing the gap lowers the slot numbers of the later steps of this foot, so slot numbers held
  // elsewhere may now mean another step.
  steps.erase(steps.begin() + (NumberOf(slot) - 1));
  return true;
}

int StepSlots::Move(int slot) {
  if (!Holds(slot)) return 0;
  const uint8_t from = FootOf(slot);
  const uint8_t to = from == kLeftFoot ? kRightFoot : kLeftFoot;
  if (Full(to)) return 0;
  std::vector<Step>& source = Steps(from);
  const auto moved = source.begin() + (NumberOf(slot) - 1);
  // The two feet have separate lists, so this push leaves the iterator into source valid; the
  // erase must wait until the step has been moved out.
  Steps(to).push_back(std::move(*moved));
  source.erase(moved);
  return SlotOf(to, Count(to));
}

Curve StepSlots::Mean(uint8_t foot, int kind) const {
  const std::vector<Step>& steps = Steps(foot);
  if (steps.size() < 2) return {};
  std::vector<const Curve*> curves;
  for (const Step& s : steps) curves.push_back(&s.curves[static_cast<std::size_t>(kind)]);
  return MeanCurve(curves);
}

double StepSlots::ForceReference() const {
  double largest = 0;
  for (const auto* steps : {&left_, &right_})
    for (const Step& s : *steps)
      for (double f : s.curves[kForce]) largest = std::max(largest, f);
  // The fallback of 1 keeps the result usable as a divisor when no force is above zero.
  return largest > 0 ? largest : 1.0;
}

void StepSlots::AutoSelect(uint8_t foot, int kind) {
  const int count = Count(foot);
  if (count == 0) {
    Select(foot, kNoSelection);
    return;
  }
  const int selected = Selected(foot);
  const int number = selected == kNoSelection ? kNoSelection : NumberOf(selected);
  // With 4 steps a foot, right slot 7 is number 3; once two steps remain it is past the end, and
  // slot 5 is chosen.
  if ((count <= 2 && selected == kNoSelection) || number > count) Select(foot, SlotOf(foot, 1));
  if (count > 2) {
    std::vector<const Curve*> curves;
    for (const Step& s : Steps(foot)) curves.push_back(&s.curves[static_cast<std::size_t>(kind)]);
    // With three or more steps this overrides an earlier choice, unless all curves match the mean
    // and the result is -1.
    const int nearest = NearestToMean(Mean(foot, kind), curves);
    if (nearest >= 0) Select(foot, SlotOf(foot, nearest + 1));
  }
}

}  // namespace vard99::multistep

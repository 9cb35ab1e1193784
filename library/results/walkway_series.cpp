/*
 * Turns the results held in a TDrResults into the records and integers that a host reads, without
 * changing them. Calculate must have returned 1 before, as the image results, MaxForce and table
 * entries are taken as they stand. The step and walk series read ImageResults, the comparisons
 * work on two record lists made elsewhere, and the summaries read the step table. In the records
 * F0 is the surface, F1 the peak, F2 the mean, F3 the value sum and F5 the force.
 */
#include "results/walkway_series.h"

#include <algorithm>
#include <cmath>

namespace vardbox {

namespace {

// First entries of the eight left/right pairs of the table.
constexpr int kPairs[] = {26, 29, 32, 35, 38, 41, 44, 47};
constexpr float kPercent = 100.0f;

// The same product as in Calculate, so that a force divided by MaxForce compares like with like.
float Force(float mean, float surface, float forceUnit) {
  return mean * forceUnit * 0.1f * surface;
}

int32_t Hundredths(float value) { return static_cast<int32_t>(std::nearbyint(value * 100.0)); }

// The steps' images run from the first image to the end image, both included, inside
// the results there are.
void ImageRange(const TDrResults& r, int step, int& first, int& last) {
  // Clamped on both sides; a step without images in the results leaves last below first, and the
  // caller's loop does not run.
  first = std::max(r.E[kWalkFirstImage + step], 0);
  last = std::min<int>(r.E[kWalkEndImage + step], static_cast<int>(r.ImageResults.size()) - 1);
}

}  // namespace

// The image index is not checked, so it must be an entry of ImageResults, and the step 0 to 3.
TDrResultRec OneImageRecord(const TDrResults& r, int image, int step) {
  const TImgRes& i = r.ImageResults[image];
  TDrResultRec rec;
  rec.F0 = i.StepSurface[step];
  rec.F1 = rec.F0 > 0 ? i.StepPeak[step] : 0;
  rec.F2 = i.StepMean[step];
  rec.F3 = static_cast<float>(i.StepSum[step]);
  return rec;
}

std::vector<TDrResultRec> StepImageSeries(const TDrResults& r, int step, float forceUnit) {
  std::vector<TDrResultRec> out;
  int first = 0, last = -1;
  ImageRange(r, step, first, last);
  for (int k = first; k <= last; ++k) {
    const TImgRes& i = r.ImageResults[k];
    TDrResultRec rec;
    rec.F0 = i.StepSurface[step];
    // The peak is that of the image, so while two feet are down it may belong to the other step.
    rec.F1 = rec.F0 > 0 ? static_cast<float>(i.PeakAcc) : 0;
    rec.F2 = i.StepMean[step];
    rec.F3 = static_cast<float>(i.LoadSum);
    rec.F5 = rec.F0 > 0 ? Force(rec.F2, rec.F0, forceUnit) : 0;
    out.push_back(rec);
  }
  return out;
}

std::vector<TDrResultRec> WholeWalkSeries(const TDrResults& r, int step, float forceUnit) {
  int partner = -1;
  // The same foot lands on every second step, so the partner is two steps on. A partner that was
  // not found has zeros and adds nothing to the sums.
  if (step == 0 && r.StepCount > 1) partner = 2;
  if (step == 1 && r.StepCount > 2) partner = 3;
  std::vector<TDrResultRec> out;
  out.reserve(r.ImageResults.size());
  for (const TImgRes& i : r.ImageResults) {
    TDrResultRec rec;
    rec.F0 = i.StepSurface[step];
    rec.F2 = i.StepMean[step];
    rec.F3 = static_cast<float>(i.StepSum[step]);
    rec.F1 = rec.F0 > 0 ? i.StepPeak[step] : 0;
    if (partner >= 0) {
      rec.F0 += i.StepSurface[partner];
      rec.F2 += i.StepMean[partner];
      rec.F3 += static_cast<float>(i.StepSum[partner]);
      rec.F1 = rec.F0 > 0 ? static_cast<float>(i.PeakAcc) : 0;
    }
    // A force of half MaxForce gives 50. MaxForce is never 0 after Calculate.
    rec.F5 = rec.F0 > 0 ? Force(rec.F2, rec.F0, forceUnit) * kPercent / r.MaxForce : 0;
    out.push_back(rec);
  }
  return out;
}

std::vector<TDrResultRec> SideDifferences(const std::vector<TDrResultRec>& side0,
                                          const std::vector<TDrResultRec>& side1) {
  std::vector<TDrResultRec> out;
  // The shorter list sets the length; records without a counterpart are dropped.
  for (std::size_t k = 0; k < side0.size() && k < side1.size(); ++k) {
    TDrResultRec rec;
    rec.F5 = side0[k].F5 - side1[k].F5;
    rec.F0 = side0[k].F0 - side1[k].F0;
    rec.F1 = side0[k].F1 - side1[k].F1;
    rec.F2 = side0[k].F2 - side1[k].F2;
    out.push_back(rec);
  }
  return out;
}

std::vector<TDrResultRec> SideRatios(const std::vector<TDrResultRec>& side0,
                                     const std::vector<TDrResultRec>& side1) {
  // Testing for a positive divisor avoids both a division by 0 and a ratio to a negative value.
  const auto ratio = [](float a, float b) { return b > 0 ? a / b : 0.0f; };
  std::vector<TDrResultRec> out;
  TDrResultRec sums;
  for (std::size_t k = 0; k < side0.size() && k < side1.size(); ++k) {
    TDrResultRec rec;
    rec.F5 = ratio(side0[k].F5, side1[k].F5);
    rec.F0 = ratio(side0[k].F0, side1[k].F0);
    rec.F1 = ratio(side0[k].F1, side1[k].F1);
    rec.F2 = ratio(side0[k].F2, side1[k].F2);
    sums.F5 += rec.F5;
    sums.F0 += rec.F0;
    sums.F1 += rec.F1;
    sums.F2 += rec.F2;
    out.push_back(rec);
  }
  if (out.size() > 1) {
    const float n = static_cast<float>(out.size() - 1);
    // F3 and F4 stay 0, since no ratio is made of sums or times.
    out.push_back({sums.F0 / n, sums.F1 / n, sums.F2 / n, 0, 0, sums.F5 / n});
  }
  return out;
}

std::vector<int32_t> WalkSummary(const TDrResults& r) {
  std::vector<int32_t> out;
  for (int first : kPairs) {
    out.push_back(r.E[first]);
    out.push_back(r.E[first + 1]);
  }
  int32_t angle0 = Hundredths(r.Single(kWalkAngle)), angle1 = Hundredths(r.Single(kWalkAngle + 1));
  // The angles are those of steps 0 and 1; like the pairs they read left, right.
  if (r.FirstFoot == 2) std::swap(angle0, angle1);
  out.push_back(angle0);
  out.push_back(angle1);
  return out;
}

// Both entries hold singles by their bits and must go through Single before they are scaled.
std::vector<int32_t> SpeedAndCadence(const TDrResults& r) {
  return {Hundredths(r.Single(kWalkSpeed)), Hundredths(r.Single(kWalkCadence))};
}

}  // namespace vardbox

// The record requests of the walkway results as the host reads them: one image of a
// step, the images of a step, the whole walk, the side comparisons and the summary.
#pragma once

#include <cstdint>
#include <vector>

#include "results/walkway_results.h"

namespace vardbox {

// Image `image` (an entry of ImageResults) of step `step`: surface, peak, mean, sum.
TDrResultRec OneImageRecord(const TDrResults& r, int image, int step);
// One record per image from the step's first image to its end image, both included:
// surface, peak of the image, mean, sum of the image, force.
std::vector<TDrResultRec> StepImageSeries(const TDrResults& r, int step, float forceUnit);
// One record per entry of ImageResults: the step with its partner step (step 2 for step
// 0, step 3 for step 1, when the walk has them), force in percent of MaxForce.
std::vector<TDrResultRec> WholeWalkSeries(const TDrResults& r, int step, float forceUnit);
// Side 0 minus side 1, record by record: force, surface, peak and mean.
std::vector<TDrResultRec> SideDifferences(const std::vector<TDrResultRec>& side0,
                                          const std::vector<TDrResultRec>& side1);
// Side 0 over side 1 (0 where side 1 is not positive), then, with more than one record,
// a record of their sums divided by the number of records less one.
std::vector<TDrResultRec> SideRatios(const std::vector<TDrResultRec>& side0,
                                     const std::vector<TDrResultRec>& side1);
// The eight left/right pairs, then the foot angles x 100 of the first two steps, left
// first like the pairs.
std::vector<int32_t> WalkSummary(const TDrResults& r);
// Speed and cadence, x 100.
std::vector<int32_t> SpeedAndCadence(const TDrResults& r);

}  // namespace vardbox

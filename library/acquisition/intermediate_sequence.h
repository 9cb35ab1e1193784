// A new acquisition made of a range of images of another one: the part of a recording
// that the user keeps, stored as a record of its own.
#pragma once

#include <cstdint>

namespace vardbox {

class TAcqui;

// First and last image of each foot's step to keep, counted from 0 within the step.
struct TSeqRange {
  int32_t FirstLeft = 0;
  int32_t LastLeft = 0;
  int32_t FirstRight = 0;
  int32_t LastRight = 0;
};

// Fills the empty `target` with the images of `source` that the range keeps, blank
// images where a foot's range does not reach, normalised and with its maximum images:
// its image count, or -1 (target untouched) when an index lies outside its step or
// outside the images held, or when the range keeps no image.
int32_t BuildIntermediateSeq(const TAcqui& source, const TSeqRange& range, TAcqui& target);

}  // namespace vardbox

/*
 * Keeps the selection's start at or below its end by pushing the other thumb along: from 20 to 80,
 * setting the start to 90 gives 90 to 90.
 */
#include "records/range_values.h"

namespace vard99 {

bool RangeValues::SetSelStart(double v) {
  if (v == selStart_ || !Inside(v)) return false;
  selStart_ = v;
  if (v > selEnd_) selEnd_ = v;
  return true;
}

bool RangeValues::SetSelEnd(double v) {
  if (v == selEnd_ || !Inside(v)) return false;
  selEnd_ = v;
  if (v < selStart_) selStart_ = v;
  return true;
}

bool RangeValues::SetMin(double v) {
  if (v == min_) return false;
  min_ = v;
  return true;
}

bool RangeValues::SetMax(double v) {
  if (v == max_) return false;
  max_ = v;
  return true;
}

}  // namespace vard99

// The value rules of the two-thumb range control, without a widget: the settings read
// the working-hour ranges through them as the ranges window would hold them.
#pragma once

namespace vard99 {

class RangeValues {
 public:
  double Min() const { return min_; }
  double Max() const { return max_; }
  double SelStart() const { return selStart_; }
  double SelEnd() const { return selEnd_; }
  double SelLength() const { return selEnd_ - selStart_; }

  // Each returns true when the selection changed (the control then tells its owner).
  // A value equal to the present one or outside Min to Max is ignored; a start set
  // above the end moves the end with it, an end set below the start the start.
  bool SetSelStart(double v);
  bool SetSelEnd(double v);
  // The bounds change alone: the selection stays as it is. True when the bound changed.
  bool SetMin(double v);
  bool SetMax(double v);

 private:
  bool Inside(double v) const { return v >= min_ && v <= max_; }

  double min_ = 0;
  double max_ = 100;
  double selStart_ = 20;
  double selEnd_ = 80;
};

}  // namespace vard99

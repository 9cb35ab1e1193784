// The deviation curves of the live balance display: the scrolling values, their alarm
// limits and how a limit follows the mouse, and the labels of their value axis.
#pragma once

#include <string>
#include <vector>

namespace vardbox {

// The values move one place towards the start (the first goes to the end) and the new
// value takes the last place.
void ScrollIn(std::vector<float>& values, float value);

// Two alarm limits, each a positive distance from 0; 0 means no limit.
struct TDeviationLimits {
  float Upper = 1.0f;
  float Lower = 1.0f;
};

// A value beyond a limit in force; a value equal to it is not.
bool InAlarm(const TDeviationLimits& limits, float value);

enum class TLimitGrip { None, Upper, Lower };

// The limit under the axis value where the mouse was pressed: the value, rounded to a
// whole number, equal to the upper limit or to minus the lower one.
TLimitGrip GripAt(const TDeviationLimits& limits, double axisValue);

// The gripped limit follows the axis value, rounded to a whole number, as long as it
// stays on its side of 0 and on the axis (so a limit never reaches 0). True when it moved.
bool DragLimit(TDeviationLimits& limits, TLimitGrip grip, double axisValue, double axisMin,
               double axisMax);

// A value-axis label: one to four decimals, with `separator` as decimal separator.
std::string AxisLabel(double value, char separator);

}  // namespace vardbox

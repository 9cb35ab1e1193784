// What the new-measurement flow and the acquisition page share: the settings window's
// values they read, the measurement's type letter and the straightening rule.
#pragma once

#include <QString>
#include <cstdint>

#include "settings/settings_model.h"
#include "shell/plate_family.h"
#include "shell/measure_kind.h"

namespace vard99 {

// A box of the settings is ticked; false without the settings window.
bool SettingTicked(bool Settings::*box);
// The text of an edit of the settings; empty without the settings window.
QString SettingText(QString Settings::*edit);

// The measurement kind a kind of the chooser records; None for a kind without one.
MeasureKind ChosenMeasureKind(int kind, PlateFamilyCode plateFamily);

enum : uint8_t { kTurnLeft = 0, kTurnRight = 1, kTurnNone = 2 };
// The way a foot that walked across the plate is turned upright, from the x of its
// centre of pressure in its first and last image: a centre moving to smaller x turns it
// right.
uint8_t StraighteningTurn(float firstX, float lastX);
// A step's centre of pressure rolls from heel to toes, 10 cm and more; a person standing
// sways it by a few millimetres. Below this travel its direction is noise.
inline constexpr float kStraighteningTravelMm = 30.0f;
// The way a foot of a dynamic recording is turned upright (heel at the bottom, toes at
// the top), from its centre of pressure in its first and last image: a foot whose
// centre moved along the plate's lines, or less than kStraighteningTravelMm, stands as it
// was recorded and is not turned; one whose centre moved across is turned as above.
uint8_t StraighteningTurn(float firstX, float firstY, float lastX, float lastY);

}  // namespace vard99

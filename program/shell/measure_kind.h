// The kind of a measurement. The database keeps it as a letter in Mesure.TYPE; the
// program reads and writes that letter through the two functions below only.
#pragma once

#include <string>

namespace vard99 {

enum class MeasureKind : char {
  None = '\0',     // no measurement row, or an empty letter
  Static = 'S',
  Dynamic = 'D',   // two-feet dynamic: both feet, a pair of slots
  Posture = 'P',   // posture on the pressure plate
  Coupled = 'C',   // pressure plate and posture plate together
  Walkway = 'T',
  Imported = 'W',  // a posture recording imported from the earlier posture product
};

// The kind of a stored letter (its first character); None for an empty text. A letter of
// no kind above stays as it is and equals none of them.
MeasureKind KindFromStored(const std::string& type);

// The letter stored for a kind; empty for None.
std::string StoredKind(MeasureKind kind);

}  // namespace vard99

// The kinds of acquisition, by the code stored in the TypeAcq field of the records and
// given by the host to VDCreate.
#pragma once

#include <cstdint>

namespace vardbox {

enum class TAcqType : uint8_t {
  Static = 0,        // one image of both feet standing
  TwoFeet = 1,       // two-feet dynamic: one step of each foot, the right foot's after the left's
  Sequence = 2,      // timed sequence of images
  SingleImage = 3,   // one image recorded as it stands
  Coupled = 4,       // pressure plate and posture plate together
  Walkway = 5,       // steps on the walkway
  Stabilometry = 6,  // posture plate alone
};

// The stored code of a type, and the type of a stored or given code.
constexpr uint8_t CodeOf(TAcqType type) { return static_cast<uint8_t>(type); }
constexpr TAcqType AcqTypeOf(int code) { return static_cast<TAcqType>(code); }

}  // namespace vardbox

// The gain of the steps of a multi-step series.
#pragma once

namespace vardbox {

// Set by the first step of a series so that every later step is scaled alike; 0 when
// the library is loaded.
extern float StepGain;

}  // namespace vardbox

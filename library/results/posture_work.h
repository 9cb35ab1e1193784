// Work arrays of the posture computations, kept by each thread for its life: allocated
// per call, they grew and trimmed the heap at every call, which cost more than the
// computations themselves.
#pragma once

#include <vector>

namespace vardbox {

struct TPostureWork {
  std::vector<double> x, y;             // a window read (ComputeStats, the spectra)
  std::vector<float> windowed, s, h;  // one axis weighed, and its spectra
};

// The calling thread's work arrays; an operation that uses them calls no other that does.
inline TPostureWork& PostureWork() {
  thread_local TPostureWork work;
  return work;
}

}  // namespace vardbox

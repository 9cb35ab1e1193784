// Weighting windows applied to a posture axis before its spectrum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vardbox {

// Window codes as the main program lists them.
enum TSpectralWindow : uint8_t {
  kWindowNaturel = 0,
  kWindowTriangle = 1,
  kWindowBlackman = 2,
  kWindowCloche = 3,
  kWindowSinus = 4,
  kWindowCosinus = 5,
  kWindowParzen = 6,
  kWindowHamming = 7,
  kWindowHanning = 8,
};

// Weight of sample t of n under a window code; unknown codes weigh every sample 1.
double WindowWeight(uint8_t code, std::size_t t, std::size_t n);

// The weights of the n samples.
std::vector<double> WindowWeights(uint8_t code, std::size_t n);
// The same, computed once for the few codes and lengths asked for lately.
std::shared_ptr<const std::vector<double>> KeptWindowWeights(uint8_t code, std::size_t n);

}  // namespace vardbox

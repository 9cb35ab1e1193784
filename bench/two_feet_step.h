// The two-feet acquisition the foot-result and load benchmarks measure: 400 images of
// 64 x 64, a footprint in each half of the step.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "acquisition/acquisition.h"

namespace bench {

constexpr int kStepSide = 64;
constexpr int kStepImages = 400;

// Fills `a`, whose plate is already a 64 x 64 one: each footprint an ellipse whose load
// rises and falls over its half of the step, with a little sensor noise; the two
// maximum images left empty.
inline void RecordTwoFeetStep(vardbox::TAcqui& a) {
  a.TypeAcq = vardbox::TAcqType::TwoFeet;
  a.DimImage = kStepSide * kStepSide;
  a.NbImages = kStepImages;
  a.Poids = 70;
  a.Frequence = 100;
  a.Images.assign(std::size_t{kStepImages + 2} * a.DimImage, 0);
  uint32_t noise = 12345;
  for (int k = 0; k < kStepImages; ++k) {
    const bool left = k < kStepImages / 2;
    const double phase = std::sin(3.14159 * (k % (kStepImages / 2)) / (kStepImages / 2));
    const double cx = left ? 18 : 46, cy = 32;
    for (int y = 0; y < kStepSide; ++y) {
      for (int x = 0; x < kStepSide; ++x) {
        const double r = std::pow((x - cx) / 9.0, 2) + std::pow((y - cy) / 24.0, 2);
        if (r >= 1) continue;
        noise = noise * 1103515245 + 12345;
        const double v = 240 * (1 - r) * phase + (noise >> 28);
        a.Images[(std::size_t(k) * kStepSide + y) * kStepSide + x] =
            static_cast<uint8_t>(std::min(v, 255.0));
      }
    }
  }
}

}  // namespace bench

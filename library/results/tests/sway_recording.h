// A 4096-frame posture recording at 40 Hz like a patient's sway: a random walk with two
// slow oscillations. The posture benchmark measures on it and the tests that hold the
// results to their recorded values compute on it.
#pragma once

#include <cmath>
#include <numbers>
#include <random>

#include "results/posture_input.h"

namespace vardbox::posture_test {

inline TPostureInput SwayRecording(int frames = 4096) {
  constexpr int kFrequency = 40;
  constexpr double kPi = std::numbers::pi;
  TPostureInput input;
  std::mt19937 gen(11);
  std::normal_distribution<double> noise(0, 0.3);
  double x = 2, y = 25;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kFrequency;
    x += noise(gen);
    y += noise(gen);
    input.Samples.push_back(static_cast<float>(x + 4 * std::sin(2 * kPi * 0.3 * t)));
    input.Samples.push_back(static_cast<float>(y + 6 * std::cos(2 * kPi * 0.2 * t)));
  }
  input.FilteredSamples = input.Samples;
  input.Frequence = kFrequency;
  input.Taille = 172;
  input.Pointure = 41;
  input.SpectrumKind = 1;
  input.SpectrumWindow = 7;
  return input;
}

}  // namespace vardbox::posture_test

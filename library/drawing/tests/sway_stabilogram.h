// A posture recording of 4096 frames at 40 Hz with every layer of its stabilogram
// switched on: random walk plus slow sway, its filtered copy a smoother one, foot
// pictures half black. The stabilogram benchmark draws it and a test holds its picture
// to the one recorded. Sets the library's posture mode and display options.
#pragma once

#include <QColor>
#include <QImage>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "acquisition/acquisition.h"
#include "settings/display_options.h"
#include "settings/library_state.h"

namespace vardbox::testing {

inline void SwayStabilogram(TAcqui& a) {
  constexpr int kFrames = 4096;
  constexpr int kFrequency = 40;
  PostureMode = true;
  PairsPerFrame = 1;
  PostureSampleOffset = 0;
  std::mt19937 gen(7);
  std::normal_distribution<double> noise(0, 0.4);
  std::vector<float> raw, filtered;
  double x = 3, y = 15;
  for (int i = 0; i < kFrames; ++i) {
    const double t = static_cast<double>(i) / kFrequency;
    x += noise(gen) - 0.01 * (x - 3);
    y += noise(gen) - 0.01 * (y - 15);
    const double sx = x + 6 * std::sin(2 * std::numbers::pi * 0.3 * t);
    const double sy = y + 9 * std::cos(2 * std::numbers::pi * 0.2 * t);
    raw.push_back(static_cast<float>(sx));
    raw.push_back(static_cast<float>(sy));
    filtered.push_back(static_cast<float>(0.5 * (sx + x)));
    filtered.push_back(static_cast<float>(0.5 * (sy + y)));
  }
  const auto bytes = [](const std::vector<float>& singles) {
    TStream out(singles.size() * sizeof(float));
    std::memcpy(out.data(), singles.data(), out.size());
    return out;
  };
  a.Samples = bytes(raw);
  a.FilteredSamples = bytes(filtered);
  a.NbImages = kFrames;
  a.Frequence = kFrequency;
  a.Taille = 172;
  a.Pointure = 41;
  a.RefOffsetY = 20;
  a.ViewZoom = 1.0f;
  QImage foot(90, 160, QImage::Format_RGB32);
  foot.fill(Qt::white);
  for (int row = 0; row < 160; ++row)
    for (int col = 0; col < 45; ++col) foot.setPixelColor(col, row, Qt::black);
  a.LeftFootPicture = std::make_unique<QImage>(foot);
  a.RightFootPicture = std::make_unique<QImage>(foot.mirrored(true, false));
  a.ShowEllipse = a.ShowGrid = a.ShowRefAxes = a.ShowRefPoints = true;
  a.ShowSlope = a.ShowFeet = a.ShowFootSchema = true;
  TDisplayOptions& o = DisplayOptions;
  o.OptCopTrace = o.OptLeftCopTrace = o.OptRightCopTrace = 1;
  o.OptStatoGlobal = o.OptStatoCG = o.OptImageNumber = o.OptImageCount = 1;
  o.OptJoinPoints = 1;
}

}  // namespace vardbox::testing

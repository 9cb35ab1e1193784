// Posture sample frames for the posture result tests.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace vardbox::posture_test {

using Point = std::pair<double, double>;

// Frames of pairsPerFrame pairs; the given point sits at single `offset` of each frame
// and the other pairs hold a marker that no computation should read.
inline std::vector<float> Frames(const std::vector<Point>& points, int pairsPerFrame = 1,
                                 int offset = 0, float marker = -999.0f) {
  std::vector<float> frames(points.size() * 2 * pairsPerFrame, marker);
  for (std::size_t i = 0; i < points.size(); ++i) {
    frames[i * 2 * pairsPerFrame + offset] = static_cast<float>(points[i].first);
    frames[i * 2 * pairsPerFrame + offset + 1] = static_cast<float>(points[i].second);
  }
  return frames;
}

// The used pairs of a stream as points.
inline std::vector<Point> PointsOf(const std::vector<float>& frames, int pairsPerFrame = 1,
                                   int offset = 0) {
  std::vector<Point> points;
  for (std::size_t i = 0; i + 2 * pairsPerFrame <= frames.size(); i += 2 * pairsPerFrame) {
    points.emplace_back(frames[i + offset], frames[i + offset + 1]);
  }
  return points;
}

}  // namespace vardbox::posture_test

// The centre-of-gravity estimate of a posture channel: an inverted-pendulum smoother
// solving y(i) - lambda (y(i-1) - 2 y(i) + y(i+1)) = x(i) in overlapping blocks.
#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/matrix_inverse.h"
#include "results/result_posturo.h"

namespace vardbox {

namespace {

constexpr double kInverseGravity = 0.10197214121102115;  // 1 / 9.80665 m/s2
constexpr double kPendulumRatio = 0.659;                 // pendulum length over patient height
constexpr int64_t kBlockSeconds = 10;                    // length of a solved block
constexpr int64_t kSingleBlockBelow = 12;  // a recording shorter than this is one block
constexpr int64_t kStepSeconds = 5;        // blocks overlap by half
constexpr int64_t kHeldSeconds = 3;        // the ends are held flat over this

}  // namespace

void TResultPosturo::BuildCogStream(std::span<const float> rawStream, std::span<float> cogStream,
                                    float heightMetres, int32_t frequency) {
  const std::size_t frameSingles = 2 * static_cast<std::size_t>(Acqui.PairsPerFrame);
  const std::size_t offset = Acqui.PostureSampleOffset;
  if (offset + 2 > frameSingles) return;
  const int64_t n = static_cast<int64_t>(rawStream.size() / frameSingles);
  FrameCount = static_cast<uint16_t>(std::min<int64_t>(n, std::numeric_limits<uint16_t>::max()));
  if (n == 0 || frequency <= 0) return;
  const int64_t f = frequency;

  std::vector<double> inX(n), inY(n);
  double sumX = 0, sumY = 0;
  for (int64_t i = 0; i < n; ++i) {
    inX[i] = rawStream[i * frameSingles + offset];
    inY[i] = rawStream[i * frameSingles + offset + 1];
    sumX += inX[i];
    sumY += inY[i];
  }
  MeanX = sumX / n;
  MeanY = sumY / n;
  for (int64_t i = 0; i < n; ++i) {
    inX[i] -= MeanX;
    inY[i] -= MeanY;
  }

  const double alpha = heightMetres * kInverseGravity * kPendulumRatio;
  const double lambda = static_cast<double>(f * f) * alpha;
  const int64_t r = kSingleBlockBelow * f > n ? n : kBlockSeconds * f;
  std::vector<float> inverse(r * r, 0.0f);
  for (int64_t i = 0; i < r; ++i) {
    inverse[i * r + i] = static_cast<float>(1 + 2 * lambda);
    if (i > 0) inverse[i * r + i - 1] = static_cast<float>(-lambda);
    if (i + 1 < r) inverse[i * r + i + 1] = static_cast<float>(-lambda);
  }
  InvertMatrix(inverse, static_cast<std::size_t>(r));

  // Decay of a block's start value into the block.
  const double omega = std::sqrt(1 / alpha);
  std::vector<double> decay(r);
  for (int64_t t = 0; t < r; ++t) decay[t] = std::exp(-omega * static_cast<double>(t + 1) / f);

  std::vector<double> outX(n, 0), outY(n, 0);
  const auto solveBlock = [&](int64_t start, double carryX, double carryY) {
    for (int64_t i = start; i < start + r; ++i) {
      const float* row = &inverse[(i - start) * r];
      double x = 0, y = 0;
      for (int64_t k = 0; k < r; ++k) {
        x += row[k] * inX[start + k];
        y += row[k] * inY[start + k];
      }
      outX[i] = x + carryX * decay[i - start];
      outY[i] = y + carryY * decay[i - start];
    }
  };
  const int64_t step = kStepSeconds * f;
  int64_t start = 0;
  double carryX = 0, carryY = 0;
  while (start + r - 1 <= n - 1) {
    solveBlock(start, carryX, carryY);
    start += step;
    if (start + r - 1 <= n - 1) {
      carryX = outX[start - 1];
      carryY = outY[start - 1];
    }
  }
  // The closing block ends on the last frame (a single block already does).
  if (n > r) solveBlock(n - r, outX[n - r - 1], outY[n - r - 1]);

  // One frame of the raw layout per frame, the estimate in the used pair; the first
  // and last three seconds are held flat.
  const int64_t frames = std::min<int64_t>(n, cogStream.size() / frameSingles);
  std::copy_n(rawStream.begin(), frames * frameSingles, cogStream.begin());
  const auto put = [&](int64_t frame, int64_t source) {
    cogStream[frame * frameSingles + offset] = static_cast<float>(MeanX + outX[source]);
    cogStream[frame * frameSingles + offset + 1] = static_cast<float>(MeanY + outY[source]);
  };
  const int64_t held = kHeldSeconds * f;
  const int64_t head = std::clamp<int64_t>(held, 0, n - 1);
  const int64_t tail = std::clamp<int64_t>(n - held - 1, 0, n - 1);
  for (int64_t i = 0; i < std::min(held, frames); ++i) put(i, head);
  for (int64_t i = held; i < n - held && i < frames; ++i) put(i, i);
  for (int64_t i = std::max<int64_t>(n - held, 0); i < frames; ++i) put(i, tail);
}

}  // namespace vardbox

// Reading the posture sample windows of a TResultPosturo.
#include <algorithm>
#include <limits>

#include "results/result_posturo.h"

namespace vardbox {

// An incomplete last frame is dropped, no pairs per frame gives 0, and the count stops at 65535
// instead of wrapping in its 16 bits.
void TResultPosturo::CountFrames() {
  const std::size_t frameSingles = 2 * static_cast<std::size_t>(Acqui.PairsPerFrame);
  const std::size_t frames = frameSingles ? Acqui.Samples.size() / frameSingles : 0;
  FrameCount =
      static_cast<uint16_t>(std::min<std::size_t>(frames, std::numeric_limits<uint16_t>::max()));
}

std::size_t TResultPosturo::WindowFrames(int pass) const {
  const std::vector<float>& stream = pass == kRawPass ? Acqui.Samples : Acqui.FilteredSamples;
  const std::size_t frameSingles = 2 * static_cast<std::size_t>(Acqui.PairsPerFrame);
  // This also returns for 0 pairs per frame, before the division below.
  if (Acqui.PostureSampleOffset + 2u > frameSingles) return 0;
  return std::min<std::size_t>(FrameCount, stream.size() / frameSingles);
}

// Both vectors end with the same length, whatever they held before.
void TResultPosturo::ReadWindow(int pass, std::vector<double>& x, std::vector<double>& y) const {
  const std::vector<float>& stream = pass == kRawPass ? Acqui.Samples : Acqui.FilteredSamples;
  const std::size_t frameSingles = 2 * static_cast<std::size_t>(Acqui.PairsPerFrame);
  const std::size_t n = WindowFrames(pass);
  const double lf = Acqui.LengthFactor;
  x.resize(n);
  y.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    // In a coupled recording a frame has 8 singles and the pair starts at 6, so frame 2 is read at
    // 22 and 23.
    const float* pair = &stream[i * frameSingles + Acqui.PostureSampleOffset];
    x[i] = lf * pair[0];
    // BaseOffset is in millimetres, so it must come off before the length factor is applied.
    y[i] = (pair[1] - BaseOffset) * lf;
  }
}

// A shorter stream cuts the series off; a longer one keeps its old values past the window.
void TResultPosturo::ExtractXY(std::span<float> streamX, std::span<float> streamY, int pass) const {
  std::vector<double> x, y;
  ReadWindow(pass, x, y);
  for (std::size_t i = 0; i < x.size() && i < streamX.size(); ++i) {
    streamX[i] = static_cast<float>(x[i]);
  }
  for (std::size_t i = 0; i < y.size() && i < streamY.size(); ++i) {
    streamY[i] = static_cast<float>(y[i]);
  }
}

}  // namespace vardbox

// Graph series of a posture sample window: histograms and correlations.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "numeric/plate_coordinates.h"
#include "results/result_posturo.h"
#include "platform/text.h"

namespace vardbox {

namespace {

constexpr int kHistogramHalfWidth = 480;  // mm each side of the offset; farther values pile up

int HistogramBin(double v) {
  const int64_t mm =
      std::clamp<int64_t>(platform::roundHalfEven(v), -kHistogramHalfWidth, kHistogramHalfWidth);
  return static_cast<int>(mm) + kHistogramHalfWidth;
}

// The direction sector 0..36 of a point around the offset; sector 18 is the +X axis.
int SectorOf(double x, double y) {
  constexpr double pi = std::numbers::pi;
  double theta = x != 0 ? std::atan(y / x) : SignOf(y) * pi / 2;
  if (y < 0 && x < 0) {
    theta -= pi;
  } else if (y > 0 && x < 0) {
    theta += pi;
  }
  const int64_t sector = platform::roundHalfEven(theta / (2 * pi / 36) + 18);
  return static_cast<int>(std::clamp<int64_t>(sector, 0, kSectorCount - 1));
}

// Correlation of the first m values of r with the m values of s from each lag on.
// Covariance and spreads share the count m, so lag 0 of a series with itself is 1.
std::vector<double> LaggedCorrelation(const std::vector<double>& r, const std::vector<double>& s,
                                      std::size_t m) {
  const double count = static_cast<double>(m);
  double sumR = 0, sumR2 = 0;
  for (std::size_t j = 0; j < m; ++j) {
    sumR += r[j];
    sumR2 += r[j] * r[j];
  }
  const double spreadR = std::sqrt(std::abs((sumR2 - sumR * sumR / count) / count));
  std::vector<double> result(m, 0);
  for (std::size_t lag = 0; lag < m; ++lag) {
    double sumS = 0, sumS2 = 0, sumRS = 0;
    for (std::size_t j = 0; j < m; ++j) {
      const double v = s[j + lag];
      sumS += v;
      sumS2 += v * v;
      sumRS += r[j] * v;
    }
    const double spreadS = std::sqrt(std::abs((sumS2 - sumS * sumS / count) / count));
    const double cov = (sumRS - sumS * sumR / count) / count;
    if (spreadR * spreadS != 0) result[lag] = cov / (spreadR * spreadS);
  }
  return result;
}

// A correlation is unchanged by a shift of either series; centring keeps the sums small.
void Centre(std::vector<double>& v) {
  if (v.empty()) return;
  double mean = 0;
  for (double x : v) mean += x;
  mean /= static_cast<double>(v.size());
  for (double& x : v) x -= mean;
}

// Values per lag series: half the frames, rounded half to even.
std::size_t LagCount(std::size_t frames) {
  return static_cast<std::size_t>(platform::roundHalfEven(static_cast<double>(frames) / 2));
}

}  // namespace

void TResultPosturo::Histograms(std::span<uint16_t> streamX, std::span<uint16_t> streamY,
                                float offsetX, float offsetY) const {
  std::vector<double> x, y;
  ReadWindow(kRawPass, x, y);
  std::array<uint16_t, kHistogramBins> countsX{}, countsY{};
  for (std::size_t i = 0; i < x.size(); ++i) {
    ++countsX[HistogramBin(x[i] - offsetX)];
    ++countsY[HistogramBin(y[i] - offsetY)];
  }
  std::copy_n(countsX.begin(), std::min<std::size_t>(kHistogramBins, streamX.size()),
              streamX.begin());
  std::copy_n(countsY.begin(), std::min<std::size_t>(kHistogramBins, streamY.size()),
              streamY.begin());
}

void TResultPosturo::SectorHistogram(std::span<float> streamX, std::span<float> streamY,
                                     float offsetX, float offsetY) const {
  std::vector<double> x, y;
  ReadWindow(kRawPass, x, y);
  std::array<uint16_t, kSectorCount> counts{};
  for (std::size_t i = 0; i < x.size(); ++i) ++counts[SectorOf(x[i] - offsetX, y[i] - offsetY)];
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const double angle = static_cast<double>(i) * std::numbers::pi / 18 + std::numbers::pi;
    if (i < streamX.size()) streamX[i] = static_cast<float>(std::cos(angle) * counts[i]);
    if (i < streamY.size()) streamY[i] = static_cast<float>(std::sin(angle) * counts[i]);
  }
}

void TResultPosturo::AutoCorrelation(std::span<float> stream, int axis) const {
  std::vector<double> x, y;
  ReadWindow(kRawPass, x, y);
  std::vector<double>& v = axis == kAxisX ? x : y;
  const std::size_t m = LagCount(v.size());
  Centre(v);
  const std::vector<double> r = LaggedCorrelation(v, v, m);
  for (std::size_t lag = 0; lag < m && lag < stream.size(); ++lag) {
    stream[lag] = static_cast<float>(r[lag]);
  }
}

void TResultPosturo::InterCorrelation(std::span<float> stream) const {
  std::vector<double> x, y;
  ReadWindow(kRawPass, x, y);
  const std::size_t m = LagCount(x.size());
  Centre(x);
  Centre(y);
  const std::vector<double> xy = LaggedCorrelation(x, y, m);
  const std::vector<double> yx = LaggedCorrelation(y, x, m);
  // Y against later X at the negative lags (lag 0 at m - 1), X against later Y from m on.
  for (std::size_t lag = 0; lag < m; ++lag) {
    if (m - 1 - lag < stream.size()) stream[m - 1 - lag] = static_cast<float>(yx[lag]);
    if (m + lag < stream.size()) stream[m + lag] = static_cast<float>(xy[lag]);
  }
}

}  // namespace vardbox

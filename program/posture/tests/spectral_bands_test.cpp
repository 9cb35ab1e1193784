// The band tables of a spectrum: the limits the practitioner typed, the top frequency
// of each recording rate, and a spectrum shorter than its recording's duration says.
#include "posture/spectral_bands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vard99 {
namespace {

// A 40 Hz recording of 4096 samples (102.4 s): 2048 bins of 40 / 4096 Hz.
constexpr BandRecording k40Hz{40, 102400};
constexpr double kBin40 = 40.0 / 4096;
const std::vector<float> kOnes(2048, 1.0f);

std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// The mean frequency of bins first..last, as the table shows it.
std::string MeanFrequency(int first, int last) {
  return Fixed((first + last) / 2.0 * kBin40);
}

TEST(SpectralBands, TopFrequencyOfEachRate) {
  const struct {
    uint16_t rate;
    int top;
  } cases[] = {{5, 2}, {10, 5}, {20, 10}, {40, 16}, {25, 12}};
  for (const auto& c : cases) EXPECT_EQ(BandTopFrequency(c.rate), c.top) << c.rate << " Hz";
}

// Limits 0.5, 1, 2 and 20 Hz: the bin at a limit stays in the lower band, so the bands
// hold bins 1-51, 52-102, 103-205 and 206-1637; 20 Hz lies above 16 and starts no band.
TEST(SpectralBands, ConstantSpectrumGivesEachBandItsBinCount) {
  const BandCells cells = CalculeBandes(k40Hz, kOnes, kBin40, {"0.5", "1", "2", "20"});
  const struct {
    int column;
    const char* range;
    int first, last;
  } bands[] = {{1, "0 -> 0.5", 1, 51},
               {2, "0.5 -> 1", 52, 102},
               {3, "1 -> 2", 103, 205},
               {4, "2 -> 16", 206, 1637}};
  for (const auto& b : bands) {
    SCOPED_TRACE(b.range);
    const int count = b.last - b.first + 1;
    EXPECT_EQ(cells[0][b.column], b.range);
    EXPECT_EQ(cells[1][b.column], Fixed(count));
    EXPECT_EQ(cells[2][b.column], Fixed(count * 100.0 / 1637));
    EXPECT_EQ(cells[3][b.column], "1.00");
    EXPECT_EQ(cells[4][b.column], MeanFrequency(b.first, b.last));
  }
  for (int row = 0; row < kBandTableRows; ++row) EXPECT_EQ(cells[row][5], "") << row;
  EXPECT_EQ(cells[1][6], "1637.00");
  EXPECT_EQ(cells[2][6], "100");
  EXPECT_EQ(cells[3][6], "1.00");
  EXPECT_EQ(cells[4][6], MeanFrequency(1, 1637));
}

TEST(SpectralBands, PercentagesOfAnUnevenSpectrumAddUpToAHundred) {
  std::vector<float> spectrum(2048);
  for (size_t i = 0; i < spectrum.size(); ++i) spectrum[i] = 1.0f / (1.0f + 0.01f * i);
  const BandCells cells = CalculeBandes(k40Hz, spectrum, kBin40, {"0.1", "0.5", "3", "8"});
  double shares = 0;
  for (int c = 1; c <= 5; ++c) shares += std::stod(cells[2][c]);
  EXPECT_NEAR(shares, 100.0, 0.05);
  EXPECT_EQ(cells[2][6], "100");
}

// An empty second limit: the bands move one column to the left, the titles stay.
TEST(SpectralBands, EmptyLimitStartsNoBand) {
  const BandCells cells = CalculeBandes(k40Hz, kOnes, kBin40, {"0.5", "", "2", "0"});
  EXPECT_EQ(cells[0][1], "0 -> 0.5");
  EXPECT_EQ(cells[1][1], "51.00");
  EXPECT_EQ(cells[0][2], "0.5 -> ");
  EXPECT_EQ(cells[1][2], Fixed(205 - 52 + 1));
  EXPECT_EQ(cells[0][3], " -> 2");
  EXPECT_EQ(cells[1][3], Fixed(1637 - 206 + 1));
  for (int column : {4, 5})
    for (int row = 0; row < kBandTableRows; ++row) EXPECT_EQ(cells[row][column], "");
}

// A duration that promises more bins than the library gave: only the bins present count.
TEST(SpectralBands, ShortSpectrumReadsOnlyItsValues) {
  const std::vector<float> few(100, 1.0f);
  const BandCells cells = CalculeBandes(k40Hz, few, kBin40, {"", "", "", ""});
  EXPECT_EQ(cells[1][1], "99.00");
  EXPECT_EQ(cells[0][1], "0 -> ");
  EXPECT_EQ(cells[1][6], "99.00");
  const BandCells none = CalculeBandes(k40Hz, {}, kBin40, {"1", "2", "3", "4"});
  EXPECT_EQ(none[1][1], "");
  EXPECT_EQ(none[1][6], "0.00");
  EXPECT_EQ(none[3][6], "0.00");
}

}  // namespace
}  // namespace vard99

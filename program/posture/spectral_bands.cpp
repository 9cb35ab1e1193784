/*
 * Splits a spectrum into five frequency bands at the typed limits and fills a table of texts.
 * Limits are first made into numbers, then one pass over the bins adds up each band, and the last
 * part formats the sums. The columns run from 1 to 5, with the total in the last one.
 */
#include "posture/spectral_bands.h"

#include <cmath>
#include <cstdio>

#include "shell/number_text.h"

namespace vard99 {

namespace {

constexpr int kBands = 5;

std::string Cell(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.02f", value);
  return text;
}

// A limit as typed; a text that is no number counts as no limit.
double LimitValue(const std::string& text) {
  try {
    return SafeStrToFloat(text);
  } catch (const ConvertError&) {
    return 0;
  }
}

// The title text of a limit: nothing for an empty or "0" field, the top frequency for a
// limit above it, else the text as typed.
std::string LimitTitle(const std::string& text, int top) {
  if (text.empty() || text == "0") return {};
  if (LimitValue(text) > top) return std::to_string(top);
  return text;
}

}  // namespace

// The top is half the frequency, rounded down, but 40 gives 16 and not 20.
int BandTopFrequency(uint16_t frequency) {
  if (frequency == 5) return 2;
  if (frequency == 40) return 16;
  return frequency / 2;
}

BandCells CalculeBandes(const BandRecording& recording, std::span<const float> spectrum,
                        double binWidth, const std::array<std::string, kBandLimits>& limits) {
  const int top = BandTopFrequency(recording.frequency);
  std::array<double, kBandLimits> bounds{};
  for (int k = 0; k < kBandLimits; ++k) {
    const double value = LimitValue(limits[static_cast<size_t>(k)]);
    // A limit above the top is stored as 0, which the loop below skips, though its title shows the
    // top.
    bounds[static_cast<size_t>(k)] = value > top ? 0 : value;
  }
  // A duration that disagrees with the samples would carry the sum past the spectrum.
  const auto wanted = static_cast<long long>(
      std::nearbyint(recording.durationMs * static_cast<double>(top) / 1000.0));
  // With a top of 20, 10000 ms ask for 200 bins. A shorter spectrum lowers that, and a negative
  // duration gives none.
  const size_t count =
      std::min<size_t>(wanted > 0 ? static_cast<size_t>(wanted) : 0, spectrum.size());

  std::array<double, kBands + 1> energy{}, moment{}, sum{}, squares{};
  std::array<long long, kBands + 1> bins{};
  double moment_all = 0, squares_all = 0;
  size_t band = 1;
  // Starts at 1 because each step averages a bin with the one before it.
  for (size_t i = 1; i < count; ++i) {
    for (double bound : bounds) {
      // A limit of 0 is unused, and the bin width must be positive to divide by it. With a limit
      // of 2 and a width of 0.5, bin 4 stays in the lower band and bin 5 opens the next.
      if (bound == 0 || binWidth <= 0) continue;
      // The bin at a limit still belongs to the lower band.
      if (static_cast<double>(i) == std::nearbyint(bound / binWidth) + 1) ++band;
    }
    // Keeps the index inside the arrays, however many limits have been passed.
    band = std::min<size_t>(band, kBands);
    const double s = spectrum[i];
    const double f = static_cast<double>(i) * binWidth;
    energy[band] += (spectrum[i - 1] + s) / 2;
    moment[band] += f * s;
    moment_all += f * s;
    sum[band] += s;
    squares[band] += s * s;
    squares_all += s * s;
    bins[band] += 1;
  }
  double total = 0, sum_all = 0;
  long long bins_all = 0;
  for (int c = 1; c <= kBands; ++c) {
    total += energy[static_cast<size_t>(c)];
    sum_all += sum[static_cast<size_t>(c)];
    bins_all += bins[static_cast<size_t>(c)];
  }
  // Both helpers give 0 for an empty band instead of dividing by zero.
  const auto rms = [](double q, long long n) { return n == 0 ? 0.0 : std::sqrt(q / n); };
  const auto mean = [](double m, double a) { return a == 0 ? 0.0 : m / a; };

  std::array<std::string, kBandLimits> titles;
  for (int k = 0; k < kBandLimits; ++k)
    titles[static_cast<size_t>(k)] = LimitTitle(limits[static_cast<size_t>(k)], top);
  const auto range = [&](int c) {
    // Band c runs from limit c - 1 to limit c, which are places c - 2 and c - 1 of the titles. The
    // first starts at 0 and the last ends at the top.
    const std::string from = c == 1 ? "0" : titles[static_cast<size_t>(c - 2)];
    const std::string to = c == kBands ? std::to_string(top) : titles[static_cast<size_t>(c - 1)];
    return from + " -> " + to;
  };

  BandCells cells;
  for (int c = 1; c <= kBands; ++c) {
    const auto b = static_cast<size_t>(c);
    // A band without energy keeps empty cells. For a spectrum of zeros this also avoids dividing
    // by a zero total.
    if (energy[b] == 0) continue;
    cells[0][b] = range(c);
    cells[1][b] = Cell(energy[b]);
    cells[2][b] = Cell(energy[b] * 100 / total);
    cells[3][b] = Cell(rms(squares[b], bins[b]));
    cells[4][b] = Cell(mean(moment[b], sum[b]));
  }
  constexpr size_t kTotal = kBandTableColumns - 1;
  cells[1][kTotal] = Cell(total);
  cells[2][kTotal] = "100";
  cells[3][kTotal] = Cell(rms(squares_all, bins_all));
  // The mean frequency is weighted by the spectrum values over all bins, so it is not an average
  // of the band means.
  cells[4][kTotal] = Cell(mean(moment_all, sum_all));
  return cells;
}

}  // namespace vard99

// The 21-tap filters of the posture channels.
#include "numeric/posture_filter.h"

#include <vector>

#include "numeric/single_bytes.h"

namespace vardbox {

namespace {

// Taps 0 to 10 of a set; taps 11 to 20 mirror taps 9 down to 0.
using THalfTaps = std::array<double, kFilterTaps / 2 + 1>;

// One filter as it is written in the table, found by its kind and channel frequency together.
struct TFilterSet {
  int32_t kind;
  int32_t frequency;  // Hz of the channel it is made for
  THalfTaps half;
};

// Both kinds have a set for 5, 10, 20 and 40 Hz. The last value of each list is the centre tap,
// which is not mirrored. A list that is too short would still compile, with zeros in place of the
// missing taps, the centre one included.
constexpr TFilterSet kFilterSets[] = {
    {kFilterLowPass,
     10,
     {-0.0017705027, -0.0104071251, -0.0156699635, -0.0188300768, -0.0117695186, 0.0096527597,
      0.0461920359, 0.0927984423, 0.1394222439, 0.1740069425, 0.1867846054}},
    {kFilterLowPass,
     5,
     {-0.0007771294356, -0.002232373409, 0.000234567151, 0.009736124745, 0.01302470093,
      -0.01199657368, -0.05082006195, -0.03187856368, 0.1005797115, 0.2863428354, 0.3755112078}},
    {kFilterLowPass,
     20,
     {-0.0172897672, 0.0203801415, 0.0243260173, 0.0330365383, 0.0441375438, 0.0560982871,
      0.0678431638, 0.0782225862, 0.0864163444, 0.0916254196, 0.0934316721}},
    {kFilterLowPass,
     40,
     {0.0946113383, 0.0261636212, 0.0291570849, 0.0320849216, 0.0346782624, 0.0371837079,
      0.039298723, 0.0408042268, 0.0420278959, 0.0427943966, 0.0429019728}},
    {kFilterHighPass,
     10,
     {0.1956417137, -0.1220341421, -0.09638298724, -0.07972494584, -0.07029374813, -0.06439064408,
      -0.06129030026, -0.06009744868, -0.05929496406, -0.0590123819, 0.9409552263}},
    {kFilterHighPass,
     5,
     {0.0693636836, 0.0004165673737, -0.007429500324, -0.02004288362, -0.03658773986,
      -0.05546866588, -0.07493865237, -0.09280989732, -0.1072831948, -0.1167295566, 0.8800353321}},
    {kFilterHighPass,
     20,
     {0.004237413, -0.3076979686, -0.0256255075, -0.0223250235, -0.0231048117, -0.0234561579,
      -0.023686123, -0.0241669475, -0.0244871527, -0.024564939, 0.9753495098}},
    {kFilterHighPass,
     40,
     {-0.4159614318, -0.0084339295, -0.0083563057, -0.0085008173, -0.0083850988, -0.0085094124,
      -0.0083680288, -0.0084489759, -0.0082562042, -0.0081548705, 0.9918586327}},
};

// Unfolds a half set around its centre: tap 10 is half[10], tap 11 takes half[9] and tap 20 takes
// half[0]. The result reads the same in both directions, so the order in which samples meet the
// taps does not matter.
constexpr TFilterTaps Mirrored(const THalfTaps& half) {
  TFilterTaps taps{};
  for (int k = 0; k < kFilterTaps; ++k)
    taps[k] = half[k <= kFilterTaps / 2 ? k : kFilterTaps - 1 - k];
  return taps;
}

struct TFullSet {
  int32_t kind;
  int32_t frequency;
  TFilterTaps taps;
};

// The full sets are worked out at compile time, so a lookup costs no unfolding. They live as long
// as the program, which lets FilterTapsFor hand out pointers into them.
constexpr auto kFullSets = [] {
  std::array<TFullSet, std::size(kFilterSets)> sets{};
  for (std::size_t i = 0; i < sets.size(); ++i)
    sets[i] = {kFilterSets[i].kind, kFilterSets[i].frequency, Mirrored(kFilterSets[i].half)};
  return sets;
}();

}  // namespace

// Both values must match exactly; there is no nearest frequency, and a null result means that no
// set exists for the pair.
const TFilterTaps* FilterTapsFor(int32_t kind, int32_t frequency) {
  for (const TFullSet& set : kFullSets)
    if (set.kind == kind && set.frequency == frequency) return &set.taps;
  return nullptr;
}

// Filters two neighbouring floats of each frame in place, as two independent channels, and leaves
// the other bytes of the frame alone. False means that nothing was changed.
bool ApplyPostureFilter(std::span<uint8_t> frames, std::size_t frameBytes, std::size_t pairOffset,
                        int32_t kind, int32_t frequency) {
  const TFilterTaps* taps = FilterTapsFor(kind, frequency);
  // The zero test must come before the division below, and the pair has to fit inside one frame so
  // that the last frame is not overrun.
  if (!taps || frameBytes == 0 || pairOffset + 2 * sizeof(float) > frameBytes) return false;
  // Bytes after the last whole frame are not counted and stay untouched.
  const std::size_t n = frames.size() / frameBytes;
  // Every output reads the samples as they were before the filter.
  std::vector<float> x(n), y(n);
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t* pair = &frames[i * frameBytes + pairOffset];
    x[i] = ReadSingle(pair);
    y[i] = ReadSingle(pair + sizeof(float));
  }
  for (std::size_t i = 0; i < n; ++i) {
    float outX = 0, outY = 0;
    // The first full sum is for frame 21 and covers samples 0 to 20. In general the window runs
    // from i - 21 to i - 1, without sample i itself, and the centre tap falls on sample i - 11, so
    // the output trails the input by eleven frames.
    if (i >= static_cast<std::size_t>(kFilterTaps)) {
      // Summing in the wider type means the result is rounded to float only once, after the last
      // tap.
      long double sumX = 0, sumY = 0;
      for (int k = 0; k < kFilterTaps; ++k) {
        sumX += static_cast<long double>((*taps)[k]) * x[i - kFilterTaps + k];
        sumY += static_cast<long double>((*taps)[k]) * y[i - kFilterTaps + k];
      }
      outX = static_cast<float>(sumX);
      outY = static_cast<float>(sumY);
    } else if (kind == kFilterLowPass) {
      // The first 21 frames lack a full window: a low-pass filter passes them through as they are,
      // while any other kind leaves them at 0.
      outX = x[i];
      outY = y[i];
    }
    uint8_t* pair = &frames[i * frameBytes + pairOffset];
    WriteSingle(pair, outX);
    WriteSingle(pair + sizeof(float), outY);
  }
  return true;
}

}  // namespace vardbox

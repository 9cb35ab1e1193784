// Every posture result of a sway recording, held to the bits recorded for it: a faster
// computation must give the very same values.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "results/result_posturo.h"
#include "results/tests/sway_recording.h"

namespace vardbox {
namespace {

// FNV-1a over the bytes of everything added.
class Digest {
 public:
  template <class T>
  void Add(std::span<const T> values) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    for (std::size_t i = 0; i < values.size_bytes(); ++i) {
      hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
    }
  }
  template <class T>
  void Add(const std::vector<T>& values) {
    Add(std::span<const T>(values));
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 14695981039346656037ull;
};

struct RecordedCase {
  const char* name;
  int frames;
  bool cogBuilt;  // the filtered stream built by the smoother, else a copy of the raw one
  bool coupled;   // four pairs a frame, the fourth used
  uint8_t baseCode;
  uint8_t kind, window;
  double lengthFactor;
  uint8_t situation, typePatient;
  uint64_t blocks, graphs, spectra;  // the digests recorded
};
void PrintTo(const RecordedCase& c, std::ostream* os) {
  *os << c.name;
}

// The sway recording as the case lays it out.
TPostureInput InputOf(const RecordedCase& c) {
  TPostureInput input = posture_test::SwayRecording(c.frames);
  input.SpectrumKind = c.kind;
  input.SpectrumWindow = c.window;
  input.LengthFactor = c.lengthFactor;
  input.SituationNo = c.situation;
  input.TypePatient = c.typePatient;
  if (c.coupled) {
    std::vector<float> frames(static_cast<std::size_t>(c.frames) * 8, -999.0f);
    for (int i = 0; i < c.frames; ++i) {
      frames[8 * i + 6] = input.Samples[2 * i];
      frames[8 * i + 7] = input.Samples[2 * i + 1];
    }
    input.Samples = frames;
    input.PairsPerFrame = 4;
    input.PostureSampleOffset = 6;
  }
  input.FilteredSamples = input.Samples;
  if (c.cogBuilt) {
    TResultPosturo smoother(input);
    smoother.BuildCogStream(input.Samples, input.FilteredSamples, input.Taille * 0.01f,
                            input.Frequence);
  }
  return input;
}

class RecordedPostureResults : public ::testing::TestWithParam<RecordedCase> {};

// The blocks of the statistics export (both passes with angles, then the spectral
// results of both passes), the graph series of every graph type, and the spectra of
// every kind and window.
TEST_P(RecordedPostureResults, AreThoseRecorded) {
  const RecordedCase& c = GetParam();
  const TPostureInput input = InputOf(c);
  TResultPosturo r(input);
  r.SetCentreBase(c.baseCode);
  r.CountFrames();
  ASSERT_EQ(r.FrameCount, c.frames);

  Digest blocks;
  for (int pass : {kRawPass, kCogPass}) {
    TPostStats stats{};
    r.ComputeStats(true, pass, stats);
    blocks.Add(std::span<const float>(stats.Value));
  }
  TPostStats plain{};
  r.ComputeStats(false, kRawPass, plain);
  blocks.Add(std::span<const float>(plain.Value));
  for (int pass : {kRawPass, kCogPass}) {
    TPostSpectrum spectrum{};
    r.ComputeFreqResults(pass, spectrum);
    blocks.Add(std::span<const float>(spectrum.Value));
  }

  Digest graphs;
  const std::size_t n = r.FrameCount;
  for (int pass : {kRawPass, kCogPass}) {
    std::vector<float> x(n), y(n);
    r.ExtractXY(x, y, pass);
    graphs.Add(x);
    graphs.Add(y);
  }
  for (float offsetX : {0.0f, plain.Value[kStatMeanX]}) {
    const float offsetY = offsetX == 0 ? 0.0f : plain.Value[kStatMeanY];
    std::vector<uint16_t> hx(kHistogramBins), hy(kHistogramBins);
    r.Histograms(hx, hy, offsetX, offsetY);
    graphs.Add(hx);
    graphs.Add(hy);
    std::vector<float> sx(kSectorCount), sy(kSectorCount);
    r.SectorHistogram(sx, sy, offsetX, offsetY);
    graphs.Add(sx);
    graphs.Add(sy);
  }
  for (int axis : {kAxisX, kAxisY}) {
    std::vector<float> auto_(n / 2 + 1);
    r.AutoCorrelation(auto_, axis);
    graphs.Add(auto_);
  }
  std::vector<float> inter(n + 2);
  r.InterCorrelation(inter);
  graphs.Add(inter);

  Digest spectra;
  for (int pass : {kRawPass, kCogPass}) {
    for (int axis : {kAxisX, kAxisY}) {
      for (uint8_t window = 0; window <= 8; ++window) {
        std::vector<float> windowed(n);
        r.WindowedAxis(axis, windowed, pass, window);
        spectra.Add(windowed);
        for (uint8_t kind = 0; kind <= 3; ++kind) {
          std::vector<float> s(n / 2);
          r.Spectrum(s, kind, pass, axis, window);
          spectra.Add(s);
        }
      }
    }
  }

  EXPECT_EQ(blocks.value(), c.blocks) << std::hex << "0x" << blocks.value();
  EXPECT_EQ(graphs.value(), c.graphs) << std::hex << "0x" << graphs.value();
  EXPECT_EQ(spectra.value(), c.spectra) << std::hex << "0x" << spectra.value();
}

// The first case is the benchmark's work; 4000 frames are not a power of two.
INSTANTIATE_TEST_SUITE_P(
    Sway, RecordedPostureResults,
    ::testing::Values(
        RecordedCase{"bench", 4096, false, false, 1, 1, 7, 1.0, 0, 0, 0x6a4d2872cb8ce525,
                     0x4424981754b82719, 0xd8be77f4d47ac82d},
        RecordedCase{"cog_inches_eyes_closed", 4096, true, false, 2, 0, 3, 0.03937, 1, 1,
                     0xb26d4c609b0d8948, 0x85fc730514d994ae, 0x4e1fcd2ec0b9035c},
        RecordedCase{"not_power_of_two", 4000, true, false, 0, 0, 2, 1.0, 0, 1, 0x617d35a9a62dc744,
                     0x642243b2a490c362, 0x8c582967840f8601},
        RecordedCase{"coupled", 2048, true, true, 3, 3, 6, 1.0, 1, 0, 0xe2dc6fbe9563d81a,
                     0x4db30500fa0da20b, 0xfd561bdaab8b3dbb},
        RecordedCase{"short", 200, false, false, 1, 2, 1, 1.0, 0, 0, 0xe611850c954b766d,
                     0x0e868557ba3b0650, 0x2ba23a395a1241bd}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vardbox

// The posture result exports: posture channels loaded and filtered, the result blocks
// of a channel window or of a pressure-plate sequence, the graph series and the
// spectrum settings.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "exports/run_export.h"
#include "settings/box_log.h"
#include "settings/library_state.h"
#include "acquisition/posture_channels.h"
#include "settings/settings_text.h"
#include "settings/unit_table.h"
#include "acquisition/acquisition.h"
#include "acquisition/current_acquisition.h"
#include "settings/drawing_state.h"
#include "numeric/posture_filter.h"
#include "numeric/single_bytes.h"
#include "acquisition/posture_input_from_acquisition.h"
#include "results/result_posturo.h"
#include "vardbox.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

namespace {

constexpr int32_t kDone = 1;
constexpr int32_t kFailed = -1;
// Success of VDLoadDataPost is 0, while the other exports here that return a status answer kDone,
// which is 1.
constexpr int32_t kSamplesChecked = 0;
constexpr int32_t kSampleOutOfRange = -2;
constexpr int32_t kNotASequence = -5;

constexpr float kSampleLimit = 1000.0f;        // mm: a used coordinate beyond it is no real sample
constexpr uint8_t kCentreOnPressurePlate = 4;  // centre base that first centres the images
constexpr uint8_t kLastSpectrumKind = 3;       // imaginary part; above it a spectrum is empty

// Graph types of VDGraphPost.
enum : uint8_t {
  kGraphStabilogram = 0,
  kGraphHistograms = 1,
  kGraphSectors = 2,
  kGraphSpectra = 3,
  kGraphAutoCorrelation = 4,
  kGraphInterCorrelation = 5,
  kGraphHistogramsAroundMean = 6,
  kGraphCogStabilogram = 7,
  kGraphCogSpectra = 8,
};

// One computing export's inputs and the results object on them.
struct TPostureWork {
  // Input must stay declared before Results, which is constructed from it. PrepareWindow fills
  // Input only afterwards, so Results has to see that same object; holding the pair through a
  // unique_ptr keeps its address fixed.
  TPostureInput Input;
  TResultPosturo Results{Input};
};

// Bytes of one frame: each pair is two 4-byte floats, so 3 pairs give 24. A pair count of 0 is
// taken as 1, which keeps the result usable as a divisor.
std::size_t FrameBytes() {
  return std::size_t{8} * std::max<uint8_t>(PairsPerFrame, 1);
}

// The window of the channel holding `id` in the work copies (the previous window when
// none holds it), and a results object on them with the centre base applied.
std::unique_ptr<TPostureWork> PrepareWindow(int32_t id, uint8_t baseCode) {
  TAcqui& acqui = *CurrentAcqui;
  const int channel = ChannelOf(acqui, id);
  // Slots are numbered from 1, so channel 0 means that no slot holds the id. The copy has to come
  // before PostureInputFrom, which reads the acquisition's work copies.
  if (channel) CopyAnalysisWindow(acqui, channel, id);
  auto work = std::make_unique<TPostureWork>();
  work->Input = PostureInputFrom(acqui);
  // The window is computed at its own channel's rate, whatever acquisition is current
  // (a coupled header read leaves Frequence as the current acquisition's).
  if (channel && acqui.ChannelFreq[channel] > 0) work->Input.Frequence = acqui.ChannelFreq[channel];
  TResultPosturo& results = work->Results;
  results.SetCentreBase(baseCode);
  // The offset is added to what SetCentreBase left, and ShiftY is read only after the centring. A
  // ShiftY of 2 with a DimCapY of 7.5 adds 15.
  if (baseCode == kCentreOnPressurePlate) {
    acqui.CenterVertically(0);
    results.BaseOffset += acqui.ShiftY * acqui.Plate.DimCapY;
  }
  // Done last, once the input and its rate are final; WriteGraph sizes its series from FrameCount.
  results.CountFrames();
  return work;
}

// The stream := the bytes of `values`.
template <class T>
void AssignStream(std::vector<uint8_t>* stream, const std::vector<T>& values) {
  // A null stream means the host does not want this series. Otherwise the old content is replaced:
  // 3 floats leave 12 bytes, and an empty series leaves an empty stream.
  if (!stream) return;
  stream->resize(values.size() * sizeof(T));
  if (!values.empty()) std::memcpy(stream->data(), values.data(), stream->size());
}

// The raw means (entries 11 and 12 of the statistics without angles), around which
// the histograms of types 2 and 6 are taken.
std::pair<float, float> RawMeans(TResultPosturo& results) {
  TPostStats stats{};
  results.ComputeStats(false, kRawPass, stats);
  return {stats.Value[kStatMeanX], stats.Value[kStatMeanY]};
}

// Float series are gathered in x and y and written after the switch. Cases with another element
// type or a single series write their streams themselves and return.
void WriteGraph(TResultPosturo& results, uint8_t graphType, std::vector<uint8_t>* streamA,
                std::vector<uint8_t>* streamB) {
  const std::size_t n = results.FrameCount;
  // Half the frame count, rounded to nearest with ties to even in the default rounding mode: 5
  // frames give 2, 7 give 4. The spectra use the integer n / 2 instead, which is 3 for 7 frames.
  const auto m = static_cast<std::size_t>(std::nearbyint(static_cast<double>(n) / 2));
  std::vector<float> x, y;
  switch (graphType) {
    case kGraphStabilogram:
    case kGraphCogStabilogram:
      x.resize(n);
      y.resize(n);
      results.ExtractXY(x, y, graphType == kGraphStabilogram ? kRawPass : kCogPass);
      break;
    case kGraphHistograms:
    case kGraphHistogramsAroundMean: {
      // Type 1 counts around the origin, type 6 around the raw means; the binning is otherwise the
      // same.
      const auto [meanX, meanY] =
          graphType == kGraphHistograms ? std::pair{0.0f, 0.0f} : RawMeans(results);
      std::vector<uint16_t> countsX(kHistogramBins), countsY(kHistogramBins);
      results.Histograms(countsX, countsY, meanX, meanY);
      // The counts go out as 16-bit integers, two bytes a bin, not as floats like the other
      // graphs.
      AssignStream(streamA, countsX);
      AssignStream(streamB, countsY);
      return;
    }
    case kGraphSectors: {
      const auto [meanX, meanY] = RawMeans(results);
      x.resize(kSectorCount);
      y.resize(kSectorCount);
      results.SectorHistogram(x, y, meanX, meanY);
      break;
    }
    case kGraphSpectra:
    case kGraphCogSpectra: {
      const uint8_t kind = results.Acqui.SpectrumKind;
      // Returns before any stream is assigned, so both keep their content and VDGraphPost still
      // answers kDone.
      if (kind > kLastSpectrumKind) return;
      const int pass = graphType == kGraphSpectra ? kRawPass : kCogPass;
      x.resize(n / 2);
      y.resize(n / 2);
      results.Spectrum(x, kind, pass, kAxisX, results.Acqui.SpectrumWindow);
      results.Spectrum(y, kind, pass, kAxisY, results.Acqui.SpectrumWindow);
      break;
    }
    case kGraphAutoCorrelation:
      x.resize(m);
      y.resize(m);
      results.AutoCorrelation(x, kAxisX);
      results.AutoCorrelation(y, kAxisY);
      break;
    case kGraphInterCorrelation:
      // One series of twice the half length, 8 values for 7 frames. It goes to stream A, and
      // stream B is left as it was.
      x.resize(2 * m);
      results.InterCorrelation(x);
      AssignStream(streamA, x);
      return;
    default:
      return;
  }
  AssignStream(streamA, x);
  AssignStream(streamB, y);
}

}  // namespace

}  // namespace vardbox

using namespace vardbox;

VD_EXPORT int32_t VDLoadDataPost(int32_t id, std::vector<float>* buffer) {
  return RunExport(kFailed, [&]() -> int32_t {
    TAcqui& acqui = *CurrentAcqui;
    // With no channel holding the id, the check and the copy work on the samples already in place.
    if (const int channel = ChannelOf(acqui, id)) acqui.Samples = *acqui.ChannelRaw[channel];
    const std::size_t frameBytes = FrameBytes();
    const std::size_t pair = std::size_t{PostureSampleOffset} * sizeof(float);
    // PostureSampleOffset counts floats within a frame. With 16-byte frames, offset 2 starts at
    // byte 8 and just fits; offset 3 would end at byte 20, past the frame, so the range check is
    // skipped.
    if (pair + 2 * sizeof(float) <= frameBytes) {
      // The division drops an incomplete last frame, so reads stay inside the samples: 100 bytes
      // in frames of 16 give 6 frames.
      const std::size_t frames = acqui.Samples.size() / frameBytes;
      for (std::size_t i = 0; i < frames; ++i) {
        const float x = ReadSingle(&acqui.Samples[i * frameBytes + pair]);
        const float y = ReadSingle(&acqui.Samples[i * frameBytes + pair + sizeof(float)]);
        if (std::abs(x) > kSampleLimit || std::abs(y) > kSampleLimit) {
          WriteBoxLog("Erreur VDLoadDataPost : " + std::to_string(i) + " " + SystemDecimal(x) +
                      " " + SystemDecimal(y));
          // The first bad sample ends the call before the host's buffer is touched.
          return kSampleOutOfRange;
        }
      }
    }
    if (buffer) {
      // The host receives every pair of each frame, not only the one checked above.
      buffer->resize(acqui.Samples.size() / sizeof(float));
      if (!buffer->empty())
        std::memcpy(buffer->data(), acqui.Samples.data(), buffer->size() * sizeof(float));
    }
    return kSamplesChecked;
  });
}

VD_EXPORT int32_t VDLoadMultiPost(const int32_t* ids) {
  return RunExport(kFailed, [&]() -> int32_t {
    if (!ids) return kFailed;
    TAcqui& acqui = *CurrentAcqui;
    // The host's array counts from 0 and the slots from 1; it must hold at least slotCount
    // entries.
    const int slotCount = std::min<int>(ChannelSlots, kMaxChannelSlots);
    for (int i = 1; i <= slotCount; ++i) {
      const int32_t id = ids[i - 1];
      // A slot that already has this recording is not read again, so a filter applied to it by
      // VDSetFilterPost stays in effect.
      if (id == acqui.ChannelId[i]) continue;
      if (id == 0) {
        acqui.ChannelId[i] = 0;
        continue;
      }
      // A failed load stops the loop: slots before this one keep their new recordings, and later
      // ones are not reached.
      if (LoadChannel(acqui, id, i) < 0) {
        CurrentAcqui->ClearDrawArea(DrawWindow, Drawing.DrawRect);
        return kFailed;
      }
    }
    return kDone;
  });
}

VD_EXPORT int32_t VDResultPost(int32_t id, TPostResult* result) {
  // Has its own lock and handler instead of RunExport, because a failure must also blank the
  // caller's block.
  try {
    const LibraryLock lock;
    if (LoadCurrentAcqui(id) < 0) {
      // The caller never reads results of another acquisition as this one's.
      if (result) *result = TPostResult{};
      return kFailed;
    }
    const TPostureInput input = PostureInputFrom(*CurrentAcqui);
    TResultPosturo results(input);
    results.Compute();
    if (result) *result = results.ResultBlock();
    return kDone;
  } catch (...) {
    if (result) *result = TPostResult{};
    return kFailed;
  }
}

VD_EXPORT int32_t VDCalculPost(int32_t id, uint8_t baseCode, TPostStats* stats,
                               TPostSpectrum* spectrum) {
  return RunExport(kFailed, [&]() -> int32_t {
    // 0 marks an empty slot, not a recording.
    if (id == 0) return kFailed;
    const auto work = PrepareWindow(id, baseCode);
    TResultPosturo& results = work->Results;
    TPostStats rawStats{}, cogStats{};
    results.ComputeStats(true, kRawPass, rawStats);
    results.ComputeStats(true, kCogPass, cogStats);
    TPostSpectrum rawSpectrum{}, cogSpectrum{};
    results.ComputeFreqResults(kRawPass, rawSpectrum);
    results.ComputeFreqResults(kCogPass, cogSpectrum);
    // Each pass fills its whole block: the raw entries come from the one, the
    // centre-of-gravity entries from the other.
    if (stats) {
      *stats = rawStats;
      // Statistics start from the raw block, and everything from kStatCogMeanX to the end is
      // overlaid from the centre-of-gravity pass.
      std::copy(std::begin(cogStats.Value) + kStatCogMeanX, std::end(cogStats.Value),
                std::begin(stats->Value) + kStatCogMeanX);
    }
    if (spectrum) {
      *spectrum = cogSpectrum;
      // The spectrum goes the other way round: it starts from the centre-of-gravity block and
      // takes the raw entries from kSpecRawBand1X up to, but not including, kSpecPointFrequency.
      std::copy(std::begin(rawSpectrum.Value) + kSpecRawBand1X,
                std::begin(rawSpectrum.Value) + kSpecPointFrequency,
                std::begin(spectrum->Value) + kSpecRawBand1X);
    }
    return kDone;
  });
}

VD_EXPORT int32_t VDGraphPost(int32_t id, uint8_t graphType, uint8_t baseCode,
                              std::vector<uint8_t>* streamA, std::vector<uint8_t>* streamB) {
  return RunExport(kFailed, [&]() -> int32_t {
    if (id == 0) return kFailed;
    const auto work = PrepareWindow(id, baseCode);
    WriteGraph(work->Results, graphType, streamA, streamB);
    return kDone;
  });
}

VD_EXPORT void VDSetParamFFT(int32_t kind, int32_t window) {
  RunExport([&] {
    // Only the low byte is kept: 259 becomes 3, and -1 becomes 255, which lies above
    // kLastSpectrumKind, so VDGraphPost then writes no spectrum.
    CurrentAcqui->SpectrumKind = static_cast<uint8_t>(kind & 0xFF);
    CurrentAcqui->SpectrumWindow = static_cast<uint8_t>(window & 0xFF);
  });
}

// Unlike VDLoadMultiPost, this reloads a slot even when it already holds the id, since the filter
// changes the channel's samples in place.
VD_EXPORT void VDSetFilterPost(const int32_t* ids, int32_t filter) {
  RunExport([&] {
    if (!ids) return;
    TAcqui& acqui = *CurrentAcqui;
    const int slotCount = std::min<int>(ChannelSlots, kMaxChannelSlots);
    for (int i = 1; i <= slotCount; ++i) {
      const int32_t id = ids[i - 1];
      if (id == 0) {
        acqui.ChannelId[i] = 0;
        continue;
      }
      // The stored samples come back first, so that filters never accumulate; the
      // centre-of-gravity stream is the one of the unfiltered samples.
      if (LoadChannel(acqui, id, i) < 0) {
        CurrentAcqui->ClearDrawArea(DrawWindow, Drawing.DrawRect);
        return;
      }
      // Filters the selected pair at the channel's own rate, as the slots may hold recordings made
      // at different frequencies.
      ApplyPostureFilter(*acqui.ChannelRaw[i], FrameBytes(),
                         std::size_t{PostureSampleOffset} * sizeof(float), filter,
                         acqui.ChannelFreq[i]);
    }
  });
}

VD_EXPORT int32_t VDInstabilitePost(int32_t id, std::vector<float>* stream) {
  return RunExport(kFailed, [&]() -> int32_t {
    TAcqui& acqui = *CurrentAcqui;
    if (EnsureCurrentAcqui(id) < 0) return kFailed;
    // Only a pressure-plate sequence gives this series; for other types the stream is left
    // untouched.
    if (acqui.TypeAcq != TAcqType::Sequence) return kNotASequence;
    const TPostureInput input = PostureInputFrom(acqui);
    TResultPosturo results(input);
    results.Compute();
    if (stream) {
      // Count is read after Compute, which produces the series, and sets the stream's new length;
      // each value is then scaled to the current length unit.
      const int32_t count = results.Instability.Count();
      stream->resize(static_cast<std::size_t>(count));
      for (int32_t i = 0; i < count; ++i) {
        (*stream)[i] = static_cast<float>(results.Instability.Get(static_cast<uint16_t>(i)) *
                                          Units.LengthFactor);
      }
    }
    return kDone;
  });
}

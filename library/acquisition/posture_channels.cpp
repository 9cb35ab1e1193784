/*
 * Finds and loads posture channels and cuts the analysis window out of one. Table reads borrow the
 * frequency and duration of the current mode's reading thread through a TModeThreadTiming, which
 * hands them back when it goes out of scope. The window is counted in whole frames and applied
 * alike to the raw and filtered streams.
 */
#include "acquisition/posture_channels.h"

#include <algorithm>

#include "plates/coupling_thread.h"
#include "settings/data_module.h"
#include "settings/library_state.h"
#include "results/posture_analysis_window.h"
#include "plates/posture_thread.h"

namespace vardbox {

namespace {

// The frequency and duration of the reading thread of the mode, when it exists.
template <class Thread>
void Lend(const Thread* thread, TThreadTiming& timing) {
  if (!thread) return;
  timing.Frequency = thread->Frequency;
  timing.DurationMs = thread->DurationMs;
}

template <class Thread>
void TakeBack(Thread* thread, const TThreadTiming& timing) {
  if (!thread) return;
  thread->Frequency = timing.Frequency;
  thread->DurationMs = timing.DurationMs;
}

platform::db::Table* PosturoTable() {
  if (!DataModule || !DataModule->TPosturo.isOpen()) return nullptr;
  return &DataModule->TPosturo;
}

// Bytes [first, first + count) frames of `frameBytes` of a stream, cut at its end.
TStream WindowOf(const TStream& stream, TFrameRange range, std::size_t frameBytes) {
  // The range is counted on the raw stream, so a shorter filtered one is clamped here and may give
  // fewer frames.
  const std::size_t begin = std::min(stream.size(), range.first * frameBytes);
  const std::size_t end = std::min(stream.size(), begin + range.count * frameBytes);
  return TStream(stream.begin() + begin, stream.begin() + end);
}

}  // namespace

TModeThreadTiming::TModeThreadTiming() {
  if (PostureMode) {
    Lend(PostureThread.get(), Timing);
  } else {
    Lend(CouplingThread.get(), Timing);
  }
}

// The mode is tested again here, so PostureMode must keep its value while the object lives for the
// same thread to get its timing back.
TModeThreadTiming::~TModeThreadTiming() {
  if (PostureMode) {
    TakeBack(PostureThread.get(), Timing);
  } else {
    TakeBack(CouplingThread.get(), Timing);
  }
}

int ChannelOf(const TAcqui& acqui, int32_t id) {
  const int slotCount = std::min<int>(ChannelSlots, kMaxChannelSlots);
  // Slots are searched from 1, which leaves 0 free to mean not found; the lowest slot wins if an
  // id is held twice.
  for (int n = 1; n <= slotCount; ++n) {
    if (acqui.ChannelRaw[n] && acqui.ChannelId[n] == id) return n;
  }
  return 0;
}

int32_t LoadChannel(TAcqui& acqui, int32_t id, int channel) {
  platform::db::Table* posturo = PosturoTable();
  if (!posturo) return -1;
  TModeThreadTiming thread;
  return acqui.LoadPosturo(id, *posturo, static_cast<uint8_t>(channel), thread.Timing);
}

TFrameRange AnalysisFrames(std::size_t frames, int32_t frequency, int32_t startSec,
                           int32_t endSec) {
  const int64_t first = static_cast<int64_t>(startSec) * frequency;
  const int64_t count = static_cast<int64_t>(endSec - startSec) * frequency;
  // An empty or reversed window, or one starting outside the recording, selects every frame. At
  // 100 frames a second, 2 to 5 s asks for 300 frames from 200; with 350 held, 150 remain.
  if (count <= 0 || first < 0 || static_cast<uint64_t>(first) >= frames) return {0, frames};
  const auto from = static_cast<std::size_t>(first);
  return {from, std::min(static_cast<std::size_t>(count), frames - from)};
}

void CopyAnalysisWindow(TAcqui& acqui, int channel, int32_t id) {
  // A PairsPerFrame of 0 counts as 1, which keeps the division below defined.
  const std::size_t frameBytes = std::size_t{8} * std::max<uint8_t>(PairsPerFrame, 1);
  // The channel must hold a raw stream, as a nonzero result of ChannelOf does.
  const TStream& raw = *acqui.ChannelRaw[channel];
  const TFrameRange range = AnalysisFrames(raw.size() / frameBytes, acqui.ChannelFreq[channel],
                                           AnalysisStartSec, AnalysisEndSec);
  acqui.Samples = WindowOf(raw, range, frameBytes);
  // Read fresh at every draw, so that a row edited meanwhile is seen; the shared
  // cursor stays where it is.
  if (PosturoTable()) {
    TModeThreadTiming thread;
    acqui.ReadPosturoHeader(id, DataModule->Database, thread.Timing);
  }
  if (acqui.ChannelFiltered[channel]) {
    acqui.FilteredSamples = WindowOf(*acqui.ChannelFiltered[channel], range, frameBytes);
  }
}

}  // namespace vardbox

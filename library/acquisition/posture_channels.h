// The posture channels of the current acquisition as the posture result exports use
// them: finding and loading a channel, and copying its analysis window.
#pragma once

#include <cstddef>
#include <cstdint>

#include "acquisition/acquisition.h"

namespace vardbox {

// The reading thread of the mode (posture or coupled) lends its timing to a posture
// load and takes back what the load set.
class TModeThreadTiming {
 public:
  TModeThreadTiming();
  ~TModeThreadTiming();
  TModeThreadTiming(const TModeThreadTiming&) = delete;
  TModeThreadTiming& operator=(const TModeThreadTiming&) = delete;

  TThreadTiming Timing;
};

// The first channel (1..ChannelSlots) that holds posture record `id`, or 0.
int ChannelOf(const TAcqui& acqui, int32_t id);

// TAcqui.LoadPosturo of record `id` into `channel`, on the Posturo table of the
// library: the sample bytes, or a negative code (-1 when the library has no table).
int32_t LoadChannel(TAcqui& acqui, int32_t id, int channel);

struct TFrameRange {
  std::size_t first = 0;
  std::size_t count = 0;
};

// The analysis window, in frames of a channel of `frames` frames at `frequency`:
// from startSec x frequency, (endSec - startSec) x frequency frames long. A length of
// 0 takes the whole channel; a window reaching past the channel is cut at its end, and
// one that starts past it takes the whole channel.
TFrameRange AnalysisFrames(std::size_t frames, int32_t frequency, int32_t startSec, int32_t endSec);

// Samples and FilteredSamples := the analysis window of `channel`'s raw and
// centre-of-gravity streams; the posture header is read again from record `id` by a
// query of its own (the library's Posturo cursor does not move).
void CopyAnalysisWindow(TAcqui& acqui, int channel, int32_t id);

}  // namespace vardbox

// The stabilograms of the loaded posture channels laid over each other, each in the
// colours the caller chose, with grid, axes and reference drawn once.
#include <algorithm>
#include <optional>

#include "drawing/palette.h"
#include "settings/library_state.h"
#include "settings/current_measure.h"
#include "acquisition/posture_channels.h"
#include "acquisition/acquisition.h"
#include "settings/display_options.h"
#include "drawing/draw_surface.h"
#include "drawing/norm_box.h"
#include "drawing/stabilogram_geometry.h"
#include "platform/canvas.h"

namespace vardbox {

namespace {

constexpr int kMultiChannels = 4;  // entries of the caller's arrays

// What one multi-channel drawing changes for its time only.
class TMultiChannelScope {
 public:
  explicit TMultiChannelScope(TAcqui& acqui)
      : acqui_(acqui), images_(acqui.NbImages), feet_(acqui.ShowFeet), norm_(acqui.ShowNorm) {}
  ~TMultiChannelScope() {
    acqui_.NbImages = images_;
    acqui_.ShowFeet = feet_;
    acqui_.ShowNorm = norm_;
  }
  TMultiChannelScope(const TMultiChannelScope&) = delete;
  TMultiChannelScope& operator=(const TMultiChannelScope&) = delete;

  bool Feet() const { return feet_; }
  bool Norm() const { return norm_; }

 private:
  TAcqui& acqui_;
  uint16_t images_;
  bool feet_, norm_;
};

}  // namespace

void TAcqui::DrawMultiCG(void* target, bool ownBuffer, const TRect& rect) {
  try {
    const TMeasureSettings measure = CurrentMeasureSettings();
    std::optional<TDrawSurface> surface;
    QPainter* dc = nullptr;
    if (ownBuffer) {
      surface.emplace();
      if (!surface->Open(target, rect)) return;
      dc = &surface->Painter();
      platform::Canvas canvas(*dc);
      canvas.fillRect(0, 0, rect.Width(), rect.Height(),
                      platform::colorFromRef(Palette.Color(kEntryBackground)));
    } else {
      dc = static_cast<QPainter*>(target);
      if (!dc) return;
    }

    TDisplayOptions& o = DisplayOptions;
    if (PostureMode) o.OptCopTrace = o.OptLeftCopTrace = o.OptRightCopTrace = 0;
    ShowFootSchema = false;
    const int32_t currentKey = PostureMode ? IdAcq : VP;
    const std::size_t frameBytes = std::size_t{8} * std::max<uint8_t>(PairsPerFrame, 1);

    TMultiChannelScope scope(*this);
    for (int i = 0; MultiColours && i < kMultiChannels; ++i) {
      const int channel = i + 1;
      if (!ChannelRaw[channel] || (*MultiColours)[i] < 1 || ChannelId[channel] == 0) continue;
      // A norm key that finds no row draws no box, rather than the previous channel's.
      ShowNorm = MultiNorms && (*MultiNorms)[i] >= 1 && scope.Norm() && SelectNorm((*MultiNorms)[i]);

      CopyAnalysisWindow(*this, channel, ChannelId[channel]);
      const std::size_t frames = Samples.size() / frameBytes;
      NbImages = static_cast<uint16_t>(frames);
      if (!PostureMode && ChannelFreq[channel] > 0) {
        Frequence = ChannelFreq[channel];
        NbImages = static_cast<uint16_t>(Nearest(frames * 5.0 / Frequence));
      }
      Palette.SetColor(kEntryGaitLine, static_cast<uint32_t>((*MultiColours)[i]));
      if (MultiCgColours)
        Palette.SetColor(kEntryPostureTrace, static_cast<uint32_t>((*MultiCgColours)[i]));

      const bool current = ChannelId[channel] == currentKey;
      o.OptImageNumber = current ? 1 : 0;
      ShowFeet = scope.Feet() && current;
      const int32_t imageNo = MultiImages ? (*MultiImages)[i] : 0;
      DrawStabilogram(dc, static_cast<int16_t>(imageNo - 1), rect, measure);

      ShowGrid = false;
      ShowRefAxes = false;
      o.OptAxes = 0;
      ShowNorm = scope.Norm();
    }
    if (surface) surface->Output(Nearest(Plate.NbCapX * static_cast<double>(Plate.DimCapX)));
  } catch (...) {
    // A picture that cannot be made or written is not shown; the caller carries on.
  }
}

}  // namespace vardbox

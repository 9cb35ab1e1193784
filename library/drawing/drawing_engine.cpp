// The drawing engine: one image of the acquisition in one of the display modes, into
// the surface its target and the output flags choose.
#include "drawing/palette.h"
#include "settings/library_state.h"
#include "settings/current_measure.h"
#include "acquisition/acquisition.h"
#include "settings/display_options.h"
#include "drawing/draw_surface.h"
#include "drawing/preset_options.h"
#include "drawing/stabilogram_geometry.h"
#include "platform/canvas.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

namespace {

enum TDisplayMode : uint8_t {
  kModePreset = 0,
  kModeNormal = 1,
  kModeIso = 2,
  kModeIsoPlain = 3,
  kModePercent = 4,
  kModeContactWeighted = 5,
  kModeContactCount = 6,
  kModeMedial = 7,
};
// Contact map styles of modes 5 and 6.
constexpr uint8_t kContactCount = 1;
constexpr uint8_t kContactWeighted = 2;

// The foot's maximum image stays behind the current one only for a recorded image of a
// two-feet dynamic acquisition; otherwise the option is off for the drawing.
class TGlobalImageRule {
 public:
  TGlobalImageRule(const TAcqui& acqui, uint16_t imageIndex)
      : saved_(DisplayOptions.OptGlobalImage) {
    if (!(acqui.TypeAcq == TAcqType::TwoFeet && imageIndex <= int32_t{acqui.NbImages} - 1))
      DisplayOptions.OptGlobalImage = 0;
  }
  ~TGlobalImageRule() { DisplayOptions.OptGlobalImage = saved_; }
  TGlobalImageRule(const TGlobalImageRule&) = delete;
  TGlobalImageRule& operator=(const TGlobalImageRule&) = delete;

 private:
  uint8_t saved_;
};

// Mode 0's options for the time of the drawing; afterwards the caller's come back, with
// the step ticks and the tool items on.
class TPresetView {
 public:
  explicit TPresetView(TAcqType typeAcq) {
    PresetSaveArea().Save(DisplayOptions);
    SetPresetViewOptions(DisplayOptions, typeAcq);
  }
  ~TPresetView() {
    PresetSaveArea().Restore(DisplayOptions);
    DisplayOptions.OptStepTicks = 1;
    DisplayOptions.OptToolItems = 1;
  }
  TPresetView(const TPresetView&) = delete;
  TPresetView& operator=(const TPresetView&) = delete;
};

// Mode 3: the iso view without its discs and digits.
class TPlainIso {
 public:
  TPlainIso() : contours_(DisplayOptions.OptIsoContours), digits_(DisplayOptions.OptIsoDigits) {
    DisplayOptions.OptIsoDiscs = 0;
    DisplayOptions.OptIsoDigits = 0;
  }
  ~TPlainIso() {
    DisplayOptions.OptIsoContours = contours_;
    DisplayOptions.OptIsoDigits = digits_;
    DisplayOptions.OptIsoDiscs = 1;
  }
  TPlainIso(const TPlainIso&) = delete;
  TPlainIso& operator=(const TPlainIso&) = delete;

 private:
  uint8_t contours_, digits_;
};

}  // namespace

void TAcqui::Draw(void* target, uint16_t imageIndex, uint8_t mode, uint8_t axisStyle,
                  const TRect& rect, const TMesures* tools) {
  try {
    const TRect r = rect;
    const TMeasureSettings measure = CurrentMeasureSettings();
    CurImage = imageIndex;
    // Nothing to draw leaves the target as it was rather than blank.
    if (mode > kModeMedial || !GridFitsImage()) return;
    const bool contactMap = mode == kModeContactWeighted || mode == kModeContactCount;
    if (contactMap && TypeAcq == TAcqType::Static) return;

    TDrawSurface surface;
    if (!surface.Open(target, r)) return;
    QPainter* dc = &surface.Painter();
    switch (mode) {
      case kModePreset: {
        TPresetView preset(TypeAcq);
        TGlobalImageRule rule(*this, imageIndex);
        DrawNormalView(dc, imageIndex, tools, r, axisStyle, measure);
        break;
      }
      case kModeNormal: {
        TGlobalImageRule rule(*this, imageIndex);
        DrawNormalView(dc, imageIndex, tools, r, axisStyle, measure);
        break;
      }
      case kModeIso:
        DrawIsoView(dc, imageIndex, tools, r, axisStyle, measure);
        break;
      case kModeIsoPlain: {
        TPlainIso plain;
        DrawIsoView(dc, imageIndex, tools, r, axisStyle, measure);
        break;
      }
      case kModePercent:
        DrawPercentView(dc, imageIndex, tools, r, axisStyle, measure);
        break;
      case kModeContactWeighted:
      case kModeContactCount: {
        const uint8_t style = mode == kModeContactWeighted ? kContactWeighted : kContactCount;
        DrawContactMap(dc, r, BuildContactMap(style, measure.Threshold), style, measure);
        break;
      }
      case kModeMedial: {
        TGlobalImageRule rule(*this, imageIndex);
        DrawMedialView(dc, imageIndex, tools, axisStyle, r, measure);
        break;
      }
      default:
        break;
    }
    if (TypeAcq == TAcqType::Coupled && MultiCGPending) DrawMultiCG(dc, false, r);
    surface.Output(Nearest(Plate.NbCapX * static_cast<double>(Plate.DimCapX)));
  } catch (...) {
    // A picture that cannot be made or written is not shown; the caller carries on.
  }
}

void TAcqui::ClearDrawArea(void* window, const TRect& rect) {
  try {
    FillTarget(window, rect, platform::colorFromRef(Palette.Color(kEntryBackground)));
  } catch (...) {
  }
}

}  // namespace vardbox

// The host's drawing exports: the window and rectangle of the next drawings, one
// image, a mosaic (on screen, into a file or onto the clipboard) and a recorded step.
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <filesystem>
#include <string>

#include "exports/run_export.h"
#include "settings/data_module.h"
#include "exports/drawing_export_support.h"
#include "exports/foot_image_number.h"
#include "settings/library_lock.h"
#include "drawing/palette.h"
#include "settings/library_state.h"
#include "acquisition/measure_list.h"
#include "acquisition/acquisition.h"
#include "acquisition/current_acquisition.h"
#include "settings/display_options.h"
#include "settings/drawing_state.h"
#include "drawing/picture_output.h"
#include "platform/prompt.h"
#include "vardbox.h"
#include "acquisition/acquisition_type.h"
#include "settings/current_measure.h"

namespace vardbox {
namespace {

constexpr int32_t kStaticMosaic = -3;  // a static acquisition has no images to lay out
constexpr int32_t kNoDeviceContext = -4;
constexpr int32_t kStepDrawFailed = -3;
constexpr int32_t kStepNotDynamic = -4;

constexpr int kDeviceContextAttempts = 4;
constexpr int kMosaicBitmapAttempts = 30;
constexpr int32_t kStepLoad = 3;  // step-store operation that loads a step

// Display modes of the step drawing.
constexpr uint8_t kModePreset = 0;
constexpr uint8_t kModeNormal = 1;
// Outputs of the step drawing: 1 the preset view, 2 the step's bitmap file.
constexpr uint8_t kStepPreset = 1;
constexpr uint8_t kStepToFile = 2;
constexpr char kStepFile[] = "_system.bmp";

constexpr uint32_t kWhite = ColorRef(255, 255, 255);
constexpr uint32_t kBlack = ColorRef(0, 0, 0);

// The engine's index (0-based) and axis style for image n of the acquisition as VDDraw
// draws it; false for the types that draw nothing.
bool ViewOfImage(const TAcqui& acqui, int32_t n, uint16_t& index, uint8_t& axes) {
  switch (acqui.TypeAcq) {
    case TAcqType::Static:
      index = 0;
      axes = kAxesCross;
      return true;
    case TAcqType::TwoFeet:
      index = static_cast<uint16_t>(n - 1);
      axes = kAxesNone;
      return true;
    case TAcqType::Sequence:
    case TAcqType::Coupled:
    case TAcqType::Walkway:
      index = static_cast<uint16_t>(n - 1);
      axes = kAxesCross;
      return true;
    default:
      return false;
  }
}

// The mosaic bitmap goes to the file (a BMP whatever its extension) or the clipboard;
// a failure of either goes untold, for the export always answers 1.
void HandOverMosaic(const QImage& bitmap, const char* fileName) {
  if (fileName != nullptr && *fileName != '\0') {
    SaveBitmap(bitmap, QString::fromUtf8(fileName));
    return;
  }
  CopyPictureToClipboard(bitmap);
}

std::string StepErrorText(const TAcqui& acqui) {
  return "Draw Error : \n\rId " + std::to_string(acqui.IdAcq) + "\n\rnb img " +
         std::to_string(acqui.NbImages) + "\n\r";
}

}  // namespace
}  // namespace vardbox

using namespace vardbox;

VD_EXPORT void VDInitDraw(VDWindow window, uint16_t top, uint16_t left, uint16_t bottom,
                          uint16_t right) {
  const LibraryLock lock;
  RunExport([&] {
    if (QCoreApplication::closingDown()) return;
    DrawWindow = window;
    Drawing.DrawRect = {left, top, right, bottom};
    if (!PostureMode) SetToolsRect(left, top, right, bottom);
    if (CurrentAcqui) CurrentAcqui->MultiCGPending = false;
  });
}

VD_EXPORT int32_t VDDraw(int32_t id, uint16_t imageNo, uint8_t foot, uint8_t mode) {
  const LibraryLock lock;
  return RunExport(kLoadFailure, [&]() -> int32_t {
    if (NoDrawWindow()) return kNoDrawWindow;
    if (EnsureCurrentAcqui(id) < 0) {
      CurrentAcqui->ClearDrawArea(DrawWindow, Drawing.DrawRect);
      return kLoadFailure;
    }
    TAcqui& acqui = *CurrentAcqui;
    int32_t n = imageNo;
    if (!acqui.CheckImageNumber(n, "VDDraw")) return kBadImageNumber;
    n = FootImageNumber(acqui, n, foot);
    acqui.Foot = foot;
    acqui.DrawMode = mode;
    uint16_t index = 0;
    uint8_t axes = kAxesNone;
    // The image check already keeps a walkway number inside 1..NbImages + 1.
    if (!ViewOfImage(acqui, n, index, axes)) return kDrawn;
    acqui.Draw(DrawWindow, index, mode, axes, Drawing.DrawRect, &Mesures);
    return kDrawn;
  });
}

VD_EXPORT int32_t VDDrawMulti(int32_t id, uint16_t first, uint16_t last) {
  const LibraryLock lock;
  return RunExport(kLoadFailure, [&]() -> int32_t {
    if (NoDrawWindow()) return kNoDrawWindow;
    if (EnsureCurrentAcqui(id) < 0) return kLoadFailure;
    TAcqui& acqui = *CurrentAcqui;
    // The type is that of the acquisition asked for, so it is told after the load.
    if (acqui.TypeAcq == TAcqType::Static) return kStaticMosaic;
    if (first < 1 || first > acqui.NbImages || last - first < 1 || last > acqui.NbImages) {
      return kBadImageNumber;
    }
    bool windowReady = false;
    for (int attempt = 0; attempt < kDeviceContextAttempts && !windowReady; ++attempt) {
      windowReady = TWindowPainter(DrawWindow).dc() != nullptr;
    }
    if (!windowReady) return kNoDeviceContext;
    // The mosaic fills the rectangle first and puts the options and rectangle back.
    acqui.DrawMosaic(DrawWindow, first - 1, last - 1, Drawing.DrawRect, &Mesures);
    return kDrawn;
  });
}

VD_EXPORT int32_t VDDrawMultiSave(int32_t id, uint16_t first, uint16_t last, uint16_t height,
                                  uint16_t width, const char* fileName) {
  const LibraryLock lock;
  const VDWindow savedWindow = DrawWindow;
  const TRect savedRect = Drawing.DrawRect;
  const TToolsView savedTools = ToolsView;
  const uint8_t savedGlobalImage = DisplayOptions.OptGlobalImage;
  try {
    DisplayOptions.OptGlobalImage = 0;
    Drawing.TargetIsDC = true;
    Palette.SaveState();
    Palette.SetColor(kEntryBackground, kWhite);
    for (int entry : {kEntryText, kEntryAxes, kEntryContour}) Palette.SetColor(entry, kBlack);
    for (int attempt = 0; attempt < kMosaicBitmapAttempts; ++attempt) {
      QImage bitmap(width, height, QImage::Format_RGB888);
      if (bitmap.isNull()) continue;
      int32_t result = 0;
      {
        QPainter dc(&bitmap);
        VDInitDraw(&dc, 0, 0, height, width);
        result = VDDrawMulti(id, first, last);
      }
      if (result > 0) {
        HandOverMosaic(bitmap, fileName);
        break;
      }
    }
  } catch (...) {
  }
  DisplayOptions.OptGlobalImage = savedGlobalImage;
  Palette.RestoreState();
  Drawing.TargetIsDC = false;
  // The bitmap is gone: the host's window and rectangle are the drawing target again.
  DrawWindow = savedWindow;
  Drawing.DrawRect = savedRect;
  ToolsView = savedTools;
  return kDrawn;
}

VD_EXPORT int32_t VDDrawStepDyn(uint8_t output, int32_t stepNo) {
  const LibraryLock lock;
  return RunExport(kLoadFailure, [&]() -> int32_t {
    if (NoDrawWindow()) return kNoDrawWindow;
    TAcqui& acqui = *CurrentAcqui;
    Palette.SaveState();
    if (!DataModule ||
        acqui.TmpStepOp(kStepLoad, stepNo, 0, DataModule->tTmpStep, DataModule->TAcq) < 0) {
      acqui.ClearDrawArea(DrawWindow, Drawing.DrawRect);
      Palette.RestoreState();
      return kLoadFailure;
    }
    if (acqui.TypeAcq != TAcqType::TwoFeet) {
      Palette.RestoreState();
      return kStepNotDynamic;
    }
    const uint8_t savedOverlays = DisplayOptions.OptOverlays;
    DisplayOptions.OptOverlays = 0;
    DisplayOptions.OptGlobalImage = 0;
    uint8_t mode = kModeNormal;
    auto restore = [&] {
      DisplayOptions.OptOverlays = savedOverlays;
      if (output == kStepToFile) Drawing.DrawToFile = false;
      Palette.RestoreState();
    };
    try {
      if (output == kStepToFile) {
        Drawing.DrawToFile = true;
        Drawing.DrawPrintScale = false;
        Palette.SetColor(kEntryBackground, kWhite);
        Drawing.DrawFileName = (std::filesystem::current_path() / kStepFile).string();
      } else if (output == kStepPreset) {
        mode = kModePreset;
      } else {
        DisplayOptions.OptOverlays = 1;
        acqui.CalcResults(CurrentMeasureSettings());
      }
      // The step's maximum image follows its recorded images.
      acqui.Draw(DrawWindow, acqui.NbImages, mode, kAxesNone, Drawing.DrawRect, nullptr);
    } catch (...) {
      platform::showMessage(StepErrorText(acqui), {}, platform::PromptIcon::None);
      restore();
      return kStepDrawFailed;
    }
    restore();
    return kDrawn;
  });
}

// The walkway exports that record and draw: one pass into the step store, its
// picture, the foot print of one step, and the walking-phase chart.
#include <QCheckBox>
#include <QDateTime>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "acquisition/current_acquisition.h"
#include "acquisition/walkway_acquisition.h"
#include "drawing/bitmap_print.h"
#include "drawing/draw_surface.h"
#include "drawing/palette.h"
#include "drawing/walkway_drawing.h"
#include "exports/acquisition_export_support.h"
#include "exports/drawing_export_support.h"
#include "exports/run_export.h"
#include "forms/param_dialog_shared.h"
#include "forms/param_dyn_form.h"
#include "plates/connected_plate.h"
#include "plates/plate_model.h"
#include "platform/ini.h"
#include "platform/prompt.h"
#include "results/walkway_series.h"
#include "settings/box_log.h"
#include "settings/current_measure.h"
#include "settings/data_module.h"
#include "settings/display_options.h"
#include "settings/drawing_state.h"
#include "settings/library_lock.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "vardbox.h"

namespace vardbox {

namespace {

// VDCreateWalkDR.
constexpr int32_t kCancelled = 0;
// Zero is kept for a cancelled dialog, so the host can tell it from a refusal.
constexpr int32_t kRefused = -1;
constexpr int32_t kStopped = -3;
constexpr int32_t kNothingRead = -5;
// The wait ends once the count has stood still at a poll after this long.
constexpr uint32_t kWalkLimitMs = 200000;
constexpr int32_t kAliasWidth = 128;  // the walkway's alias records this many columns
constexpr int32_t kAliasLines = 64;

// VDDrawWalkDR and VDDrawDRFoot.
constexpr int32_t kStepLoad = 3;  // step-store operation that loads a step
constexpr int32_t kDrawFailed = -3;
constexpr int32_t kFootFailed = -1;
constexpr int32_t kFootNotLoaded = -3;
constexpr int32_t kNotWalkway = -4;
constexpr char kSystemFile[] = "_system.bmp";
constexpr int32_t kFootPicture = 400;  // side of the file and clipboard pictures
constexpr int32_t kDatedPictureSize = 500;
constexpr char kNoKey[] = "00";
// Outputs of VDDrawDRFoot.
constexpr uint8_t kFootToFile = 1, kFootToClipboard = 2, kFootDated = 3;
// Modes of VDDrawDRFoot.
constexpr uint8_t kFootCells = 1, kFootIso = 2, kFootPlainIso = 3, kFootContactWeighted = 5,
                  kFootContactCount = 6, kFootSides = 7;
constexpr uint8_t kContactCountStyle = 1, kContactWeightedStyle = 2;

// VDDisplayDRPhases.
constexpr char kPhasesFile[] = "_bGraph.bmp";
constexpr int32_t kPhasesFailed = -1, kPhasesNoWindow = -2, kPhasesNotWalkway = -3;

// The walkway object the drawing exports need, made when there is none.
TAcquiDR& Walk() {
  // An existing object is handed out as it is, with whatever record it holds, so callers load
  // their own data into it afterwards.
  if (!CurrentWalk) {
    CurrentWalk = std::make_unique<TAcquiDR>();
    CurrentWalk->TypeAcq = TAcqType::Walkway;
    CurrentWalk->DimImage = CurrentWalk->Plate.SensorCount;
  }
  return *CurrentWalk;
}

// Records one pass: takes the dialog's values, configures the plate, waits, reads the images,
// computes the results and puts the pass into the step store. The answer is the step-store key,
// which VDDrawWalkDR takes, or a code of 0 or below.
int32_t RecordPass(uint8_t askParams, float weight, TDrResultList* left, TDrResultList* right,
                   uint8_t noDialog) {
  CurrentWalk.reset();
  CurrentWalk = std::make_unique<TAcquiDR>();
  TAcquiDR& walk = *CurrentWalk;
  walk.Poids = weight;
  walk.TypeAcq = TAcqType::Walkway;
  TfmParamDyn* form = ParamDynForm();
  // A library that is not started has neither its dialog nor its tables.
  if (form == nullptr || !DataModule) {
    CurrentWalk.reset();
    return kRefused;
  }
  // The dialog appears only when askParams is set and noDialog is 0; otherwise the form's present
  // values are used unseen.
  if (askParams != 0 && noDialog == 0) {
    // The video box is locked only while this dialog is open, since the form is shared with the
    // other recordings; it is released before the answer is judged.
    form->chkVideo->setEnabled(false);
    const int answer = form->ShowModal();
    form->chkVideo->setEnabled(true);
    if (answer != kModalOk) {
      CurrentWalk.reset();
      return kCancelled;
    }
    walk.VideoSync = false;
  }
  walk.Frequence = form->Frequency;
  walk.NbImages = static_cast<uint16_t>(form->Frequency * form->DurationSec);
  if (walk.SendParams() < 0) {
    DebugTrace("erreur send param acqui");
    CurrentWalk.reset();
    return kRefused;
  }
  if (!walk.WaitForPass(kWalkLimitMs)) {
    // The plate is still scanning when the wait fails and has to be stopped here.
    ConnectedPlate.StopScan();
    return kStopped;
  }
  Idle = true;
  Beep();
  if (walk.ReadImages() < 1) return kNothingRead;
  // Maxima come before the crop and the results after it, so the results describe the pass as it
  // is stored.
  walk.BuildMaxImages();
  if (WalkwayAliasMode) walk.CropToWidth(kAliasWidth, DataModule->TPla);

  // The pass has no key until it is stored: its results belong to none of Data's.
  walk.IdAcq = 0;
  walk.StepStoreKey = true;
  if (walk.EnsureResults() > 0) {
    if (!CurrentAcqui) CurrentAcqui = std::make_unique<TAcqui>();
    // The current acquisition mirrors the pass under key 0. The text file exports, which ask for a
    // key above 0, therefore treat it as nothing loaded.
    CopyFromWalk(*CurrentAcqui, walk);
    CurrentAcqui->IdAcq = 0;
    CurrentAcqui->Loaded = true;
    const TDrResults& r = walk.DrResults;
    const float forceUnit = walk.WalkInput().ForceUnit;
    // The host's lists are filled only from two steps upwards; a pass with one step is still
    // stored.
    if (r.StepCount >= 2) {
      if (left != nullptr) {
        // Rows are appended, so entries the host already had stay in front. Side 0 goes to the
        // left list and side 1 to the right.
        for (const TDrResultRec& rec : WholeWalkSeries(r, 0, forceUnit)) left->push_back(rec);
      }
      if (right != nullptr) {
        for (const TDrResultRec& rec : WholeWalkSeries(r, 1, forceUnit)) right->push_back(rec);
      }
    }
  }
  Beep();
  const int32_t key = walk.SaveToTmpStep(DataModule->tTmpStep);
  walk.IdAcq = key;
  // The results are the stored pass's: no need to compute them again for its key.
  if (walk.DrResults.ComputedFor == 0) walk.DrResults.ComputedFor = key;
  return key;
}

// Only the digits of a settings key go into a file name.
std::string KeyForFileName(const std::string& value) {
  if (value.empty()) return kNoKey;
  for (char c : value) {
    if (c < '0' || c > '9') return kNoKey;
  }
  return value;
}

// "yymmdd_hhmm_PatId_MesId_L.bmp" (or _R) from now and the host's keys.
std::string DatedFootName(bool leftFoot) {
  const platform::IniFile ini(HostFolder / kSettingsFileName);
  const std::string patient = KeyForFileName(ini.readString("Main", "PatId", kNoKey));
  const std::string measure = KeyForFileName(ini.readString("Main", "MesId", kNoKey));
  const std::string stamp =
      QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd_HHmm")).toStdString();
  return stamp + "_" + patient + "_" + measure + (leftFoot ? "_L.bmp" : "_R.bmp");
}

// Draws one step in the chosen mode. The image index counts from 0 here, and display options
// changed on the way act on the shared DisplayOptions.
void DrawFootView(TAcquiDR& walk, QPainter* dc, uint16_t image, int32_t step, uint8_t mode,
                  const TRect& rect) {
  TDisplayOptions& opt = DisplayOptions;
  switch (mode) {
    case kFootCells:
    case kFootSides:
      // With 70 images, index 69, the last recorded one, gives 0; index 70 behind the recording
      // gives 1, as does index 68.
      opt.OptGlobalImage = image + 1 == walk.NbImages ? 0 : 1;
      walk.DrawNormal(dc, image, step, rect, mode);
      break;
    case kFootIso:
      walk.DrawIso(dc, image, step, rect);
      break;
    case kFootPlainIso: {
      // DrawIso takes no flags for its extras, so they are switched off in the shared options for
      // this one call and the digits and contours are put back.
      const uint8_t digits = opt.OptIsoDigits, contours = opt.OptIsoContours;
      opt.OptIsoDigits = opt.OptIsoContours = opt.OptIsoDiscs = 0;
      walk.DrawIso(dc, image, step, rect);
      opt.OptIsoDigits = digits;
      opt.OptIsoContours = contours;
      opt.OptIsoDiscs = 1;
      break;
    }
    case kFootContactWeighted:
    case kFootContactCount: {
      const bool weighted = mode == kFootContactWeighted;
      // The map is built first, and the scale it returns must be passed on to the drawing of that
      // same map.
      const int32_t scale = walk.BuildContactMap(weighted ? kContactWeightedStyle : kContactCountStyle,
                                                 CurrentMeasureSettings().Threshold);
      walk.DrawContactMap(dc, step, rect, weighted ? 2 : 1, scale);
      break;
    }
    default:
      break;  // modes 0 and 4 draw nothing
  }
}

// Loads the Data record, copies it into the walkway object and draws one step to the window, a
// file or the clipboard. The record type is checked before the copy, so a wrong record does not
// replace the walk already held.
int32_t DrawFoot(int32_t id, uint16_t imgNo, int32_t step, uint8_t mode, uint8_t output) {
  if (NoDrawWindow()) return kNoDrawWindow;
  if (EnsureCurrentAcqui(id) < 0) {
    CurrentAcqui->ClearDrawArea(DrawWindow, Drawing.DrawRect);
    return kFootNotLoaded;
  }
  if (CurrentAcqui->TypeAcq != TAcqType::Walkway) return kNotWalkway;
  TAcquiDR& walk = Walk();
  walk.CopyFrom(*CurrentAcqui);
  walk.EnsureResults();
  int32_t n = imgNo;
  if (!walk.CheckImageNumber(n, "VDDrawDRFoot")) return kBadImageNumber;
  // The host counts images from 1 and the drawing from 0: image 71 becomes index 70.
  const uint16_t image = static_cast<uint16_t>(n - 1);

  const bool toFile = output == kFootToFile || output == kFootDated;
  const bool toClipboard = output == kFootToClipboard;
  // File and clipboard pictures have a fixed size, whatever rectangle the host set for its window.
  if (toFile || toClipboard) Drawing.DrawRect = {0, 0, kFootPicture, kFootPicture};
  Drawing.DrawToFile = toFile;
  Drawing.DrawToClipboard = toClipboard;
  if (toFile) Drawing.DrawFileName = kSystemFile;
  Drawing.DrawIntoDC = false;
  const bool printScale = Drawing.DrawPrintScale;
  const bool paper = toFile || toClipboard;
  // Pictures for paper use reset special colours. The window's palette is saved first, and each
  // save needs its restore in finish.
  if (paper) {
    Palette.SaveState();
    Palette.ResetSpecialColors();
  }
  // Runs after success and after an exception alike, so that the next drawing does not inherit the
  // output flags, the palette or the print scale setting.
  const auto finish = [&] {
    if (paper) Palette.RestoreState();
    Drawing.DrawPrintScale = printScale;
    Drawing.DrawToFile = false;
    Drawing.DrawToClipboard = false;
  };
  try {
    TDrawSurface surface;
    if (surface.Open(DrawWindow, Drawing.DrawRect)) {
      DrawFootView(walk, &surface.Painter(), image, step, mode, Drawing.DrawRect);
      // The dated picture is scaled below, to its own size.
      Drawing.DrawPrintScale = false;
      surface.Output(0);
    }
  } catch (...) {
    finish();
    return kFootFailed;
  }
  finish();
  if (output == kFootDated) {
    // The side comes from the walk's results, where 1 stands for left, and decides between the _L
    // and _R endings.
    Drawing.DrawFileName = DatedFootName(walk.DrResults.StepSide(step) == 1);
    // The picture is scaled from "_system.bmp" into the dated file, so the intermediate file may
    // be deleted only afterwards. A failed deletion does not change the answer.
    ScaleBitmapForPrint(kSystemFile, Drawing.DrawFileName, kDatedPictureSize);
    std::error_code ignored;
    std::filesystem::remove(kSystemFile, ignored);
  }
  return kDrawn;
}

// Draws the phase chart of a Data record into a window or a file. It works only once a walkway
// object exists, for it does not make one.
int32_t DisplayPhases(VDWindow window, const TRect& rect, int32_t id, uint8_t toFile) {
  if (!CurrentWalk) return kPhasesFailed;
  // A window is needed only for toFile 0. Values above 1 are refused next, before any shared
  // drawing state changes.
  if (toFile == 0 && (window == nullptr || window == kNoWindow)) return kPhasesNoWindow;
  if (toFile > 1) return kPhasesFailed;
  if (toFile == 1) {
    Drawing.DrawFileName = (HostFolder / kPhasesFile).string();
    // The flag is not cleared here: VDDisplayDRPhases does that after each answer, which also
    // covers the early returns below.
    Drawing.DrawToFile = true;
  }
  if (EnsureCurrentAcqui(id) < 0) {
    CurrentAcqui->ClearDrawArea(window, rect);
    return kPhasesFailed;
  }
  TAcquiDR& walk = *CurrentWalk;
  walk.CopyFrom(*CurrentAcqui);
  // The check follows the copy, so a refused record has already replaced what the walkway object
  // held.
  if (walk.TypeAcq != TAcqType::Walkway) return kPhasesNotWalkway;
  Drawing.DrawRect = rect;
  walk.EnsureResults();
  walk.DrawPhases(window, rect);
  return kDrawn;
}

}  // namespace

}  // namespace vardbox

using namespace vardbox;

VD_EXPORT int32_t VDCreateWalkDR(uint8_t askParams, float weight, TDrResultList* left,
                                 TDrResultList* right, uint8_t noDialog) {
  const LibraryLock lock;
  // Both flags are cleared before the wait, so a stop or validation left over from an earlier
  // recording does not count for this pass.
  Idle = false;
  Validated = false;
  const int32_t result =
      RunExport(kRefused, [&] { return RecordPass(askParams, weight, left, right, noDialog); });
  // The library is idle again after a refusal, a cancel or a stop too, not just after a stored
  // pass.
  Idle = true;
  return result;
}

// Draws a whole pass from the step store. The id is a step-store key as returned by
// VDCreateWalkDR, not a Data key as in the two exports below.
VD_EXPORT int32_t VDDrawWalkDR(int32_t id, int32_t /*reserved*/, uint8_t mode, uint8_t toFile) {
  const LibraryLock lock;
  return RunExport(kLoadFailure, [&]() -> int32_t {
    if (NoDrawWindow()) return kNoDrawWindow;
    TAcquiDR& walk = Walk();
    if (!DataModule ||
        walk.TmpStepOp(kStepLoad, id, 0, DataModule->tTmpStep, DataModule->TAcq) < 0) {
      walk.ClearDrawArea(DrawWindow, Drawing.DrawRect);
      return kLoadFailure;
    }
    if (WalkwayAliasMode && walk.Plate.Model == TPlateModel::Drovan) {
      // The other plate's description is loaded first and its size overwritten after, as the
      // reverse order would lose the cropped size. The sensor count becomes 128 times 64, which is
      // 8192.
      walk.Plate.LoadById(CodeOf(TPlateModel::Passox), DataModule->TPla);
      // The alias's passes are stored cropped to its width, whatever the Plates row says.
      walk.Plate.NbCapX = kAliasWidth;
      walk.Plate.NbCapY = kAliasLines;
      walk.Plate.SensorCount = kAliasWidth * kAliasLines;
      walk.DimImage = walk.Plate.SensorCount;
    }
    walk.IdAcq = id;
    walk.StepStoreKey = true;
    // No pass has the key -1, so results left from an earlier drawing are not taken for this
    // one's.
    walk.DrResults.ComputedFor = -1;
    walk.EnsureResults();
    DisplayOptions.OptOverlays = 1;
    // Saved for window drawings as well, because the restore at the end is unconditional.
    Palette.SaveState();
    if (toFile == 1) {
      Drawing.DrawToFile = true;
      Drawing.DrawFileName = kSystemFile;
      Palette.ResetSpecialColors();
    }
    int32_t result = kDrawn;
    try {
      // Index NbImages lies one past the last recorded image, so the drawing gets the pass as a
      // whole and not a single moment.
      walk.Draw(DrawWindow, walk.NbImages, mode, kAxesNone, Drawing.DrawRect, nullptr);
    } catch (...) {
      // Catching the failure here lets the file flag and the palette be put back below before the
      // answer goes out.
      platform::showMessage("Draw Error : \n\rId " + std::to_string(walk.IdAcq) + "\n\rnb img " +
                                std::to_string(walk.NbImages) + "\n\r",
                            {}, platform::PromptIcon::None);
      result = kDrawFailed;
    }
    Drawing.DrawToFile = false;
    Palette.RestoreState();
    return result;
  });
}

VD_EXPORT int32_t VDDrawDRFoot(int32_t id, uint16_t imgNo, int32_t step, uint8_t mode,
                               uint8_t output) {
  const LibraryLock lock;
  return RunExport(kFootFailed, [&] { return DrawFoot(id, imgNo, step, mode, output); });
}

VD_EXPORT int32_t VDDisplayDRPhases(VDWindow window, int32_t left, int32_t top, int32_t right,
                                    int32_t bottom, int32_t id, uint8_t toFile) {
  const LibraryLock lock;
  const int32_t result = RunExport(kPhasesFailed, [&] {
    return DisplayPhases(window, TRect{left, top, right, bottom}, id, toFile);
  });
  // Cleared outside RunExport so that it happens whichever way the chart ended.
  if (toFile == 1) Drawing.DrawToFile = false;
  return result;
}

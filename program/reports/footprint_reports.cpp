// The footprint pages of one measurement: ppStatic, ppDyn1, ppDyn2 and ppStaNote.
#include <QCoreApplication>
#include <filesystem>

#include "footprint/tfm_analyse.h"
#include "platform/report/report.h"
#include "reports/hand_over.h"
#include "reports/measure_reports.h"
#include "reports/print_or_preview.h"
#include "reports/report_blocks.h"
#include "reports/report_pictures.h"
#include "reports/result_blocks.h"
#include "reports/tf_print.h"
#include "reports/tfm_input_phrase.h"
#include "shell/configuration.h"
#include "measurements/measure_note.h"
#include "measurements/t_mesures.h"
#include "shell/long_lived.h"
#include "shell/tf_data.h"
#include "shell/foot.h"

namespace vard99 {

namespace report = platform::report;

namespace {

// The end of every fill: the hand-over file goes.
void EndFill() {
  // Looks in the current directory, so that must not change during a fill, and it has to run after
  // the last drawing.
  RemoveHandOverFile(std::filesystem::current_path());
}

}  // namespace

// Fills the page for the current slot, with both feet taken from the same acquisition and image.
// Measures() is dereferenced without a test of its own, so the code relies on Begin returning null
// when there are no measurements. The caller gets the filled report and prints it.
report::Report* MeasureReports::PrepareStaticReport() {
  report::Report* r = Begin(QStringLiteral("ppStatic"), true);
  if (!r) return nullptr;
  const TMesures& m = *Measures();
  const TMesureSlot& s = m.Slot(m.CurrentSlot);
  const LegendNames legend = StandardLegend(QStringLiteral("ppStatic"));
  // Both legends start out cleared and at most one comes back below: the iso legend for Iso, the
  // colour scale for Normal. In any other mode the page prints with neither.
  ClearLegends(*r, legend);
  const UnitLabels& units = config_.Units;
  PutFeetAndLoads(*r, QStringLiteral("ppStatic"), "PresMax", s, LongLived<TfmAnalyse>(), units);
  // The foot number and the label names must change together: 1 goes with the left corner's names,
  // 2 with the right's.
  for (const bool left : {true, false})
    PutFrontRear(*r, CornerBlockNames(QStringLiteral("ppStatic"), left),
                 FrontRearResults(s.AcqKey, s.CurrentImage, left ? 1 : 2, m.SplitRatio, units));
  if (s.DisplayMode == DisplayMode::Iso) ShowIsoLegend(*r, legend, s);
  // The page must contain a picture of this name, as the result of the search is dereferenced at
  // once.
  DrawFootprint(*r->find<report::Picture>(QStringLiteral("ppStaticFootImage")), s.AcqKey,
                s.CurrentImage, s.Foot, s.DisplayMode, 1, true);
  if (s.DisplayMode == DisplayMode::Normal) ShowColourScale(*r, legend, s.DisplayMode);
  EndFill();
  return r;
}

// Prints a single foot, the one the current slot holds, so there is one set of result labels and a
// caption naming the foot.
report::Report* MeasureReports::PrepareDyn1Report() {
  report::Report* r = Begin(QStringLiteral("ppDyn1"), true);
  if (!r) return nullptr;
  const TMesures& m = *Measures();
  const TMesureSlot& s = m.Slot(m.CurrentSlot);
  // The names vary in their capitals, "Isoniv1" beside "isoNiv2"; keep them spelled as the report
  // has them.
  const LegendNames legend{{"ppDyn1Isoniv1", "ppDyn1isoNiv2", "ppDyn1IsoNiv3"},
                           {"ppDyn1ShapeIso1", "ppDyn1ShapeIso2", "ppDyn1ShapeIso3"},
                           "ppDyn1Img_Ech",
                           "ppDyn1Moins",
                           "ppDyn1Plus"};
  ClearLegends(*r, legend);
  ShowLineLegend(*r, "ppDyn1");
  // Any value other than kLeftFoot counts as right, for the results as well as the caption; the
  // drawing below receives the slot's own Foot.
  const bool left = s.Foot == kLeftFoot;
  PutFootResults(*r, {"ppDyn1Surf", "ppDyn1PresMax", "ppDyn1PresMoy"},
                 FootResults(s.AcqKey, s.CurrentImage, left ? 1 : 2, config_.Units));
  SetText(*r, "ppDyn1Foot",
          left ? QCoreApplication::translate("TF_Print", "Pied gauche")
               : QCoreApplication::translate("TF_Print", "Pied droit"));
  if (s.DisplayMode == DisplayMode::Iso) ShowIsoLegend(*r, legend, s);
  if (ShowsColourScale(s.DisplayMode)) ShowColourScale(*r, legend, s.DisplayMode);
  DrawFootprint(*r->find<report::Picture>(QStringLiteral("ppDyn1FootImage")), s.AcqKey,
                s.CurrentImage, s.Foot, s.DisplayMode, 1, true);
  EndFill();
  return r;
}

// Prints a pair of measurements side by side. The current slot is taken as the left foot and its
// partner as the right, without a look at their Foot fields, so the left one must be current when
// this is called.
report::Report* MeasureReports::PrepareDyn2Report() {
  report::Report* r = Begin(QStringLiteral("ppDyn2"), true);
  if (!r) return nullptr;
  const TMesures& m = *Measures();
  const int c = m.CurrentSlot;
  const TMesureSlot& left = m.Slot(c);
  const TMesureSlot& right = m.Slot(TMesures::Partner(c));
  // The note prints in the page's own note memos.
  SetVisible(*r, "ppMesNote", false);
  const LegendNames legend{{"ppDyn2L_IsoNiv1", "ppDyn2L_IsoNiv2", "ppDyn2L_IsoNiv3"},
                           {"ppDyn2S1", "ppDyn2S2", "ppDyn2S3"},
                           "ppDyn2Image2",
                           "ppDyn2Label6",
                           "ppDyn2Label7"};
  ClearLegends(*r, legend);
  ShowLineLegend(*r, "ppDyn2");
  // Passed once, before both drawings, and from the left measurement only.
  PassIsoLevels(left);
  // The feet are fixed as 1 and 2 here, while acquisition, image and display mode come from each
  // measurement's own slot.
  DrawFootprint(*r->find<report::Picture>(QStringLiteral("ppDyn2Image1")), left.AcqKey,
                left.CurrentImage, 1, left.DisplayMode, 1, true);
  DrawFootprint(*r->find<report::Picture>(QStringLiteral("ppDyn2Image3")), right.AcqKey,
                right.CurrentImage, 2, right.DisplayMode, 1, true);
  PutFootResults(*r, {"ppDyn2L_SurfG", "ppDyn2L_PmaxG", "ppDyn2L_PmoyG"},
                 FootResults(left.AcqKey, left.CurrentImage, 1, config_.Units));
  PutFootResults(*r, {"ppDyn2L_SurfD", "ppDyn2L_PmaxD", "ppDyn2L_PmoyD"},
                 FootResults(right.AcqKey, right.CurrentImage, 2, config_.Units));
  // The page has one legend for two pictures, and it follows the left measurement's mode alone.
  if (left.DisplayMode == DisplayMode::Iso)
    ShowIsoLegend(*r, legend, left);
  else if (ShowsColourScale(left.DisplayMode))
    ShowColourScale(*r, legend, left.DisplayMode);
  EndFill();
  return r;
}

// Asks for the texts, stores the note, then fills and prints the page itself, unlike the Prepare
// methods, which return their report. The data module is needed for reading and storing the note,
// so without it, or without measurements, nothing is asked.
void MeasureReports::PrintStaNote(TfmInputPhrase& inputPhrase, QWidget* owner) {
  TMesures* measures = Measures();
  TF_Data* data = Data();
  if (!measures || !data) return;
  const TMesureSlot& s = measures->Slot(measures->CurrentSlot);
  inputPhrase.EditNote(QCoreApplication::translate("TF_Print", "Saisissez votre texte"), 2,
                       MeasureNote(*data, s.MeasureKey));
  // The first memo's text goes only onto this page; the second memo's text is what gets stored as
  // the measurement's note.
  const QString freeText = inputPhrase.memo1Text();
  // The storing is done first, as an argument, and what it returns is what is then shown for the
  // slot.
  ShowMeasureNote(*measures, measures->CurrentSlot,
                  StoreMeasureNote(*data, s.MeasureKey, inputPhrase.memo2Text(), config_));

  report::Report* r = Begin(QStringLiteral("ppStaNote"), true);
  // By now the note has been stored, so it is kept even when the page cannot be made.
  if (!r) return;
  // This page prints weight and height as typed, and the note under "Compte rendu".
  for (const char* raw : {"ppExaPoids", "ppExaTaille"})
    if (auto* field = r->find<report::DataLabel>(QLatin1String(raw))) field->onGetText = nullptr;
  SetVisible(*r, "ppMesNote", false);
  SetText(*r, "ppstaMemo1", freeText);
  const UnitLabels& units = config_.Units;
  // Left and right are read from one acquisition and image; only the foot number, 1 or 2, differs.
  PutFootResults(*r, {"ppSta0SurfPG", "ppSta0PmaxPG", "ppSta0PmoyPG"},
                 FootResults(s.AcqKey, s.CurrentImage, 1, units));
  PutFootResults(*r, {"ppSta0SurfPD", "ppSta0PmaxPD", "ppSta0PmoyPD"},
                 FootResults(s.AcqKey, s.CurrentImage, 2, units));
  // The seven names are matched by position, so their order must be the same in the left and right
  // lists, or values would land under the wrong heading.
  PutFrontRear(*r,
               {"ppSta0SurfAvG", "ppSta0ThrustAvG", "ppSta0DistriAvG", "ppSta0SurfArG",
                "ppSta0ThrustArG", "ppSta0DistriArG", "ppSta0ThrustPG"},
               FrontRearResults(s.AcqKey, s.CurrentImage, 1, measures->SplitRatio, units));
  PutFrontRear(*r,
               {"ppSta0SurfAvD", "ppSta0ThrustAvD", "ppSta0DistriAvD", "ppSta0SurfArD",
                "ppSta0ThrustArD", "ppSta0DistriArD", "ppSta0ThrustPD"},
               FrontRearResults(s.AcqKey, s.CurrentImage, 2, measures->SplitRatio, units));
  // Passed whatever the display mode is, and ahead of the drawing, as in PrepareDyn2Report.
  PassIsoLevels(s);
  DrawFootprint(*r->find<report::Picture>(QStringLiteral("ppSta0Img")), s.AcqKey, s.CurrentImage,
                s.Foot, s.DisplayMode, 1, true);
  // This page always prints the scale of its display mode, and no iso legend.
  ShowColourScale(*r, {{}, {}, "ppStaImg_Ech", "ppStaMoins", "ppStaPlus"}, s.DisplayMode);
  // The hand-over file goes before the page is printed or previewed, so everything drawn must
  // already be in the report by this point.
  EndFill();
  PrintOrPreview(config_, *r, owner);
}

}  // namespace vard99

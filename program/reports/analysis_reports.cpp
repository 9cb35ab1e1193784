// The reports of the footprint analysis windows: the left/right dynamic curves (from the
// curves window and from the walkway step synthesis) and the medio-lateral analysis.
// Each copies the window's charts on white and has the library draw the feet.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <filesystem>

#include "footprint/tfm_ana_lateral.h"
#include "footprint/tfm_graph_dyn_lr.h"
#include "footprint/tfm_synthese.h"
#include "measurements/t_mesures.h"
#include "platform/report/report.h"
#include "posture/tfm_graph.h"
#include "reports/hand_over.h"
#include "reports/measure_reports.h"
#include "reports/print_or_preview.h"
#include "reports/report_pictures.h"
#include "shell/chart_pictures.h"
#include "shell/configuration.h"
#include "shell/graph_chart.h"
#include "shell/long_lived.h"
#include "shell/named_controls.h"
#include "vardbox.h"

namespace vard99 {

namespace report = platform::report;
namespace fs = std::filesystem;

namespace {

// Serves as both width and height in the dynamic branch of the medial report; unlike DrawFoot,
// that request does not follow the picture's bounds.
constexpr int kFootSide = 200;  // pixels the library draws a medial footprint on

report::Picture* PictureOf(const report::Report& r, const QString& name) {
  return r.find<report::Picture>(name);
}

// The picture of the hand-over file the library drew into, when it says it did.
void LoadDrawn(report::Picture* picture, bool drawn) {
  // When `drawn` is false the image stays as it is, so callers blank it first; otherwise a failed
  // drawing would leave an earlier foot on the page.
  if (picture && drawn) picture->image = LoadHandOverPicture(fs::current_path());
}

// The foot drawn by the library at the picture's own size into the hand-over file.
void DrawFoot(report::Picture* picture, int32_t key, int32_t image, uint8_t foot,
              DisplayMode mode) {
  // The order matters: blank the picture, remove the old file, draw, then load. All drawings share
  // one file name, so a file left from the previous foot could otherwise be taken for this one.
  if (!picture) return;
  picture->image = QImage();
  RemoveHandOverFile(fs::current_path());
  // The library takes whole sizes, so the bounds are rounded to the nearest: 180.4 is asked for as
  // 180, 180.6 as 181.
  const auto w = static_cast<int32_t>(std::lround(picture->bounds.width()));
  const auto h = static_cast<int32_t>(std::lround(picture->bounds.height()));
  LoadDrawn(picture,
            VDSaveToFile(key, image, foot, ModeByte(mode), 0, 0, w, h, kHandOverFile, 0) == 1);
}

// The colour is read from the source's palette by its foreground role, so a label coloured on
// screen prints in that colour. Without a source the text is emptied and the report label keeps
// its colour.
void CopyLabel(const report::Report& r, const QString& target, const QLabel* source) {
  auto* label = r.find<report::Label>(target);
  if (!label) return;
  label->text = source ? source->text() : QString();
  if (source) label->color = source->palette().color(source->foregroundRole());
}

}  // namespace

// Fills the page from the curves window: three chart captures, then both feet of the current slot
// at the image under the window's cursor. Returns null when Begin gives no report; printing is
// left to the caller.
report::Report* MeasureReports::PrepareGrDynLRReport(const TfmGraphDynLR& window) {
  report::Report* r = Begin(QStringLiteral("ppGrDynLR"), true);
  if (!r) return nullptr;
  const TMesures& m = *Measures();
  const TMesureSlot& s = m.Slot(m.CurrentSlot);
  {
    // The block ends the white colouring as soon as the captures are done, before the feet are
    // drawn.
    ChartsOnWhite charts;
    const std::pair<const char*, GraphChart*> captures[] = {{"ppGrDynLRSurf", window.chSurf()},
                                                            {"ppGrDynLRAvg", window.chAvg()},
                                                            {"ppGrDynLRMax", window.chMax()}};
    for (const auto& [name, chart] : captures)
      if (auto* picture = PictureOf(*r, QLatin1String(name)))
        picture->image = charts.Capture(chart);
  }
  // Foot code 1 goes to the left picture and 2 to the right, both from the same acquisition and
  // image.
  DrawFoot(PictureOf(*r, QStringLiteral("ppGrDynLRLeft")), s.AcqKey, window.CursorImage(), 1,
           s.DisplayMode);
  DrawFoot(PictureOf(*r, QStringLiteral("ppGrDynLRRight")), s.AcqKey, window.CursorImage(), 2,
           s.DisplayMode);
  RemoveHandOverFile(fs::current_path());
  return r;
}

// Uses the same page layout as the curves window, but fills the two foot pictures with the upper
// and lower steps of the synthesis and prints at once. Returns false when no report could be begun
// or a chart capture is empty.
bool MeasureReports::PrintSynthese(const TfmSynthese& window, QWidget* owner) {
  report::Report* r = Begin(QStringLiteral("ppGrDynLR"), true);
  if (!r) return false;
  const TMesures& m = *Measures();
  const TMesureSlot& s = m.Slot(m.CurrentSlot);
  {
    ChartsOnWhite charts;
    const char* names[] = {"ppGrDynLRSurf", "ppGrDynLRAvg", "ppGrDynLRMax"};
    for (int n = 0; n < 3; ++n) {
      auto* picture = PictureOf(*r, QLatin1String(names[n]));
      // Captured even when the layout has no picture for it, so an empty chart stops the print
      // either way.
      const QImage captured = charts.Capture(window.Chart(n));
      // An empty capture abandons the print; the charts get their colours back.
      if (captured.isNull() || captured.size().isEmpty()) return false;
      if (picture) {
        picture->image = captured;
        picture->stretch = true;
      }
    }
  }
  const fs::path here = fs::current_path();
  // Each foot picture is paired with its own image and step, since the upper and lower steps are
  // chosen independently.
  const struct {
    const char* picture;
    int image, step;
  } feet[] = {{"ppGrDynLRLeft", window.UpperImage, window.UpperStep},
              {"ppGrDynLRRight", window.LowerImage, window.LowerStep}};
  for (const auto& foot : feet) {
    auto* picture = PictureOf(*r, QLatin1String(foot.picture));
    if (!picture) continue;
    picture->image = QImage();
    RemoveHandOverFile(here);
    // This call reports success with a value above zero, where VDSaveToFile is tested for exactly
    // 1. No file name is passed; the result is read from the same hand-over file.
    LoadDrawn(picture,
              VDDrawDRFoot(s.AcqKey, static_cast<uint16_t>(foot.image), foot.step, 1, 1) > 0);
  }
  RemoveHandOverFile(here);
  PrintOrPreview(config_, *r, owner);
  return true;
}

// Fills two numbered halves, one for each measurement key of the posture graph window, with
// labels, feet and totals from the lateral analysis window. Controls that are missing there give
// empty texts.
report::Report* MeasureReports::PrepareMedialReport(const TfmAnaLateral& window) {
  report::Report* r = Begin(QStringLiteral("ppMedial"), true);
  if (!r) return nullptr;
  const TMesures& m = *Measures();
  const TMesureSlot& current = m.Slot(m.CurrentSlot);
  // Both halves are drawn in the display mode of slot 1, while the kind of drawing is decided by
  // the current slot.
  const uint8_t mode = ModeByte(m.Slot(1).DisplayMode);
  {
    ChartsOnWhite charts;
    if (auto* picture = PictureOf(*r, QStringLiteral("ppMedial_ch_L")))
      picture->image = charts.Capture(window.chLeft());
    if (auto* picture = PictureOf(*r, QStringLiteral("ppMedial_ch_R")))
      picture->image = charts.Capture(window.chRight());
  }
  const TfmGraph* graph = LongLived<TfmGraph>();
  // The code of a walkway drawing: 1 when the first of its two buttons is down, 2 the second.
  const auto stepCode = [&window](const char* first, const char* second) {
    // The first button wins if both are down; with neither down, or both missing, the code is 0.
    const auto* a = NamedControlOf<QAbstractButton>(&window, first);
    const auto* b = NamedControlOf<QAbstractButton>(&window, second);
    return a && a->isChecked() ? 1 : b && b->isChecked() ? 2 : 0;
  };
  // Indexed by half, n - 1: the first half reads b01 and b02 for its left foot and b11 and b12 for
  // its right.
  const struct {
    const char *leftFirst, *leftSecond, *rightFirst, *rightSecond;
  } buttons[] = {{"b01", "b02", "b11", "b12"}, {"b21", "b22", "b31", "b32"}};
  const fs::path here = fs::current_path();
  for (int n = 1; n <= 2; ++n) {
    const QString number = QString::number(n);
    CopyLabel(*r, QStringLiteral("ppMedialMes") + number,
              NamedControlOf<QLabel>(&window, ("lMes" + number).toLatin1().constData()));
    CopyLabel(*r, QStringLiteral("ppMedialabMes") + number,
              NamedControlOf<QLabel>(&window, ("labMes" + number).toLatin1().constData()));
    auto* left = PictureOf(*r, QStringLiteral("ppMedial_Im_L") + number);
    auto* right = PictureOf(*r, QStringLiteral("ppMedial_Im_R") + number);
    for (report::Picture* picture : {left, right})
      if (picture) picture->image = QImage();
    // Without the graph window the key is 0, neither drawing branch runs, and the pictures blanked
    // just above stay empty.
    const int32_t key = graph ? graph->MeasureKeys[size_t(n - 1)] : 0;
    // A dynamic measurement is drawn by foot, 1 or 2; for other kinds the window's buttons choose
    // which step goes into each picture.
    if (key > 0 && current.Kind == MeasureKind::Dynamic) {
      for (const auto& [picture, foot] :
           {std::pair{left, uint8_t(1)}, std::pair{right, uint8_t(2)}}) {
        if (!picture) continue;
        RemoveHandOverFile(here);
        LoadDrawn(picture, VDSaveToFile(key, window.ShownImage(), foot, mode, 0, 0, kFootSide,
                                        kFootSide, kHandOverFile, 0) == 1);
      }
    } else if (key > 0) {
      const auto& b = buttons[n - 1];
      const std::pair<report::Picture*, int> feet[] = {
          {left, stepCode(b.leftFirst, b.leftSecond)},
          {right, stepCode(b.rightFirst, b.rightSecond)}};
      for (const auto& [picture, code] : feet) {
        if (!picture) continue;
        // Removed before every drawing, so that the right picture cannot pick up the left one's
        // file.
        RemoveHandOverFile(here);
        LoadDrawn(picture,
                  VDDrawDRFoot(key, static_cast<uint16_t>(window.ShownImage()), code, mode, 1) > 0);
      }
    }
    const auto* totalLeft =
        NamedControlOf<QLineEdit>(&window, ("eL" + number).toLatin1().constData());
    const auto* totalRight =
        NamedControlOf<QLineEdit>(&window, ("eR" + number).toLatin1().constData());
    if (auto* label = r->find<report::Label>(QStringLiteral("ppMedial_Total_L") + number))
      label->text = totalLeft ? totalLeft->text() : QString();
    if (auto* label = r->find<report::Label>(QStringLiteral("ppMedial_Total_R") + number))
      label->text = totalRight ? totalRight->text() : QString();
  }
  RemoveHandOverFile(here);
  return r;
}

}  // namespace vard99

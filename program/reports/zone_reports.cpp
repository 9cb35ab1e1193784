// The zone analyses' reports: ppZone (the seven zones of both feet with their charts),
// ppDyn2Zones (the two-zone window with both feet, their results and the iso legend)
// and ppAnaSeq (the twelve-zone page: its charts, figures, drawing and result grid).
#include <QTableWidget>
#include <filesystem>

#include "footprint/tfm_ana_seq.h"
#include "footprint/tfm_dyn2_zones.h"
#include "footprint/tfrm_anal_zone.h"
#include "footprint/twelve_zone_table.h"
#include "measurements/t_mesures.h"
#include "platform/report/report.h"
#include "reports/hand_over.h"
#include "reports/measure_reports.h"
#include "reports/report_blocks.h"
#include "reports/report_pictures.h"
#include "reports/result_blocks.h"
#include "shell/chart_pictures.h"
#include "shell/configuration.h"
#include "shell/graph_chart.h"
#include "shell/named_controls.h"

namespace vard99 {

namespace report = platform::report;
namespace fs = std::filesystem;

namespace {

// One heading row and twelve zone rows, as laid out in the page's result grid and in the report's
// labels.
constexpr int kGridRows = 13, kGridColumns = 5;

// A report without a picture of that name is left as it is. A null image is assigned like any
// other, so a failed capture replaces the previous picture instead of leaving it in place.
void PutPicture(const report::Report& r, const char* name, const QImage& image) {
  if (auto* picture = r.find<report::Picture>(QLatin1String(name))) picture->image = image;
}

}  // namespace

// Each foot's zone drawing travels through a file in the current folder: SaveImage writes it and
// LoadHandOverPicture reads it back. The charts are captured directly. The result is null when the
// report cannot be begun.
report::Report* MeasureReports::PrepareZoneReport(const TfrmAnalZone& window) {
  report::Report* r = Begin(QStringLiteral("ppZone"), true);
  if (!r) return nullptr;
  const fs::path here = fs::current_path();
  using Q = TfrmAnalZone::Quantity;
  const struct {
    int foot;
    const char* zones;
    const char* charts[4];
  } feet[] = {{1, "ppZLeft", {"ppForceLeft", "ppSurfLeft", "ppPMaxLeft", "ppPmoyLeft"}},
              {2, "ppZRight", {"ppForceRight", "ppSurfRight", "ppPMaxRight", "ppPMoyRight"}}};
  // The order must match the four chart names in each row above, since q indexes both: q = 2 pairs
  // ppPMaxLeft with the maximum pressure chart of foot 1.
  const Q quantities[] = {TfrmAnalZone::kForce, TfrmAnalZone::kSurface, TfrmAnalZone::kMaxPressure,
                          TfrmAnalZone::kMeanPressure};
  for (const auto& foot : feet) {
    // The file of the previous foot, or of an earlier report, is removed first, so that it cannot
    // be taken for this foot's drawing. If saving fails, the picture becomes empty.
    RemoveHandOverFile(here);
    PutPicture(*r, foot.zones,
               TfrmAnalZone::SaveImage(window.Box(foot.foot), here) ? LoadHandOverPicture(here)
                                                                    : QImage());
    // One foot's charts are one group: their colours come back together.
    ChartsOnWhite charts;
    for (int q = 0; q < 4; ++q)
      PutPicture(*r, foot.charts[q], charts.Capture(window.Chart(foot.foot, quantities[q])));
  }
  // The right foot's file is still there after the loop and is removed before the report is handed
  // back.
  RemoveHandOverFile(here);
  return r;
}

// Footprints, results and legend are all taken from the current slot at its current image, so they
// describe the same moment. Foot 1 fills the components ending in G or L and foot 2 those ending
// in D or R.
report::Report* MeasureReports::PrepareDyn2ZonesReport(const TfmDyn2Zones& window) {
  report::Report* r = Begin(QStringLiteral("ppDyn2Zones"), true);
  if (!r) return nullptr;
  const TMesures& m = *Measures();
  const TMesureSlot& s = m.Slot(m.CurrentSlot);
  const LegendNames legend{{"ppDyn2ZonesIso1", "ppDyn2ZonesIso2", "ppDyn2ZonesIso3"},
                           {"ppDyn2ZonesShapeIso1", "ppDyn2ZonesShapeIso2", "ppDyn2ZonesShapeIso3"},
                           {},
                           {},
                           {}};
  // Cleared before the display mode is looked at, so that iso captions from an earlier preparation
  // do not remain when the footprint is now shown in another mode.
  ClearLegends(*r, legend);
  for (const QString& name : legend.shapes)
    if (auto* shape = r->findComponent(name)) shape->visible = s.DisplayMode == DisplayMode::Iso;
  if (s.DisplayMode == DisplayMode::Iso) ShowIsoLegend(*r, legend, s);
  DrawFootprint(*r->find<report::Picture>(QStringLiteral("ppDyn2ZonesImage1")), s.AcqKey,
                s.CurrentImage, 1, s.DisplayMode, 1, true);
  DrawFootprint(*r->find<report::Picture>(QStringLiteral("ppDyn2ZonesImage2")), s.AcqKey,
                s.CurrentImage, 2, s.DisplayMode, 1, true);
  // Surface, maximum and mean pressure, in that order, with the units chosen in the configuration.
  PutFootResults(*r, {"ppDyn2ZonesL_SurfG", "ppDyn2ZonesL_PmaxG", "ppDyn2ZonesL_PmoyG"},
                 FootResults(s.AcqKey, s.CurrentImage, 1, config_.Units));
  PutFootResults(*r, {"ppDyn2ZonesL_SurfD", "ppDyn2ZonesL_PmaxD", "ppDyn2ZonesL_PmoyD"},
                 FootResults(s.AcqKey, s.CurrentImage, 2, config_.Units));
  {
    // The window keeps its charts to itself: they are found by name.
    ChartsOnWhite charts;
    PutPicture(*r, "ppGraphL",
               charts.Capture(NamedControlOf<GraphChart>(&window, "chLeft")));
    PutPicture(*r, "ppGraphR",
               charts.Capture(NamedControlOf<GraphChart>(&window, "chRight")));
  }
  RemoveHandOverFile(fs::current_path());
  return r;
}

// Fills the page's report from what the window shows: chart captures, grabbed drawings and the
// texts of the result grid. The grid is copied label by label, so the report needs no calculation
// of its own.
report::Report* MeasureReports::PrepareAnaSeqReport(const TfmAnaSeq& page) {
  report::Report* r = Begin(QStringLiteral("ppAnaSeq"), true);
  if (!r) return nullptr;
  const TMesures& m = *Measures();
  // A static measurement has no charts to print: their pictures are hidden and emptied below, and
  // the flag is set both ways so that a later measurement of another kind shows them again.
  const bool charts = m.Slot(m.CurrentSlot).Kind != MeasureKind::Static;
  const std::pair<const char*, TfmAnaSeq::Quantity> pictures[] = {
      {"ppForce", TfmAnaSeq::kForce},
      {"ppSurface", TfmAnaSeq::kSurface},
      {"ppPMax", TfmAnaSeq::kMaxPressure},
      {"ppPMoy", TfmAnaSeq::kMeanPressure}};
  {
    ChartsOnWhite onWhite;
    for (const auto& [name, quantity] : pictures) {
      auto* picture = r->find<report::Picture>(QLatin1String(name));
      if (!picture) continue;
      picture->visible = charts;
      picture->image = charts ? onWhite.Capture(page.Chart(quantity)) : QImage();
    }
  }
  // The figures and the drawing as the page shows them; the user's clipboard is left alone.
  const auto grabbed = [&page](const char* name) {
    auto* box = page.findChild<QWidget*>(QLatin1String(name));
    return box ? box->grab().toImage() : QImage();
  };
  PutPicture(*r, "ppChiffre", grabbed("pbChiffre"));
  PutPicture(*r, "ppAnaSeq_Im", grabbed("pbProtoc"));
  const auto* grid = NamedControlOf<QTableWidget>(&page, "ResGrid");
  for (int row = 0; row < kGridRows; ++row)
    for (int column = 0; column < kGridColumns; ++column) {
      // The name is the row followed by the column: row 12, column 3 is "ppResGrid123". The column
      // is a single digit, so the last digit separates the two and no two cells share a name.
      auto* label = r->find<report::Label>(QStringLiteral("ppResGrid%1%2").arg(row).arg(column));
      if (!label) continue;
      const QTableWidgetItem* item = grid ? grid->item(row, column) : nullptr;
      // A missing grid or item empties the label, so no text from an earlier preparation stays in
      // it.
      label->text = item ? item->text() : QString();
      if (column == 0 && row >= 1) {
        // Row 0 is the heading and keeps its colour. Row 1 takes colour 0 and row 12 colour 11,
        // the last of the twelve.
        const auto& c = footprint::ZoneColors12[size_t(row - 1)];
        label->color = QColor(c.red, c.green, c.blue);
      }
    }
  RemoveHandOverFile(fs::current_path());
  return r;
}

}  // namespace vard99

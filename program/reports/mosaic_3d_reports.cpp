// The pages printed from the mosaic and 3D windows: ppMosaic and pp3D.
#include <QCoreApplication>
#include <QLabel>
#include <filesystem>

#include "footprint/tfm_3d.h"
#include "footprint/tfm_mosaiq.h"
#include "measurements/t_mesures.h"
#include "platform/report/report.h"
#include "reports/hand_over.h"
#include "reports/measure_reports.h"
#include "reports/report_pictures.h"
#include "reports/result_blocks.h"
#include "shell/configuration.h"
#include "shell/library_picture.h"
#include "vardbox.h"

namespace vard99 {

namespace report = platform::report;

namespace {

// The layout's cells run from ppMos1 to ppMos9; images chosen beyond the ninth are not printed.
constexpr int kMostCells = 9;
// Width and height asked of the library for each cell's drawing.
constexpr int kCellSide = 230;
// Stacking levels for pp3DShape3 on the 3D page: in front for a walkway, behind for the other
// kinds.
constexpr int kFrontZ = 10;
constexpr int kBackZ = -1;

QString LabelText(const TfmMosaiq& mosaic, const QString& name) {
  const auto* label = mosaic.findChild<QLabel*>(name);
  return label ? label->text() : QString();
}

}  // namespace

// Works in one of two ways: images chosen in the window go one by one into the cells, and with
// none chosen the window's whole range is drawn as a single grid picture. The phase times follow
// in both cases, for a dynamic measurement only.
report::Report* MeasureReports::PrepareMosaicReport(const TfmMosaiq& mosaic) {
  report::Report* r = Begin(QStringLiteral("ppMosaic"), true);
  if (!r) return nullptr;
  const TMesures& m = *Measures();
  const TMesureSlot& s = m.Slot(m.CurrentSlot);
  // This page prints neither the examination's date and title nor the measurement note.
  for (const char* hidden : {"ppLDate", "ppExaDate", "ppExaIntitule", "ppMesNote"}) SetVisible(*r, hidden, false);
  const auto folder = std::filesystem::current_path();
  // Cells start hidden since the cached layout may still show those of a longer selection; a cell
  // comes back only once its picture has loaded.
  for (int n = 1; n <= kMostCells; ++n) {
    SetVisible(*r, QStringLiteral("ppMos%1").arg(n).toLatin1().constData(), false);
    SetVisible(*r, QStringLiteral("ppMosShape%1").arg(n).toLatin1().constData(), false);
  }
  const std::vector<int>& chosen = mosaic.PrintSelection();
  SetVisible(*r, "ppMosaicImg", chosen.empty());
  const bool dynamic = s.Kind == MeasureKind::Dynamic;
  if (!chosen.empty()) {
    // The library's foot argument here is 1 for left, 2 for right and 0 for a measurement that is
    // not dynamic.
    const uint8_t foot = dynamic ? (mosaic.LeftFootChosen() ? 1 : 2) : 0;
    for (std::size_t n = 0; n < chosen.size() && n < kMostCells; ++n) {
      // The index counts from 0 and the cells from 1, so the first chosen image goes to ppMos1.
      auto* cell = r->find<report::Picture>(QStringLiteral("ppMos%1").arg(n + 1));
      if (!cell) continue;
      cell->image = QImage();
      // The old file goes before each drawing. If the library then writes nothing, the load gives
      // a null image instead of repeating the previous cell's picture.
      RemoveHandOverFile(folder);
      VDSaveToFile(s.AcqKey, chosen[n], foot, 1, 0, 0, kCellSide, kCellSide, kHandOverFile, 0);
      const QImage picture = LoadHandOverPicture(folder);
      // Cell and surrounding shape both stay hidden when there is no picture.
      if (picture.isNull()) continue;
      cell->image = picture;
      cell->visible = true;
      SetVisible(*r, QStringLiteral("ppMosShape%1").arg(n + 1).toLatin1().constData(), true);
    }
  } else if (auto* whole = r->find<report::Picture>(QStringLiteral("ppMosaicImg"))) {
    const mosaic::Range& range = mosaic.Range();
    const bool asItIs = mosaic.LeftFootChosen() || s.Kind == MeasureKind::Coupled ||
                        s.Kind == MeasureKind::Posture || !dynamic;
    // The right foot of a dynamic measurement is reached by moving the range past the slot's image
    // count: with 40 images, the range 3 to 10 becomes 43 to 50. In the other cases the range is
    // used unchanged.
    const int shift = asItIs ? 0 : s.ImageCount;
    whole->image = QImage();
    RemoveHandOverFile(folder);
    PictureRequest grid;
    grid.kind = PictureKind::MosaicFile;
    grid.key = s.AcqKey;
    grid.image = range.first + shift;
    grid.last = range.last + shift;
    // The cast drops any fraction, so bounds 456.8 high ask for 456.
    grid.height = static_cast<uint16_t>(whole->bounds.height());
    grid.width = static_cast<uint16_t>(whole->bounds.width());
    grid.file = kHandOverFile;
    DrawPicture(grid);
    whole->image = LoadHandOverPicture(folder);
  }
  RemoveHandOverFile(folder);
  const char* phaseLabels[][3] = {{"ppMosaicT1", "ppMosaicT1PC", "T1"}, {"ppMosaicT2", "ppMosaicT2PC", "T2"},
                                  {"ppMosaicT3", "ppMosaicT3PC", "T3"}, {"ppMosaicT4", "ppMosaicT4PC", "T4"},
                                  {"ppMosaicPH1", "ppMosaicPh1PC", "Ph1"}, {"ppMosaicPH2", "ppMosaicPh2PC", "Ph2"},
                                  {"ppMosaicPH3", "ppMosaicPh3PC", "Ph3"}};
  // Matched with phaseLabels by position: row i here is the window's source for row i there, so
  // both tables must keep the same order and length.
  const char* windowLabels[][2] = {{"stT1", "stT1PC"},   {"stT2", "stT2PC"},   {"stT3", "stT3PC"},
                                   {"stT4", "stT4PC"},   {"stPH1", "stPH1PC"}, {"stPH2", "stPH2PC"},
                                   {"stPH3", "stPH3PC"}};
  for (std::size_t i = 0; i < 7; ++i) {
    const QString caption = QStringLiteral("ppMosaicCap") + QLatin1String(phaseLabels[i][2]);
    // Time, percentage and caption are shown or hidden together, so a page that is not dynamic
    // shows no leftover from an earlier fill.
    for (const QString& name : {QString::fromLatin1(phaseLabels[i][0]), QString::fromLatin1(phaseLabels[i][1]), caption})
      SetVisible(*r, name.toLatin1().constData(), dynamic);
    if (!dynamic) continue;
    SetText(*r, phaseLabels[i][0], LabelText(mosaic, QLatin1String(windowLabels[i][0])));
    SetText(*r, phaseLabels[i][1], LabelText(mosaic, QLatin1String(windowLabels[i][1])));
  }
  for (const char* unit : {"ppMosaicLms", "ppMosaicLpc"}) SetVisible(*r, unit, dynamic);
  return r;
}

// Fills the figures of both feet unless the slot is a walkway, then the colour scale, then the
// picture that the 3D window saves of its own chart.
report::Report* MeasureReports::Prepare3DReport(const Tfm3D& view, int32_t key, int32_t image, uint8_t) {
  report::Report* r = Begin(QStringLiteral("pp3D"), true);
  if (!r) return nullptr;
  const TMesures& m = *Measures();
  const TMesureSlot& s = m.Slot(m.CurrentSlot);
  // This page prints the prescriber and profession as typed, and no measurement note.
  for (const char* raw : {"ppPresNom", "ppProfNom"})
    if (auto* field = r->find<report::DataLabel>(QLatin1String(raw))) field->onGetText = nullptr;
  SetVisible(*r, "ppMesNote", false);
  auto* cover = r->find<report::Shape>(QStringLiteral("pp3DShape3"));
  const bool walkway = s.Kind == MeasureKind::Walkway;
  // A walkway skips the figures below, which leaves their old texts in the layout, and brings this
  // shape to the front. The level is set both ways because the layout is reused for other kinds.
  if (cover) cover->z = walkway ? kFrontZ : kBackZ;
  if (!walkway) {
    const UnitLabels& units = config_.Units;
    const struct {
      uint8_t foot;
      const char* surface;
      const char* maxPressure;
      const char* meanPressure;
      const char* thrust;
    } feet[] = {{1, "pp3DSurfPG", "pp3DPresMaxPG", "pp3DPresMoyPG", "pp3DThrustPG"},
                {2, "pp3DSurfPD", "pp3DPresMaxPD", "pp3DPresMoyPD", "pp3DThrustPD"}};
    for (const auto& f : feet) {
      const FootResultTexts texts = FootResults(key, image, f.foot, units);
      SetText(*r, f.surface, texts.surface);
      SetText(*r, f.maxPressure, texts.maxPressure);
      SetText(*r, f.meanPressure, texts.meanPressure);
      TRepartResult upper, lower;
      VDResultDet(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), f.foot, &upper, &lower);
      // The foot's thrust is the sum of its two parts: shares of 30 and 20 print as 50 percent.
      // The first is widened so that the addition is done in double.
      SetText(*r, f.thrust, PercentText(static_cast<double>(upper.LoadShare) + lower.LoadShare));
    }
  }
  // The scale is asked for in normal mode, whatever display mode the slot is in.
  ShowColourScale(*r, {{}, {}, "pp3DImg_Ech", "pp3DMoins", "pp3DPlus"}, DisplayMode::Normal);
  const auto folder = std::filesystem::current_path();
  auto* picture = r->find<report::Picture>(QStringLiteral("pp3DFootImage"));
  if (picture) {
    picture->image = QImage();
    // Same order as for the mosaic cells: delete, save, load, so that a chart that was not saved
    // leaves the picture empty.
    RemoveHandOverFile(folder);
    view.SaveChart(folder / kHandOverFile);
    picture->image = LoadHandOverPicture(folder);
  }
  RemoveHandOverFile(folder);
  return r;
}

}  // namespace vard99

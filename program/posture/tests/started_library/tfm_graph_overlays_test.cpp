// The lines the graph page draws over the posture curves, painted on a white picture of
// its own: statistic lines of result block 1, norm lines, zero lines and the limits of
// the spectral bands; and the composer's picture of one slot. Both engines.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/canvas.h"
#include "platform/tests/qt_test_app.h"
#include "posture/tests/started_library/posture_graph_fixture.h"

namespace vard99::testing {
namespace {

using Axis = GraphChart::Axis;

const QRectF kPlot(40, 20, 400, 300);

class GraphOverlays : public PostureGraphTest {
 protected:
  // The overlay of the upper (0) or lower (1) chart on white.
  QImage Overlay(int side) {
    QImage picture(480, 360, QImage::Format_RGB32);
    picture.fill(Qt::white);
    graph_->grX()->Flush();
    graph_->grY()->Flush();
    QPainter painter(&picture);
    if (side == 0) {
      graph_->grXAfterDraw(painter, kPlot);
    } else {
      graph_->grYAfterDraw(painter, kPlot);
    }
    return picture;
  }
  // Pixels of `colour` along the row (or column) where value v lies, the best of the
  // three rows around it.
  static int Across(const QImage& picture, const GraphChart& chart, double v, bool upright,
                    const QColor& colour) {
    const QPointF at = chart.PixelIn(kPlot, upright ? QPointF(v, 0) : QPointF(0, v));
    const int line = static_cast<int>(std::lround(upright ? at.x() : at.y()));
    int best = 0;
    for (int d : {-1, 0, 1}) {
      int count = 0;
      for (int i = static_cast<int>(upright ? kPlot.top() : kPlot.left());
           i < static_cast<int>(upright ? kPlot.bottom() : kPlot.right()); ++i) {
        const QPoint p = upright ? QPoint(line + d, i) : QPoint(i, line + d);
        if (picture.rect().contains(p) && picture.pixelColor(p) == colour) ++count;
      }
      best = std::max(best, count);
    }
    return best;
  }
  QColor SlotColour(int slot) {
    return platform::colorFromRef(static_cast<uint32_t>(kelmo_->CouleurMesure(slot, 0)));
  }
  void Lines(bool mean, bool extremes, bool deviation) {
    Option(&Settings::NoLigne, !(mean || extremes || deviation));
    Option(&Settings::LigneMoy, mean);
    Option(&Settings::LigneMinMax, extremes);
    Option(&Settings::LigneEType, deviation);
  }
  void FixedValueAxes() {
    Option(&Settings::Histo_XAuto, false);
    Option(&Settings::Histo_YAuto, false);
    Option(&Settings::Histo_XMin, "-35");
    Option(&Settings::Histo_XMax, "35");
    Option(&Settings::Histo_YMin, "-75");
    Option(&Settings::Histo_YMax, "15");
  }
  // Known values in result block 1 of the slot: lateral mean 3, extremes -8 and 9,
  // deviation 2; antero-posterior mean -20, extremes -40 and 0, deviation 5.
  void KnownBlock(int slot) {
    float* v = model_->Slot(slot).PostureStats.Value;
    v[11] = 3, v[18] = -8, v[20] = 9, v[22] = 2;
    v[12] = -20, v[19] = -40, v[21] = 0, v[23] = 5;
  }
};

// Statistic lines of a stabilogram: the mean dashed, the extremes solid, mean plus and
// minus the deviation dash-dot, horizontal; upright with "sens" 1.
TEST_P(GraphOverlays, StatisticLinesAtTheMeanExtremesAndDeviationOfBlockOne) {
  StartGraph();
  LoadCoupled(1);
  KnownBlock(1);
  FixedValueAxes();
  const QColor colour = SlotColour(1);
  for (int sens : {0, 1}) {
    SCOPED_TRACE(sens);
    Option(&Settings::sens, sens);
    Choose(0);
    const bool upright = sens == 1;
    const double span = upright ? kPlot.height() : kPlot.width();
    Lines(true, false, false);
    QImage upper = Overlay(0);
    const int mean = Across(upper, *graph_->grX(), 3, upright, colour);
    EXPECT_GT(mean, span * 0.3) << "dashed line at the mean";
    EXPECT_LT(mean, span * 0.95) << "dashed, not solid";
    EXPECT_LT(Across(upper, *graph_->grX(), 9, upright, colour), 2) << "no extremes asked";
    Lines(false, true, false);
    upper = Overlay(0);
    EXPECT_GT(Across(upper, *graph_->grX(), 9, upright, colour), span * 0.95);
    EXPECT_GT(Across(upper, *graph_->grX(), -8, upright, colour), span * 0.95);
    Lines(false, false, true);
    upper = Overlay(0);
    for (double v : {5.0, 1.0}) EXPECT_GT(Across(upper, *graph_->grX(), v, upright, colour), span * 0.3) << v;
    // The lower chart's lines are always horizontal, from the antero-posterior values.
    Lines(true, true, true);
    const QImage lower = Overlay(1);
    for (double v : {-20.0, -40.0, -15.0, -25.0})
      EXPECT_GT(Across(lower, *graph_->grY(), v, false, colour), kPlot.width() * 0.3) << v;
  }
  // "Aucune ligne": none at all.
  Option(&Settings::sens, 0);
  Lines(false, false, false);
  Choose(0);
  EXPECT_LT(Across(Overlay(0), *graph_->grX(), 3, false, colour), 2);
}

// Norm lines: XMoy_Min and XMoy_Max of the slot's norm on the upper chart, YMoy on the
// lower one, only with "Normes" ticked and for a slot with a norm.
TEST_P(GraphOverlays, NormLinesForASlotWithANormAndNoneWithout) {
  StartGraph();
  LoadCoupled(1);
  FixedValueAxes();
  Lines(false, false, false);
  model_->Slot(1).NormKey = static_cast<int32_t>(add(
      "Norme", {{"NOM", "Adulte"}, {"XMoy_Min", -20.0}, {"XMoy_Max", 25.0}, {"YMoy_Min", -60.0}, {"YMoy_Max", -10.0}}));
  graph_->control<QCheckBox>("cbNormes")->setChecked(true);
  Choose(0);
  ASSERT_TRUE(graph_->control<QCheckBox>("cbNormes")->isEnabled());
  const QColor colour = SlotColour(1);
  const QImage upper = Overlay(0);
  const QImage lower = Overlay(1);
  for (double v : {-20.0, 25.0}) EXPECT_GT(Across(upper, *graph_->grX(), v, false, colour), 100) << v;
  for (double v : {-60.0, -10.0}) EXPECT_GT(Across(lower, *graph_->grY(), v, false, colour), 100) << v;
  model_->Slot(1).NormKey = 0;
  EXPECT_LT(Across(Overlay(0), *graph_->grX(), -20, false, colour), 2) << "no norm, no line";
  model_->Slot(1).NormKey = static_cast<int32_t>(add("Norme", {{"NOM", "Autre"}, {"XMoy_Min", -20.0}, {"XMoy_Max", 25.0}}));
  graph_->control<QCheckBox>("cbNormes")->setChecked(false);
  EXPECT_LT(Across(Overlay(0), *graph_->grX(), -20, false, colour), 2) << "not ticked";
}

// The zero line is drawn across the plot only when zero lies strictly inside it.
TEST_P(GraphOverlays, AZeroLineOutsideTheVisibleRangeIsNotDrawn) {
  StartGraph();
  LoadCoupled(1);
  FixedValueAxes();
  Lines(false, false, false);
  Choose(0);
  EXPECT_GT(Across(Overlay(1), *graph_->grY(), 0, false, Qt::black), kPlot.width() * 0.95);
  graph_->grY()->SetRange(Axis::Left, 5, 15);
  graph_->grY()->Flush();
  const QImage lower = Overlay(1);
  int blackRows = 0;
  for (int y = static_cast<int>(kPlot.top()); y < kPlot.bottom() + 2; ++y) {
    int black = 0;
    for (int x = static_cast<int>(kPlot.left()); x < kPlot.right(); ++x)
      if (lower.pixelColor(x, y) == QColor(Qt::black)) ++black;
    if (black > kPlot.width() / 2) ++blackRows;
  }
  EXPECT_EQ(blackRows, 0);
}

// Band limits of a spectrum: blue upright lines at the limits that are neither "0" nor
// empty, each labelled under the plot.
TEST_P(GraphOverlays, SpectrumBandLimitsOneAndTwoAreDrawnInBlue) {
  StartGraph();
  LoadCoupled(1);
  for (const auto& [n, text] : {std::pair{1, "1"}, {2, "2"}, {3, "0"}, {4, ""}}) BandLimit(n, text);
  Choose(3);
  const QImage upper = Overlay(0);
  const QColor blue(0, 0, 255);
  int columns = 0;
  for (int x = 0; x < upper.width(); ++x) {
    int count = 0;
    for (int y = static_cast<int>(kPlot.top()); y < kPlot.bottom(); ++y)
      if (upper.pixelColor(x, y) == blue) ++count;
    if (count > kPlot.height() * 0.9) ++columns;
  }
  EXPECT_EQ(columns, 2 * graph_->PenWidth) << "two lines of the pen's width";
  for (double v : {1.0, 2.0}) EXPECT_GT(Across(upper, *graph_->grX(), v, true, blue), kPlot.height() * 0.9) << v;
  int labelPixels = 0;
  for (int y = static_cast<int>(kPlot.bottom()) + 4; y < upper.height(); ++y)
    for (int x = 0; x < upper.width(); ++x)
      if (upper.pixelColor(x, y) == blue) ++labelPixels;
  EXPECT_GT(labelPixels, 4) << "the labels under the plot";
}

// The composer's picture of slot 2's stabilogram: slot 2 alone, in its print colour; the
// page is in screen colours again at its next visit.
TEST_P(GraphOverlays, TheComposersPictureOfSlotTwoDrawsOnlySlotTwoInItsPrintColour) {
  StartGraph();
  LoadCoupled(1);
  LoadCoupled(2);
  Choose(0);
  graph_->Printing = true;
  graph_->SetSeriesColours();
  graph_->DrawStabilogram(2);
  EXPECT_EQ(Upper(1).Count(), 0);
  ASSERT_GT(Upper(2).Count(), 1);
  const QColor print = platform::colorFromRef(static_cast<uint32_t>(kelmo_->CouleurMesure(2, 1)));
  EXPECT_EQ(Upper(2).Colour(), print);
  const QImage both = graph_->RenderCharts(2, QSize(400, 250));
  EXPECT_EQ(both.size(), QSize(400, 500));
  int printPixels = 0, otherSlotPixels = 0;
  const QColor other = SlotColour(1);
  for (int y = 0; y < both.height(); ++y)
    for (int x = 0; x < both.width(); ++x) {
      const QColor c = both.pixelColor(x, y);
      if (c == print) ++printPixels;
      if (c == other && other != print) ++otherSlotPixels;
    }
  EXPECT_GT(printPixels, 50);
  EXPECT_EQ(otherSlotPixels, 0);
  EXPECT_TRUE(graph_->grX()->PaperLook());
  graph_->EnterPage();
  EXPECT_FALSE(graph_->Printing);
  EXPECT_FALSE(graph_->grX()->PaperLook());
}

INSTANTIATE_PROGRAM_DB_TEST(GraphOverlays);

}  // namespace
}  // namespace vard99::testing

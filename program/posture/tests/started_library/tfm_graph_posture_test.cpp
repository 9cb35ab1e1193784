// The posture curves of the graph page and the spectral windows on the started library,
// with coupled recordings of the simulated plate and the posture plate; both engines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <cmath>

#include "platform/tests/qt_test_app.h"
#include "posture/tests/started_library/posture_graph_fixture.h"

namespace vard99::testing {
namespace {

using PostureGraph = PostureGraphTest;
using Axis = GraphChart::Axis;

// Stabilograms with "Sens Vertical": the lateral value runs along the bottom axis, time
// down the left one in image order; the lower chart keeps time on its bottom axis. The
// value axes take the settings' ranges unless the user zoomed.
TEST_P(PostureGraph, VerticalStabilogramAndTheValueAxesOfTheSettings) {
  StartGraph();
  LoadCoupled(1);
  LoadCoupled(2);
  Option(&Settings::sens, 1);
  Option(&Settings::Histo_XAuto, false);
  Option(&Settings::Histo_YAuto, false);
  for (const auto& [field, value] : {std::pair{&Settings::Histo_XMin, "-35"},
                                     {&Settings::Histo_XMax, "35"},
                                     {&Settings::Histo_YMin, "-75"},
                                     {&Settings::Histo_YMax, "15"},
                                     {&Settings::Histo_Pas, "5"}})
    Option(field, value);
  Choose(0);
  for (int slot : {1, 2}) {
    SCOPED_TRACE(slot);
    const auto [x, y] = Series(slot, 0);
    const int n = std::min<int>(model_->Slot(slot).ImageCount, static_cast<int>(x.size()));
    ASSERT_GT(n, 1);
    ASSERT_EQ(Upper(slot).Count(), n);
    ASSERT_EQ(Lower(slot).Count(), n);
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(Upper(slot).Point(k), QPointF(x[k], k));
      EXPECT_EQ(Lower(slot).Point(k), QPointF(k, y[k]));
    }
  }
  GraphChart* upper = graph_->grX();
  GraphChart* lower = graph_->grY();
  EXPECT_FALSE(upper->Automatic(Axis::Bottom));
  EXPECT_TRUE(upper->Automatic(Axis::Left));
  EXPECT_EQ(upper->AxisRange(Axis::Bottom).min, -35);
  EXPECT_EQ(upper->AxisRange(Axis::Bottom).max, 35);
  EXPECT_EQ(lower->AxisRange(Axis::Left).min, -75);
  EXPECT_EQ(lower->AxisRange(Axis::Left).max, 15);
  EXPECT_EQ(upper->Title(), "Stabilogramme - Latéro-latéral");
  EXPECT_EQ(upper->LeftTitle(), "Images");
  // Zoomed, a redraw keeps the user's ranges.
  upper->show();
  upper->ZoomTo(QRectF(upper->PlotArea().center(), upper->PlotArea().bottomRight()));
  const GraphChart::Range zoomed = upper->AxisRange(Axis::Bottom);
  graph_->rgGraphClick();
  EXPECT_TRUE(upper->Zoomed());
  EXPECT_EQ(upper->AxisRange(Axis::Bottom).min, zoomed.min);
  // The user's own click on the selector undoes the zoom.
  Choose(0);
  EXPECT_EQ(upper->AxisRange(Axis::Bottom).min, -35);
}

// Histograms: count i of the library's 961 belongs to the coordinate i - 480.
TEST_P(PostureGraph, HistogramBinsRunFromMinus480To480) {
  StartGraph();
  LoadCoupled(1);
  Choose(1);
  std::vector<uint8_t> a(1922), b(1922);
  VDGraphPost(model_->Slot(1).PostureKey, 1, graph_->GraphBase, &a, &b);
  const auto x = StreamValues<uint16_t>(a);
  ASSERT_EQ(Upper(1).Count(), 961);
  EXPECT_EQ(Upper(1).Point(0).x(), -480);
  EXPECT_EQ(Upper(1).Point(960).x(), 480);
  for (int i : {0, 480, 960}) EXPECT_EQ(Upper(1).Point(i).y(), x[static_cast<size_t>(i)]);
  EXPECT_TRUE(graph_->control<QWidget>("P_Histo")->isVisibleTo(graph_));
}

// The spectrum's frequency axis ends at 16 Hz for a 40 Hz recording and at 2 Hz
// otherwise; the current slot's band tables are filled from its spectra.
TEST_P(PostureGraph, SpectrumAxisFollowsTheCurrentSlotsRate) {
  StartGraph();
  LoadCoupledKey(1, RecordCoupledAt(1000, 40));
  LoadCoupledKey(2, RecordCoupledAt(2000, 5));
  const struct {
    int slot;
    double top;
  } cases[] = {{1, 16}, {2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    model_->CurrentSlot = static_cast<uint8_t>(c.slot);
    Choose(3);
    for (GraphChart* chart : {graph_->grX(), graph_->grY()}) {
      EXPECT_DOUBLE_EQ(chart->AxisRange(Axis::Bottom).min, 0.02);
      EXPECT_DOUBLE_EQ(chart->AxisRange(Axis::Bottom).max, c.top);
    }
    const TMesureSlot& s = model_->Slot(c.slot);
    const auto [x, y] = Series(c.slot, 3);
    ASSERT_EQ(Upper(c.slot).Count(), std::min<int>(s.ImageCount / 2, static_cast<int>(x.size())));
    const auto* table = graph_->grX()->findChild<QTableWidget*>("sgFFT_X");
    ASSERT_NE(table->item(1, 6), nullptr);
    EXPECT_FALSE(table->item(1, 6)->text().isEmpty());
    EXPECT_EQ(table->item(2, 6)->text(), "100");
  }
}

// Inter-correlation: the library gives 2 x (N / 2 rounded half to even) values; only
// those are drawn, at lags k - N / 2.
TEST_P(PostureGraph, InterCorrelationDrawsOnlyTheValuesGiven) {
  StartGraph();
  LoadCoupledKey(1, RecordCoupledAt(1000, 10));
  Choose(5);
  const TMesureSlot& s = model_->Slot(1);
  const auto [values, unused] = Series(1, 5);
  const int n = std::min<int>(s.ImageCount, static_cast<int>(values.size()));
  ASSERT_EQ(Upper(1).Count(), n);
  EXPECT_DOUBLE_EQ(Upper(1).Point(n - 1).x(), (n - 1) - s.ImageCount / 2.0);
  EXPECT_EQ(Lower(1).Count(), 0);
  EXPECT_EQ(graph_->ViewMode, 2) << "a single chart only on the main window's graph page";
}

// The sector figure: a largest vector of 49 gives steps of 10 with four ticks and an
// outer circle of 50; one of 50 steps of 50, one tick and a circle of 100.
TEST_P(PostureGraph, SectorScaleSwitchesAtFifty) {
  StartGraph();
  LoadCoupled(1);
  graph_->show();
  Choose(2);
  GraphChart* chart = graph_->grX();
  ASSERT_FALSE(chart->isHidden());
  const struct {
    double largest;
    int ticks;
    double outer;
  } cases[] = {{49, 4, 50}, {50, 1, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.largest);
    auto& data = graph_->SectorData[0];
    data = {};
    data[0][0] = c.largest;  // one vector along the lateral axis
    data[0][36] = c.largest;
    const QImage picture = chart->viewport()->grab().toImage();
    // The plot in whole pixels as the figure takes it (the chart's scene is its view's).
    const QRect plot = chart->PlotArea().toRect();
    const int W = plot.width(), H = plot.height(), L = plot.left(), T = plot.top();
    const int R = H / 2 - 20;
    const int t = T + 20;
    // A stroke of one pixel, found within a pixel of where it should be.
    const auto dark = [&picture](int x, int y) {
      for (int dx : {-1, 0, 1})
        if (qGray(picture.pixel(x + dx, y)) < 128) return true;
      return false;
    };
    for (int k = 1; k <= c.ticks; ++k) {
      const int x =
          static_cast<int>(std::trunc(L + W / 2.0 + k * static_cast<double>(R) / (c.ticks + 1)));
      EXPECT_TRUE(dark(x, t + R + 3)) << "tick " << k;
    }
    if (c.ticks == 1) {
      EXPECT_FALSE(dark(static_cast<int>(std::trunc(L + W / 2.0 + R / 5.0)), t + R + 3))
          << "no tick of the smaller scale";
    }
    // The vector's end lies at largest / outer of the radius, in the slot's colour.
    const int end = static_cast<int>(std::trunc(L + W / 2.0 + R * c.largest / c.outer));
    const QColor drawn = picture.pixelColor(end - 1, static_cast<int>(T + H / 2.0));
    EXPECT_EQ(drawn, QColor(Qt::red)) << end;
  }
}

TEST_P(PostureGraph, PostureValuesOfAPathWithoutSurface) {
  StartGraph();
  TMesureSlot& s = model_->Slot(1);
  s.AcqKey = 7;
  s.Kind = MeasureKind::Posture;
  s.PostureStats = {};
  s.PostureStats.Value[0] = 120;
  s.PostureStats.Value[12] = -3.5f;
  model_->CurrentSlot = 1;
  graph_->rgGraphPostClick();
  EXPECT_EQ(graph_->control<QLineEdit>("edLS")->text(), "#");
  EXPECT_TRUE(graph_->control<QWidget>("rgGraphPost")->isVisibleTo(graph_));
  EXPECT_TRUE(graph_->control<QWidget>("P_DataPosturo")->isVisibleTo(graph_));
  EXPECT_FALSE(graph_->control<QLineEdit>("edLong")->text().isEmpty());
  s.PostureStats.Value[1] = 40;
  graph_->ShowPostureValues();
  EXPECT_NE(graph_->control<QLineEdit>("edLS")->text(), "#");
}

// The base chosen in the graph recomputes the four slots and the combined view follows;
// the graph's list follows every base of the combined view, the plate's centre included.
TEST_P(PostureGraph, BaseOfReferenceGoesBothWays) {
  StartGraph();
  LoadCoupled(1);
  auto* graphBase = graph_->control<QComboBox>("cbBaseGraph");
  auto* viewBase = posture<QComboBox>("cbBaseAna");
  Choose(0);
  graphBase->setCurrentIndex(0);
  emit graphBase->activated(0);
  EXPECT_EQ(viewBase->currentIndex(), 0);
  TPostStats stats{};
  TPostSpectrum spectrum{};
  VDCalculPost(model_->Slot(1).PostureKey, 0, &stats, &spectrum);
  EXPECT_EQ(std::memcmp(stats.Value, model_->Slot(1).PostureStats.Value, sizeof stats), 0);
  for (int base = 0; base < viewBase->count(); ++base) {
    SCOPED_TRACE(base);
    viewBase->setCurrentIndex(base);
    kelmo_->cbBaseAnaChange();
    EXPECT_EQ(graphBase->currentIndex(), base) << "the graph's box is never blank";
    EXPECT_EQ(graph_->GraphBase, base);
  }
  EXPECT_EQ(graphBase->currentText(), QStringLiteral("Centre Plate Forme"));
}

// A new spectrum kind or window in the graph: both spectral windows' lists follow and
// the stored peaks are recomputed with the new window.
TEST_P(PostureGraph, SpectrumParametersReachTheSpectralWindows) {
  StartGraph();
  LoadCoupled(1);
  Choose(3);
  auto* window = graph_->control<QComboBox>("cbFenetre");
  const TPostSpectrum before = model_->Slot(1).PostureSpectrum;
  window->setCurrentIndex(0);
  emit window->activated(0);
  for (QWidget* spectral : {static_cast<QWidget*>(bands_), static_cast<QWidget*>(peaks_)}) {
    EXPECT_EQ(spectral->findChild<QComboBox*>("cbFenetre")->currentIndex(), 0);
    EXPECT_EQ(spectral->findChild<QComboBox*>("cbType")->currentIndex(), 1);
  }
  TPostStats stats{};
  TPostSpectrum spectrum{};
  VDCalculPost(model_->Slot(1).PostureKey, graph_->GraphBase, &stats, &spectrum);
  EXPECT_EQ(std::memcmp(spectrum.Value, model_->Slot(1).PostureSpectrum.Value, sizeof spectrum), 0);
  (void)before;
}

// Both spectral windows stay within the screen, their tables scrolling inside at full
// width; the row titles are whole and a position spectrum's energy is in mm²/Hz.
TEST_P(PostureGraph, TheSpectralWindowsFitTheScreenWithWholeTables) {
  StartGraph();
  LoadCoupled(1);
  LoadCoupled(3);
  kelmo_->MajBoutons(false);
  for (SpectralWindow* window :
       {static_cast<SpectralWindow*>(bands_), static_cast<SpectralWindow*>(peaks_)}) {
    SCOPED_TRACE(window->objectName().toStdString());
    window->show();
    QApplication::processEvents();
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_LE(window->width(), screen.width());
    EXPECT_LE(window->height(), screen.height());
    auto* scroll = window->findChild<QScrollArea*>("sbPanels");
    ASSERT_NE(scroll, nullptr);
    const QWidget* panels = scroll->widget();
    const QWidget* lastPanel = window->findChild<QWidget*>("P_Slot4");
    EXPECT_GE(panels->width(), lastPanel->geometry().right()) << "the tables keep their width";
    EXPECT_GE(panels->height(), lastPanel->geometry().bottom()) << "slot 3's row shown";
    for (char axis : {'X', 'Y'}) {
      const QTableWidget* grid = window->Grid(axis, 1);
      for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* item = grid->item(row, 0);
        if (item == nullptr) continue;
        EXPECT_LE(QFontMetrics(grid->font()).horizontalAdvance(item->text()) + 6,
                  grid->columnWidth(0))
            << item->text().toStdString() << ": the caption whole";
      }
    }
    window->hide();
  }
  EXPECT_EQ(bands_->Grid('X', 1)->item(1, 0)->text(), QString::fromUtf8("Energie (mm²/Hz)"));
}

// Ctrl+C in the band window with slots 1 and 3 loaded: the tab-separated text, the empty
// slots with their numbers, titles and empty cells.
TEST_P(PostureGraph, BandsCopiedAsTabSeparatedText) {
  StartGraph();
  LoadCoupled(1);
  LoadCoupled(3);
  kelmo_->MajBoutons(false);  // the slot buttons' hints, which the panels describe
  bands_->show();
  QApplication::processEvents();
  const auto cells = [this](int panel, char axis, int row, int from) {
    QString text;
    const QTableWidget* grid = bands_->Grid(axis, panel);
    for (int column = from; column < 7; ++column) {
      const QTableWidgetItem* item = grid->item(row, column);
      text += (item != nullptr ? item->text() : QString()) + "\t";
    }
    return text;
  };
  QString expected = "\tCalculs FFT Type : Puissance Fenêtre : Hamming\n\n";
  for (int n = 1; n <= 4; ++n) {
    expected += QString::number(n) + "\t" +
                bands_->findChild<QLabel*>(QStringLiteral("lStimu_%1").arg(n))->text() + "\n";
    expected += "\t\tFFT X\t\t\t\t\t\tFFT Y\n";
    for (int row = 0; row < 5; ++row)
      expected += cells(n, 'X', row, 0) + "\t" + cells(n, 'Y', row, 1) + "\n";
    expected += "\n\n";
  }
  QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
  QApplication::sendEvent(bands_, &copy);
  const QString text = QApplication::clipboard()->text();
  EXPECT_EQ(text, expected);
  EXPECT_FALSE(text.contains('\r'));
  EXPECT_TRUE(text.contains("\n2\t\n\t\tFFT X")) << "an empty slot keeps its number and titles";
  EXPECT_FALSE(bands_->findChild<QLabel*>("lStimu_1")->text().isEmpty());
  EXPECT_EQ(bands_->Grid('X', 1)->item(2, 6)->text(), "100");
  bands_->hide();
}

// Slots 1 and 2 only: the lower row of panels is cut off; the peaks are the strongest.
TEST_P(PostureGraph, WindowHeightCutBelowTheUpperRow) {
  StartGraph();
  LoadCoupled(1);
  LoadCoupled(2);
  peaks_->show();
  QApplication::processEvents();
  const QWidget* upper = peaks_->findChild<QWidget*>("P_Slot1");
  // The panels end a gap under the upper row, and the window shows them whole above its
  // bottom margin (a horizontal scroll bar under them on a narrow screen).
  const auto* scroll = peaks_->findChild<QScrollArea*>("sbPanels");
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->widget()->height(), upper->geometry().bottom() + 1 + 8);
  EXPECT_GE(scroll->viewport()->height(), scroll->widget()->height());
  EXPECT_EQ(peaks_->height(), scroll->geometry().bottom() + 1 + 16);
  EXPECT_TRUE(peaks_->findChild<QWidget*>("B_Calcul_2")->isVisibleTo(peaks_));
  EXPECT_FALSE(peaks_->findChild<QWidget*>("B_Calcul_3")->isVisibleTo(peaks_));
  const float* block = model_->Slot(1).PostureSpectrum.Value;
  float strongest = 0;
  for (int k = 1; k <= 10; ++k) strongest = std::max(strongest, block[2 * k + 24]);
  EXPECT_EQ(peaks_->Grid('X', 1)->item(1, 2)->text(), QString::asprintf("%.02f", strongest));
  peaks_->hide();
}

INSTANTIATE_PROGRAM_DB_TEST(PostureGraph);

}  // namespace
}  // namespace vard99::testing

// The graph page's report ppGraph: its charts as the page draws them in print colours,
// with the title of the chosen graph, the gait phases, the posture values, the legend
// of the curves and the spectrum tables of a coupled measurement.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "measurements/t_mesures.h"
#include "platform/canvas.h"
#include "platform/report/report.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_graph.h"
#include "reports/hand_over.h"
#include "reports/measure_reports.h"
#include "reports/report_pictures.h"
#include "reports/tf_print.h"
#include "shell/graph_chart.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/named_controls.h"

namespace vard99 {

namespace report = platform::report;

namespace {

// Heights of the chart pictures: a single chart takes the full 456, two charts stacked take 228
// each, so together they fill the same space.
constexpr double kFullHeight = 456, kHalfHeight = 228;
// The first chart's width follows the kind of measurement and, for a dynamic one, whether phase
// texts are there to print.
constexpr double kWideWidth = 697, kNarrowWidth = 545;
// One line per measurement slot, so the four slots looped over below can never run past the
// legend.
constexpr int kLegendLines = 4;
// Items of rgGraphDyn and rgTrack whose curves get the three-panel legend instead of the legend by
// measurement.
constexpr int kSumOfThreeDyn = 6, kSumOfThreeTrack = 4;
// Both counts must stay below ten: row and column are written as single digits side by side, from
// ppRFFT_X_00 to ppRFFT_X_46.
constexpr int kBandRows = 5, kBandColumns = 7;
// Measured from the top edge of the second chart's picture, not from its bottom.
constexpr double kBelowSecondChart = 15;

// Looks for a label first, then for an edit field of that name. A missing control reads as empty
// text, so the phase test below treats it the same as a phase without a value.
QString TextOf(const TfmGraph& graph, const QString& name) {
  if (auto* label = graph.findChild<QLabel*>(name)) return label->text();
  if (auto* edit = graph.findChild<QLineEdit*>(name)) return edit->text();
  return {};
}

// The caption of the selector's chosen item ("<selector>_<index>"), empty for none.
QString ChosenItem(const TfmGraph& graph, const char* selector) {
  const auto* box = NamedControlOf<QGroupBox>(&graph, selector);
  const int index = box ? TfmGraph::ItemIndex(box) : -1;
  if (index < 0) return {};
  // The button is found by its name alone: item 2 of rgGraphDyn is the button rgGraphDyn_2.
  const auto* item = graph.findChild<QAbstractButton*>(QLatin1String(selector) + QLatin1Char('_') +
                                                       QString::number(index));
  return item ? item->text() : QString();
}

// Gives -1 when the box is missing, which matches none of the items compared below, so the caller
// falls through to its ordinary case.
int ChosenIndex(const TfmGraph& graph, const char* selector) {
  const auto* box = NamedControlOf<QGroupBox>(&graph, selector);
  return box ? TfmGraph::ItemIndex(box) : -1;
}

// A component that the layout lacks is passed over, so a layout may leave out an optional block.
void Show(const report::Report& r, const QString& name, bool visible) {
  if (auto* c = r.findComponent(name)) c->visible = visible;
}

void Put(const report::Report& r, const QString& name, const QString& text) {
  if (auto* label = r.find<report::Label>(name)) label->text = text;
}

// The legend colour is read from the panel's palette. Polishing comes first because a style sheet
// or style may set the palette only then, and a panel that was not yet shown would give its
// default colour.
QColor PanelColour(const TfmGraph& graph, int n) {
  auto* panel = graph.findChild<QWidget*>(QStringLiteral("P_Leg_%1").arg(n));
  if (!panel) return Qt::black;
  panel->ensurePolished();
  return panel->palette().color(panel->backgroundRole());
}

// The band table of one axis copied cell by cell ("ppRFFT_X_" + row + column).
void CopyBandTable(const report::Report& r, const TfmGraph& graph, const char* axis) {
  const auto* grid = graph.findChild<QTableWidget*>(QStringLiteral("sgFFT_") + QLatin1String(axis));
  for (int row = 0; row < kBandRows; ++row)
    for (int column = 0; column < kBandColumns; ++column) {
      // A missing grid or cell still writes an empty text, since the layout is kept between fills
      // and would otherwise go on showing the previous value.
      const QTableWidgetItem* item = grid ? grid->item(row, column) : nullptr;
      Put(r,
          QStringLiteral("ppRFFT_") + QLatin1String(axis) + QLatin1Char('_') +
              QString::number(row) + QString::number(column),
          item ? item->text() : QString());
    }
}

// Tests the table's own hidden state and not whether it is on screen, so a table inside a page
// that is covered or not shown still counts.
bool TableShown(const TfmGraph& graph, const char* axis) {
  const auto* grid = graph.findChild<QTableWidget*>(QStringLiteral("sgFFT_") + QLatin1String(axis));
  return grid != nullptr && !grid->isHidden();
}

}  // namespace

// Captures the charts first, then lets the kind of measurement choose the title and the optional
// blocks, and fills the legend by measurement last. The result is the layout owned by this object,
// which the graph link prints later through Layout.
report::Report* MeasureReports::PrepareGraphReport(const TfmGraph& graph) {
  report::Report* r = Begin(QStringLiteral("ppGraph"), true);
  if (!r) return nullptr;
  // Begin has already failed if there is no model, so the pointer is not null here.
  const TMesures& m = *Measures();
  const MeasureKind kind = m.Slot(m.CurrentSlot).Kind;
  GraphChart* chartX = graph.grX();
  GraphChart* chartY = graph.grY();
  auto* imageX = r->find<report::Picture>(QStringLiteral("ppGraphImgX"));
  auto* imageY = r->find<report::Picture>(QStringLiteral("ppGraphImgY"));
  if (!imageX || !imageY || !chartX || !chartY) return r;

  // The page has already drawn its charts in print colours.
  const bool yAlone = graph.ViewMode == 1;
  // With the Y chart alone, its capture goes into the first picture, so a single chart keeps the
  // same place on the page whichever axis it shows.
  imageX->image = (yAlone ? chartY : chartX)->grab().toImage();
  // Cleared because the cached layout still holds the second chart of an earlier fill.
  imageY->image = QImage();
  const bool both = !chartX->isHidden() && !chartY->isHidden();
  if (both) {
    imageX->bounds.setHeight(kHalfHeight);
    imageY->image = chartY->grab().toImage();
    imageY->visible = true;
  } else {
    imageX->bounds.setHeight(kFullHeight);
    imageY->visible = false;
  }

  // The first phase of either foot decides for the whole block; one foot with a value is enough.
  const bool phases = !TextOf(graph, QStringLiteral("Ph1_G")).isEmpty() ||
                      !TextOf(graph, QStringLiteral("Ph1_D")).isEmpty();
  // Coupled and walkway pages are 697 wide. A dynamic page is 697 without phases and 545 with
  // them, and the remaining kinds, posture among them, keep 545.
  double width = kNarrowWidth;
  if (kind == MeasureKind::Coupled || kind == MeasureKind::Walkway) width = kWideWidth;
  if (kind == MeasureKind::Dynamic) width = phases ? kNarrowWidth : kWideWidth;
  imageX->bounds.setWidth(width);
  imageY->bounds.setWidth(width);

  // The layout remembers what the last fill made visible, so the optional blocks are all switched
  // off here and each case below switches on just its own.
  for (const char* name :
       {"ppRPost", "ppRDyn", "ppRLegDyn", "ppRLegMesure", "ppRFFT_X", "ppRFFT_Y"})
    Show(*r, QLatin1String(name), false);

  // Set by the cases whose curves stand for measurements. The legend itself is filled after the
  // switch, and never together with the three-panel one.
  bool measureLegend = false;
  auto showSumLegend = [&] {
    Show(*r, QStringLiteral("ppRLegDyn"), true);
    // The panel P_Leg_1 of the page colours the shape ppGraphLeg1, and so on up to 3.
    for (int n = 1; n <= 3; ++n)
      if (auto* shape = r->find<report::Shape>(QStringLiteral("ppGraphLeg%1").arg(n)))
        shape->brush = PanelColour(graph, n);
  };
  QString title;
  switch (kind) {
    case MeasureKind::Dynamic:
      title = ChosenItem(graph, "rgGraphDyn");
      if (phases) {
        Show(*r, QStringLiteral("ppRDyn"), true);
        // The suffix selects the foot on the page and the word selects it in the report: T1_G goes
        // to ppGraphLeftT1 and Ph3_D to ppGraphRightPh3.
        for (const auto& [side, suffix] : {std::pair{"Left", "_G"}, std::pair{"Right", "_D"}}) {
          for (int i = 1; i <= 4; ++i)
            Put(*r, QStringLiteral("ppGraph%1T%2").arg(QLatin1String(side)).arg(i),
                TextOf(graph, QStringLiteral("T%1").arg(i) + QLatin1String(suffix)));
          for (int i = 1; i <= 3; ++i)
            Put(*r, QStringLiteral("ppGraph%1Ph%2").arg(QLatin1String(side)).arg(i),
                TextOf(graph, QStringLiteral("Ph%1").arg(i) + QLatin1String(suffix)));
        }
      }
      if (ChosenIndex(graph, "rgGraphDyn") == kSumOfThreeDyn)
        showSumLegend();
      else
        measureLegend = true;
      break;
    case MeasureKind::Posture: {
      const int chosen = ChosenIndex(graph, "rgGraphPost");
      // Item 1 takes the first line of the chart's own title; the other items use the caption of
      // their button.
      title = chosen == 1 ? chartX->Title().section(QLatin1Char('\n'), 0, 0)
                          : ChosenItem(graph, "rgGraphPost");
      // The posture values are printed for item 0 only; for the others the block stays hidden, so
      // its old texts do not matter.
      if (chosen == 0) {
        Show(*r, QStringLiteral("ppRPost"), true);
        const struct {
          const char *value, *unit, *target;
        } values[] = {
            {"eEtdX", "lEtdX", "ppGraphEtdX"},          {"eEcartX", "lEcartX", "ppGraphEcartX"},
            {"eVitMoyX", "lVitMoyX", "ppGraphVitMoyX"}, {"eEtdY", "lEtdY", "ppGraphEtdY"},
            {"eEcartY", "lEcartY", "ppGraphEcartY"},    {"eVitMoyY", "lVitmoyY", "ppGraphVitMoyY"}};
        // Value and unit are read from separate controls and joined by a space into one field.
        for (const auto& v : values)
          Put(*r, QLatin1String(v.target),
              TextOf(graph, QLatin1String(v.value)) + QLatin1Char(' ') +
                  TextOf(graph, QLatin1String(v.unit)));
      }
      break;
    }
    case MeasureKind::Coupled: {
      title = ChosenItem(graph, "rgGraph");
      measureLegend = true;
      const bool xAlone = graph.ViewMode == 0;
      const bool tableX = TableShown(graph, "X"), tableY = TableShown(graph, "Y");
      // A table is printed only when the page shows it and its axis is not excluded by the view
      // mode, 1 being Y alone and 0 being X alone.
      if (tableX && !yAlone) {
        Show(*r, QStringLiteral("ppRFFT_X"), true);
        CopyBandTable(*r, graph, "X");
      }
      if (tableY && !xAlone) {
        Show(*r, QStringLiteral("ppRFFT_Y"), true);
        CopyBandTable(*r, graph, "Y");
      }
      if (tableY) {
        auto* tablesX = r->findComponent(QStringLiteral("ppRFFT_X"));
        auto* tablesY = r->findComponent(QStringLiteral("ppRFFT_Y"));
        // The Y table takes the X table's place when Y stands alone; otherwise it goes 15 below
        // the top of the second chart, so a chart top at 300 puts it at 315. The position is set
        // outright on each fill, so repeated fills do not make it drift, and moveTop keeps the
        // table's height.
        if (tablesX && tablesY)
          tablesY->bounds.moveTop(yAlone ? tablesX->bounds.top()
                                         : imageY->bounds.top() + kBelowSecondChart);
      }
      break;
    }
    case MeasureKind::Walkway:
      title = ChosenItem(graph, "rgTrack");
      if (ChosenIndex(graph, "rgTrack") == kSumOfThreeTrack)
        showSumLegend();
      else
        measureLegend = true;
      break;
    // Other kinds print no legend, and their empty title clears the one left by an earlier fill.
    default:
      break;
  }
  Put(*r, QStringLiteral("ppGraphTitre"), title);

  if (measureLegend) {
    Show(*r, QStringLiteral("ppRLegMesure"), true);
    const auto* posture = LongLived<TfmAnaKelmo>();
    int line = 0;
    // Without the posture window there are no colours to read: the loop does not start and all the
    // legend lines are hidden below.
    for (int slot = 1; slot <= 4 && posture; ++slot) {
      const int colour = posture->CouleurMesure(slot, 1);
      if (colour <= 0) continue;
      ++line;
      if (auto* shape = r->find<report::Shape>(QStringLiteral("ppGraphLegMes%1").arg(line))) {
        shape->brush = platform::colorFromRef(static_cast<uint32_t>(colour));
        shape->visible = true;
      }
      const auto* caption = footprint::MainSlotButton(slot);
      // A button caption may run over several lines; the legend has one, so the breaks become
      // dashes.
      Put(*r, QStringLiteral("ppGraphMes%1").arg(line),
          caption ? caption->text().replace(QLatin1Char('\n'), QStringLiteral(" - ")) : QString());
      Show(*r, QStringLiteral("ppGraphMes%1").arg(line), true);
    }
    for (int k = line + 1; k <= kLegendLines; ++k) {
      Show(*r, QStringLiteral("ppGraphLegMes%1").arg(k), false);
      Show(*r, QStringLiteral("ppGraphMes%1").arg(k), false);
    }
  }

  // The reference line and the spectrum's type and window, as the module's handlers say.
  Put(*r, QStringLiteral("ppRef"), print_.ppRefGetText(kind));
  Put(*r, QStringLiteral("ppInfoFFT"), print_.ppInfoFFTGetText(kind, m.CurrentView));
  RemoveHandOverFile(std::filesystem::current_path());
  return r;
}

}  // namespace vard99

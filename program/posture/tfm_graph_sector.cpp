// The sector histogram of the graph page: the library's 36 sector vectors per slot,
// drawn as a closed figure inside a scaled circle over the plot of the upper chart.
#include <QPainter>
#include <QTabWidget>
#include <cmath>

#include "measurements/t_mesures.h"
#include "posture/graph_streams.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_graph.h"
#include "shell/graph_chart.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "ui_tfm_graph.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// The histogram number DrawSectorHistogram passes to VDGraphPost.
constexpr uint8_t kSectorHistogram = 2;
constexpr int kSectorPoints = 37;  // 36 sectors of 10 degrees, the last closing the figure
constexpr int kMargin = 20;

// The report page prints only the current slot in its first two modes.
bool CurrentSlotOnly() {
  MainWindowLink* main = MainLink();
  // The page is tested before the buttons, so a print mode button left down has no effect while
  // another page is open. Without a main window the answer is false and every eligible slot is
  // drawn.
  if (main == nullptr || main->PC_PAGE()->currentIndex() != kPageRapport) return false;
  return footprint::MainDown(MainButton::PrintMode0) || footprint::MainDown(MainButton::PrintMode1);
}

}  // namespace

// Fetches and stores the sector vectors, but draws nothing itself: it sets sectorShown_ and asks
// the upper chart to repaint. DrawSectorFigure then works from SectorData alone, so a repaint does
// not compute the vectors again.
void TfmGraph::DrawSectorHistogram() {
  ClearSeries();
  const TMesures* model = Mesures();
  if (model == nullptr) return;
  const auto* posture = LongLived<TfmAnaKelmo>();
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const TMesureSlot& s = model->Slot(slot);
    // The screen colour decides which drawn are computed, whatever the print flag says.
    const bool shown = posture != nullptr && posture->CouleurMesure(slot, 0) > 0;
    if (s.AcqKey == 0 || s.ImageCount <= 0 || !shown) continue;
    std::vector<uint8_t> a(kSectorPoints * 4), b(kSectorPoints * 4);
    VDGraphPost(s.PostureKey, kSectorHistogram, GraphBase, &a, &b);
    const auto x = StreamValues<float>(a);
    const auto y = StreamValues<float>(b);
    auto& data = SectorData[static_cast<size_t>(slot - 1)];
    // Zeroed before the copy, so a stream shorter than 37 values leaves zeros at the end instead
    // of points from an earlier recording.
    data = {};
    for (size_t i = 0; i < std::min<size_t>(kSectorPoints, x.size()); ++i) data[0][i] = x[i];
    for (size_t i = 0; i < std::min<size_t>(kSectorPoints, y.size()); ++i) data[1][i] = y[i];
  }
  sectorShown_ = true;
  ui_->grX->viewport()->update();
}

// Paints from the stored vectors and changes no member. Each early return comes before
// painter.save(), which keeps save and restore paired.
void TfmGraph::DrawSectorFigure(QPainter& painter, const QRectF& plotArea) const {
  if (!sectorShown_) return;
  const TMesures* model = Mesures();
  if (model == nullptr) return;
  std::vector<int> drawn;
  if (CurrentSlotOnly()) {
    drawn.push_back(model->CurrentSlot);
  } else {
    for (int slot = 1; slot <= kSlotCount; ++slot)
      if (model->Slot(slot).AcqKey != 0 && SlotColour(slot).isValid()) drawn.push_back(slot);
  }
  if (drawn.empty()) return;
  // The scale: the circle stands for (n + 1) steps of 10, or of 50 from a vector of 50 on.
  double largest = std::abs(SectorData[0][0][0]);
  for (int slot : drawn)
    for (const auto& axis : SectorData[static_cast<size_t>(slot - 1)])
      for (double v : axis) largest = std::max(largest, std::abs(v));
  // A largest value of 34 gives step 10, 3 ticks and a rim worth 40; 120 gives step 50, 2 ticks
  // and a rim worth 150. The extra step keeps each coordinate below the rim value.
  const double step = largest >= 50 ? 50 : 10;
  int ticks = static_cast<int>(std::trunc(largest / step));
  // Below one step, 7 for instance, there is still one tick, and the rim is worth 20.
  if (ticks == 0) ticks = 1;
  const double outer = (ticks + 1) * step;

  const QRect plot = plotArea.toRect();
  const int pw = plot.width(), ph = plot.height(), pl = plot.left(), pt = plot.top();
  // A plot 500 wide and 300 high gives R = 130 and l = pl + 120, so the centre l + R falls on pl +
  // 250, the middle of the plot. Heights under 42 pixels leave no radius and nothing is drawn.
  const int R = ph / 2 - kMargin;
  if (R <= 0) return;
  const int l = pl + (pw - ph) / 2 + kMargin;
  const int t = pt + kMargin;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  QFont font = painter.font();
  font.setPointSize(8);
  painter.setFont(font);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawEllipse(QRect(l, t, 2 * R, 2 * R));
  // x and y are the top left corner of the text, not its centre, hence the small offsets in the
  // calls.
  const auto label = [&painter](int x, int y, const QString& text) {
    painter.drawText(QRect(x, y, 60, 14), Qt::AlignLeft | Qt::AlignTop, text);
  };
  label(l + 2 * R + 5, t + R - 7, QStringLiteral("0"));
  label(l + R - 5, t - 15, QStringLiteral("90"));
  label(l - 20, t + R - 7, QStringLiteral("180"));
  label(l + R - 7, t + 2 * R + 5, QStringLiteral("270"));
  painter.drawLine(pl + pw / 2, t - 2, pl + pw / 2, t + 2 * R + 2);
  painter.drawLine(l - 2, pt + ph / 2, l + 2 * R + 2, pt + ph / 2);
  for (int k = 1; k <= ticks; ++k) {
    // With R = 130 and 3 ticks, the first mark is 32.5 pixels right of the centre before
    // truncation. The rim itself gets no mark.
    const int x =
        static_cast<int>(std::trunc(pl + pw / 2.0 + k * static_cast<double>(R) / (ticks + 1)));
    painter.drawLine(x, t + R, x, t + R + 5);
    label(x - 10, t + R + 10, QString::asprintf("%3.0f", k * step));
  }
  for (int slot : drawn) {
    const QColor colour = SlotColour(slot);
    // Black can only serve the current-slot case, since the other branch has already dropped slots
    // without a valid colour.
    painter.setPen(QPen(colour.isValid() ? colour : QColor(Qt::black), PenWidth));
    const auto& data = SectorData[static_cast<size_t>(slot - 1)];
    QPolygon figure;
    // Values are scaled by R / outer: 20 on a rim of 40 lies half a radius from the centre. The
    // second axis is subtracted because painter y grows downwards.
    for (int i = 0; i < kSectorPoints; ++i)
      figure << QPoint(
          static_cast<int>(std::trunc(pl + pw / 2.0 + R * data[0][static_cast<size_t>(i)] / outer)),
          static_cast<int>(
              std::trunc(pt + ph / 2.0 - R * data[1][static_cast<size_t>(i)] / outer)));
    // drawPolyline does not join its ends, so the first point is repeated.
    figure << figure.first();
    painter.drawPolyline(figure);
  }
  painter.restore();
}

}  // namespace vard99

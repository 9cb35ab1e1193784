// The posture curves of the graph page: the coupled recordings of up to four slots and
// the posture recording of the current slot, from the series the library computes.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <cmath>

#include "measurements/t_mesures.h"
#include "posture/band_limits.h"
#include "posture/graph_streams.h"
#include "posture/spectral_bands.h"
#include "posture/tfm_graph.h"
#include "settings/settings_model.h"
#include "shell/configuration.h"
#include "shell/graph_chart.h"
#include "shell/main_window_link.h"
#include "shell/number_text.h"
#include "ui_tfm_graph.h"
#include "vardbox.h"

namespace vard99 {

namespace {

using Axis = GraphChart::Axis;

// This value lies outside the slot numbers, which run from 1, so SlotShown can tell "draw them
// all" from a request for a single slot.
constexpr int kEverySlot = 255;
// Series types passed to VDGraphPost. The mean histogram has the same bin layout as the plain one,
// so DrawHistogram swaps one code for the other without touching its decoding.
constexpr uint8_t kStabilogram = 0, kHistogram = 1, kSpectrum = 3, kAutoCorrelation = 4,
                  kInterCorrelation = 5, kMeanHistogram = 6;
// One bin per whole coordinate from -480 to 480, zero included: 480 + 1 + 480 = 961.
constexpr int kHistogramBins = 961;
constexpr int kHistogramOffset = 480;  // count i is the coordinate i - 480

// Takes a pointer to a Settings member, so callers can choose the lateral or the other option with
// a plain conditional. Without a settings object the option counts as not ticked.
bool OptionTicked(bool Settings::*option) {
  const Settings* settings = CurrentSettings();
  return settings != nullptr && settings->*option;
}

// A number of the settings window, its default when the window or a number is missing.
double OptionNumber(QString Settings::*option, double fallback) {
  const Settings* settings = CurrentSettings();
  if (settings == nullptr) return fallback;
  try {
    // The setting is held as text and parsed at each call; text that is not a number throws
    // ConvertError, which ends in the fallback below.
    return SafeStrToFloat((settings->*option).toStdString());
  } catch (const ConvertError&) {
    return fallback;
  }
}

// The option "Sens Vertical": time on the left axis of the upper chart.
bool TimeUpright() {
  const Settings* settings = CurrentSettings();
  return settings != nullptr && settings->sens == 1;
}

// The block-2 band table of a chart.
QTableWidget* BandTable(const GraphChart* chart, const char* name) {
  return chart->findChild<QTableWidget*>(name);
}

// Column 0 is left alone because the loop starts at column 1. Cells that already have an item are
// only given new text, so their formatting stays, and a new item belongs to the table once it is
// set.
void FillTable(QTableWidget* table, const BandCells& cells) {
  for (int row = 0; row < kBandTableRows; ++row)
    for (int column = 1; column < kBandTableColumns; ++column) {
      const QString text =
          QString::fromStdString(cells[static_cast<size_t>(row)][static_cast<size_t>(column)]);
      if (row == 0 && column == kBandTableColumns - 1) continue;  // the title "Total"
      if (auto* item = table->item(row, column)) {
        item->setText(text);
      } else {
        table->setItem(row, column, new QTableWidgetItem(text));
      }
    }
}

// The posture recording is drawn in the colour of the graph page's first slot marker.
QColor MarkerColour() {
  const auto* marker = footprint::MainSlotMarker(1);
  return marker != nullptr ? marker->palette().color(QPalette::Window) : QColor(Qt::black);
}

}  // namespace

// Decides whether a slot takes part in a drawing and gives its colour. With needsFrequency the
// frequency is tested instead of the image count, so a slot with no images can pass and the
// callers must clamp ImageCount themselves. A slot whose colour is invalid is not drawn.
bool TfmGraph::SlotShown(int which, int slot, bool needsFrequency, QColor* colour) const {
  const TMesures* model = Mesures();
  if (model == nullptr || (which != kEverySlot && which != slot)) return false;
  const TMesureSlot& s = model->Slot(slot);
  if (s.AcqKey == 0 || (needsFrequency ? s.Frequency == 0 : s.ImageCount <= 0)) return false;
  *colour = SlotColour(slot);
  return colour->isValid();
}

// Prepares one slot's curves and fetches its data. The slot is tested first, so nothing is asked
// of the library and no curve is activated for a slot that is not shown. When lowerToo is false,
// series->lower is null and series->b stays empty, so the caller must not draw on the lower chart.
bool TfmGraph::OpenSlotSeries(int which, int slot, bool needsFrequency, uint8_t type, int curve,
                              size_t streamBytes, bool lowerToo, SlotSeries* series) {
  if (!SlotShown(which, slot, needsFrequency, &series->colour)) return false;
  series->a.assign(streamBytes, 0);
  series->b.assign(lowerToo ? streamBytes : 0, 0);
  // Mesures() needs no null test here: SlotShown has already returned false when there is no
  // model. The series is computed for the current GraphBase, so a change of base needs a redraw.
  VDGraphPost(Mesures()->Slot(slot).PostureKey, type, GraphBase, &series->a,
              lowerToo ? &series->b : nullptr);
  series->upper = ui_->grX->Curve(curve);
  series->upper->SetActive(true);
  series->lower = lowerToo ? ui_->grY->Curve(curve) : nullptr;
  if (series->lower != nullptr) series->lower->SetActive(true);
  return true;
}

// Runs draw on each slot shown, with the series `type` the library gives for it decoded
// as T: draw(slot's state, slot, upper values, lower values, series).
template <typename T, typename Draw>
void TfmGraph::ForEachPostureSlot(int which, bool needsFrequency, uint8_t type, int firstCurve,
                                  size_t streamBytes, bool lowerToo, Draw draw) {
  // Slots count from 1 and curves from 0, hence the -1: with firstCurve 4, slot 3 draws on curve
  // 6. The series is made anew for each slot, so no values carry over from the one before.
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    SlotSeries series;
    if (!OpenSlotSeries(which, slot, needsFrequency, type, firstCurve + slot - 1, streamBytes,
                        lowerToo, &series))
      continue;
    // The decoded vectors are temporaries that live only until draw returns, so a draw function
    // may read them but must not keep references to them.
    draw(Mesures()->Slot(slot), slot, StreamValues<T>(series.a), StreamValues<T>(series.b),
         series);
  }
}

// Turns a zero-based image index into a position on the time axis: index 20 at 40 Hz gives 0.5 s.
// With the image unit chosen, or without a usable frequency, the index itself is returned, which
// also avoids dividing by zero.
double TfmGraph::PostureTime(int k, int frequency) const {
  if (ui_->rbImg->isChecked() || frequency <= 0) return k;
  return static_cast<double>(k) / frequency;
}

QString TfmGraph::TimeTitle() const {
  return ui_->rbImg->isChecked() ? tr("Images") : tr("Temps (s)");
}

// The lateral (or antero-posterior) value axis from the settings, unless zoomed.
void TfmGraph::ValueAxis(GraphChart* chart, int axis, bool lateral) const {
  // A zoomed chart keeps the range the user is looking at, so a redraw must not touch its axes.
  // The drawing methods make the same test before they set a range of their own.
  if (chart->Zoomed()) return;
  const auto which = static_cast<Axis>(axis);
  // The step is put back to 0 before the choice below, otherwise the step of an earlier fixed
  // range would remain when the axis turns automatic.
  chart->SetIncrement(which, 0);
  if (OptionTicked(lateral ? &Settings::Histo_XAuto : &Settings::Histo_YAuto)) {
    chart->SetAutomatic(which);
    return;
  }
  // The fallbacks differ by direction: -35 to 35 for the lateral axis, -75 to 15 for the other.
  // With the default step of 5 that makes 14 and 18 intervals.
  const double min =
      OptionNumber(lateral ? &Settings::Histo_XMin : &Settings::Histo_YMin, lateral ? -35 : -75);
  const double max =
      OptionNumber(lateral ? &Settings::Histo_XMax : &Settings::Histo_YMax, lateral ? 35 : 15);
  chart->SetRange(which, min, max);
  chart->SetIncrement(which, OptionNumber(&Settings::Histo_Pas, 5));
}

// Gives the upper chart the whole panel for graphs that have no lower curve. ViewMode 3 marks this
// state: rgGraphClick and rgGraphPostClick test it and call Pop2GraphesClick when the next graph
// needs both charts again.
void TfmGraph::ForceSingleChart() {
  ui_->grX->setGeometry(0, 0, ui_->pGraph->width(), ui_->pGraph->height());
  ui_->grX->show();
  ui_->grY->hide();
  ViewMode = 3;
  // The popup entries that change the layout are hidden while there is only one chart to show.
  for (const char* item : {"PopPleinePage", "PopAutreGraphe", "Pop2Graphes"})
    popup_->findChild<QAction*>(item)->setVisible(false);
}

// --- coupled recordings ---

void TfmGraph::DrawStabilogram(int which) {
  // Old points go first, since the loop below adds to the curves. The axes are set whether or not
  // a slot is shown, so an empty graph still has its titles and ranges.
  ClearSeries();
  const bool upright = TimeUpright();
  const QString stabilogram = tr("Stabilogramme");
  ui_->grX->SetTitle(stabilogram + " - " + tr("Latéro-latéral"));
  ui_->grY->SetTitle(stabilogram + " - " + tr("Antéro-postérieur"));
  const QString length = config_.Units.Length;
  // Only the upper chart is turned when time is upright: its values move to the bottom axis and
  // time to the left. The lower chart keeps time along the bottom in both cases.
  if (upright) {
    ValueAxis(ui_->grX, static_cast<int>(Axis::Bottom), true);
    if (!ui_->grX->Zoomed()) ui_->grX->SetAutomatic(Axis::Left);
    ui_->grX->SetBottomTitle(length);
    ui_->grX->SetLeftTitle(TimeTitle());
  } else {
    ValueAxis(ui_->grX, static_cast<int>(Axis::Left), true);
    if (!ui_->grX->Zoomed()) ui_->grX->SetAutomatic(Axis::Bottom);
    ui_->grX->SetLeftTitle(length);
    ui_->grX->SetBottomTitle(TimeTitle());
  }
  ValueAxis(ui_->grY, static_cast<int>(Axis::Left), false);
  if (!ui_->grY->Zoomed()) ui_->grY->SetAutomatic(Axis::Bottom);
  ui_->grY->SetLeftTitle(length);
  ui_->grY->SetBottomTitle(TimeTitle());
  // The series is plotted as the library gives it, with nothing subtracted, so an origin left by
  // DrawDeviation is cleared.
  DeviationOrigin[0] = DeviationOrigin[1] = 0;
  ForEachPostureSlot<float>(which, true, kStabilogram, 0, 0, true,
                            [&](const TMesureSlot& s, int, const std::vector<float>& x,
                                const std::vector<float>& y, const SlotSeries& series) {
    const QColor& colour = series.colour;
    // The slot was chosen by its frequency, so ImageCount may be zero or less; it is clamped
    // before the cast to an unsigned type. The smaller of the image count and the series length
    // bounds the loop.
    const size_t n = std::min<size_t>(static_cast<size_t>(std::max(s.ImageCount, 0)), x.size());
    for (size_t k = 0; k < n; ++k) {
      const double t = PostureTime(static_cast<int>(k), s.Frequency);
      if (upright) {
        series.upper->Add(x[k], t, colour);
      } else {
        series.upper->Add(t, x[k], colour);
      }
    }
    // The lower series is bounded by its own length too, as it may be shorter than the upper one.
    for (size_t k = 0; k < std::min(n, y.size()); ++k)
      series.lower->Add(PostureTime(static_cast<int>(k), s.Frequency), y[k], colour);
  });
}

// Draws the count of each coordinate, lateral above and antero-posterior below. The value axis is
// the bottom one here, so the ranges from the settings go there, while the counts on the left
// scale automatically.
void TfmGraph::DrawHistogram(int which) {
  ClearSeries();
  const QString histogram = tr("Histogramme");
  ui_->grX->SetTitle(histogram + " - " + tr("Latéro-latéral"));
  ui_->grY->SetTitle(histogram + " - " + tr("Antéro-postérieur"));
  for (GraphChart* chart : {ui_->grX, ui_->grY}) {
    chart->SetLeftTitle(QString());
    chart->SetBottomTitle(QString());
    if (!chart->Zoomed()) {
      chart->SetAutomatic(Axis::Left);
      chart->SetIncrement(Axis::Left, 0);
    }
  }
  ValueAxis(ui_->grX, static_cast<int>(Axis::Bottom), true);
  ValueAxis(ui_->grY, static_cast<int>(Axis::Bottom), false);
  const uint8_t type = ui_->cbMoy->isChecked() ? kMeanHistogram : kHistogram;
  // Each count takes two bytes, so the stream is sized at 961 x 2 = 1922 bytes in advance. Slots
  // are chosen by image count, as no time is computed here.
  ForEachPostureSlot<uint16_t>(which, false, type, 0, kHistogramBins * 2, true,
                               [&](const TMesureSlot&, int, const std::vector<uint16_t>& x,
                                   const std::vector<uint16_t>& y, const SlotSeries& series) {
    // The bin number becomes a coordinate by subtracting the offset: bin 0 is -480, bin 480 is 0
    // and bin 500 is 20.
    for (size_t i = 0; i < std::min<size_t>(kHistogramBins, x.size()); ++i)
      series.upper->Add(static_cast<double>(i) - kHistogramOffset, x[i], series.colour);
    for (size_t i = 0; i < std::min<size_t>(kHistogramBins, y.size()); ++i)
      series.lower->Add(static_cast<double>(i) - kHistogramOffset, y[i], series.colour);
  });
}

// Draws the spectrum of the slots shown and fills the band tables for the current slot. It works
// in three passes: axes from the settings, curves with their peaks noted, then a wider range where
// a peak passes the fixed top.
void TfmGraph::DrawFFT(int which, int kind, int window) {
  ClearSeries();
  const TMesures* model = Mesures();
  if (model == nullptr || model->LoadedCount == 0) return;
  ui_->grX->SetTitle(tr("FFT") + " - " + tr("Latéro-latéral"));
  ui_->grY->SetTitle(tr("FFT") + " - " + tr("Antéro-postérieur"));
  const TMesureSlot& current = model->Slot(model->CurrentSlot);
  // The frequency axis ends at 16 Hz when the current slot was recorded at 40 Hz and at 2 Hz
  // otherwise. The current slot decides this for every slot drawn.
  const double top = current.Frequency == 40 ? 16 : 2;
  // The fixed range the settings give each chart, widened below to the highest peak.
  double fixedTop[2] = {-1, -1};
  // An entry of fixedTop stays at -1 when its chart is zoomed or automatic, which tells the last
  // step to leave that chart's range alone.
  for (GraphChart* chart : {ui_->grX, ui_->grY}) {
    const bool isUpper = chart == ui_->grX;
    if (!chart->Zoomed()) {
      chart->SetIncrement(Axis::Left, 0);
      if (OptionTicked(isUpper ? &Settings::FFT_XAuto : &Settings::FFT_YAuto)) {
        chart->SetAutomatic(Axis::Left);
      } else {
        fixedTop[isUpper ? 0 : 1] =
            OptionNumber(isUpper ? &Settings::FFT_XMax : &Settings::FFT_YMax, 3);
        chart->SetRange(Axis::Left,
                        OptionNumber(isUpper ? &Settings::FFT_Xmin : &Settings::FFT_YMin, 0),
                        fixedTop[isUpper ? 0 : 1]);
      }
      // The axis starts just above zero, so the value at 0 Hz, though added to the curve, falls
      // outside the unzoomed view.
      chart->SetRange(Axis::Bottom, 0.02, top);
    }
    chart->SetLeftTitle(ui_->cbType->currentIndex() == 1
                            ? tr("Energie (mm²/Hz)")
                            : tr("Amplitude (%1)").arg(config_.Units.Spectrum));
    chart->SetBottomTitle(tr("Fréquence (Hertz)"));
    chart->SetLogarithmic(ui_->cbLog->isChecked());
  }
  // The parameters must be set before the loop asks for the spectra, or these would be computed
  // with the previous kind and window.
  VDSetParamFFT(kind, window);
  double peaks[2] = {0, 0};
  const int first = ui_->cbRaies->isChecked() ? 4 : 0;  // the bar curves follow the lines
  ForEachPostureSlot<float>(which, false, kSpectrum, first, 0, true,
                            [&](const TMesureSlot& s, int slot, const std::vector<float>& x,
                                const std::vector<float>& y, const SlotSeries& series) {
    const QColor& colour = series.colour;
    const int n = s.ImageCount;
    // The frequency distance between two values: 40 Hz over 800 images gives 0.05 Hz. Zero images
    // give 0 rather than a division by zero.
    const double r = n > 0 ? static_cast<double>(s.Frequency) / n : 0;
    // There is one pair of band tables but several slots, so only the current slot fills them. If
    // that slot is not among those shown, the tables keep their earlier contents.
    if (slot == model->CurrentSlot) {
      const BandRecording recording{s.Frequency, s.DurationMs};
      const auto limits = BandLimitTexts();
      FillTable(BandTable(ui_->grX, "sgFFT_X"), CalculeBandes(recording, x, r, limits));
      FillTable(BandTable(ui_->grY, "sgFFT_Y"), CalculeBandes(recording, y, r, limits));
    }
    GraphCurve* up = series.upper;
    GraphCurve* down = series.lower;
    // Only the first half of the spectrum is drawn, up to half the sampling frequency. The
    // division is on integers, so 801 images give 400 values.
    const auto half = static_cast<size_t>(std::max(n, 0) / 2);
    for (size_t h = 0; h < std::min(half, x.size()); ++h) {
      up->Add(r * h, x[h], colour);
      peaks[0] = std::max(peaks[0], static_cast<double>(x[h]));
    }
    for (size_t h = 0; h < std::min(half, y.size()); ++h) {
      down->Add(r * h, y[h], colour);
      peaks[1] = std::max(peaks[1], static_cast<double>(y[h]));
    }
    // The step is a twentieth of the whole span rounded to full hertz: 0.05 Hz x 400 values is 20
    // Hz, so the step is 1 Hz. Each slot shown sets it again and the last one decides.
    const double step = std::nearbyint(r * static_cast<double>(half)) / 20;
    for (GraphChart* chart : {ui_->grX, ui_->grY})
      if (!chart->Zoomed()) chart->SetIncrement(Axis::Bottom, step);
  });
  // A peak above the fixed range is not cut: the chart reaches up to it.
  GraphChart* charts[] = {ui_->grX, ui_->grY};
  // With a fixed top of 3 and a peak of 4, the range is set again up to 4.2, which leaves 5 %
  // above the peak. The lower end is still the one from the settings.
  for (int c = 0; c < 2; ++c)
    if (fixedTop[c] >= 0 && peaks[c] > fixedTop[c] && !charts[c]->Zoomed())
      charts[c]->SetRange(Axis::Left,
                          OptionNumber(c == 0 ? &Settings::FFT_Xmin : &Settings::FFT_YMin, 0),
                          peaks[c] * 1.05);
}

// Draws the correlation of each direction with itself against the delay in seconds. The left axis
// is fixed at -1 to 1, the range of a correlation index, and the time unit buttons have no effect
// here.
void TfmGraph::DrawAutoCorrelation(int which) {
  ClearSeries();
  const QString title = tr("Auto corrélation");
  ui_->grX->SetTitle(title + " - " + tr("Latéro-latéral"));
  ui_->grY->SetTitle(title + " - " + tr("Antéro-postérieur"));
  for (GraphChart* chart : {ui_->grX, ui_->grY}) {
    if (!chart->Zoomed()) {
      chart->SetRange(Axis::Left, -1, 1);
      chart->SetIncrement(Axis::Left, 0);
      chart->SetAutomatic(Axis::Bottom);
    }
    chart->SetLeftTitle(tr("Valeur de l'indice de corrélation"));
    chart->SetBottomTitle(tr("Temps (s)"));
  }
  // Slots are chosen by frequency because both loops divide by it; a slot with frequency 0 never
  // reaches them.
  ForEachPostureSlot<float>(which, true, kAutoCorrelation, 0, 0, true,
                            [&](const TMesureSlot& s, int, const std::vector<float>& x,
                                const std::vector<float>& y, const SlotSeries& series) {
    // Half the recording is drawn: 800 images at 40 Hz give 400 points, from 0 to 9.975 s.
    const auto half = static_cast<size_t>(std::max(s.ImageCount, 0) / 2);
    for (size_t k = 0; k < std::min(half, x.size()); ++k)
      series.upper->Add(static_cast<double>(k) / s.Frequency, x[k], series.colour);
    for (size_t k = 0; k < std::min(half, y.size()); ++k)
      series.lower->Add(static_cast<double>(k) / s.Frequency, y[k], series.colour);
  });
}

void TfmGraph::DrawInterCorrelation(int which) {
  // Only the upper chart is used: the slots are opened without a lower series, so series.lower is
  // null in the drawing function.
  ClearSeries();
  ui_->grX->SetTitle(tr("Inter corrélation XY"));
  if (!ui_->grX->Zoomed()) {
    ui_->grX->SetRange(Axis::Left, -1, 1);
    ui_->grX->SetIncrement(Axis::Left, 0);
    ui_->grX->SetAutomatic(Axis::Bottom);
  }
  ui_->grX->SetLeftTitle(tr("Valeur de l'indice de corrélation"));
  ui_->grX->SetBottomTitle(QString());
  // The library gives 2 x (N / 2 rounded half to even) values: one fewer than N for an
  // odd N, and only those are drawn.
  ForEachPostureSlot<float>(which, true, kInterCorrelation, 0, 0, false,
                            [&](const TMesureSlot& s, int, const std::vector<float>& values,
                                const std::vector<float>&, const SlotSeries& series) {
    // Zero delay is placed in the middle and the axis counts images, not seconds. With 800 images
    // the points run from -400 to 399; with 801 images and 800 values they run from -400.5 to
    // 398.5.
    const double middle = s.ImageCount / 2.0;
    const size_t n =
        std::min<size_t>(static_cast<size_t>(std::max(s.ImageCount, 0)), values.size());
    for (size_t k = 0; k < n; ++k)
      series.upper->Add(static_cast<double>(k) - middle, values[k], series.colour);
  });
}

// --- the posture recording of the current slot ---

void TfmGraph::DrawDeviation() {
  // Draws the path of the current slot as its distance from the first image. Axes and titles are
  // set before the model and the key are tested, so a slot without a recording still shows an
  // empty, labelled graph.
  ClearSeries();
  const bool upright = TimeUpright();
  const QString deviation = tr("Déviation");
  ui_->grX->SetTitle(deviation + " " + tr("Latéro-latéral"));
  ui_->grY->SetTitle(deviation + " " + tr("Antéro-postérieur"));
  const QString length = config_.Units.Length;
  ValueAxis(ui_->grX, static_cast<int>(upright ? Axis::Bottom : Axis::Left), true);
  if (!ui_->grX->Zoomed()) ui_->grX->SetAutomatic(upright ? Axis::Left : Axis::Bottom);
  ui_->grX->SetLeftTitle(upright ? TimeTitle() : length);
  ui_->grX->SetBottomTitle(upright ? length : TimeTitle());
  ValueAxis(ui_->grY, static_cast<int>(Axis::Left), false);
  if (!ui_->grY->Zoomed()) ui_->grY->SetAutomatic(Axis::Bottom);
  ui_->grY->SetLeftTitle(length);
  ui_->grY->SetBottomTitle(TimeTitle());
  const TMesures* model = Mesures();
  if (model == nullptr) return;
  const TMesureSlot& s = model->Slot(model->CurrentSlot);
  if (s.AcqKey == 0) return;
  const QColor colour = MarkerColour();
  // The library counts images from 1. The position at image 1 is kept as the origin and subtracted
  // from each point, so both curves start at 0.
  VDGetCgCoord(s.AcqKey, 1, 0, &DeviationOrigin[0], &DeviationOrigin[1]);
  GraphCurve* upper = ui_->grX->Curve(0);
  GraphCurve* lower = ui_->grY->Curve(0);
  upper->SetActive(true);
  lower->SetActive(true);
  for (int k = 0; k < s.ImageCount; ++k) {
    float x = 0, y = 0;
    // Index k is image k + 1 for the library, while the time below uses k itself, so the first
    // image is drawn at time 0.
    VDGetCgCoord(s.AcqKey, static_cast<uint16_t>(k + 1), 0, &x, &y);
    const double t = PostureTime(k, s.Frequency);
    if (upright) {
      upper->Add(x - DeviationOrigin[0], t, colour);
    } else {
      upper->Add(t, x - DeviationOrigin[0], colour);
    }
    lower->Add(t, y - DeviationOrigin[1], colour);
  }
}

void TfmGraph::DrawInstability() {
  // Draws one curve on the upper chart for the current slot. As in DrawDeviation, the axes are
  // prepared before the early returns.
  ClearSeries();
  ui_->grX->SetTitle(tr("Instabilité posturale"));
  if (!ui_->grX->Zoomed())
    for (Axis axis : {Axis::Bottom, Axis::Left}) {
      ui_->grX->SetAutomatic(axis);
      ui_->grX->SetIncrement(axis, 0);
    }
  ui_->grX->SetLeftTitle(config_.Units.Speed);
  ui_->grX->SetBottomTitle(TimeTitle());
  const TMesures* model = Mesures();
  if (model == nullptr) return;
  const TMesureSlot& s = model->Slot(model->CurrentSlot);
  if (s.AcqKey == 0) return;
  std::vector<float> values;
  VDInstabilitePost(s.AcqKey, &values);
  GraphCurve* curve = ui_->grX->Curve(0);
  curve->SetActive(true);
  const QColor colour = MarkerColour();
  // The library sizes the vector itself, so the loop stops at the shorter of its length and the
  // image count.
  const size_t n = std::min<size_t>(static_cast<size_t>(std::max(s.ImageCount, 0)), values.size());
  for (size_t i = 0; i < n; ++i) {
    // Time starts at one image here, not at 0 as in PostureTime: at 40 Hz the first value stands
    // at 0.025 s.
    const double t = ui_->rbImg->isChecked() || s.Frequency == 0
                         ? static_cast<double>(i + 1)
                         : static_cast<double>(i + 1) / s.Frequency;
    curve->Add(t, values[i], colour);
  }
}

// --- selectors ---

void TfmGraph::rgGraphClick(QObject* sender) {
  ui_->lX->clear();
  ui_->lY->clear();
  // The zoom is dropped only when the click comes from the graph selector itself. Calls that just
  // redraw, such as the one after a change of base, keep the zoomed view.
  if (sender == ui_->rgGraph) UndoZoom();
  const int item = ItemIndex(ui_->rgGraph);
  switch (item) {
    case 0:
      DrawStabilogram(kEverySlot);
      break;
    case 1:
      DrawHistogram(kEverySlot);
      break;
    case 2:
      DrawSectorHistogram();
      ui_->grX->ShowAxes(false);
      ui_->grX->SetTitle(tr("Histogramme sectoriel  -  36 secteurs de 10°"));
      ui_->grX->SetLeftTitle(QString());
      ui_->grX->SetBottomTitle(QString());
      break;
    case 3:
      DrawFFT(kEverySlot, ui_->cbType->currentIndex(), ui_->cbFenetre->currentIndex());
      break;
    case 4:
      DrawAutoCorrelation(kEverySlot);
      break;
    case 5:
      DrawInterCorrelation(kEverySlot);
      break;
    default:
      ClearSeries();
      break;
  }
  // The lower chart has no part in the single-chart graphs.
  if (item == 2 || item == 5)
    for (const auto& title : {&GraphChart::SetTitle, &GraphChart::SetLeftTitle, &GraphChart::SetBottomTitle})
      (ui_->grY->*title)(QString());
  MainWindowLink* main = MainLink();
  const bool graphPage = main != nullptr && main->PC_PAGE()->currentIndex() == kPageGraphes;
  // The single-chart layout is forced only when the graph page is the one in front. In the other
  // cases a layout left at ViewMode 3 goes back to two charts, provided an item is selected.
  if ((item == 2 || item == 5) && graphPage) {
    ForceSingleChart();
  } else if (item >= 0 && ViewMode == 3) {
    Pop2GraphesClick();
  }
  // The panels are updated last, once the graph and the layout have been settled.
  UpdatePanels();
}

void TfmGraph::rgGraphPostClick(QObject* sender) {
  ui_->lX->clear();
  ui_->lY->clear();
  // As in rgGraphClick, choosing a graph resets the zoom and a plain redraw keeps it.
  if (sender == ui_->rgGraphPost) UndoZoom();
  const int item = ItemIndex(ui_->rgGraphPost);
  const TMesures* model = Mesures();
  if (item == 0) {
    DrawDeviation();
    if (config_.PlateFamily == PlateFamilyCode::Single) CommonRanges(false, true, false);
    if (ViewMode == 3) Pop2GraphesClick();
  } else if (item == 1) {
    DrawInstability();
    // The instability graph has no lower curve, so it takes the whole panel, but only while the
    // graph page is the current view.
    if (model != nullptr && model->CurrentView == kPageGraphes) {
      ForceSingleChart();
    } else if (ViewMode == 3) {
      Pop2GraphesClick();
    }
  } else {
    ClearSeries();
  }
  UpdatePanels();
}

}  // namespace vard99

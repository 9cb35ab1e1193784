// The spectral reports of the coupled measurements: ppFFT, the band tables of the
// "Calculs FFT" window, and ppPic, the peak tables of the "Pics FFT" window with the
// spectra of each measurement as the graph page draws them in print colours.
#include <QComboBox>
#include <QGroupBox>
#include <array>
#include <filesystem>

#include "measurements/t_mesures.h"
#include "platform/report/report.h"
#include "posture/tfm_graph.h"
#include "reports/fft_tables.h"
#include "reports/hand_over.h"
#include "reports/measure_reports.h"
#include "reports/tf_print.h"
#include "shell/long_lived.h"
#include "shell/named_controls.h"

namespace vard99 {

namespace report = platform::report;

namespace {

constexpr int kBands = 200;

QString Suffixed(const char* prefix, int number) {
  return QLatin1String(prefix) + QString::number(number);
}

// "<patient>-<exam date>-<seconds>s-<frequency>Hz", then the stimulation on its own line.
QString SlotLine(const TMesureSlot& s) {
  if (s.AcqKey <= 0) return {};
  return QString::fromStdString(s.PatientName) + QLatin1Char('-') +
         QString::fromStdString(s.ExamDate) + QLatin1Char('-') +
         QString::asprintf("%fs", s.DurationMs / 1000.0) + QLatin1Char('-') +
         QString::asprintf("%dHz", int(s.Frequency)) + QLatin1Char('\n') +
         QString::fromStdString(s.StimulationLabel);
}

// Each loaded measurement's X and Y spectra, drawn by the graph page in print colours,
// into composer bitmaps 2m - 1 and 2m (entries 2m - 2 and 2m - 1) at the graph panel's
// width and half its height; the page's colours and graph come back afterwards.
void DrawSpectra(TfmGraph& graph, const TMesures& m,
                 std::array<ComposerSlot, kComposerSlotCount>& frames) {
  const auto* type = NamedControlOf<QComboBox>(&graph, "cbType");
  const auto* window = NamedControlOf<QComboBox>(&graph, "cbFenetre");
  const auto* panel = NamedControlOf<QWidget>(&graph, "pGraph");
  const QSize size(panel ? panel->width() : 600, panel ? panel->height() / 2 : 200);
  graph.Printing = true;
  graph.SetSeriesColours();
  for (int n = 1; n <= kSlotCount; ++n) {
    ComposerSlot& x = frames[size_t(2 * n - 2)];
    ComposerSlot& y = frames[size_t(2 * n - 1)];
    x.bitmap = QImage();
    y.bitmap = QImage();
    if (m.Slot(n).AcqKey <= 0) continue;
    graph.DrawFFT(n, type ? type->currentIndex() : 0, window ? window->currentIndex() : 0);
    x.bitmap = graph.RenderCharts(0, size);
    y.bitmap = graph.RenderCharts(1, size);
  }
  graph.Printing = false;
  graph.SetSeriesColours();
  graph.rgGraphClick();
  RemoveHandOverFile(std::filesystem::current_path());
}

}  // namespace

report::Report* MeasureReports::PrepareFFTReport(int number) {
  const bool bands = number == kBands;
  report::Report* r = Begin(QLatin1String(bands ? "ppFFT" : "ppPic"), true);
  if (!r) return nullptr;
  const TMesures& m = *Measures();
  for (int i = 1; i <= kSlotCount; ++i) {
    FillFFTTables(*r, i, 0, number + i);
    if (auto* memo = r->find<report::Label>(Suffixed("ppStimu", number + i)))
      memo->text = SlotLine(m.Slot(i));
  }
  const bool lower = m.Slot(3).AcqKey > 0 || m.Slot(4).AcqKey > 0;
  if (auto* sub = r->findComponent(Suffixed("ppSub", number))) sub->visible = lower;
  TfmGraph* graph = LongLived<TfmGraph>();
  if (!bands) {
    auto& frames = print_.ComposerSlots();
    if (graph) DrawSpectra(*graph, m, frames);
    for (int a = 1; a <= 2 * kSlotCount; ++a)
      if (auto* picture = r->find<report::Picture>(Suffixed("ppBmpFFT_", number + a)))
        picture->image = a <= (lower ? 8 : 4) ? frames[size_t(a - 1)].bitmap : QImage();
  }
  if (graph) {
    const auto* type = NamedControlOf<QComboBox>(graph, "cbType");
    const auto* window = NamedControlOf<QComboBox>(graph, "cbFenetre");
    if (auto* label = r->find<report::Label>(Suffixed("ppTypeFFT_R", number)))
      label->text = type ? type->currentText() : QString();
    if (auto* label = r->find<report::Label>(Suffixed("ppFenFFT_R", number)))
      label->text = window ? window->currentText() : QString();
  }
  if (auto* label = r->find<report::Label>(Suffixed("ppRef_", number)))
    label->text = print_.ppRefGetText(m.Slot(m.CurrentSlot).Kind);
  return r;
}

}  // namespace vard99

/*
 * Carries the spectral windows' grids into report labels whose names are built from axis, number,
 * row and column. FillFFTTables picks the windows by number, and CopyGrids has each recompute the
 * slot before reading its cells. A missing window, grid or label is passed over silently, so a
 * misspelt label shows up only as text that never changes.
 */
#include "reports/fft_tables.h"

#include <QComboBox>
#include <QTableWidget>

#include "platform/report/report.h"
#include "posture/spectral_window.h"
#include "posture/tfm_graph.h"
#include "posture/tfm_infos_fft.h"
#include "posture/tfm_pics_fft.h"
#include "reports/composer_frames.h"
#include "shell/long_lived.h"
#include "shell/named_controls.h"

namespace vard99 {

namespace {

namespace report = platform::report;

// The same number as the composer's kind kItemFftResults, and the only one that takes both the
// bands and the peaks.
constexpr int kComposerNumber = 63;

void SetLabel(report::Report& r, const QString& name, const QString& text) {
  if (auto* label = r.find<report::Label>(name)) label->text = text;
}

// Every cell of the window's X and Y grids of `slot`, recomputed first.
void CopyGrids(report::Report& r, SpectralWindow* window, int slot, const char* prefix,
               int number) {
  if (window == nullptr) return;
  window->AfficheInfos(slot, slot);
  for (const char axis : {'X', 'Y'}) {
    const QTableWidget* grid = window->Grid(axis, slot);
    if (grid == nullptr) continue;
    const QString base =
        QString::fromLatin1(prefix) + QChar(axis) + "_R" + QString::number(number) + "_";
    for (int row = 0; row < grid->rowCount(); ++row)
      for (int column = 0; column < grid->columnCount(); ++column) {
        const QTableWidgetItem* item = grid->item(row, column);
        // Row 1, column 2 of the X bands for number 201 goes to "ppFFTX_R201_12". The two indices
        // are joined without a separator, so names stay unique only below 10: row 1, column 11 and
        // row 11, column 1 would both end in "111". An empty cell clears its label.
        SetLabel(r, base + QString::number(row) + QString::number(column),
                 item != nullptr ? item->text() : QString());
      }
  }
}

}  // namespace

void FillFFTTables(report::Report& r, int slot, int frame, int number) {
  if (number == kComposerNumber || (number >= 201 && number <= 204))
    CopyGrids(r, LongLived<TfmInfosFFT>(), slot, "ppFFT", number);
  if (number == kComposerNumber || (number >= 101 && number <= 104))
    CopyGrids(r, LongLived<TfmPicsFFT>(), slot, "ppPic", number);
  // The spectral reports stop here, so their frame argument has no effect.
  if (number != kComposerNumber) return;
  if (const auto* graph = LongLived<TfmGraph>()) {
    const auto* type = NamedControlOf<QComboBox>(graph, "cbType");
    const auto* window = NamedControlOf<QComboBox>(graph, "cbFenetre");
    SetLabel(r, QStringLiteral("ppTypeFFT_R63"), type != nullptr ? type->currentText() : QString());
    SetLabel(r, QStringLiteral("ppFenFFT_R63"),
             window != nullptr ? window->currentText() : QString());
  }
  if (auto* sub = r.find<report::SubReport>(QStringLiteral("ppR63"))) {
    // Moves the corner only; the sub-report keeps its size.
    sub->bounds.moveTopLeft(ComposerFramePosition(frame));
    sub->visible = true;
  }
}

}  // namespace vard99

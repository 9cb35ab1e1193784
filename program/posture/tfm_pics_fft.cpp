/*
 * Lists the strongest spectral peaks of up to four slots, with frequency and amplitude, in one
 * grid per axis. The constructor writes the headings and ranks once; AfficheInfos then fills or
 * blanks the remaining cells of one panel, taking the peaks from the spectrum block already held
 * in the slot.
 */
#include "posture/tfm_pics_fft.h"

#include <QTableWidget>
#include <span>

#include "measurements/t_mesures.h"
#include "posture/spectral_peaks.h"
#include "shell/form_style.h"
#include "shell/grid_cells.h"
#include "ui_tfm_pics_fft.h"

namespace vard99 {

namespace {

constexpr int kPanels = 4;
// One row more than the peaks, for the headings.
constexpr int kRows = kShownPeaks + 1;
constexpr int kColumns = 3;

QString Fixed(double value) {
  return QString::asprintf("%.02f", value);
}

}  // namespace

TfmPicsFFT::TfmPicsFFT(Configuration& config, QWidget* parent)
    : SpectralWindow(config, {"sgPic_", kRows, kColumns, 44, 70, 3}, parent),
      ui_(std::make_unique<Ui::TfmPicsFFT>()) {
  ui_->setupUi(this);
  // This window has no note under its panels, hence the null pointer.
  SetToolBarAndNote(ui_->P_Haut, nullptr);
  BuildPanels();
  for (int n = 1; n <= kPanels; ++n)
    for (char axis : {'X', 'Y'}) {
      QTableWidget* grid = Grid(axis, n);
      SetCell(grid, 0, 0, tr("Pic"));
      SetCell(grid, 0, 1, tr("Fréq."));
      SetCell(grid, 0, 2, tr("Amp/Puis"));
      // The rank is fixed text, so AfficheInfos writes from column 1 on.
      for (int row = 1; row < kRows; ++row) SetCell(grid, row, 0, QString::number(row));
    }
  ApplyFormStyle(this, config_);
}

TfmPicsFFT::~TfmPicsFFT() = default;

void TfmPicsFFT::AfficheInfos(int slot, int panel) {
  const TMesures* model = Mesures();
  if (model == nullptr || slot < 1 || slot > kPanels) return;
  const TMesureSlot& s = model->Slot(slot);
  // Without a recording the old peaks are blanked, so they cannot be taken for those of this slot.
  if (s.AcqKey == 0) {
    for (char axis : {'X', 'Y'})
      for (int row = 1; row < kRows; ++row)
        for (int column = 1; column < kColumns; ++column)
          SetCell(Grid(axis, panel), row, column, QString());
    ShowSlotHeader(slot, panel, false);
    return;
  }
  // Both axes are read from this one block; the axis index tells StrongestPeaks which part to use.
  const std::span<const float, 46> block(s.PostureSpectrum.Value);
  for (int axis = 0; axis < 2; ++axis) {
    QTableWidget* grid = Grid(axis == 0 ? 'X' : 'Y', panel);
    const auto peaks = StrongestPeaks(block, axis);
    for (int row = 1; row < kRows; ++row) {
      // Row 0 holds the headings, so row 1 shows peaks[0].
      SetCell(grid, row, 1, Fixed(peaks[static_cast<size_t>(row - 1)].frequency));
      SetCell(grid, row, 2, Fixed(peaks[static_cast<size_t>(row - 1)].amplitude));
    }
  }
  ShowSlotHeader(slot, panel, true);
}

}  // namespace vard99

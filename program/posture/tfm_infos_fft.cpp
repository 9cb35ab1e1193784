/*
 * Shows, for up to four slots, the energy of two spectra in frequency bands, one grid per axis.
 * The constructor builds the panels and writes the fixed titles; AfficheInfos then fills one panel
 * from one slot. There the two streams of VDGraphPost become floats, CalculeBandes turns each into
 * a table of texts, and the cells are copied to the X or Y grid.
 */
#include "posture/tfm_infos_fft.h"

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

#include "measurements/t_mesures.h"
#include "posture/band_limits.h"
#include "posture/graph_streams.h"
#include "posture/spectral_bands.h"
#include "posture/tfm_graph.h"
#include "shell/form_style.h"
#include "shell/grid_cells.h"
#include "shell/long_lived.h"
#include "ui_tfm_infos_fft.h"
#include "vardbox.h"

namespace vard99 {

namespace {

constexpr uint8_t kSpectrum = 3;
constexpr int kPanels = 4;

}  // namespace

// BuildPanels must run before the loop, which looks up the grids through Grid(). FitPanels comes
// last, after the note and the style are in place.
TfmInfosFFT::TfmInfosFFT(Configuration& config, QWidget* parent)
    : SpectralWindow(config, {"sgFFT_", kBandTableRows, kBandTableColumns, 112, 50, 6}, parent),
      ui_(std::make_unique<Ui::TfmInfosFFT>()) {
  ui_->setupUi(this);
  BuildPanels();
  // The spectra are of positions in millimetres: their energy is in mm²/Hz.
  const QString titles[] = {QString(), tr("Energie (mm²/Hz)"), tr("Energie (%)"),
                            QStringLiteral("RMS"), QStringLiteral("FPM")};
  // Row titles start at row 1, so the empty first entry of titles is not used.
  for (int n = 1; n <= kPanels; ++n)
    for (char axis : {'X', 'Y'}) {
      QTableWidget* grid = Grid(axis, n);
      for (int row = 1; row < kBandTableRows; ++row) SetCell(grid, row, 0, titles[row]);
      SetCell(grid, 0, kBandTableColumns - 1, tr("Total") + " (*)");
    }
  auto* total =
      new QLabel(tr("* : Total = sur la totalité du spectre et non somme des bandes !"), this);
  total->setObjectName("lTotal");
  SetToolBarAndNote(ui_->P_Haut, total);
  ApplyFormStyle(this, config_);
  FitPanels();
}

TfmInfosFFT::~TfmInfosFFT() = default;

// Slot and panel are separate: the slot gives the data, the panel the grids that show it.
void TfmInfosFFT::AfficheInfos(int slot, int panel) {
  const TMesures* model = Mesures();
  if (model == nullptr || slot < 1 || slot > kPanels) return;
  const TMesureSlot& s = model->Slot(slot);
  if (s.AcqKey == 0) {
    // An empty slot blanks the values but keeps the titles of column 0 and row 0.
    for (char axis : {'X', 'Y'})
      for (int row = 1; row < kBandTableRows; ++row)
        for (int column = 1; column < kBandTableColumns; ++column)
          SetCell(Grid(axis, panel), row, column, QString());
    ShowSlotHeader(slot, panel, false);
    return;
  }
  // Also keeps the division for binWidth away from zero.
  if (s.ImageCount == 0) return;
  const auto* graph = LongLived<TfmGraph>();
  // Follows the base chosen on the graph page while that page exists, otherwise 3.
  const uint8_t base = graph != nullptr ? graph->GraphBase : 3;
  std::vector<uint8_t> a, b;
  VDGraphPost(s.PostureKey, kSpectrum, base, &a, &b);
  // The frequency step between two spectrum values: 40 Hz over 800 images gives 0.05 Hz. The cast
  // keeps the fraction.
  const double binWidth = static_cast<double>(s.Frequency) / s.ImageCount;
  const BandRecording recording{s.Frequency, s.DurationMs};
  const auto limits = BandLimitTexts();
  const std::vector<uint8_t>* streams[] = {&a, &b};
  for (int side = 0; side < 2; ++side) {
    const auto values = StreamValues<float>(*streams[side]);
    const BandCells cells = CalculeBandes(recording, values, binWidth, limits);
    QTableWidget* grid = Grid(side == 0 ? 'X' : 'Y', panel);
    // Row 0 is rewritten too, as its cells come from the same band table.
    for (int row = 0; row < kBandTableRows; ++row)
      for (int column = 1; column < kBandTableColumns; ++column) {
        if (row == 0 && column == kBandTableColumns - 1) continue;  // the title "Total (*)"
        SetCell(
            grid, row, column,
            QString::fromStdString(cells[static_cast<size_t>(row)][static_cast<size_t>(column)]));
      }
  }
  ShowSlotHeader(slot, panel, true);
}

}  // namespace vard99

// Pictures of the lines the graph page draws over the posture curves: a coupled
// stabilogram with its statistic and norm lines, and a spectrum with its band limits.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <string>

#include "posture/tests/started_library/chart_window_picture.h"
#include "posture/tests/started_library/posture_graph_fixture.h"
#include "vardbox.h"

namespace vard99::testing {
namespace {

// Keeps the default two rounds of event processing before the window is grabbed.
void SavePicture(QWidget* window, const std::string& name) { SaveChartWindowPicture(*window, name); }

// The empty subclass gives these tests a suite name of their own, so the instantiation below
// applies to them alone and not to other tests on the base fixture.
class PostureOverlayScreenshots : public PostureGraphTest {};

TEST_P(PostureOverlayScreenshots, StabilogramWithStatisticAndNormLines) {
  StartGraph();
  LoadCoupledKey(1, RecordCoupledAt(2000, 40), {{"NOM", "MARTIN"}});
  LoadCoupledKey(2, RecordCoupledAt(2000, 40), {{"NOM", "DURAND"}});
  model_->CurrentSlot = 1;
  Option(&Settings::NoLigne, false);
  Option(&Settings::LigneMoy, true);
  Option(&Settings::LigneEType, true);
  // The norm is stored first because the slot refers to it by key; the new row's key is narrowed
  // to the slot's 32-bit field.
  model_->Slot(1).NormKey = static_cast<int32_t>(
      add("Norme", {{"NOM", "Adulte"}, {"XMoy_Min", -12.0}, {"XMoy_Max", 12.0}, {"YMoy_Min", -50.0}, {"YMoy_Max", -5.0}}));
  graph_->control<QCheckBox>("cbNormes")->setChecked(true);
  graph_->control<QCheckBox>("cbOrigine")->setChecked(true);
  graph_->resize(1200, 800);
  graph_->show();
  Choose(0);
  // An empty chart would still save as a valid picture, so the curve must hold points first.
  ASSERT_GT(Upper(2).Count(), 1);
  SavePicture(graph_, "graphes_stabilogramme_lignes_normes");
}

TEST_P(PostureOverlayScreenshots, SpectrumWithBandLimits) {
  StartGraph();
  LoadCoupledKey(1, RecordCoupledAt(2000, 40), {{"NOM", "MARTIN"}});
  for (const auto& [n, text] : {std::pair{1, "1"}, {2, "2"}, {3, "0"}, {4, ""}}) BandLimit(n, text);
  graph_->resize(1200, 800);
  graph_->show();
  Choose(3);
  ASSERT_GT(Upper(1).Count(), 1);
  SavePicture(graph_, "graphes_fft_bornes");
}

// The file names don't contain the engine, so a second engine's run would overwrite the first
// one's pictures.
INSTANTIATE_TEST_SUITE_P(Sqlite, PostureOverlayScreenshots,
                         ::testing::Values(platform::db::Engine::Sqlite),
                         ::platform::db::testing::engineTestName);

}  // namespace
}  // namespace vard99::testing

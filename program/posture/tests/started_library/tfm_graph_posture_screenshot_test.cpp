// Pictures of the posture curves of the graph page and of the spectral windows: the
// stabilograms of four coupled recordings, their sector histogram, the band window with
// two slots and the peak window.
#include <gtest/gtest.h>

#include <string>

#include "posture/tests/started_library/chart_window_picture.h"
#include "posture/tests/started_library/posture_graph_fixture.h"

namespace vard99::testing {
namespace {

class PostureGraphScreenshots : public PostureGraphTest {
 protected:
  void Save(QWidget* window, const std::string& name) { SaveChartWindowPicture(*window, name); }
  void LoadFour() {
    const char* names[] = {"MARTIN", "DURAND", "LEROY", "MOREAU"};
    for (int slot = 1; slot <= 4; ++slot) {
      LoadCoupledKey(slot, RecordCoupledAt(2000, 40), {{"NOM", names[slot - 1]}});
      if (HasFatalFailure()) return;
    }
    model_->CurrentSlot = 1;
  }
};

TEST_P(PostureGraphScreenshots, FourCoupledStabilograms) {
  StartGraph();
  LoadFour();
  graph_->resize(1200, 800);
  graph_->show();
  Choose(0);
  ASSERT_GT(Upper(4).Count(), 1);
  Save(graph_, "graphes_stabilogrammes_4");
  Choose(2);
  Save(graph_, "graphes_histogramme_sectoriel");
}

TEST_P(PostureGraphScreenshots, SpectralWindows) {
  StartGraph();
  LoadCoupledKey(1, RecordCoupledAt(2000, 40), {{"NOM", "MARTIN"}});
  LoadCoupledKey(2, RecordCoupledAt(2000, 40), {{"NOM", "DURAND"}});
  for (const auto& [n, text] : {std::pair{1, "0.5"}, {2, "1"}, {3, "2"}, {4, "8"}})
    BandLimit(n, text);
  bands_->show();
  Save(bands_, "calculs_fft_2_mesures");
  bands_->hide();
  peaks_->show();
  Save(peaks_, "pics_fft_2_mesures");
  peaks_->hide();
}

INSTANTIATE_TEST_SUITE_P(Sqlite, PostureGraphScreenshots,
                         ::testing::Values(platform::db::Engine::Sqlite),
                         ::platform::db::testing::engineTestName);

}  // namespace
}  // namespace vard99::testing

// One animation step of the combined posture view with four coupled measurements
// recorded on the simulated plate and the posture-plate peer: every slot moved on, the
// drawing area repainted (the four paths over the current footprint) and the view's
// values filled in, against the floor of the library's two drawings alone (VDDrawMultiCG
// and VDDraw, with the view's own arguments and switches) into the same paint box.
// Printed as the ratio of the medians (goal 1.5).
//
// The view needs the started library, the database rows and the application's windows
// that the program's tests build, so the measurement runs inside one test of that
// fixture, on SQLite.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <array>

#include "footprint/main_window_link.h"
#include "footprint/tests/posture_view_fixture.h"
#include "platform/paint_box.h"
#include "ratio_reporter.h"

namespace vard99::testing {
namespace {

constexpr int kRepetitions = 5;

class PostureStep : public PostureViewTest {
 protected:
  void ShowFourSlots() {
    StartPosture();
    for (int slot = 1; slot <= 4; ++slot) LoadCoupled(slot);
    model_->CurrentSlot = 1;
    kelmo_->MajBoutons(false);
    kelmo_->show();
    kelmo_->FormResize();
    model_->AnalysisBox = kelmo_->control<platform::PaintBox>("pbDessin2");
    QCoreApplication::processEvents();
  }
};

// What the main window's timer tick does on the Analyse page for coupled slots.
void AnimationStep(benchmark::State& state, TMesures* model, TfmAnaKelmo* view) {
  for (auto _ : state) {
    for (int slot = 1; slot <= 4; ++slot) model->NextImage(slot);
    model->RefreshView(kViewAnalysis);
    view->AfficheResultats();
  }
}

// The floor: the same two library calls the step makes, with the view's own arguments
// and settings, without the view's work around them. One refresh of the view before the
// timing leaves the library's switches, tool flags and colours as the step sets them; the
// base, zoom, colours and norm keys are then read from the view, and the footprint is
// drawn only when the view draws it. The colour scale and the foot repartition stay out:
// they are the view's work beyond the two drawings.
void LibraryDrawings(benchmark::State& state, TMesures* model, TfmAnaKelmo* view) {
  model->RefreshView(kViewAnalysis);
  auto* box = view->control<platform::PaintBox>("pbDessin2");
  const auto base = static_cast<uint8_t>(view->control<QComboBox>("cbBaseAna")->currentIndex());
  const bool feet = view->control<QCheckBox>("cbPied")->isChecked();
  const footprint::Zoom zoom = footprint::MainZoom();
  const std::array<int32_t, 4> colours = view->PathColours(), tools = view->ToolColours(),
                               norms = view->NormKeys();
  std::array<uint16_t, 4> images{};
  for (auto _ : state) {
    for (int slot = 1; slot <= 4; ++slot) {
      model->NextImage(slot);
      images[slot - 1] = static_cast<uint16_t>(model->Slot(slot).CouplingIndex);
    }
    const TMesureSlot& s = model->Slot(model->CurrentSlot);
    VDInitDraw(box, 0, 0, static_cast<uint16_t>(box->height()), static_cast<uint16_t>(box->width()));
    VDDrawMultiCG(images.data(), colours.data(), tools.data(), norms.data(), s.AcqKey,
                  static_cast<uint16_t>(zoom.offsetX), static_cast<uint16_t>(zoom.offsetY),
                  zoom.factor, base, kOutputWindow);
    if (feet) VDDraw(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), 0, s.DisplayMode);
  }
}

TEST_P(PostureStep, AgainstTheLibraryDrawingsAlone) {
  ShowFourSlots();
  if (HasFatalFailure()) return;
  benchmark::RegisterBenchmark("animation_step", AnimationStep, model_.get(), kelmo_)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(kRepetitions)
      ->MinTime(0.5);
  benchmark::RegisterBenchmark("library_drawings", LibraryDrawings, model_.get(), kelmo_)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(kRepetitions)
      ->MinTime(0.5);
  int argc = 1;
  char name[] = "vard99_posture_step_bench";
  char* argv[] = {name, nullptr};
  bench::Times times;
  ASSERT_TRUE(bench::RunAll(&argc, argv, &times));
  bench::PrintRatio(times, "animation_step/median", "library_drawings/median",
                    "posture animation step / VDDrawMultiCG and VDDraw, medians (goal 1.5)");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, PostureStep, ::testing::Values(platform::db::Engine::Sqlite));

}  // namespace
}  // namespace vard99::testing

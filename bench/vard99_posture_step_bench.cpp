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
#include <QImage>
#include <QLabel>
#include <array>
#include <utility>

#include "shell/main_window_link.h"
#include "posture/tests/started_library/posture_view_fixture.h"
#include "platform/paint_box.h"
#include "shell/library_switches.h"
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
// timing leaves the library's switches, tool flags and colours as the step sets them (the
// ones the multi-path drawing turns off are set again before each drawing); the base,
// zoom, colours and norm keys are then read from the view, and the footprint is
// drawn only when the view draws it. The colour scale and the foot repartition stay out:
// they are the view's work beyond the two drawings.
class LibraryFloor {
 public:
  LibraryFloor(TMesures* model, TfmAnaKelmo* view)
      : model_(model),
        box_(view->control<platform::PaintBox>("pbDessin2")),
        base_(static_cast<uint8_t>(view->control<QComboBox>("cbBaseAna")->currentIndex())),
        feet_(view->control<QCheckBox>("cbPied")->isChecked()),
        zoom_(footprint::MainZoom()),
        colours_(view->PathColours()),
        tools_(view->ToolColours()),
        norms_(view->NormKeys()),
        lineHeight_(view->control<QLabel>("pHauteur")->text().toFloat() / 100.0f) {}

  // The two drawings of the slots' current images.
  void Draw() {
    std::array<uint16_t, 4> images{};
    for (int slot = 1; slot <= 4; ++slot)
      images[slot - 1] = static_cast<uint16_t>(model_->Slot(slot).CouplingIndex);
    // VDDrawMultiCG leaves the grid, the reference axes and the image's axes off after
    // its first path (they are drawn once); the view sets them again before each of its
    // drawings, and so must the floor to draw the same picture.
    VDSetOutilsDraw(LibrarySwitches::LastTools().value_or(0), lineHeight_, "", "");
    if (const auto axes = LibrarySwitches::Last(LibrarySwitch::Axes))
      LibrarySwitches::Set(LibrarySwitch::Axes, *axes);
    const TMesureSlot& s = model_->Slot(model_->CurrentSlot);
    VDInitDraw(box_, 0, 0, static_cast<uint16_t>(box_->height()), static_cast<uint16_t>(box_->width()));
    VDDrawMultiCG(images.data(), colours_.data(), tools_.data(), norms_.data(), s.AcqKey,
                  static_cast<uint16_t>(zoom_.offsetX), static_cast<uint16_t>(zoom_.offsetY),
                  zoom_.factor, base_, kOutputWindow);
    if (feet_) VDDraw(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), 0, ModeByte(s.DisplayMode));
  }

 private:
  TMesures* model_;
  platform::PaintBox* box_;
  uint8_t base_;
  bool feet_;
  footprint::Zoom zoom_;
  std::array<int32_t, 4> colours_, tools_, norms_;
  float lineHeight_;
};

void LibraryDrawings(benchmark::State& state, TMesures* model, TfmAnaKelmo* view) {
  model->RefreshView(kViewAnalysis);
  LibraryFloor floor(model, view);
  for (auto _ : state) {
    for (int slot = 1; slot <= 4; ++slot) model->NextImage(slot);
    floor.Draw();
  }
}

TEST_P(PostureStep, AgainstTheLibraryDrawingsAlone) {
  ShowFourSlots();
  if (HasFatalFailure()) return;
  // The floor draws the very picture the step draws.
  model_->RefreshView(kViewAnalysis);
  auto* box = kelmo_->control<platform::PaintBox>("pbDessin2");
  const QImage stepPicture = std::as_const(*box).image().copy();
  box->image().fill(Qt::black);
  LibraryFloor(model_.get(), kelmo_).Draw();
  ASSERT_TRUE(std::as_const(*box).image() == stepPicture);

  benchmark::RegisterBenchmark("animation_step", AnimationStep, model_.get(), kelmo_)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(kRepetitions)
      ->MinTime(0.5);
  benchmark::RegisterBenchmark("library_drawings", LibraryDrawings, model_.get(), kelmo_)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(kRepetitions)
      ->MinTime(0.5);
  // The step's and the floor's repetitions take turns, so that the machine's state during
  // the run (its load, the first second's slower repetitions) weighs on both alike.
  int argc = 2;
  char name[] = "vard99_posture_step_bench";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char* argv[] = {name, interleave, nullptr};
  bench::Times times;
  ASSERT_TRUE(bench::RunAll(&argc, argv, &times));
  bench::PrintRatio(times, "animation_step/median", "library_drawings/median",
                    "posture animation step / VDDrawMultiCG and VDDraw, medians (goal 1.5)");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, PostureStep, ::testing::Values(platform::db::Engine::Sqlite));

}  // namespace
}  // namespace vard99::testing

// One animation step of the two-feet page on a 100-image measurement recorded on the
// simulated plate: both squares repainted through the main window's refresh and the
// page's results filled in, against the floor of the two library drawings alone into the
// same paint boxes. Printed as "animation step / two VDDraw = <ratio>" (goal 1.5).
//
// The page needs the started library, the database rows and the application's windows
// that the program's tests build, so the measurement runs inside one test of that
// fixture, on SQLite.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <cstdio>
#include <utility>

#include "footprint/tests/footprint_fixture.h"
#include "shell/main_window_link.h"
#include "shell/measure_views_link.h"
#include "shell/tests/started_library/quiet_main_link.h"
#include "ratio_reporter.h"

namespace vard99::testing {
namespace {

constexpr int kSeconds = 1;
constexpr int kRate = 100;  // 100 images
constexpr int kLeftSlot = 3;

// The controls with the main window's link, as the program has it: the model's refresh
// asks it whether the two-feet button is down and for the page's boxes.
class LinkedControls : public AnalysisControls, public QuietMainLink {
 public:
  bool TwoFeetButtonDown() const override {
    const auto* button = findChild<QPushButton*>(QStringLiteral("B_Twice"));
    return button != nullptr && button->isChecked();
  }
  platform::PaintBox* TwoFeetBox(const char* name) override {
    return page != nullptr ? page->control<platform::PaintBox>(name) : nullptr;
  }
  platform::PaintBox* ColourScaleBox(ScaleOf view) override {
    return view == ScaleOf::TwoFeet && page != nullptr ? page->control<platform::PaintBox>("pbColor") : nullptr;
  }

  TfmAnaDyn* page = nullptr;
};

class TwoFeetStep : public FootprintTest {
 protected:
  std::unique_ptr<AnalysisControls> MakeControls() override {
    auto controls = std::make_unique<LinkedControls>();
    linked_ = controls.get();
    return controls;
  }
  LinkedControls* linked_ = nullptr;

  // The pair loaded in slots 3 and 4 and shown on the two-feet page.
  void ShowPair() {
    Start("step");
    linked_->page = dyn_;
    ASSERT_GE(LoadDynamic(kSeconds, kRate, kLeftSlot), 1);
    ASSERT_GE(model_->Slot(kLeftSlot).ImageCount, kRate - 1);
    controls_->findChild<QPushButton*>(QStringLiteral("B_Twice"))->setChecked(true);
    dyn_->resize(1000, 600);
    dyn_->show();
    dyn_->FormResize();
    QCoreApplication::processEvents();
  }
};

// What the page's timer tick does for a dynamic pair: the next image, both squares drawn
// again, the results of both feet.
void AnimationStep(benchmark::State& state, TMesures* model, TfmAnaDyn* page) {
  for (auto _ : state) {
    model->NextImage(kLeftSlot);
    model->RefreshView(kViewAnalysis);
    page->AfficheResultats();
  }
}

// The floor: the library's drawing of each foot's current image into its own box.
void DrawBothFeet(TMesures* model, TfmAnaDyn* page) {
  auto* left = page->control<platform::PaintBox>("pbDessin3");
  auto* right = page->control<platform::PaintBox>("pbDessin4");
  for (auto [box, slot] : {std::pair{left, kLeftSlot}, std::pair{right, kLeftSlot + 1}}) {
    const TMesureSlot& s = model->Slot(slot);
    VDInitDraw(box, 0, 0, static_cast<uint16_t>(box->height()), static_cast<uint16_t>(box->width()));
    VDDraw(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), s.Foot, ModeByte(s.DisplayMode));
  }
}

void TwoDraws(benchmark::State& state, TMesures* model, TfmAnaDyn* page) {
  for (auto _ : state) {
    model->NextImage(kLeftSlot);
    DrawBothFeet(model, page);
  }
}

// The pictures of both boxes.
std::pair<QImage, QImage> Pictures(TfmAnaDyn* page) {
  return {std::as_const(*page->control<platform::PaintBox>("pbDessin3")).image().copy(),
          std::as_const(*page->control<platform::PaintBox>("pbDessin4")).image().copy()};
}

TEST_P(TwoFeetStep, AgainstTwoLibraryDrawings) {
  ShowPair();
  if (HasFatalFailure()) return;
  // The floor draws the very pictures the step draws.
  for (int image = 0; image < 3; ++image) model_->NextImage(kLeftSlot);
  model_->RefreshView(kViewAnalysis);
  const auto stepPictures = Pictures(dyn_);
  for (const char* name : {"pbDessin3", "pbDessin4"})
    dyn_->control<platform::PaintBox>(name)->image().fill(Qt::black);
  DrawBothFeet(model_.get(), dyn_);
  ASSERT_TRUE(Pictures(dyn_) == stepPictures);

  benchmark::RegisterBenchmark("animation_step", AnimationStep, model_.get(), dyn_)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(2.0);
  benchmark::RegisterBenchmark("two_draws", TwoDraws, model_.get(), dyn_)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(2.0);
  // The step's and the floor's repetitions take turns, so that a change in the machine's
  // load during the run weighs on both alike.
  int argc = 2;
  char name[] = "vard99_two_feet_bench";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char* argv[] = {name, interleave, nullptr};
  bench::Times times;
  ASSERT_TRUE(bench::RunAll(&argc, argv, &times));
  bench::PrintRatio(times, "animation_step", "two_draws", "animation step / two VDDraw (goal 1.5)");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, TwoFeetStep, ::testing::Values(platform::db::Engine::Sqlite));

}  // namespace
}  // namespace vard99::testing

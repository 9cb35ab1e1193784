// One animation step of the walkway page on a 200-image walk of three steps recorded on
// the simulated walkway: the current image moved, the track repainted through the
// main window's refresh and the chart's marker redrawn by the event loop, against the
// floor of the track's library drawing alone into the same paint box. Printed as
// "animation step / track VDDraw = <ratio>" (goal 1.5).
//
// The page needs the started library, the database rows and the application's windows
// that the program's tests build, so the measurement runs inside one test of that
// fixture, on SQLite.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "main_window/tests/started_library/walkway_fixture.h"
#include "ratio_reporter.h"

namespace vard99::testing {
namespace {

class WalkwayStep : public WalkwayTest {};

void NextImage(TMesures* model) {
  TMesureSlot& s = model->Slot(1);
  s.CurrentImage = s.CurrentImage >= s.ImageCount ? 1 : s.CurrentImage + 1;
}

// What the main window's timer tick does for a walk: the next image, the page told;
// then what the event loop paints before the next tick (the chart's marker, the slider).
void AnimationStep(benchmark::State& state, TMesures* model, TfmAnaDrov* page) {
  for (auto _ : state) {
    NextImage(model);
    page->NumImageChanged();
    QCoreApplication::processEvents();
  }
}

void TrackDraws(benchmark::State& state, TMesures* model, TfmAnaDrov* page) {
  auto* track = page->control<platform::PaintBox>("pbTrack");
  for (auto _ : state) {
    NextImage(model);
    const TMesureSlot& s = model->Slot(1);
    VDInitDraw(track, 0, 0, static_cast<uint16_t>(track->height()), static_cast<uint16_t>(track->width()));
    VDDraw(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), s.Foot, ModeByte(s.DisplayMode));
  }
}

TEST_P(WalkwayStep, AgainstTheTrackDrawing) {
  // The walkway first: the main window starts the library on the plate it finds.
  LoadWalk();
  if (IsSkipped() || HasFatalFailure()) return;
  main().resize(1280, 900);
  ASSERT_EQ(model().Slot(1).ImageCount, 200);
  QCoreApplication::processEvents();
  benchmark::RegisterBenchmark("animation_step", AnimationStep, &model(), walkway_)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(2.0);
  benchmark::RegisterBenchmark("track_draw", TrackDraws, &model(), walkway_)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(2.0);
  int argc = 2;
  char name[] = "vard99_walkway_bench";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char* argv[] = {name, interleave, nullptr};
  bench::Times times;
  ASSERT_TRUE(bench::RunAll(&argc, argv, &times));
  bench::PrintRatio(times, "animation_step", "track_draw", "animation step / track VDDraw (goal 1.5)");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, WalkwayStep, ::testing::Values(platform::db::Engine::Sqlite));

}  // namespace
}  // namespace vard99::testing

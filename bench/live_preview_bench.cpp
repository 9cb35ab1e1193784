// The live preview of a new measurement against the simulated native plate streaming
// 64 x 64 images at its highest rate, 250 a second: one pass reads the newest image,
// computes its results and draws it, as the preview does. Printed as the ratio of the
// time a drawn frame takes to the plate's frame period: the frames the plate delivered
// per frame drawn, 1.00 when no frame is lost.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/acquisition.h"
#include "acquisition/measure_list.h"
#include "maintenance/schema/test_database.h"
#include "platform/db/table.h"
#include "platform/paint_box.h"
#include "ratio_reporter.h"
#include "settings/current_measure.h"
#include "settings/drawing_state.h"
#include "settings/library_state.h"
#include "simulators/pressure_images.h"
#include "simulators/simulated_plate.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint8_t kSide = 64;                                   // MELKAX, plate model 14
constexpr auto kFramePeriod = std::chrono::microseconds(4000);  // 250 frames a second
constexpr int kSceneFrames = 250;                               // one second of swaying, repeated
constexpr int kWidth = 480;                                     // the host's drawing area
constexpr int kHeight = 480;
constexpr uint8_t kPreviewMode = 1;
constexpr uint8_t kPreviewAxes = 1;

// The simulated plate streaming in real time: a read waits for the next frame, or
// takes the newest one at once when the reader fell behind (the frames between are
// lost).
class StreamingPlate : public simulators::SimulatedPlate {
 public:
  StreamingPlate() : SimulatedPlate(kSide) {
    for (int f = 0; f < kSceneFrames; ++f)
      scene_.push_back(simulators::StandingFeetImage(kSide, kSide, f));
  }
  void Restart() {
    std::lock_guard lock(mutex_);
    start_ = Clock::now();
    last_ = -1;
  }
  // Frames the plate delivered since Restart, read or not.
  int64_t Delivered() const {
    std::lock_guard lock(mutex_);
    return (Clock::now() - start_) / kFramePeriod;
  }

 protected:
  int ReadPending(simulators::PlatePipe pipe, std::span<uint8_t> buffer) override {
    SimulatedPlate::ReadPending(pipe, buffer);  // the triggered image is replaced
    if (pipe != simulators::PlatePipe::kData) return 0;
    int64_t due = (Clock::now() - start_) / kFramePeriod;
    if (due <= last_) {
      std::this_thread::sleep_until(start_ + (last_ + 1) * kFramePeriod);
      due = last_ + 1;
    }
    last_ = due;
    const std::vector<uint8_t>& frame = scene_[static_cast<std::size_t>(due % kSceneFrames)];
    const std::size_t count = std::min(buffer.size(), frame.size());
    std::copy_n(frame.begin(), count, buffer.begin());
    return static_cast<int>(count);
  }

 private:
  std::vector<std::vector<uint8_t>> scene_;
  Clock::time_point start_ = Clock::now();
  int64_t last_ = -1;  // the frame read last
};

// The plate opened on the simulated device, and the host's drawing area.
struct Fixture {
  Fixture() {
    std::string whyNot;
    database = schema::TestDatabase::create(platform::db::Engine::Sqlite, true, &whyNot);
    if (!database) {
      std::fprintf(stderr, "no database: %s\n", whyNot.c_str());
      std::exit(1);
    }
    plates = std::make_unique<platform::db::Table>(database->db());
    if (!plates->open("Plates")) {
      std::fprintf(stderr, "no Plates table\n");
      std::exit(1);
    }
    auto device = std::make_unique<StreamingPlate>();
    stream = device.get();
    plate.SetTransport(std::move(device));
    if (plate.Open("MELKAX", *plates) != 1) {
      std::fprintf(stderr, "the simulated plate did not open\n");
      std::exit(1);
    }
    box.resize(kWidth, kHeight);
    box.ensureSize();
    vardbox::DrawWindow = &box;
    vardbox::Drawing.DrawRect = {0, 0, kWidth, kHeight};
  }
  std::unique_ptr<schema::TestDatabase> database;
  std::unique_ptr<platform::db::Table> plates;
  vardbox::TPlate plate;
  StreamingPlate* stream = nullptr;
  platform::PaintBox box;
};

Fixture& Plate() {
  static Fixture f;
  return f;
}

// The floor: the plate's own pace, one frame read a pass.
void BM_PlateFrame(benchmark::State& state) {
  Fixture& f = Plate();
  std::vector<uint8_t> image(f.plate.SensorCount);
  f.stream->Restart();
  for (auto _ : state) {
    f.plate.ReadImage(image.data(), 1);
    benchmark::DoNotOptimize(image.data());
  }
}
BENCHMARK(BM_PlateFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// One pass of the live preview: the newest image read, its results, its drawing.
void BM_LivePreview(benchmark::State& state) {
  Fixture& f = Plate();
  vardbox::TAcqui acqui;
  int64_t drawn = 0;
  f.stream->Restart();
  for (auto _ : state) {
    acqui.ReadPlatForm(f.plate, vardbox::TAcqType::SingleImage, 1, 0, 0);
    acqui.CalcResults(vardbox::CurrentMeasureSettings());
    acqui.Draw(vardbox::DrawWindow, 0, kPreviewMode, kPreviewAxes, vardbox::Drawing.DrawRect,
               &vardbox::Mesures);
    QCoreApplication::processEvents();
    ++drawn;
  }
  const int64_t delivered = f.stream->Delivered();
  state.counters["frames delivered"] = static_cast<double>(delivered);
  state.counters["frames drawn"] = static_cast<double>(drawn);
}
BENCHMARK(BM_LivePreview)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(10.0);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times)) return 1;
  bench::PrintRatio(times, "BM_LivePreview", "BM_PlateFrame",
                    "frames read per frame drawn at 250 Hz (goal: 1.00, no frame lost)");
  return 0;
}

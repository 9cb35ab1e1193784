// The walkway page docked in the main window on the started library, beside the single
// footprint view and the posture view that take its drawing and its mouse: a walk of
// the simulated walkway recorded and loaded on the Analyse page.
#pragma once

#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <memory>
#include <string>

#include "footprint/tfm_ana_drov.h"
#include "posture/tfm_ana_kelmo.h"
#include "shell/app_log.h"
#include "shell/graph_chart.h"
#include "shell/tests/started_library/analysis_page_fixture.h"

namespace vard99::testing {

// The walks of the simulated walkway (three modules): two seconds give the first three
// steps whole and the fourth begun; one second gives the first two steps.
struct Walk {
  int modules = 3;
  int seconds = 2;
  int rate = 100;
  bool rightFirst = false;
};
inline constexpr Walk kThreeSteps{};
inline constexpr Walk kTwoSteps{3, 1, 100, false};
inline constexpr Walk kRightFirst{3, 2, 100, true};

class WalkwayTest : public AnalysisPageTest {
 protected:
  void SetUp() override {
    AnalysisPageTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    OpenAppLog(home_);
    app_->AdoptWindow("TfmAnaKelmo", std::make_unique<TfmAnaKelmo>(config_, &data()));
    auto walkway = std::make_unique<TfmAnaDrov>(config_);
    walkway_ = walkway.get();
    app_->AdoptWindow("TfmAnaDrov", std::move(walkway));
  }

  // Records the walk on the simulated walkway: its key, or 0 when it gave no steps.
  int32_t RecordWalk(const Walk& walk) {
    write("Vardbox.ini", "[PLATE]\nInterface=USB\nNAME=DROVAN\nTransport=simulated\nSimulatedModules=" +
                             std::to_string(walk.modules) + "\nSimulatedFirstFoot=" +
                             (walk.rightFirst ? "right" : "left") + "\n");
    VDInitDraw(main().control<platform::PaintBox>("pbDessin1"), 0, 0, 120, 160);
    VDSetParamAcq(kDynamicType, walk.seconds, walk.rate);
    QTimer time;
    QObject::connect(&time, &QTimer::timeout, [this] { clock_.advance(kClockStepMs); });
    time.start(kClockTickMs);
    const int32_t key = VDCreate(kDynamicType, 70, nullptr, true, false);
    time.stop();
    TDrResultList steps;
    if (key < 1 || VDResultDR(key, 0, 0, &steps) != 1) return 0;
    return key;
  }
  // The walk recorded and loaded into slot 1 through the main window, its page shown.
  // The caller returns on a fatal failure.
  void LoadWalk(const Walk& walk = kThreeSteps) {
    const int32_t key = RecordWalk(walk);
    ASSERT_NE(key, 0) << "a walk of the walkway the settings name";
    LoadRecording(key, "T");
  }
  int32_t Steps() {
    uint8_t first = 0;
    int32_t steps = 0;
    VDGetSummaryDRCalculation(model().Slot(1).AcqKey, &first, &steps);
    return steps;
  }
  QString Cell(int row, int column) {
    const QTableWidgetItem* item = walkway_->control<QTableWidget>("sgResults")->item(row, column);
    return item != nullptr ? item->text() : QString();
  }
  GraphChart& chart() { return *walkway_->Chart1(); }
  QSlider& slider(const char* name) { return *walkway_->control<QSlider>(name); }

  TfmAnaDrov* walkway_ = nullptr;
};

}  // namespace vard99::testing

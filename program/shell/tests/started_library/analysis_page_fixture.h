// The main window on the started library with the real footprint views docked in its
// Analyse page; a two-feet recording of the simulated plate's step loaded on demand.
#pragma once

#include <QDate>
#include <QTabWidget>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <memory>

#include "footprint/tf_iso.h"
#include "footprint/tfm_ana_dyn.h"
#include "footprint/tfm_analyse.h"
#include "platform/paint_box.h"
#include "measurements/t_mesures.h"
#include "shell/tests/started_library/options_fixture.h"
#include "main_window/tfm_vard_main.h"
#include "shell/vard_application.h"

namespace vard99::testing {

inline constexpr uint8_t kDynamicType = 1;
inline constexpr int kClockTickMs = 10;
inline constexpr uint32_t kClockStepMs = 100;

class AnalysisPageTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The simulated plate records a step: a dynamic recording has both feet.
    write("Vardbox.ini", "[PLATE]\nInterface=USB\nNAME=MELKA\nTransport=simulated\nSimulatedScene=step\n");
    app_ = std::make_unique<VardApplication>(config_);
    app_->AdoptWindow("TfmOptions", std::make_unique<TfmOptions>(config_, data()));
    auto single = std::make_unique<TfmAnalyse>(config_, &data());
    single_ = single.get();
    app_->AdoptWindow("TfmAnalyse", std::move(single));
    auto dyn = std::make_unique<TfmAnaDyn>(config_);
    dyn_ = dyn.get();
    app_->AdoptWindow("TfmAnaDyn", std::move(dyn));
    auto iso = std::make_unique<TF_Iso>(config_);
    iso_ = iso.get();
    app_->AdoptWindow("TF_Iso", std::move(iso));
  }
  void TearDown() override {
    app_.reset();
    VDExit();
    OptionsTest::TearDown();
  }

  TfmVardMain& main() {
    if (main_ == nullptr) {
      auto window = std::make_unique<TfmVardMain>(config_, &data());
      main_ = window.get();
      app_->AdoptWindow("TfmVardMain", std::move(window));
      main_->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(main_));
    }
    return *main_;
  }
  TMesures& model() { return *main().Mesures(); }
  template <typename W = QAbstractButton>
  W* ctl(const char* name) {
    W* w = main().control<W>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // A two-feet recording of the simulated step (one second at `rate` images a second),
  // loaded on the Analyse page into slots 1 and 2.
  void LoadTwoFeet(int rate = 10) {
    TfmVardMain& w = main();
    VDInitDraw(w.control<platform::PaintBox>("pbDessin1"), 0, 0, 120, 160);
    VDSetParamAcq(kDynamicType, 1, rate);
    // The test's clock stands still: the recording's second passes while it runs.
    QTimer time;
    QObject::connect(&time, &QTimer::timeout, [this] { clock_.advance(kClockStepMs); });
    time.start(kClockTickMs);
    const int32_t key = VDCreate(kDynamicType, 70, nullptr, true, false);
    time.stop();
    ASSERT_GE(key, 1);
    LoadRecording(key, "D");
    if (HasFatalFailure()) return;
    ASSERT_EQ(model().Slot(2).AcqKey, key);
    ASSERT_GT(model().Slot(1).ImageCount, 1);
  }

  // A measurement row of the kind on the recording, made current and loaded on the
  // Analyse page into slot 1.
  void LoadRecording(int32_t key, const char* kind) {
    TfmVardMain& w = main();
    const int64_t patient = add("Patient", {{"NOM", "MARTIN"}, {"PRENOM", "Lea"}});
    const int64_t exam = add("Examen", {{"FK_PAT", patient}, {"DATE_EXA", QDate(2026, 3, 14)}, {"POIDS", "70"}});
    const int64_t measure = add("Mesure", {{"FK_EXA", exam},
                                           {"TYPE", kind},
                                           {"HEURE", QTime(9, 30, 5)},
                                           {"FK_DAT", int64_t{key}}});
    for (platform::db::Table* t : {&data().tPat, &data().tExa, &data().tMes}) ASSERT_OK(t->refresh());
    ASSERT_TRUE(data().tPat.locate("PK_PAT", patient));
    ASSERT_TRUE(data().tExa.locate("PK_EXA", exam));
    ASSERT_TRUE(data().tMes.locate("PK_MES", measure));
    w.PC_PAGE()->setCurrentIndex(kPageAnalyse);
    ASSERT_EQ(model().CurrentView, kPageAnalyse);
    model().CurrentSlot = 1;
    w.LoadCurrentMeasure(1);
    ASSERT_EQ(model().Slot(1).AcqKey, key);
  }

  // A slot filled by hand, as a loaded measurement of that stored letter would leave it.
  void FakeSlot(int slot, char kind, uint16_t frequency = 0, int32_t images = 10) {
    TMesureSlot& s = model().Slot(slot);
    s.AcqKey = 900 + slot;
    s.MeasureKey = 900 + slot;
    s.Kind = KindFromStored(std::string(1, kind));
    s.Frequency = frequency;
    s.ImageCount = images;
    s.CurrentImage = 1;
    s.CouplingIndex = 1;
    // The buttons follow the loaded slot.
    main().UpdateButtons();
  }

  std::unique_ptr<VardApplication> app_;
  TfmVardMain* main_ = nullptr;
  TfmAnalyse* single_ = nullptr;
  TfmAnaDyn* dyn_ = nullptr;
  TF_Iso* iso_ = nullptr;
};

}  // namespace vard99::testing

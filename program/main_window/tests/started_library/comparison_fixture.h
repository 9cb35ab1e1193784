// The main window on the real library with the real comparison frame docked in its
// Comparaison page and the real single footprint view (whose drawing the children
// borrow); statics recorded on the simulated plate and loaded through the main window.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <memory>
#include <vector>

#include "footprint/tfm_analyse.h"
#include "footprint/tfm_compare.h"
#include "footprint/tmdi_child.h"
#include "main_window/tests/started_library/main_window_fixture.h"
#include "measurements/t_mesures.h"
#include "platform/paint_box.h"
#include "reports/t_prints.h"
#include "reports/tfm_pizza.h"
#include "shell/tests/started_library/stand_in_views.h"

namespace vard99::testing {

class ComparisonTest : public MainWindowTest {
 protected:
  static constexpr int kMainWidth = 1024;
  static constexpr int kMainHeight = 768;

  void SetUp() override {
    MainWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    app_->AdoptWindow("TfmAnalyse", std::make_unique<TfmAnalyse>(config_, &data()));
    auto frame = std::make_unique<TfmCompare>(config_);
    frame_ = frame.get();
    app_->AdoptWindow("TfmCompare", std::move(frame));
    // The composer shows the relayouts of the views: each starts by clearing its page.
    auto composer = std::make_unique<TfmPizza>(config_, &data());
    composer_ = composer.get();
    app_->AdoptWindow("TfmPizza", std::move(composer));
  }
  // A note placed on the composer's page, which a relayout of the views takes off.
  void MarkComposer() {
    if (composer_->Prints() == nullptr) {
      // The page model is built at the first showing, which the hidden Rapport page has
      // not had.
      QShowEvent shown;
      QApplication::sendEvent(composer_, &shown);
    }
    composer_->shRapport_DragDrop(0, 19);
  }
  bool ComposerCleared() const { return composer_->Prints()->Occupant(0) < 0; }
  // The main window held by the application, as the views below it reach it.
  TfmVardMain& main() {
    if (mainWindow_ == nullptr) {
      auto window = std::make_unique<TfmVardMain>(config_, &data());
      mainWindow_ = window.get();
      app_->AdoptWindow("TfmVardMain", std::move(window));
      PrepareMain(*mainWindow_);
      mainWindow_->resize(kMainWidth, kMainHeight);
    }
    return *mainWindow_;
  }

  TMesures& model() { return *main().Mesures(); }
  TMDIChild* child(int slot) { return qobject_cast<TMDIChild*>(frame_->TrouveFenetre(slot)); }
  int tabHeight() { return main().PC_PAGE()->tabBar()->height(); }

  // A static of the simulated plate, the host validating its preview: its key.
  int32_t Record() {
    VDInitDraw(main().control<platform::PaintBox>("pbDessin1"), 0, 0, 120, 160);
    QTimer validate;
    QObject::connect(&validate, &QTimer::timeout, [] { VDValidate(); });
    validate.start(100);
    return VDCreate(0, 70, nullptr, true, false);
  }
  // The examination of a patient, of that weight.
  int64_t AddExam(const char* weight) {
    if (patient_ == 0) patient_ = add("Patient", {{"NOM", "MARTIN"}, {"PRENOM", "Lea"}});
    return add("Examen",
               {{"FK_PAT", patient_}, {"DATE_EXA", QDate(2026, 3, 14)}, {"POIDS", weight}});
  }
  // A measurement row of the kind on a recording of that examination.
  int64_t AddMeasure(int64_t exam, int32_t acquisition, const char* kind = "S") {
    return add("Mesure", {{"FK_EXA", exam},
                          {"TYPE", kind},
                          {"HEURE", QTime(9, 30, 5)},
                          {"NOTE", "Debout"},
                          {"FK_DAT", int64_t{acquisition}}});
  }
  // `count` statics loaded on the Comparaison page as its load command does it: the
  // measurement chosen, loaded into the first empty slot, the children tiled.
  std::vector<int32_t> LoadStatics(int count, const std::vector<const char*>& weights = {"70"}) {
    TfmVardMain& w = main();
    w.PC_PAGE()->setCurrentIndex(kPageComparaison);
    EXPECT_EQ(model().CurrentView, kPageComparaison);
    std::vector<int32_t> keys;
    for (int i = 0; i < count; ++i) {
      const int32_t key = Record();
      EXPECT_GE(key, 1);
      const int64_t exam = AddExam(weights[std::min<size_t>(i, weights.size() - 1)]);
      const int64_t measure = AddMeasure(exam, key);
      for (platform::db::Table* t : {&data().tPat, &data().tExa, &data().tMes})
        EXPECT_OK(t->refresh());
      EXPECT_TRUE(data().tPat.locate("PK_PAT", patient_));
      EXPECT_TRUE(data().tExa.locate("PK_EXA", exam));
      EXPECT_TRUE(data().tMes.locate("PK_MES", measure));
      w.LoadCurrentMeasure(1);
      EXPECT_EQ(model().Slot(model().CurrentSlot).AcqKey, key) << "loaded";
      frame_->AfterLoad();
      keys.push_back(key);
    }
    return keys;
  }

  TfmVardMain* mainWindow_ = nullptr;
  TfmCompare* frame_ = nullptr;
  TfmPizza* composer_ = nullptr;
  int64_t patient_ = 0;
};

}  // namespace vard99::testing

// The main window's Load buttons: the chooser shown modally, then the page of what was
// chosen, on the started library and both engines.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include "records/tfm_load.h"
#include "measurements/t_mesures.h"
#include "shell/tests/modal_steps.h"
#include "shell/tests/started_library/options_fixture.h"
#include "main_window/tfm_vard_main.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99::testing {
namespace {

class LoadButtons : public OptionsTest {
 protected:
  void TearDown() override {
    main_.reset();
    VDExit();
    app_.reset();  // the chooser goes before the data module it watches
    OptionsTest::TearDown();
  }
  TfmVardMain& Main() {
    if (!main_) {
      // The plate of the other program tests: the library keeps a plate it opened for
      // the rest of the process.
      write("Vardbox.ini", "[PLATE]\nInterface=USB\nNAME=MELKA\nTransport=simulated\n");
      main_ = std::make_unique<TfmVardMain>(config_, &data());
      main_->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
    }
    return *main_;
  }
  TfmLoad& Chooser() {
    if (!chooser_) {
      auto chooser = std::make_unique<TfmLoad>(config_, data());
      chooser_ = chooser.get();
      chooser_->setMeasures(Main().Mesures());
      app_->AdoptWindow("TfmLoad", std::move(chooser));
    }
    return *chooser_;
  }
  // Presses the button while the chooser answers `result`: the result of the handler.
  void PressAnswering(const char* button, int result) {
    TfmLoad& chooser = Chooser();
    ModalSteps steps([&chooser] { return chooser.isVisible(); }, [&chooser] { chooser.done(2); });
    steps.add([&chooser, result] { chooser.done(result); });
    steps.start();
    Main().control<QAbstractButton>(button)->click();
    steps.stop();
    EXPECT_TRUE(steps.empty());
  }

  std::unique_ptr<VardApplication> app_ = std::make_unique<VardApplication>(config_);
  std::unique_ptr<TfmVardMain> main_;
  TfmLoad* chooser_ = nullptr;
};

TEST_P(LoadButtons, TheChoiceShowsItsPage) {
  struct Case {
    const char* button;
    int startView;
    int result;
    int page;  // the page shown after, and the current view
  };
  const Case cases[] = {
      {"B_Exa_Load", kPageAcquisition, kLoadPatientChosen, kPagePatient},
      {"B_Pat_Load", kPagePatient, kLoadExamChosen, kPageExamen},
      {"B_Mes_Load", kPageAcquisition, kLoadMeasureChosen, kPageAnalyse},
      {"B_Pat_Load", kPagePatient, kLoadCancelled, kPagePatient},
      // On the comparison page a measurement chosen comes to the page itself.
      {"B_Mes_Load", kPageComparaison, kLoadMeasureChosen, kPageComparaison},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " -> " + std::to_string(c.result));
    Main().activatePage(c.startView);
    Main().Mesures()->CurrentView = static_cast<uint8_t>(c.startView);
    Main().Mesures()->CurrentSlot = 3;
    PressAnswering(c.button, c.result);
    EXPECT_EQ(Main().PC_PAGE()->currentIndex(), c.page);
    EXPECT_EQ(Main().Mesures()->CurrentView, c.page);
    // On the comparison page the current-measurement load chooses the slot.
    if (c.page != kPageComparaison) {
      EXPECT_EQ(Main().Mesures()->CurrentSlot, c.page == kPageAnalyse ? 1 : 3);
    }
  }
}

INSTANTIATE_PROGRAM_DB_TEST(LoadButtons);

}  // namespace
}  // namespace vard99::testing

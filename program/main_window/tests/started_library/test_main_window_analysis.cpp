// The analysis-page controls of the main window and the page tool-bar buttons, on the
// started library with the real footprint views docked, on both engines. Windows that are
// not built yet are stand-ins that record what they are asked.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "footprint/tfm_3d.h"
#include "footprint/tfm_mosaiq.h"
#include "footprint/tfm_real_size.h"
#include "footprint/tfm_spacio_temp.h"
#include "footprint/tfm_vevov.h"
#include "posture/tests/started_library/modal_window_probe.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_post_comp.h"
#include <QShowEvent>
#include "reports/t_prints.h"
#include "reports/tfm_pizza.h"
#include "reports/tfm_xl_exp.h"
#include "reports/tfm_xl_exp_seq.h"
#include "shell/library_switches.h"
#include "shell/tests/started_library/analysis_page_fixture.h"

namespace vard99::testing {
namespace {

// Each helper builds a real window on the test's configuration and data, gives its ownership to
// the application object under its class name and returns a plain reference. The reference is good
// only while the application keeps that window. Tests that need neither window do without them.
class AnalysisPageControls : public AnalysisPageTest {
 protected:
  // The real landmark window, as the start creates it.
  TfmVevov& landmarkWindow() {
    // The reference is taken before the move: once the pointer has been handed over, the local
    // unique_ptr is null and could no longer be dereferenced.
    auto window = std::make_unique<TfmVevov>(config_, &data());
    TfmVevov& w = *window;
    app_->AdoptWindow("TfmVevov", std::move(window));
    return w;
  }
  // The real posture view, as the start creates it.
  TfmAnaKelmo& postureView() {
    auto view = std::make_unique<TfmAnaKelmo>(config_, &data());
    TfmAnaKelmo& v = *view;
    app_->AdoptWindow("TfmAnaKelmo", std::move(view));
    return v;
  }
};

// A dynamic pair takes slot 1 for the left foot and slot 2 for the right. With the two-feet view
// on and slot 1 current, one mode button has to write the mode into both slots, and the zoom is
// kept or reset according to the mode chosen.
TEST_P(AnalysisPageControls, DisplayModesFollowThePairAndTheZoom) {
  LoadTwoFeet();
  TfmVardMain& w = main();
  TMesures& m = model();
  ASSERT_TRUE(ctl("B_Twice")->isChecked()) << "two feet at start";
  ASSERT_TRUE(dyn_->isVisible());
  ASSERT_EQ(m.CurrentSlot, 1);

  // The offset of 40 and the factor of 2.5 are both away from the neutral 0 and 1.0, so a reset by
  // the mode button shows up in the checks.
  w.SetZoom({40, 0, 2.5f});
  ctl("sbtIso")->click();
  EXPECT_EQ(m.Slot(1).DisplayMode, DisplayMode::Iso);
  EXPECT_EQ(m.Slot(2).DisplayMode, DisplayMode::Iso) << "the right foot of the pair follows";
  EXPECT_TRUE(iso_->isVisible());
  EXPECT_EQ(w.Zoom().factor, 1.0f);

  // The Iso mode has just put the factor back to 1.0. The zoom is set again, otherwise the next
  // check could not tell a zoom that was kept from one that was reset.
  w.SetZoom({40, 0, 2.5f});
  ctl("sbtTrace")->click();
  EXPECT_EQ(m.Slot(1).DisplayMode, DisplayMode::IsoPlain);
  EXPECT_EQ(m.Slot(2).DisplayMode, DisplayMode::IsoPlain);
  EXPECT_FALSE(iso_->isVisible()) << "another mode hides the thresholds";
  EXPECT_EQ(w.Zoom().factor, 2.5f) << "centres of pressure keep the zoom";
  EXPECT_EQ(w.Zoom().offsetX, 40);

  // No new SetZoom here: the zoom of 2.5 at offset 40 that the trace mode kept is the one this
  // button has to clear.
  ctl("sbtNormal")->click();
  EXPECT_EQ(m.Slot(1).DisplayMode, DisplayMode::Normal);
  EXPECT_EQ(m.Slot(2).DisplayMode, DisplayMode::Normal);
  EXPECT_EQ(w.Zoom().factor, 1.0f);
  EXPECT_EQ(w.Zoom().offsetX, 0);

  // The other pages' buttons set the same modes by their Tags.
  for (const auto& [name, mode] : {std::pair{"SpeedButton9", DisplayMode::Percent},
                                   {"SpeedButton7", DisplayMode::ContactWeighted},
                                   {"B_Time_Seq", DisplayMode::ContactCount},
                                   {"SpeedButton4", DisplayMode::Iso},
                                   {"SpeedButton3", DisplayMode::Normal}}) {
    // The slots are in Normal when the loop starts and no two neighbours in the list share a mode,
    // so each click has to change the mode. A button that did nothing would fail on its own row.
    SCOPED_TRACE(name);
    w.control<QAbstractButton>(name)->click();
    EXPECT_EQ(m.Slot(1).DisplayMode, mode);
    EXPECT_EQ(m.Slot(2).DisplayMode, mode);
  }
}

TEST_P(AnalysisPageControls, TheThresholdsWindowShowsOnlyOnTheAnalysisPages) {
  LoadTwoFeet();
  TfmVardMain& w = main();
  ctl("sbtIso")->click();
  ASSERT_TRUE(iso_->isVisible());
  // Only the page changes from here on. The slot stays in the Iso mode, so the window must hide on
  // the patient page and come back on the comparison page without a second click on sbtIso.
  w.PC_PAGE()->setCurrentIndex(kPagePatient);
  EXPECT_FALSE(iso_->isVisible());
  w.PC_PAGE()->setCurrentIndex(kPageComparaison);
  EXPECT_TRUE(iso_->isVisible());
}

// Posture and static measurements are not feet of a pair, so a mode chosen on slot 1 must not
// spread to slot 2 as it does for two dynamic feet.
TEST_P(AnalysisPageControls, ModesOnAPostureOrStaticSlotTouchOnlyThatSlot) {
  TMesures& m = model();
  FakeSlot(1, 'P');
  FakeSlot(2, 'S');
  m.CurrentSlot = 1;
  ctl("cbSensor")->setChecked(false);
  // The switch starts at 1 while the box is unchecked. The 0 read after the click can then come
  // only from the button passing on the state of the box, not from a value left by an earlier
  // step.
  LibrarySwitches::Set(LibrarySwitch::IsoContours, 1);
  ctl("sbtTrace")->click();
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::IsoContours), 0) << "the Contours box on a posture slot";
  EXPECT_EQ(m.Slot(1).DisplayMode, DisplayMode::IsoPlain);
  EXPECT_EQ(m.Slot(2).DisplayMode, DisplayMode::Normal);
  ctl("cbSensor")->click();
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::IsoContours), 1);
  ctl("cbLine")->click();
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::Axes), 0);
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::JoinPoints), 0);
}

TEST_P(AnalysisPageControls, FeetAndTwoFeetChooseTheViewAndTheSlot) {
  LoadTwoFeet();
  TMesures& m = model();
  ctl("B_RightFoot")->click();
  EXPECT_FALSE(ctl("B_Twice")->isChecked()) << "a foot leaves the two-feet view";
  EXPECT_EQ(m.CurrentSlot, 2);
  EXPECT_TRUE(single_->isVisible());
  EXPECT_FALSE(dyn_->isVisible());

  // The right foot, slot 2, is still current at this point. Finding slot 1 afterwards shows that
  // the two-feet button chooses the slot as well as the view.
  ctl("B_Twice")->click();
  EXPECT_EQ(m.CurrentSlot, 1) << "the left foot of the pair";
  EXPECT_TRUE(dyn_->isVisible());
  EXPECT_FALSE(single_->isVisible());
}

// Positions run from 1 to ImageCount for the single images, and ImageCount + 1 is the global
// image. Stepping wraps round at both ends, and both slots of the pair have to stay on the same
// position.
TEST_P(AnalysisPageControls, NavigationStepsTheImagesOfThePair) {
  LoadTwoFeet();
  TMesures& m = model();
  const int32_t images = m.Slot(1).ImageCount;
  ctl("B_Ana_Last_Img")->click();
  EXPECT_EQ(m.Slot(1).CurrentImage, images + 1) << "the global image";
  EXPECT_EQ(m.Slot(2).CurrentImage, images + 1);
  ctl("B_Ana_Img_Suiv")->click();
  EXPECT_EQ(m.Slot(1).CurrentImage, 1) << "after the global image comes the first";
  // Going back from image 1 wraps to ImageCount + 1, the mirror of the step forward just before.
  // With 20 images that would be 21 to 1 and then 1 to 21.
  ctl("B_Ana_Img_Prec")->click();
  EXPECT_EQ(m.Slot(1).CurrentImage, images + 1);
  ctl("B_Ana_Prem_Img")->click();
  EXPECT_EQ(m.Slot(1).CurrentImage, 1);
  EXPECT_EQ(m.Slot(2).CurrentImage, 1);

  // The tick steps the current slot of the page shown.
  main().timerAnimeTimer();
  // The tick was called directly, so no event loop or timer interval is involved. It moved the
  // pair from image 1 to 2, and slot 2 followed although slot 1 is the current one.
  EXPECT_EQ(m.Slot(1).CurrentImage, 2);
  EXPECT_EQ(m.Slot(2).CurrentImage, 2);
}

TEST_P(AnalysisPageControls, TheAnimationOfACoupledSlotMovesTheSlotsOfItsFrequency) {
  TfmVardMain& w = main();
  TMesures& m = model();
  w.PC_PAGE()->setCurrentIndex(kPageAnalyse);
  auto& posture = postureView();
  // Slots 1 and 2 share the value 100 and slot 3 has 50. With slot 2 current, one tick takes the
  // coupling index of slots 1 and 2 to 2 and leaves slot 3 at 1.
  FakeSlot(1, 'C', 100);
  FakeSlot(2, 'C', 100);
  FakeSlot(3, 'C', 50);
  m.LoadedCount = 3;
  m.CurrentSlot = 2;
  w.timerAnimeTimer();
  EXPECT_EQ(m.Slot(1).CouplingIndex, 2);
  EXPECT_EQ(m.Slot(2).CouplingIndex, 2);
  EXPECT_EQ(m.Slot(3).CouplingIndex, 1) << "another frequency stays";
  // The posture view showed the results of the current slot.
  EXPECT_EQ(posture.findChild<QWidget*>("eFrequence")->property("text").toString(), "100");

  // Navigation on a coupled slot moves all four.
  ctl("B_Ana_Last_Img")->click();
  // Unlike the tick, navigation pays no heed to the frequency. Slots 1 and 2 stood at 2 and slot 3
  // at 1, yet one click brings the three of them to 11.
  for (int slot : {1, 2, 3}) EXPECT_EQ(m.Slot(slot).CouplingIndex, 11) << slot;

  // Other pages step the current slot only; pages without animation do nothing.
  FakeSlot(1, 'S', 10);
  FakeSlot(2, 'S', 10);
  m.CurrentSlot = 1;
  // The view is written straight into the model while the page control stays on the analysis page.
  // The tick therefore has to take its page from CurrentView for slot 1 to move alone.
  m.CurrentView = kPageComparaison;
  w.timerAnimeTimer();
  EXPECT_EQ(m.Slot(1).CurrentImage, 2);
  EXPECT_EQ(m.Slot(2).CurrentImage, 1);
  // Slot 1 was left on image 2 by the comparison page, so finding 2 again means that the tick did
  // nothing on the graph page.
  m.CurrentView = kPageGraphes;
  w.timerAnimeTimer();
  EXPECT_EQ(m.Slot(1).CurrentImage, 2);
}

TEST_P(AnalysisPageControls, ThePlayButtonStartsAndStopsTheAnimation) {
  TfmVardMain& w = main();
  w.PC_PAGE()->setCurrentIndex(kPageAnalyse);
  // The same button does both jobs: the first click starts the timer and turns the hint into
  // "Pause", the second stops the timer.
  FakeSlot(1, 'D', 10);
  ctl("B_Ana_Anime")->click();
  EXPECT_TRUE(w.timerAnime()->isActive());
  EXPECT_EQ(ctl("B_Ana_Anime")->toolTip(), "Pause");
  ctl("B_Ana_Anime")->click();
  EXPECT_FALSE(w.timerAnime()->isActive());
}

TEST_P(AnalysisPageControls, TheLineBoxesHintsAreFrenchForEveryKind) {
  TfmVardMain& w = main();
  TMesures& m = model();
  config_.PlateFamily = PlateFamilyCode::Single;
  w.PC_PAGE()->setCurrentIndex(kPageAnalyse);
  const struct {
    char kind;
    const char* gait;
    const char* max;
  } cases[] = {{'D', "Ligne de marche", "Ligne max"}, {'S', "Ligne talon", "Positionneur virtuel"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind));
    FakeSlot(1, c.kind, 10);
    m.CurrentSlot = 1;
    // The hints depend on the kind of the current slot, so they are refreshed after the slot is
    // replaced. The static row also proves that the hints left by the dynamic row are overwritten.
    w.UpdateButtons();
    EXPECT_EQ(ctl("cbGaitLine")->toolTip(), c.gait);
    EXPECT_EQ(ctl("cbMaxLine")->toolTip(), c.max);
  }
}

TEST_P(AnalysisPageControls, ThePrintDropDownShowsItsItemsByButtonEditionAndKind) {
  TfmVardMain& w = main();
  TMesures& m = model();
  auto* menu = w.control<QMenu>("PopPrint");
  auto* specific = w.control<QAction>("popPrintSpecific");
  auto* real = w.control<QAction>("popPrintReal");
  struct Case {
    const char* button;
    uint8_t edition;
    char kind;
    bool twoFeet;
    bool specificShown, realShown, realEnabled;
  };
  // Most rows change one thing against the first. Edition 0 or kind T hides the specific item, and
  // the report and video buttons hide both items. The two dynamic rows differ only in the view:
  // with two feet the real-size item stays visible but is disabled, with one foot it is enabled.
  const Case cases[] = {
      {"B_Ana_PrintDown", 2, 'S', false, true, true, true},
      {"B_Ana_PrintDown", 0, 'S', false, false, true, true},
      {"B_Ana_PrintDown", 2, 'T', false, false, true, true},
      {"B_Ana_PrintDown", 2, 'D', true, true, true, false},
      {"B_Ana_PrintDown", 2, 'D', false, true, true, true},
      {"B_Rapport_PrintDown", 2, 'S', false, false, false, true},
      {"B_Video_PrintDown", 2, 'S', false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " edition " + std::to_string(c.edition) + " " + c.kind +
                 (c.twoFeet ? " two feet" : ""));
    config_.EditionCode = c.edition;
    FakeSlot(1, c.kind);
    m.CurrentSlot = 1;
    // The row with two feet leaves B_Twice checked, so the following rows check B_LeftFoot to get
    // back to a single foot. Without that, the second dynamic row would still find the real-size
    // item disabled.
    ctl(c.twoFeet ? "B_Twice" : "B_LeftFoot")->setChecked(true);
    auto* button = ctl(c.button);
    button->setEnabled(true);
    button->setVisible(true);
    w.B_Ana_PrintDownClick(button);
    EXPECT_EQ(specific->isVisible(), c.specificShown);
    EXPECT_EQ(real->isVisible(), c.realShown);
    if (c.realShown) {
      EXPECT_EQ(real->isEnabled(), c.realEnabled) << "a hidden item is never enabled";
    }
    // The menu is shared by three buttons and keeps the one that opened it as a property, which is
    // how the opener can be told apart afterwards.
    EXPECT_EQ(menu->property("PopupComponent").value<QObject*>(), button);
    // The menu is closed before the next row so that each opening starts from a hidden menu.
    menu->hide();
  }
}

// The Ctrl state is a request that waits in the window. A print at real size uses it up, a print
// that cannot be done leaves it waiting, and a release over the unload button sets or clears it
// according to the modifier.
TEST_P(AnalysisPageControls, CtrlAsksOnceForThePrintAtRealSize) {
  TfmVardMain& w = main();
  TMesures& m = model();
  // Each real-size window shown is counted and closed.
  std::vector<std::string> realSize;
  // A modal window blocks the click that opened it until it closes. The timer still fires inside
  // the window's own event loop and rejects it there, otherwise the test would hang. The timer is
  // declared after the list it fills, so it is destroyed first.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&realSize] {
    if (auto* window = qobject_cast<TfmRealSize*>(QApplication::activeModalWidget())) {
      realSize.push_back("Execute");
      window->reject();
    }
  });
  closer.start(10);
  w.PC_PAGE()->setCurrentIndex(kPageAnalyse);
  {
    SCOPED_TRACE("an empty slot prints nothing");
    w.SetCtrlHeld(true);
    // Slot 1 holds no measurement yet, so the print returns without a window and the request must
    // still be waiting afterwards.
    w.B_Ana_PrintClick();
    EXPECT_TRUE(realSize.empty());
    EXPECT_TRUE(w.CtrlHeld());
  }
  FakeSlot(1, 'S');
  m.CurrentSlot = 1;
  QTest::mouseRelease(ctl<QWidget>("B_Ana_Del"), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_TRUE(w.CtrlHeld()) << "Ctrl held over the unload button";
  ctl("B_Ana_Print")->click();
  EXPECT_EQ(realSize, std::vector<std::string>{"Execute"});
  EXPECT_FALSE(w.CtrlHeld()) << "once";
  // The first print consumed the request. The count staying at 1 shows that a second click goes
  // back to the ordinary report.
  ctl("B_Ana_Print")->click();
  EXPECT_EQ(realSize.size(), 1u) << "then the report again";
  EXPECT_TRUE(ctl("B_Ana_Print")->isEnabled());
  EXPECT_TRUE(ctl("B_Ana_PrintDown")->isEnabled());

  SCOPED_TRACE("both feet together have no print at real size");
  FakeSlot(1, 'D');
  FakeSlot(2, 'D');
  ctl("B_Twice")->setChecked(true);
  // With two dynamic feet shown together the request is neither carried out nor dropped: the count
  // stays at 1 and the flag stays set until the plain release below.
  w.SetCtrlHeld(true);
  ctl("B_Ana_Print")->click();
  EXPECT_EQ(realSize.size(), 1u);
  EXPECT_TRUE(w.CtrlHeld());
  // The same release without the Ctrl modifier clears the flag, so letting go of Ctrl withdraws a
  // request that was not used.
  QTest::mouseRelease(ctl<QWidget>("B_Ana_Del"), Qt::LeftButton);
  EXPECT_FALSE(w.CtrlHeld());
}

TEST_P(AnalysisPageControls, ThePostureComparisonGoesToTheLibraryOnlyForAPostureFirstSlot) {
  // Each comparison window shown is counted and closed.
  size_t seen = 0;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&seen] {
    if (auto* window = qobject_cast<TfmPostComp*>(QApplication::activeModalWidget())) {
      ++seen;
      window->reject();
    }
  });
  closer.start(10);
  struct Case {
    bool resultLight;
    char kind;
    // This is the number of windows the row adds, not the total. The counter of windows seen runs
    // on through the rows, so the expected totals are 1, 1 and 2.
    size_t windowShows;
  };
  size_t shows = 0;
  // Only the light results together with a posture slot keep the window shut. The first row
  // changes the kind and the last one the setting, so neither condition is enough alone.
  for (const Case& c : {Case{true, 'C', 1}, Case{true, 'P', 0}, Case{false, 'P', 1}}) {
    SCOPED_TRACE(std::string(c.resultLight ? "ResultLight " : "") + c.kind);
    config_.ResultLight = c.resultLight;
    FakeSlot(1, c.kind);
    FakeSlot(2, c.kind);
    ctl("B_PostComp")->click();
    shows += c.windowShows;
    EXPECT_EQ(seen, shows);
    EXPECT_TRUE(main().findChildren<TfmPostComp*>().empty()) << "freed once closed";
  }
}

// The graph, comparison, video, twelve-zone and composer pages' commands reach their
// windows by type (their tests); the buttons without a handler do nothing.
TEST_P(AnalysisPageControls, PageButtonsWithoutAHandlerDoNothing) {
  // Reading the messages also empties the list. Whatever the start left there is dropped here, so
  // the check at the end sees only what the clicks produced.
  messages();
  for (const char* name : {"B_Critere", "B_LigneCopy", "B_LigneDel", "B_ResSeq_Print", "B_AnaTrace", "B_PostSeq"}) {
    SCOPED_TRACE(name);
    auto* button = ctl(name);
    // A disabled button ignores click(), and the test would then pass without having tried
    // anything. The same precaution is taken before other clicks in these tests.
    button->setEnabled(true);
    button->click();
  }
  EXPECT_TRUE(messages().empty());
}

// The Rapport page's tool bar reaches the real composer: a print mode that forbids the
// patient note takes it off with its message, "Remise à zéro" empties the page.
TEST_P(AnalysisPageControls, RapportButtonsReachTheComposer) {
  TfmVardMain& w = main();
  auto owned = std::make_unique<TfmPizza>(config_, &data());
  TfmPizza* composer = owned.get();
  app_->AdoptWindow("TfmPizza", std::move(owned));
  QShowEvent shown;  // the page model of the first showing
  // The composer builds its page model when it is first shown. Sending the show event by hand
  // triggers that without opening the window, and sendEvent returns once it is handled, so
  // Prints() can be checked on the next line.
  QApplication::sendEvent(composer, &shown);
  ASSERT_NE(composer->Prints(), nullptr);
  messages();
  ASSERT_TRUE(composer->shRapport_DragDrop(0, 19));
  auto* mode2 = w.control<QAbstractButton>("B_Mode2");
  mode2->setEnabled(true);
  mode2->click();
  // An occupant of -1 means that the place on the page is empty. The drop before had filled place
  // 0, so the mode button is what emptied it.
  EXPECT_EQ(composer->Prints()->Occupant(0), -1);
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            "Le modèle du rapport a été modifié car il était incompatible avec le "
                            "mode impression choisi."}));
  // A different place is filled for the second half, since place 0 was already emptied by the mode
  // button and would prove nothing about the reset.
  ASSERT_TRUE(composer->shRapport_DragDrop(2, 27));
  auto* clear = w.control<QAbstractButton>("B_Rapport_RAZ");
  clear->setEnabled(true);
  clear->click();
  EXPECT_EQ(composer->Prints()->Occupant(2), -1);
}

// The posture buttons of the analysis and graph pages reach the real posture view.
TEST_P(AnalysisPageControls, PostureButtonsReachThePostureView) {
  TfmVardMain& w = main();
  TMesures& m = model();
  postureView();
  w.PC_PAGE()->setCurrentIndex(kPageAnalyse);
  for (int slot : {1, 2}) FakeSlot(slot, 'C', 100);
  m.LoadedCount = 2;
  m.CurrentSlot = 1;

  // A slot button whose marker shows makes its slot current.
  ctl<QWidget>("P_Graph_2")->show();
  auto* second = ctl("B_Graph_2");
  second->setEnabled(true);
  // Slot 1 was current, and the marker of slot 2 was shown by hand before this click because the
  // button acts on a slot whose marker is visible.
  second->click();
  EXPECT_EQ(m.CurrentSlot, 2);

  // The two filter groups move together.
  auto* highPass = ctl("B_Ana_Filtre2");
  highPass->setEnabled(true);
  highPass->click();
  EXPECT_TRUE(ctl("B_Graph_Filtre2")->isChecked()) << "the graph page's twin follows";
  EXPECT_FALSE(ctl("B_Ana_Filtre1")->isChecked());

  // A right press on a marker, button or panel, shows or hides the slot's markers.
  auto* marker = ctl<QWidget>("P_Graph_4");
  // The state is read first and then compared for a change, so the check holds whether the marker
  // starts shown or hidden. isHidden() gives the marker's own state even when the page it lies on
  // is not the one displayed.
  const bool hidden = marker->isHidden();
  QTest::mousePress(ctl<QWidget>("B_Graph_4"), Qt::RightButton);
  EXPECT_NE(marker->isHidden(), hidden);

  // Unloading asks first; a refusal keeps the slot.
  messages();
  // The answer is queued before the click because the question is asked, and must be answered,
  // while click() is still running.
  responder_.answer(platform::Answer::No);
  auto* unload = ctl("B_Ana_Del");
  unload->setEnabled(true);
  unload->click();
  EXPECT_EQ(messages(), (std::vector<std::string>{"Voulez-vous vraiment décharger cette mesure ? "}));
  // A slot in use has an acquisition key other than 0, so this shows that the refused unload left
  // the measurement in place.
  EXPECT_NE(m.Slot(1).AcqKey, 0);
}

TEST_P(AnalysisPageControls, DetailWindowsOpenForTheirKindsOnly) {
  TfmVardMain& w = main();
  TMesures& m = model();
  // Each spatio-temporal window shown tells its mode by its first title, and is closed.
  std::vector<QString> spacio;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&spacio] {
    if (auto* window = qobject_cast<TfmSpacioTemp*>(QApplication::activeModalWidget())) {
      spacio.push_back(window->control<QLabel>("Label1")->text());
      window->reject();
    }
  });
  closer.start(10);
  landmarkWindow();
  // Each opening of the landmark window, seen while it runs and closed.
  int landmarkOpenings = 0;
  const auto pressLandmarks = [&] {
    // The probe lives only for this one press. It counts the window if it opens and is gone before
    // the next press, so the two presses cannot be mixed up.
    ModalProbe<TfmVevov> probe([&landmarkOpenings](TfmVevov&) { ++landmarkOpenings; });
    ctl("B_Vevov")->click();
  };
  w.PC_PAGE()->setCurrentIndex(kPageAnalyse);

  std::vector<QString> threeD;
  {
    // One probe covers both clicks. The first, on an empty slot, must open nothing, and the
    // second, on a static slot, must open exactly one window.
    ModalProbe<Tfm3D> probe([&threeD](Tfm3D& view) { threeD.push_back(view.windowTitle()); });
    ctl("B_3D_Det")->click();
    EXPECT_TRUE(threeD.empty()) << "an empty slot";
    FakeSlot(1, 'S');
    m.CurrentSlot = 1;
    ctl("B_3D_Det")->click();
  }
  // This has to stop the test when it fails, because the next line reads the first title and an
  // empty list would be read out of bounds.
  ASSERT_EQ(threeD.size(), 1u);
  EXPECT_TRUE(threeD[0].startsWith(config_.ApplicationTitle + " - ")) << threeD[0].toStdString();

  ctl("B_SpacioTemp")->click();
  EXPECT_TRUE(spacio.empty()) << "walkway measurements only";
  pressLandmarks();
  EXPECT_EQ(messages(), std::vector<std::string>{"Measure shoud be Dynamique to proceed"});
  EXPECT_EQ(landmarkOpenings, 0);

  FakeSlot(1, 'T');
  // The animation is started before the two windows open, so that the check after they close can
  // tell whether opening them stopped it.
  w.timerAnime()->start();
  ctl("B_SpacioComp")->click();
  ctl("B_SpacioTemp")->click();
  ASSERT_EQ(spacio.size(), 2u);
  // Both buttons open the same window class and differ by what it covers. A first title beginning
  // with "1 : " means that the slots are listed, and its absence means that the current slot is
  // shown alone.
  EXPECT_TRUE(spacio[0].startsWith("1 : ")) << "every slot: " << spacio[0].toStdString();
  EXPECT_FALSE(spacio[1].startsWith("1 : ")) << "the current slot alone";
  EXPECT_TRUE(w.timerAnime()->isActive()) << "the animation goes on";
  w.timerAnime()->stop();

  FakeSlot(1, 'D');
  pressLandmarks();
  EXPECT_EQ(landmarkOpenings, 1);
}

TEST_P(AnalysisPageControls, TheMosaicLeavesTheDrawingOptionsOfThePage) {
  TfmVardMain& w = main();
  // A QPointer turns null when its object is destroyed. The pointers are collected while the
  // mosaics run, so they can show afterwards that both windows were freed.
  std::vector<QPointer<TfmMosaiq>> mosaics;
  const auto open = [this, &mosaics] {
    ModalProbe<TfmMosaiq> probe([&mosaics](TfmMosaiq& w) { mosaics.emplace_back(&w); });
    ctl("btMos")->click();
    QCoreApplication::processEvents();
  };
  FakeSlot(1, 'D');
  model().CurrentSlot = 1;
  w.AnaPageOptionA = 1;
  w.AnaPageOptionB = 1;
  ctl("cbPhase")->setChecked(true);
  open();
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::LastLineMarks), 1);
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::AngleGuides), 1);
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::Phases), 1);
  FakeSlot(1, 'C');
  // The value 5 is neither on nor off as the checks use it, so the 0 found later must have been
  // written by this opening. Both page options are still 1, which means that the coupled kind
  // overrides them.
  LibrarySwitches::Set(LibrarySwitch::LastLineMarks, 5);
  open();
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::LastLineMarks), 0) << "a coupled slot keeps option 22 off";
  ASSERT_EQ(mosaics.size(), 2u) << "a window for each use";
  EXPECT_TRUE(mosaics[0].isNull() && mosaics[1].isNull()) << "each freed when closed";
}

TEST_P(AnalysisPageControls, TheSeriesExportNeedsExcel) {
  app_->AdoptWindow("TfmXLExp", std::make_unique<TfmXLExp>(config_, &data()));
  // Once checked and refused, the export stays refused for the run.
  config_.ExcelCheckPending = false;
  // With no check pending, the stored refusal is used as it is: the user gets the message and no
  // dialog opens.
  config_.ExcelAvailable = false;
  int opened = 0;
  QPointer<TfmXLExpSeq> dialog;
  ModalProbe<TfmXLExpSeq> refused([&](TfmXLExpSeq&) { ++opened; });
  ctl("btExcel_Seq")->click();
  EXPECT_EQ(messages(), std::vector<std::string>{"L'exportation nécessite qu'Excel soit installé."});
  EXPECT_EQ(opened, 0);
  // The first check finds the export available: writing workbooks needs no other program.
  config_.ExcelCheckPending = true;
  ModalProbe<TfmXLExpSeq> probe([&](TfmXLExpSeq& shown) {
    ++opened;
    dialog = &shown;
  });
  // The pending check runs within this click. It clears the pending flag, finds the export
  // available in spite of the refusal stored above, and the dialog opens straight away.
  ctl("btExcel_Seq")->click();
  EXPECT_FALSE(config_.ExcelCheckPending);
  EXPECT_TRUE(config_.ExcelAvailable);
  EXPECT_EQ(opened, 1) << "the 12-zone export dialog, modal";
  EXPECT_TRUE(dialog.isNull()) << "freed when it closed";
}

TEST_P(AnalysisPageControls, TheWindowGovernsItsOwnMenuItemsNotADockedViewsOfTheSameName) {
  TfmVardMain& w = main();
  // A docked view's popup with an item named as one of the window's.
  auto* view = new QWidget(&w);
  auto* popup = new QMenu(view);
  QAction* viewItem = popup->addAction(QStringLiteral("Exporter les séries dans Excel"));
  viewItem->setObjectName(QStringLiteral("PopExportClip"));
  viewItem->setEnabled(false);
  config_.ExcelAvailable = true;
  FakeSlot(1, 'D', 10);
  model().CurrentSlot = 1;
  w.UpdateButtons();
  EXPECT_TRUE(w.control<QMenu>("PopMesure")->findChild<QAction*>("PopExportClip")->isEnabled());
  EXPECT_FALSE(viewItem->isEnabled()) << "the view keeps its own item as it set it";
  // Deleting the view takes its popup and the item with it, so nothing named like the window's own
  // item is left for the fixture's teardown.
  delete view;
}

// Controls behave the other way round from menu items: a panel or button in a docked view that
// bears the name of one of the window's must take on the same shown and enabled state.
TEST_P(AnalysisPageControls, ADockedViewsControlsNamedAsTheWindowsFollowItsOwn) {
  TfmVardMain& w = main();
  // A docked view with a panel and a button named as the window's.
  auto* view = new QWidget(w.Page(kPageGraphes));
  auto* viewBar = new QFrame(view);
  viewBar->setObjectName(QStringLiteral("P_Graph_Dyn"));
  auto* viewMeasure = new QPushButton(view);
  viewMeasure->setObjectName(QStringLiteral("sbtMesure"));
  // The window's own controls are taken from its widget table, because a search by name could now
  // return the view's twins.
  const QWidget* bar = w.Widgets().graph.P_Graph_Dyn;
  const QWidget* measure = w.Widgets().analysis.sbtMesure;
  struct Case {
    char kind;
    bool barShown;
    // The static kind comes back in the last row, so the state has to follow in both directions
    // and not merely change once.
    bool measuring;  // both feet shown, a dynamic slot has no measuring tool
  } const cases[] = {{'S', false, true}, {'D', true, false}, {'S', false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind));
    FakeSlot(1, c.kind);
    model().CurrentSlot = 1;
    w.UpdateButtons();
    // isHidden() is used because the graph page need not be the one displayed. isVisible() would
    // be false for the panel on a page that is not shown, whatever its own state.
    EXPECT_EQ(!bar->isHidden(), c.barShown);
    EXPECT_EQ(!viewBar->isHidden(), c.barShown);
    EXPECT_EQ(measure->isEnabled(), c.measuring);
    EXPECT_EQ(viewMeasure->isEnabled(), c.measuring);
  }
  delete view;
}

// The widget a click at the middle of a control reaches, in the window as shown.
QWidget* WidgetUnder(QWidget& window, const QWidget* control) {
  // The centre goes from control to screen to window coordinates, as childAt() expects. The result
  // is the topmost visible child there, so a widget lying over the control is returned in its
  // place, and null if nothing is there.
  return window.childAt(window.mapFromGlobal(control->mapToGlobal(control->rect().center())));
}

TEST_P(AnalysisPageControls, TheLineBoxesLeaveTheToolBarReachableForEveryKind) {
  TfmVardMain& w = main();
  w.resize(1280, 800);
  w.PC_PAGE()->setCurrentIndex(kPageAnalyse);
  struct Case {
    char kind;
    PlateFamilyCode family;
  };
  using enum PlateFamilyCode;
  // Posture appears with both plate families because its line boxes are shown with Single only.
  // The coupled kind shows none, and the dynamic and static kinds show theirs with either family.
  const Case cases[] = {{'S', Standard}, {'D', Standard}, {'T', Standard}, {'S', Single},
                        {'D', Single},   {'P', Single},   {'P', Standard}, {'C', Standard}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind) + " family " + std::to_string(int(c.family)));
    config_.PlateFamily = c.family;
    FakeSlot(1, c.kind);
    model().CurrentSlot = 1;
    w.UpdateButtons();
    // Geometry is read right after this, so the pending layout and show events must be handled
    // first, or the positions would be those of the previous row.
    QCoreApplication::processEvents();
    auto* bar = ctl<QWidget>("TB_Analyse");
    for (const char* name : {"B_Ana_Print", "B_Ana_PrintDown", "B_Calcul"}) {
      auto* button = ctl<QWidget>(name);
      if (!button->isVisible()) continue;
      EXPECT_EQ(WidgetUnder(w, button), button) << name << " is covered";
    }
    EXPECT_TRUE(ctl<QWidget>("B_Ana_Print")->isVisible());
    EXPECT_TRUE(ctl<QWidget>("B_Ana_PrintDown")->isVisible());
    // The bar, the panels and the boxes have different parents. Their rectangles are mapped to the
    // main window so that they can be compared with one another.
    const QRect barArea(bar->mapTo(&w, QPoint(0, 0)), bar->size());
    for (const char* panel : {"P_CB", "P_CB2"}) {
      auto* p = ctl<QWidget>(panel);
      if (!p->isVisible()) continue;
      EXPECT_FALSE(QRect(p->mapTo(&w, QPoint(0, 0)), p->size()).intersects(barArea)) << panel;
    }
    // Each box the kind shows lies wholly in sight, over nothing else, and answers a click.
    int shown = 0;
    for (const char* name : {"cbGaitLineS", "cbMaxLineS", "cbGaitLineD", "cbMaxLineD", "cbPhase", "cbPhase2"}) {
      auto* box = ctl<QCheckBox>(name);
      if (!box->isVisible()) continue;
      ++shown;
      SCOPED_TRACE(name);
      const QRect area(box->mapTo(&w, QPoint(0, 0)), box->size());
      EXPECT_FALSE(area.intersects(barArea));
      EXPECT_TRUE(w.rect().contains(area));
      EXPECT_GE(box->width(), box->sizeHint().width()) << "caption cut";
      // mouseClick() delivers to the widget it is given even when another one covers it. This
      // check is what proves that a real click would land on the box.
      ASSERT_EQ(WidgetUnder(w, box), box);
      // A disabled box still has to pass the position checks above, but it would ignore the click,
      // so the toggle is not tried.
      if (!box->isEnabled()) continue;
      const bool was = box->isChecked();
      QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
      EXPECT_NE(box->isChecked(), was);
      // The second click puts the box back as it was, so the rows that follow start from the same
      // options.
      QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    }
    const MeasureKind kind = KindFromStored(std::string(1, c.kind));
    // For example, kind P with the Single family expects boxes, and the same kind with Standard
    // expects none. Counting the boxes shown also prevents the loop above from passing merely
    // because they were all hidden.
    const bool boxes = kind == MeasureKind::Dynamic || kind == MeasureKind::Static ||
                       kind == MeasureKind::Walkway ||
                       (c.family == Single && kind == MeasureKind::Posture);
    EXPECT_EQ(shown > 0, boxes);
  }
  // The print drop-down answers a click where it is seen.
  config_.PlateFamily = PlateFamilyCode::Standard;
  FakeSlot(1, 'S');
  w.UpdateButtons();
  auto* down = ctl<QWidget>("B_Ana_PrintDown");
  // The click goes to whatever lies at the centre of the button rather than to the button itself,
  // so a widget covering it would receive the click and the menu would not record the button.
  QTest::mouseClick(WidgetUnder(w, down), Qt::LeftButton, {}, down->rect().center());
  EXPECT_EQ(w.control<QMenu>("PopPrint")->property("PopupComponent").value<QObject*>(), down);
  w.control<QMenu>("PopPrint")->hide();
}

// Whether the box holds anything but its black background.
bool DrawnOn(const platform::PaintBox& box) {
  // The scan stops at the first pixel that is not black. An image without pixels never enters the
  // loops and counts as not drawn on.
  const QImage& image = box.image();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != QColor(Qt::black)) return true;
  return false;
}

TEST_P(AnalysisPageControls, TheAcquisitionPageNeverShowsTheFeetOfThePatientChosenBefore) {
  LoadTwoFeet();
  // A fatal failure inside a helper ends only the helper, not the test that called it. Without
  // this return the test would go on with feet that were not loaded.
  if (HasFatalFailure()) return;
  TfmVardMain& w = main();
  auto* box = w.control<platform::PaintBox>("pbDessin1");
  w.PC_PAGE()->setCurrentIndex(kPageAcquisition);
  ASSERT_EQ(model().CurrentView, kPageAcquisition);
  box->drawNow();
  EXPECT_TRUE(DrawnOn(*box)) << "the patient's own measurement is shown";

  const int64_t next = add("Patient", {{"NOM", "DURAND"}, {"PRENOM", "Paul"}});
  ASSERT_OK(data().tPat.refresh());
  // The table is refreshed before the search so that the row just inserted can be found. The new
  // patient has no examination, so nothing of its own could be drawn.
  ASSERT_TRUE(data().tPat.locate("PK_PAT", next));
  box->drawNow();
  EXPECT_FALSE(DrawnOn(*box)) << "the next patient's page is empty before the recording";
}

TEST_P(AnalysisPageControls, ThePostureValuesGoWhenTheirMeasurementIsUnloaded) {
  TfmAnaKelmo& view = postureView();
  // The view is connected to the model here, which lets it react when a measurement is unloaded.
  view.setMeasures(&model());
  FakeSlot(1, 'C', 5);
  FakeSlot(2, 'C', 40);
  // What a coupled measurement left on the page.
  auto* surface = view.control<QLabel>("lSurface");
  auto* pressure = view.control<QLineEdit>("T_PMax");
  model().UnloadSlot(2);  // the model counts slot 1
  // The texts are put in after slot 2 has gone and just before the last slot is unloaded, so only
  // that second unload can be what empties them.
  surface->setText("245.0 cm²");
  pressure->setText("529");
  model().UnloadSlot(1);
  EXPECT_TRUE(surface->text().isEmpty());
  EXPECT_TRUE(pressure->text().isEmpty());
}

// Two coupled measurements chosen while every slot is in use: the user is told how many
// were loaded and why, rather than one being dropped without a word.
TEST_P(AnalysisPageControls, ChosenMeasurementsBeyondTheFreeSlotsAreToldNotDropped) {
  TfmVardMain& w = main();
  w.PC_PAGE()->setCurrentIndex(kPageAnalyse);
  // The four slots are filled with fake measurements whose keys are 901 to 904. The last loop
  // checks these same keys to show that none was replaced.
  for (int n = 1; n <= 4; ++n) FakeSlot(n, 'C', 40);
  const int64_t patient = add("Patient", {{"NOM", "MARTIN"}, {"PRENOM", "Lea"}});
  const int64_t exam = add("Examen", {{"FK_PAT", patient}, {"DATE_EXA", QDate(2026, 3, 14)}});
  int64_t measures[2] = {};
  for (int64_t& m : measures)
    m = add("Mesure",
            {{"FK_EXA", exam}, {"TYPE", "C"}, {"HEURE", QTime(9, 30)}, {"FK_DAT", int64_t{77}}});
  for (platform::db::Table* t : {&data().tPat, &data().tExa, &data().tMes}) ASSERT_OK(t->refresh());
  // The rows are located from the patient down to the examination and then the measurement, so
  // that each table stands on the new records before the load begins.
  ASSERT_TRUE(data().tPat.locate("PK_PAT", patient));
  ASSERT_TRUE(data().tExa.locate("PK_EXA", exam));
  ASSERT_TRUE(data().tMes.locate("PK_MES", measures[0]));
  // The two chosen measurements wait in the queue fields of slots 1 and 2, although both slots are
  // in use. The 2 passed to LoadCurrentMeasure is the number of queued choices.
  model().Slot(1).QueuedMeasureKey = static_cast<int32_t>(measures[0]);
  model().Slot(2).QueuedMeasureKey = static_cast<int32_t>(measures[1]);
  messages();
  w.LoadCurrentMeasure(2);
  const std::vector<std::string> told = messages();
  const std::string expected =
      "0 mesure chargée sur 2 choisies : les 4 emplacements de mesure sont occupés, 2 "
      "mesures ne sont pas chargées. Déchargez une mesure pour en charger une autre.";
  // The load may tell other things as well, so the sentence is counted in the list. Exactly one is
  // wanted: neither silence nor one message for each measurement refused.
  EXPECT_EQ(std::count(told.begin(), told.end(), expected), 1) << ::testing::PrintToString(told);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(model().Slot(n).AcqKey, 900 + n) << "the slots kept";
}

// TEST_P only declares the tests. They get their engine parameter and run because of this line.
INSTANTIATE_PROGRAM_DB_TEST(AnalysisPageControls);

}  // namespace
}  // namespace vard99::testing

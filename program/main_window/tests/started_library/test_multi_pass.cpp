// The walkway passes of kind 10 on the simulated walkway, through the main window's
// chooser and remote commands: the refused start, the passes stored on validation, the
// chooser left without a pass, and the remote validate.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include "main_window/tests/started_library/multi_pass_fixture.h"
#include "footprint/tfm_zoom_dyn.h"
#include "shell/graph_chart.h"

namespace vard99::testing {
namespace {

using MultiPass = MultiPassTest;

// The step callback does nothing, so the window has to go away through the cancelled dialog by
// itself. seen_ tells a window that opened and closed from one that never appeared, for which the
// checks on the count and the released window would hold as well.
TEST_P(MultiPass, TheFirstPassDialogCancelledClosesTheWindowAndStoresNothing) {
  ASSERT_TRUE(ReadyOnTheWalkway());
  ChooseMultiPass(false);
  Run([](TfmMultitrack&) {}, [this] { NewFromTheChooser(); });
  EXPECT_TRUE(seen_) << "the pass window was open";
  EXPECT_EQ(main().Multitrack(), nullptr) << "closed and released";
  EXPECT_EQ(count("Mesure"), 0);
  EXPECT_NE(data().tMes.state(), platform::db::Table::State::Insert) << "the pending row is cancelled";
  EXPECT_TRUE(ctl("B_Mes_New")->isEnabled()) << "idle again";
}

TEST_P(MultiPass, ThreePassesAreStoredAsTheChooserSays) {
  struct Case {
    const char* name;
    // Boxes count from 0 while the case names count passes from 1: {0, 2} ticks passes 1 and 3.
    std::vector<int> ticked;
    const char* button;
    size_t rows;  // the last is the pass handed back
  };
  const Case cases[] = {{"everything stored hands the last pass back", {}, "btnSaveAll", 3},
                        {"passes 1 and 3 ticked: 1 stored, 3 handed back", {0, 2}, "btnSaveSel", 2}};
  ASSERT_TRUE(ReadyOnTheWalkway());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases store into the same database, so each measures its own growth: the first goes
    // from 0 to 3 rows, the second from 3 to 5.
    const size_t before = Rows().size();
    ChooseMultiPass();
    AnswerChooser(c.ticked, c.button);
    // The start values are ones the checks refuse, so a run in which three passes never came fails
    // instead of passing unnoticed.
    int passes = 0, selected = -1, curves = 0;
    Run(
        [&](TfmMultitrack& w) {
          // The callback runs again and again while the window is open. passes doubles as the
          // latch: once it is set, the validation is not pressed a second time.
          if (w.PassCount() >= 3 && passes == 0) {
            passes = w.PassCount();
            selected = w.SelectedPass();
            curves = w.Chart()->CurveCount();
            // The note goes in before the validation, because the rows written by that click are
            // expected to carry it.
            w.control<QPlainTextEdit>("ed_Note")->setPlainText("Trois passages");
            w.control<QAbstractButton>("btnValidate")->click();
          }
        },
        [this] { NewFromTheChooser(); });
    EXPECT_EQ(passes, 3);
    EXPECT_GE(selected, 0);
    // Three passes give 3 * 2 + 3 = 9 curves; the three means are there once, whatever the number
    // of passes.
    EXPECT_EQ(curves, 3 * 2 + 3) << "two curves a pass and the three means";
    const std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), before + c.rows);
    // Starting at `before` skips the rows of the earlier case. This relies on Rows() listing the
    // newest rows last, as does rows.back() below.
    for (size_t i = before; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].type, "T") << i;
      EXPECT_GT(VDNbImg(rows[i].key), 0) << "a stored walkway";
      EXPECT_EQ(rows[i].note, "Trois passages");
      // Each row is compared with the earlier ones of its case: two rows with one key would mean
      // that the same pass was stored twice.
      for (size_t j = before; j < i; ++j) EXPECT_NE(rows[i].key, rows[j].key);
    }
    EXPECT_EQ(config_.LastAcquisitionKey, rows.back().key) << "the pass handed back";
    EXPECT_EQ(main().Multitrack(), nullptr);
    EXPECT_NE(data().tMes.state(), platform::db::Table::State::Insert);
    // Page and current view are both put back to the acquisition, so that the next case starts
    // from the chooser under the same conditions as the first.
    main().activatePage(kPageAcquisition);
    main().Mesures()->CurrentView = kPageAcquisition;
  }
}

TEST_P(MultiPass, AChooserLeftWithoutAPassKeepsTheWindowWithItsCaptureEnded) {
  struct Case {
    const char* name;
    const char* button;
  };
  const Case cases[] = {{"\"Enregistrer la sélection\" with no box ticked", "btnSaveSel"},
                        {"the chooser closed by its frame with no box ticked", nullptr}};
  ASSERT_TRUE(ReadyOnTheWalkway());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChooseMultiPass();
    AnswerChooser({}, c.button);
    bool asked = false, stayed = false;
    std::vector<std::string> said;
    Run(
        [&](TfmMultitrack& w) {
          // One pass is enough to validate. `asked` is set before the click, so a later call of
          // the callback cannot open the chooser again.
          if (w.PassCount() >= 1 && !asked) {
            asked = true;
            w.control<QAbstractButton>("btnValidate")->click();
            // The messages are copied between the two clicks: the chooser has been answered by
            // now, and the quit question has not yet added its own text.
            said = messages();
            stayed = w.isVisible() && w.StopRequested();
            // Quit with "Oui": nothing stored.
            responder_.answer(platform::Answer::Yes);
            // The answer is queued before this click because the question is put and answered
            // inside it.
            w.control<QAbstractButton>("btnClose")->click();
          }
        },
        [this] { NewFromTheChooser(); });
    EXPECT_TRUE(asked);
    EXPECT_TRUE(std::find(said.begin(), said.end(), kNoPass) != said.end());
    EXPECT_TRUE(stayed) << "the window stays while the loop ends";
    // No case stores a row, so an absolute zero serves here without a count taken beforehand.
    EXPECT_EQ(count("Mesure"), 0);
    EXPECT_EQ(main().Multitrack(), nullptr);
  }
}

TEST_P(MultiPass, TheRemoteValidateSavesAPassAndEndsTheCaptureOrSavesAndCancels) {
  struct Case {
    const char* name;
    // A positive parameter names a pass counted from 1, so 2 is the second pass; 0 stands for the
    // selected pass and also closes the window.
    int64_t parameter;
    bool staysOpen;
  };
  const Case cases[] = {{"validate 2: the second pass, the window stays", 2, true},
                        {"validate 0: the selected pass, then the cancel", 0, false}};
  ASSERT_TRUE(ReadyOnTheWalkway());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = Rows().size();
    bool validated = false, endedOpen = false, cancelled = false;
    Run(
        [&](TfmMultitrack& w) {
          // Two passes are awaited in both cases, so that parameter 2 names a pass that exists.
          if (!validated && w.PassCount() >= 2) {
            validated = true;
            main().ExecuteRemoteCommand(kRemoteValidate, c.parameter);
          } else if (validated && !cancelled && !w.Capturing()) {
            // The capture has ended with the window open: the remote cancel closes it.
            endedOpen = true;
            // This branch needs a window that is still open after its capture ended. With
            // parameter 0 the window is gone by then, so endedOpen must stay false.
            cancelled = true;
            main().ExecuteRemoteCommand(kRemoteCancel, 0);
          }
        },
        [this] { main().ExecuteRemoteCommand(kRemoteMultiStep, 0); }, false);
    const std::vector<std::string> said = messages();
    EXPECT_TRUE(validated);
    EXPECT_EQ(endedOpen, c.staysOpen);
    // Both ways of closing are covered: the separate cancel command after parameter 2 and the
    // cancel that belongs to parameter 0.
    EXPECT_TRUE(std::find(said.begin(), said.end(), "Voulez-vous quitter ?") == said.end())
        << "no question under the remote control";
    const std::vector<Row> rows = Rows();
    // The later cancel must neither remove the pass already saved nor add another one.
    ASSERT_EQ(rows.size(), before + 1) << "one pass stored, nothing handed back";
    EXPECT_EQ(rows.back().type, "T");
    EXPECT_GT(VDNbImg(rows.back().key), 0);
    EXPECT_EQ(main().Multitrack(), nullptr);
    EXPECT_NE(data().tMes.state(), platform::db::Table::State::Insert);
  }
}

TEST_P(MultiPass, ADoubleClickedThumbnailShowsItsPassLargeAndTheCaptureGoesOn) {
  ASSERT_TRUE(ReadyOnTheWalkway());
  ChooseMultiPass();
  int32_t key = 0, shown = 0;
  int passesAfter = 0;
  bool clicked = false, left = false;
  // The step is registered before Run, so it is already waiting when the double click brings up
  // the zoom window. It notes the key shown and closes the window again.
  recording_.StepWhen([] { return ShownWindow("TfmZoomDyn") != nullptr; }, [&] {
    auto* zoom = qobject_cast<TfmZoomDyn*>(ShownWindow("TfmZoomDyn"));
    ASSERT_NE(zoom, nullptr);
    shown = zoom->ItemKey();
    EXPECT_NE(zoom->ItemKind(), TfmZoomDyn::kKindStep) << "a walkway pass";
    zoom->close();
  });
  Run(
      [&](TfmMultitrack& w) {
        if (!clicked && w.PassCount() >= 2) {
          clicked = true;
          // Passes count from 0 here: PassKey(1) and the box PB1 both belong to the second pass.
          key = w.PassKey(1);
          auto* box = w.control<QWidget>("PB1");
          QTest::mouseDClick(box, Qt::LeftButton, {}, box->rect().center());
        } else if (clicked && shown != 0 && !left && w.PassCount() > passesAfter) {
          // The wait has two stages. The first call after the zoom closed finds passesAfter at 0
          // and notes the count, say 2; the outer condition then holds again at 3, which proves
          // that a new pass was captured.
          if (passesAfter == 0) {
            passesAfter = w.PassCount();  // the capture goes on: wait for one more pass
            return;
          }
          left = true;
          responder_.answer(platform::Answer::Yes);
          w.control<QAbstractButton>("btnClose")->click();
        }
      },
      [this] { NewFromTheChooser(); });
  EXPECT_GT(key, 0);
  EXPECT_EQ(shown, key) << "the second pass";
  EXPECT_TRUE(left) << "a pass came after the zoom closed";
  // Quitting drops the captured passes, although one of them was looked at in the zoom.
  EXPECT_EQ(count("Mesure"), 0);
}

TEST_P(MultiPass, DeletingTheSelectedLastPassSelectsTheTypicalOfTheOthers) {
  ASSERT_TRUE(ReadyOnTheWalkway());
  ChooseMultiPass();
  int32_t kept0 = 0, kept1 = 0;
  int passes = -1, selected = -1, curves = -1;
  bool deleted = false;
  Run(
      [&](TfmMultitrack& w) {
        // The deletion is done once, at the third pass; later calls must not delete from the
        // passes that remain.
        if (deleted || w.PassCount() < 3) return;
        deleted = true;
        kept0 = w.PassKey(0);
        kept1 = w.PassKey(1);
        // The third pass, index 2, is selected first, so that the deletion takes away the selected
        // pass and the window has to choose another.
        w.PB0Click(2);
        w.mnuDeleteClick(2);
        // The values are read straight after the deletion, before a further capture could change
        // the counts.
        passes = w.PassCount();
        selected = w.SelectedPass();
        curves = w.Chart()->CurveCount();
        EXPECT_EQ(w.PassKey(0), kept0);
        EXPECT_EQ(w.PassKey(1), kept1);
        // The passes before the deleted one keep their places, and the freed place answers key 0.
        EXPECT_EQ(w.PassKey(2), 0);
        responder_.answer(platform::Answer::Yes);
        w.control<QAbstractButton>("btnClose")->click();
      },
      [this] { NewFromTheChooser(); });
  EXPECT_EQ(passes, 2);
  // The simulated passes are alike: equal sums, the lower pass.
  EXPECT_EQ(selected, 0);
  // Two passes leave 2 * 2 + 3 = 7 curves: the deleted pass takes its two curves along and the
  // three means stay.
  EXPECT_EQ(curves, 2 * 2 + 3);
  EXPECT_EQ(count("Mesure"), 0);
}

// The walkway hides the live buttons and shows the zoom buttons: every button left stands
// whole in its panel and none lies under the page's tool bar.
TEST_P(MultiPass, TheWalkwayAcquisitionButtonsStandClearOfEachOtherAndTheToolBar) {
  ASSERT_TRUE(ReadyOnTheWalkway());
  QWidget* infos = ctl("P_AcqInfos");
  QWidget* page = infos->parentWidget();
  // This rectangle is in the coordinates of the bar's parent. Comparing it with onPage holds as
  // long as the bar lies directly on the page.
  const QRect bar = ctl("TB_Acqui")->geometry();
  std::vector<std::pair<const char*, QRect>> shown;
  for (const char* name : {"B_Mes_New", "B_Mes_Ok", "B_Mes_Cancel", "B_Pause", "B_Mes_Test",
                           "B_Mes_Load", "B_Mes_Del", "B_Remote", "B_Mes_Zoom", "B_ZoomDown"}) {
    QWidget* button = ctl(name);
    ASSERT_TRUE(button->isVisibleTo(page)) << name;
    // A button's own geometry is relative to its parent, so it is mapped to the page before it is
    // compared with the bar and the other buttons.
    const QRect onPage(button->mapTo(page, QPoint(0, 0)), button->size());
    EXPECT_TRUE(infos->rect().contains(button->geometry())) << name << " lies whole in its panel";
    EXPECT_FALSE(onPage.intersects(bar)) << name << " stays clear of the tool bar";
    // Each button meets the ones before it and is added after the loop, so it is never compared
    // with itself; ten buttons make 45 pairs.
    for (const auto& [other, rect] : shown)
      EXPECT_FALSE(onPage.intersects(rect)) << name << " over " << other;
    shown.emplace_back(name, onPage);
  }
}

INSTANTIATE_PROGRAM_DB_TEST(MultiPass);

}  // namespace
}  // namespace vard99::testing

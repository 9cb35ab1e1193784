// The multi-step window on the real library and the simulated step plate, whose foot
// the settings choose: steps kept per foot and chosen, the pair merged or several pairs
// stored with their rows, the quit question, the print during the capture.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

#include "footprint/tests/multi_step_steps.h"
#include "footprint/tfm_save_multi_ks.h"
#include "footprint/tfm_xacq_dyn.h"
#include "footprint/tfm_zoom_dyn.h"
#include "measurements/t_mesures.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/report/report.h"
#include "platform/report/tests/pdf_tools.h"
#include "reports/measure_reports.h"
#include "reports/tf_print.h"
#include "shell/footprint_services.h"
#include "shell/graph_chart.h"
#include "shell/tests/modal_steps.h"
#include "shell/tests/started_library/recording_steps.h"
#include "shell/tests/started_library/started_library_fixture.h"
#include "shell/tf_data.h"

namespace vard99::testing {
namespace {

using multistep::kNoSelection;

// Both texts are compared whole with the recorded messages, so a change of wording in the window
// has to be made here too.
constexpr const char* kChooseTwoFeet = "Il faut sélectionner 2 pieds";
constexpr const char* kQuit = "Voulez-vous quitter ?";

// The tests share this setup: Start brings up the library with an examination, PendingRow adds the
// open measurement row where a test stores pairs, and the static helpers wait for steps, trim them
// and find controls.
class MultiStep : public StartedLibraryTest {
 protected:
  // The print test installs a service that refers to its own local variables. It is cleared before
  // the base class tears down, so nothing can call it once those are gone.
  void TearDown() override {
    SetFootprintServices({});
    StartedLibraryTest::TearDown();
  }

  // The library on the step plate whose steps `foot` makes ("right", "left",
  // "alternate"), steps of one second of 10 images; an examination of today current.
  void Start(const char* foot, PlateFamilyCode family = PlateFamilyCode::Single) {
    StartLibrary(false, std::string("SimulatedScene=crossing\nSimulatedFoot=") + foot + "\n");
    VDSetParamAcq(kDynamic, 1, 10);
    config_.PlateFamily = family;
    // The patient is added first, because the examination row needs its key.
    const int64_t patient = add("Patient", {{"NOM", "ROUSSEAU"}, {"PRENOM", "Camille"}});
    exam_ =
        add("Examen", {{"FK_PAT", patient}, {"DATE_EXA", QDate::currentDate()}, {"POIDS", "62"}});
    TF_Data& d = data();
    // The rows were put in through add(), so the tables are read again before locate looks for the
    // new examination.
    ASSERT_OK(d.tExa.refresh());
    ASSERT_OK(d.tMes.refresh());
    ASSERT_TRUE(d.tExa.locate("PK_EXA", exam_));
  }
  // The pending row of the new measurement, as the new-measurement flow opens it.
  void PendingRow() {
    ASSERT_OK(data().tMes.append());
    ASSERT_OK(data().tMes.setValue("FK_EXA", platform::db::Value(exam_)));
  }
  // The condition asks for at least these counts, so more steps may be there when it is met. It
  // holds a reference to the window, which must outlive the steps that use it.
  static std::function<bool()> Holding(TfmXAcqDyn& w, int left, int right) {
    return [&w, left, right] { return w.LeftCount() >= left && w.RightCount() >= right; };
  }
  // The steps past `left` and `right` deleted through the step popup, the last first.
  static void KeepOnly(TfmXAcqDyn& w, int left, int right) {
    // The count is read again after every deletion. With five left steps and three to keep, the
    // fifth goes, then the fourth, and the first three stay in their slots.
    for (const auto& [foot, keep] : {std::pair{kLeftFoot, left}, std::pair{kRightFoot, right}})
      while (w.Steps().Count(foot) > keep) {
        // The popup is opened for the slot first, because the delete item carries no slot of its
        // own and acts on the step the popup was opened for.
        w.PopTypePiedPopup(w.Steps().SlotOf(foot, w.Steps().Count(foot)));
        w.itemSuppClick();
      }
  }
  template <typename W = QWidget>
  static W* Ctl(const QWidget& window, const char* name) {
    // A missing control is reported by its name, but the null pointer is still returned to the
    // caller.
    W* w = window.findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  std::vector<std::string> messages() const { return home_.messages(); }

  int64_t exam_ = 0;
};

TEST_P(MultiStep, ThePlateFamilyChoosesTheLayoutAndTheStepsPerFoot) {
  Start("right");
  struct Case {
    PlateFamilyCode family;
    int perFoot;
    const char* shown;
    const char* hidden;
  };
  const Case cases[] = {{PlateFamilyCode::Single, 4, "pAnaSTPlate", "pAna"},
                        {PlateFamilyCode::Standard, 8, "pAna", "pAnaSTPlate"},
                        {PlateFamilyCode::Posture, 8, "pAna", "pAnaSTPlate"}};
  for (const Case& c : cases) {
    // The family is set before the window is built, and each case builds a window of its own.
    config_.PlateFamily = c.family;
    TfmXAcqDyn window(config_, &data(), true);
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(window.windowTitle(), "Acquisition dynamique multiple");
    EXPECT_EQ(window.StepsPerFoot, c.perFoot);
    // The window is never shown, so isVisible would be false for both panels; isVisibleTo tells
    // whether each would appear with the window.
    EXPECT_TRUE(Ctl(window, c.shown)->isVisibleTo(&window));
    EXPECT_FALSE(Ctl(window, c.hidden)->isVisibleTo(&window));
    EXPECT_TRUE(Ctl<QAbstractButton>(window, "rbForce")->isChecked());
    EXPECT_TRUE(Ctl<QAbstractButton>(window, "rbForceSP")->isChecked());
    EXPECT_FALSE(Ctl(window, "btnValidate")->isEnabled()) << "no step yet";
    EXPECT_EQ(window.SelectedLeft(), kNoSelection);
    EXPECT_EQ(window.SelectedRight(), kNoSelection);
  }
}

TEST_P(MultiStep, TheQuitQuestionIsAskedUnlessTheCommandCameFromTheRemote) {
  Start("right");
  struct Case {
    const char* what;
    bool remote;
    // The answers are named by their role: Cancel is the "No" of the question and Ok its "Yes".
    platform::Answer answer;
    // The key the window ends with: 0 while nothing is decided, -1 once it is cancelled. A stop of
    // the capture must go with -1.
    int32_t key;
    bool asked;
  };
  const Case cases[] = {
      {"No: the window stays", false, platform::Answer::Cancel, 0, true},
      {"Yes: cancelled", false, platform::Answer::Ok, -1, true},
      {"remote: cancelled without a question", true, platform::Answer::Ok, -1, false}};
  for (const Case& c : cases) {
    TfmXAcqDyn window(config_, &data(), c.remote);
    // The answer is queued before the close, since the question is put and answered inside
    // btnCloseClick.
    if (c.asked) home_.responder.answer(c.answer);
    // Messages pile up over the cases, so the growth is compared; in the remote case the earlier
    // questions are still in the list.
    const std::size_t before = messages().size();
    window.btnCloseClick();
    EXPECT_EQ(window.ResultKey, c.key) << c.what;
    EXPECT_EQ(window.StopRequested, c.key == -1) << c.what;
    EXPECT_EQ(messages().size() > before, c.asked) << c.what;
    if (c.asked) {
      EXPECT_EQ(messages().back(), kQuit);
    }
  }
}

TEST_P(MultiStep, StepsOfBothFeetAreKeptChosenAndMergedIntoOneTwoFeetAcquisition) {
  Start("alternate");
  const StepClock clock;
  TfmXAcqDyn window(config_, &data(), true);
  WindowSteps steps(window);
  // Checked between two captures, the steps past three left and two right deleted.
  steps.When(Holding(window, 3, 2), [&] {
    window.BetweenCaptures([&] {
      // The wait may end with more steps than asked for, for example four left ones. Cutting back
      // to exactly three and two fixes the curve counts and mean indexes checked below.
      KeepOnly(window, 3, 2);
      EXPECT_EQ(window.LeftCount(), 3);
      EXPECT_EQ(window.RightCount(), 2);
      EXPECT_TRUE(Ctl(window, "btnPrintSP")->isEnabled());
      EXPECT_TRUE(Ctl(window, "btnValidateSP")->isEnabled());
      auto* left = Ctl<GraphChart>(window, "ChartPGSP");
      ASSERT_EQ(left->CurveCount(), 3 * 4 + 1) << "four curves a step and the mean";
      EXPECT_EQ(left->Curve(12)->Name(), "Moy");
      // The mean follows the curves of the steps, so its index is four times their number: 3 * 4 =
      // 12 on the left and 2 * 4 = 8 on the right.
      EXPECT_EQ(window.LeftMeanIndex, 12);
      EXPECT_EQ(window.RightMeanIndex, 8);
      // Each step owns four curves in a row, and the remainder by 4 tells which quantity a curve
      // shows: 0 is the force and 1 the surface.
      for (int i = 0; i < 12; ++i) EXPECT_EQ(left->Curve(i)->Active(), i % 4 == 0) << "force alone";
      // "Force (%)": in percent of the strongest step of either foot.
      double largest = 0;
      // One maximum is taken over both charts, because the percentage has a common base: the
      // weaker foot may stay below 100.
      for (const char* chart : {"ChartPGSP", "ChartPDSP"}) {
        GraphChart* c = Ctl<GraphChart>(window, chart);
        // Steps of four visit the force curve of each step and end on the mean, at 12 on the left
        // and 8 on the right. A mean cannot exceed the largest value it averages, so it leaves the
        // maximum alone.
        for (int i = 0; i < c->CurveCount(); i += 4)
          for (const QPointF& p : c->Curve(i)->Points()) largest = std::max(largest, p.y());
      }
      EXPECT_NEAR(largest, 100.0, 1e-6);
      // Slots run on from one foot to the other: with four a foot the left steps start at 1 and
      // the right ones at 5, so two right steps occupy 5 and 6.
      EXPECT_GE(window.SelectedLeft(), 1);
      EXPECT_LE(window.SelectedLeft(), 3);
      EXPECT_GE(window.SelectedRight(), 5);
      EXPECT_LE(window.SelectedRight(), 6);
      window.rbSurfaceClick(multistep::kSurface);
      for (int i = 0; i < 12; ++i)
        EXPECT_EQ(left->Curve(i)->Active(), i % 4 == 1) << "surface alone";
      EXPECT_EQ(left->Curve(12)->Name(), "Moy");
      // The note is written before the validation closes the window and is read back from the
      // window afterwards.
      Ctl<QPlainTextEdit>(window, "ed_NoteSP")->setPlainText("Pas réguliers");
      QTest::mouseClick(Ctl(window, "btnValidateSP"), Qt::LeftButton);
    });
  });
  EXPECT_EQ(steps.Run(), QDialog::Accepted);
  EXPECT_GT(window.ResultKey, 0);
  // Loading the key shows that the merged pair exists in the library and is more than a number
  // handed back.
  EXPECT_GT(VDLoadData(window.ResultKey, nullptr), 0);
  EXPECT_EQ(VDType(window.ResultKey), 1) << "a two-feet dynamic acquisition";
  EXPECT_EQ(window.Note(), "Pas réguliers");
  EXPECT_FALSE(window.LoopRunning()) << "the loop returned before the window did";
}

TEST_P(MultiStep, TheOnlyRightStepDeletedLeavesNoPairToValidate) {
  Start("alternate");
  const StepClock clock;
  TfmXAcqDyn window(config_, &data(), true);
  WindowSteps steps(window);
  steps.When(Holding(window, 1, 1), [&] {
    window.BetweenCaptures([&] {
      KeepOnly(window, 1, 1);
      // With four steps a foot this is slot 5, the first right step, and here the only one.
      window.PopTypePiedPopup(window.StepsPerFoot + 1);
      EXPECT_TRUE(window.PopTypePied()->findChild<QAction*>("itemPG")->isEnabled())
          << "to the left foot";
      EXPECT_FALSE(window.PopTypePied()->findChild<QAction*>("itemPD")->isEnabled());
      window.itemSuppClick();
      EXPECT_EQ(window.RightCount(), 0);
      EXPECT_EQ(window.SelectedRight(), kNoSelection);
      EXPECT_FALSE(Ctl(window, "btnPrintSP")->isEnabled());
      EXPECT_FALSE(Ctl(window, "btnValidateSP")->isEnabled());
      // The handler is called directly because the button is disabled: it must refuse an
      // incomplete pair by itself, with the message.
      window.btnValidateClick();
      EXPECT_EQ(messages().back(), kChooseTwoFeet);
      window.btnCloseClick();  // as the remote cancel: no question
    });
  });
  EXPECT_EQ(steps.Run(), QDialog::Rejected);
  EXPECT_EQ(window.ResultKey, -1);
}

TEST_P(MultiStep, AStepMovedToTheOtherFootTakesItsCurvesAndADoubleClickZoomsTheChosenStep) {
  Start("alternate");
  const StepClock clock;
  TfmXAcqDyn window(config_, &data(), true);
  WindowSteps steps(window);
  int32_t moved = 0;
  // Between two captures, with one left and three right steps: the second right step
  // goes to the left foot.
  steps.When(Holding(window, 1, 3), [&] {
    window.BetweenCaptures([&] {
      KeepOnly(window, 1, 3);
      // Right steps lie in slots 5 to 7, so 6 is the second and 7 the third. Their keys are noted
      // before the move, since the slots change hands with it.
      moved = window.Steps().Key(6);
      const int32_t third = window.Steps().Key(7);
      window.PopTypePiedPopup(6);
      EXPECT_TRUE(window.PopTypePied()->findChild<QAction*>("itemPG")->isEnabled());
      EXPECT_FALSE(window.PopTypePied()->findChild<QAction*>("itemPD")->isEnabled());
      window.itemPGClick();
      EXPECT_EQ(window.Steps().Key(2), moved) << "the second left step now";
      EXPECT_EQ(window.Steps().Key(6), third) << "the third right step moved up";
      EXPECT_EQ(window.Steps().Key(7), 0);
      EXPECT_EQ(window.LeftCount(), 2);
      EXPECT_EQ(window.RightCount(), 2);
      // One left and three right steps become two of each, so both charts now hold 2 * 4 + 1 = 9
      // curves.
      EXPECT_EQ(Ctl<GraphChart>(window, "ChartPGSP")->CurveCount(), 2 * 4 + 1)
          << "its curves and the mean";
      EXPECT_EQ(Ctl<GraphChart>(window, "ChartPDSP")->CurveCount(), 2 * 4 + 1);
      window.PaintBoxClick(2);
      EXPECT_EQ(window.SelectedLeft(), 2) << "chosen by a click";
      window.PBLeft1DblClick(2);  // the zoom, modal, until the next step closes it
      // This line is reached after the zoom has closed. The window was built as a remote one, so
      // it closes without a question.
      window.btnCloseClick();
    });
  });
  // The step above is still waiting inside the double click when this one runs. The cast gives
  // null for no modal window and for one of another type, so the step waits for the zoom itself.
  steps.When([] { return qobject_cast<TfmZoomDyn*>(QApplication::activeModalWidget()) != nullptr; },
             [&] {
               auto* zoom = qobject_cast<TfmZoomDyn*>(QApplication::activeModalWidget());
               // The key is that of the moved step: the zoom follows what now lies in left slot 2.
               EXPECT_EQ(zoom->ItemKey(), moved);
               EXPECT_EQ(zoom->ItemKind(), TfmZoomDyn::kKindStep);
               zoom->close();
             });
  EXPECT_EQ(steps.Run(), QDialog::Rejected);
}

TEST_P(MultiStep, ThePairDialogStoresALeftWithARightAndNeverTwiceOrOneFootAlone) {
  Start("alternate");
  // The pair dialog stores into the measurement table, so the new row is opened first, as it would
  // be before the window appears.
  PendingRow();
  const StepClock clock;
  TfmXAcqDyn window(config_, &data(), true);
  WindowSteps steps(window);
  int32_t stored = 0;
  // The pair dialog stays open inside this call, and the next step works on it meanwhile.
  steps.When(Holding(window, 2, 2), [&] { window.btnMultiValidateClick(); });
  steps.When(
      [] { return qobject_cast<TfmSaveMultiKS*>(QApplication::activeModalWidget()) != nullptr; },
      [&] {
        auto* pairs = qobject_cast<TfmSaveMultiKS*>(QApplication::activeModalWidget());
        const auto box = [&](int k) {
          return Ctl<QCheckBox>(*pairs, ("CheckBox" + std::to_string(k)).c_str());
        };
        // With four steps a foot, boxes 1 to 4 are left steps and 5 to 8 right ones. Two steps of
        // each foot enable 1, 2, 5 and 6, and box 9 lies past the last slot.
        EXPECT_TRUE(box(2)->isEnabled());
        EXPECT_FALSE(box(3)->isEnabled()) << "no third left step";
        EXPECT_TRUE(box(5)->isEnabled()) << "the first right step, with four a foot";
        EXPECT_FALSE(box(9)->isEnabled());
        box(1)->setChecked(true);
        box(2)->setChecked(true);
        pairs->btnValidateClick();
        EXPECT_EQ(messages().back(), kChooseTwoFeet) << "two left steps";
        // Unticking box 2 and ticking box 5 turns the refused choice into one left and one right
        // step.
        box(2)->setChecked(false);
        box(5)->setChecked(true);
        home_.responder.answer(platform::Answer::Ok);  // another pair
        pairs->btnValidateClick();
        EXPECT_EQ(window.ResultKey, -1) << "stored here, not handed back";
        // A stored pair is marked by a partial tick and bold type, which sets it apart from steps
        // still free to choose.
        for (int k : {1, 5}) {
          EXPECT_EQ(box(k)->checkState(), Qt::PartiallyChecked);
          EXPECT_TRUE(box(k)->font().bold());
        }
        EXPECT_EQ(texts("SELECT \"TYPE\" FROM \"Mesure\""), std::vector<std::string>{"D"});
        const auto keys = texts("SELECT \"FK_DAT\" FROM \"Mesure\"");
        // The count is asserted before the first key is read, since an empty result would have no
        // element 0.
        ASSERT_EQ(keys.size(), 1u);
        stored = std::stoi(keys[0]);
        pairs->reject();  // its frame
      });
  // The window ends as accepted although the pair dialog was left by its frame: a pair has been
  // stored, while the key stays -1.
  EXPECT_EQ(steps.Run(), QDialog::Accepted);
  EXPECT_EQ(window.ResultKey, -1) << "the caller stores nothing more";
  EXPECT_EQ(data().tMes.state(), platform::db::Table::State::Insert) << "a fresh pending row";
  // The fresh row is dropped, so that the one pair stored is all that is left to count.
  data().tMes.cancel();
  EXPECT_EQ(count("Mesure"), 1);
  EXPECT_EQ(VDType(stored), 1);
  // The row is compared with the library's own image count for the same key, so row and recording
  // must describe the same acquisition.
  EXPECT_EQ(FieldOf("Mesure", "FK_DAT", stored, "NBIMAGE"), std::to_string(VDNbImg(stored)));
  EXPECT_EQ(FieldOf("Mesure", "FK_DAT", stored, "FK_EXA"), std::to_string(exam_));
}

TEST_P(MultiStep, APrintDuringTheCapturePrintsBothStepsAndCurvesThenCapturesAgain) {
  Start("alternate");
  const StepClock clock;
  TfmXAcqDyn window(config_, &data(), true);
  // The report module of the program, printing into a PDF file.
  TF_Print print(config_, true);
  // The report module gets its data and measurements before the service is installed, because the
  // print call builds the report at once.
  TMesures model(&box_, data(), config_);
  print.Reports().setData(&data());
  print.Reports().setMeasures(&model);
  const QString pdf = QString::fromStdString((platform::homeFolder() / "multi.pdf").string());
  std::vector<int> states;
  FootprintServices services;
  // The service stands in for the program's print command and refers to the local variables here,
  // so they must live until the window has finished printing.
  services.printMultiDyn = [&](QWidget*, const MultiDynPictures& pictures) {
    // This is noted while btnPrintClick is still running, so it comes first in the list: 2 while
    // printing, 1 when the click returns, 0 when the capture is going again.
    states.push_back(window.PrintState);
    for (const QImage* p :
         {&pictures.left, &pictures.right, &pictures.chartLeft, &pictures.chartRight})
      EXPECT_FALSE(p->isNull());
    platform::report::Report* report = print.Reports().PrepareMultiDynReport(pictures);
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->printToPdf(pdf));
  };
  SetFootprintServices(services);
  int stepsBefore = 0;
  WindowSteps steps(window);
  steps.When(Holding(window, 1, 1), [&] {
    // The number of steps is taken before the print, as the base for telling that new ones arrive
    // afterwards.
    stepsBefore = window.LeftCount() + window.RightCount();
    window.btnPrintClick();
    states.push_back(window.PrintState);
  });
  steps.When(
      [&] {
        // The state alone would not prove that captures go on; at least one step more than before
        // the print is asked for as well.
        return window.PrintState == 0 && window.LeftCount() + window.RightCount() > stepsBefore;
      },
      [&] {
        states.push_back(window.PrintState);
        EXPECT_FALSE(platform::findFileNoCase(std::filesystem::current_path(), "_system.bmp"));
        window.btnCloseClick();
      });
  steps.Run();
  EXPECT_EQ(states, (std::vector<int>{2, 1, 0}));
  // The text is read from the finished file, so both foot captions must have reached the printed
  // page.
  const QString text = platform::report::testing::pdfText(pdf);
  EXPECT_TRUE(text.contains("Pied gauche")) << text.toStdString();
  EXPECT_TRUE(text.contains("Pied droit"));
  EXPECT_TRUE(HasColour(platform::report::testing::pdfPageImage(pdf, 1, 50)))
      << "the steps' pictures";
}

INSTANTIATE_PROGRAM_DB_TEST(MultiStep);

}  // namespace
}  // namespace vard99::testing

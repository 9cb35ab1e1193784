// A morning of multi-step recordings: the program started as its main() starts it on a
// standard plate whose simulated walker puts down a left foot, then a right one, and so
// on; a patient's steps recorded one at a time in the multi-step window, the chosen
// pair validated with a note and shown on the Analyse page.
#pragma once

#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "footprint/tfm_xacq_dyn.h"
#include "shell/tests/started_library/practice_day.h"
#include "shell/tf_data.h"

namespace vard99::testing {

class MultiStepPracticeDay : public PracticeDayTest {
 protected:
  void SetUp() override {
    PracticeDayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    write("Vardbox.ini",
          "[PLATE]\nInterface=USB\nNAME=LOVRA\nTransport=simulated\nSimulatedScene=crossing\n"
          "SimulatedFoot=alternate\n");
  }

  void WorkTheMorning() {
    const DayPatient& p = kDayPatients[2];
    CreatePatient(p);
    RecordSteps(p.name);
    Quit();
  }

  // The examination validated, "Multi-pas" chosen: steps come until each foot has two,
  // the pair the window chose is validated with a note.
  void RecordSteps(const std::string& who) {
    recording_.Steps();
    ChooseKind("B_DynMulti", "type_multipas_" + who);
    AnswerParameters("fmParamDyn", "1", "parametres_multipas_" + who);
    recording_.StepWhen(
        [this] {
          const TfmXAcqDyn* w = main_->MultiStepWindow();
          return w != nullptr && w->LeftCount() >= 2 && w->RightCount() >= 2;
        },
        [this, who] {
          TfmXAcqDyn* w = main_->MultiStepWindow();
          EXPECT_NE(w->SelectedLeft(), -1);
          EXPECT_NE(w->SelectedRight(), -1);
          auto* note = w->control<QPlainTextEdit>("ed_Note");
          Click(note);
          QTest::keyClicks(note, "Avec semelles");
          Shot(w, "multipas_" + who);
          Click(w->control<QWidget>("btnValidate"));
        });
    recording_.Run([this] { Click("B_Exa_OK"); });
    EXPECT_EQ(main_->MultiStepWindow(), nullptr) << "the window is gone";
    ExpectShownOnAnalyse('D', "multipas_analyse_" + who);
    const TMesureSlot& slot = main_->Mesures()->Slot(main_->Mesures()->CurrentSlot);
    EXPECT_EQ(VDType(slot.AcqKey), 1) << "the pair as one two-feet acquisition";
    EXPECT_EQ(app_->Data()->tMes.value("FK_DAT").asInt64(), slot.AcqKey);
    EXPECT_EQ(app_->Data()->tMes.value("TYPE").asString(), "D");
    EXPECT_EQ(app_->Data()->tMes.value("NOTE").asString(), "Avec semelles");
  }
};

}  // namespace vard99::testing

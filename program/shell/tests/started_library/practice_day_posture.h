// A morning at a practice of the posture plates: the program started as its main()
// starts it for the posture plates; a norm typed in its editor, a protocol of one
// measurement typed in its editor with that norm, offered then for the coupled series.
// The simulated pressure plate answers to no posture-plate name: acquisitions stay off.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>

#include "posture/tfm_param_cou.h"
#include "shell/long_lived.h"
#include "shell/tests/started_library/practice_day.h"

namespace vard99::testing {

class PosturePracticeDay : public PracticeDayTest {
 protected:
  void SetUp() override {
    PracticeDayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    write("Vardbox.ini",
          "[PLATE]\nInterface=USB\nNAME=KELMO\nTransport=simulated\n"
          "[PlatePosturo]\nPortComm=3\nTypePlate=1\nPortDevice=" +
              peer().devicePath().string() + "\n");
  }

  void WorkTheMorning() {
    ASSERT_EQ(Config().PlateFamily, PlateFamilyCode::Posture);
    Shot("demarrage_posturo");
    TypeTheNorm();
    TypeTheProtocol();
    ExpectTheProtocolOffered();
    Quit();
  }

  // "Normes": a new norm with the bounds of the surface.
  void TypeTheNorm() {
    ModalSteps steps([] { return ShownWindow("TfmDefNormes") != nullptr; },
                     [] { ShownWindow("TfmDefNormes")->close(); });
    steps.add([this] {
      QWidget* w = ShownWindow("TfmDefNormes");
      Click(w->findChild<QAbstractButton*>("B_New"));
      TypeIn(w, "T_Code", "Adulte");
      TypeIn(w, "T_SURF_Min", "50");
      TypeIn(w, "T_SURF_Max", "250");
      TypeIn(w, "T_SURF_Moy", "150");
      Shot(w, "normes");
      Click(w->findChild<QAbstractButton*>("B_OK"));
      EXPECT_TRUE(w->findChild<QWidget*>("B_New")->isEnabled()) << "out of edit mode";
      w->close();
    });
    steps.start();
    ctl<QAction>("mnuNormes")->trigger();
    steps.stop();
    EXPECT_TRUE(steps.empty()) << "the norm editor was shown";
  }

  // "Protocoles": one measurement, eyes closed, under the new norm; 5 Hz for 1 s.
  void TypeTheProtocol() {
    ModalSteps steps([] { return ShownWindow("TfmGestionTypes") != nullptr; },
                     [] { ShownWindow("TfmGestionTypes")->close(); });
    steps.add([this] {
      QWidget* w = ShownWindow("TfmGestionTypes");
      Click(w->findChild<QAbstractButton*>("B_New"));
      TypeIn(w, "T_Code", "ROMBERG");
      auto* duration = w->findChild<QComboBox*>("T_Duree");
      duration->lineEdit()->selectAll();
      QTest::keyClicks(duration->lineEdit(), "1");
      Choose(w, "T_Freq", "5");
      Choose(w, "T_NbMes", "1");
      EXPECT_TRUE(w->findChild<QWidget*>("p1")->isVisible());
      Choose(w, "cbStimu_11", "Fermés");
      Choose(w, "T_Norm1", "Adulte");
      Shot(w, "protocoles");
      Click(w->findChild<QAbstractButton*>("B_OK"));
      EXPECT_TRUE(w->findChild<QWidget*>("B_New")->isEnabled()) << "out of edit mode";
      w->close();
    });
    steps.start();
    ctl<QAction>("mnuTypes")->trigger();
    steps.stop();
    EXPECT_TRUE(steps.empty()) << "the protocol editor was shown";
  }

  // The acquisition parameters, made with the main window, list the protocols again when
  // the protocol editor closes: the new one is proposed with its image count.
  void ExpectTheProtocolOffered() {
    auto* parameters = LongLived<TfmParamCou>();
    ASSERT_NE(parameters, nullptr) << "made with the main window of the posture plates";
    EXPECT_EQ(parameters->control<QComboBox>("cbTypeAcq")->currentText(), "ROMBERG");
    EXPECT_EQ(parameters->control<QLineEdit>("eNbImage")->text(), "5");
  }

  void TypeIn(QWidget* window, const char* name, const QString& text) {
    auto* field = window->findChild<QLineEdit*>(name);
    ASSERT_NE(field, nullptr) << name;
    Click(field);
    QTest::keyClicks(field, text);
  }
  // A list's item chosen as the user picks it.
  void Choose(QWidget* window, const char* name, const QString& item) {
    auto* list = window->findChild<QComboBox*>(name);
    ASSERT_NE(list, nullptr) << name;
    const int at = list->findText(item);
    ASSERT_GE(at, 0) << name << " offers " << item.toStdString();
    list->setCurrentIndex(at);
  }
};

}  // namespace vard99::testing

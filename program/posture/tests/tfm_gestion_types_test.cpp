// The protocol editor on the test's database, on both engines: the measurement panels
// and their patterns, the duration's limit, the checks before posting, the keys.
#include "posture/tfm_gestion_types.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>

#include "posture/tests/posture_lists_fixture.h"

namespace vard99::testing {
namespace {

// Drives the protocol editor through its named controls and compares the result with the Type
// table. A protocol has up to four measurement panels of seven lists; a panel's choices are packed
// into a pattern of seven digits, one per list, and unpacked again when another protocol becomes
// current. Tests add protocols and norms first, call Open, then enter edit mode with B_New or
// B_Modif. A check that fails on B_OK shows a message and keeps the edit open. Reading messages()
// also empties it.
constexpr const char* kTypesEditMode = "Mode édition activé ... Vous devez valider ou annuler !";
constexpr const char* kDuplicate = "Ce code est déjà utilisé ! Veuillez le modifier.";
constexpr const char* kFillEverything = "Veuillez remplir tous les champs !";
constexpr const char* kLimit = "La durée est limitée à 102.4 s !";

class GestionTypes : public PostureListsTest {
 protected:
  TfmGestionTypes& Open() {
    Reread(data().tType);
    Reread(data().tNorme);
    window_ = std::make_unique<TfmGestionTypes>(config_, data());
    window_->show();
    return *window_;
  }
  void TearDown() override {
    window_.reset();
    PostureListsTest::TearDown();
  }
  QPushButton* button(const char* name) { return window_->control<QPushButton>(name); }
  QComboBox* list(const char* name) { return window_->control<QComboBox>(name); }
  QComboBox* stimu(int m, int k) {
    // Panel and list numbers run together in the name: panel 1, list 4 is cbStimu_14. The
    // temporary string lives until the call returns, so its c_str() stays valid.
    return list(("cbStimu_" + std::to_string(m) + std::to_string(k)).c_str());
  }
  bool PanelShown(int m) {
    // isVisible() also asks that the parents be visible, so this can be true only once the window
    // has been shown, as Open() does.
    return window_->control<QWidget>(("p" + std::to_string(m)).c_str())->isVisible();
  }
  std::string Protocol(const char* code, const char* field) {
    const auto v =
        texts("SELECT \"" + std::string(field) + "\" FROM \"Type\" WHERE \"CODE\" = ?", {code});
    return v.empty() ? "<no row>" : v[0];
  }

  std::unique_ptr<TfmGestionTypes> window_;
};

TEST_P(GestionTypes, TheFirstProtocolShowsItsMeasurementsAndEachChoiceItsColour) {
  AddProtocol("ROMBERG", "25.6", 40, 2, "1001000");
  AddProtocol("ZETA", "51.2", 5, 1);
  Open();
  EXPECT_EQ(window_->control<QLineEdit>("T_Code")->text(), "ROMBERG");
  EXPECT_TRUE(PanelShown(1));
  EXPECT_TRUE(PanelShown(2));
  EXPECT_FALSE(PanelShown(3));
  EXPECT_FALSE(PanelShown(4));
  // Digit k is the index chosen in list k: "1001000" has choice 1 in lists 1 and 4, and 0
  // elsewhere.
  EXPECT_EQ(window_->BuildStimuCode(1), "1001000");
  EXPECT_EQ(window_->BuildStimuCode(2), "0100000");
  EXPECT_EQ(stimu(1, 1)->currentText(), "Fermés");
  // The Active group is named because a widget's current colour group changes with its state, for
  // instance when it is disabled, and the colour would then be read from another group.
  EXPECT_EQ(stimu(1, 1)->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::red));
  EXPECT_EQ(stimu(1, 2)->palette().color(QPalette::Active, QPalette::ButtonText),
            QColor(Qt::black));

  SCOPED_TRACE("a pattern of another length leaves the lists as they are");
  window_->ShowStimuCode(1, "000000");
  EXPECT_EQ(window_->BuildStimuCode(1), "1001000");
  // Eight digits, of which the first seven are zeros: cutting the pattern to length would clear
  // lists 1 and 4, so the refusal shows.
  window_->ShowStimuCode(1, "00000001");
  EXPECT_EQ(window_->BuildStimuCode(1), "1001000");

  SCOPED_TRACE("the next protocol by the list");
  ASSERT_OK(data().tType.next());
  EXPECT_EQ(window_->control<QLineEdit>("T_Code")->text(), "ZETA");
  EXPECT_TRUE(PanelShown(1));
  EXPECT_FALSE(PanelShown(2));
  EXPECT_EQ(window_->BuildStimuCode(1), "0000000");
}

TEST_P(GestionTypes, ANewProtocolStartsPlainAndStoresEveryPanelsPattern) {
  const int64_t norm = AddNorm("Adulte");
  Open();
  button("B_New")->click();
  EXPECT_EQ(list("T_Duree")->currentText(), "51.2");
  EXPECT_FALSE(window_->control<QCheckBox>("cbPressions")->isChecked());
  for (int m = 1; m <= 4; ++m) {
    EXPECT_FALSE(PanelShown(m)) << m;
    for (int k = 1; k <= 7; ++k) {
      EXPECT_EQ(stimu(m, k)->currentIndex(), 0);
      EXPECT_EQ(stimu(m, k)->palette().color(QPalette::Active, QPalette::ButtonText),
                QColor(Qt::black));
    }
  }
  window_->control<QLineEdit>("T_Code")->setText("Romberg");
  list("T_Freq")->setCurrentText("40");
  list("T_NbMes")->setCurrentText("2");
  EXPECT_TRUE(PanelShown(1));
  EXPECT_TRUE(PanelShown(2));
  EXPECT_FALSE(PanelShown(3));
  stimu(1, 1)->setCurrentIndex(1);  // eyes closed
  stimu(1, 4)->setCurrentIndex(1);  // with stimulation 3
  stimu(3, 2)->setCurrentIndex(1);  // a hidden panel keeps its choices
  // findText gives -1 for a norm that is not listed, which would leave nothing chosen, so the norm
  // has to be added before Open().
  list("T_Norm1")->setCurrentIndex(list("T_Norm1")->findText("Adulte"));
  window_->control<QCheckBox>("cbPressions")->setChecked(true);
  button("B_OK")->click();
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(button("B_OK")->isEnabled());
  // A panel's pattern is stored whether or not the panel is shown: NB_MESURES is 2, but MES_3
  // still holds the choice made in panel 3.
  EXPECT_EQ(Protocol("Romberg", "MES_1"), "1001000");
  EXPECT_EQ(Protocol("Romberg", "MES_2"), "0000000");
  EXPECT_EQ(Protocol("Romberg", "MES_3"), "0100000");
  EXPECT_EQ(Protocol("Romberg", "MES_4"), "0000000");
  EXPECT_EQ(Protocol("Romberg", "DUREE"), "51.2");
  EXPECT_EQ(Protocol("Romberg", "FREQ"), "40");
  EXPECT_EQ(Protocol("Romberg", "NB_MESURES"), "2");
  EXPECT_EQ(Protocol("Romberg", "FK_NORM_1"), std::to_string(norm));
  EXPECT_EQ(Protocol("Romberg", "FK_NORM_2"), "");
  // PRESSIONS serves as the condition itself, which both engines accept, so the test does not
  // depend on how either writes a true value; the count also shows that a single row was posted.
  EXPECT_EQ(texts("SELECT COUNT(*) FROM \"Type\" WHERE \"CODE\" = 'Romberg' AND \"PRESSIONS\"")[0],
            "1");
}

TEST_P(GestionTypes, TheChecksBeforePostingKeepTheEditOpen) {
  AddProtocol("ROMBERG", "25.6", 40, 1);
  Open();
  button("B_New")->click();
  window_->control<QLineEdit>("T_Code")->setText("Nouveau");
  list("T_NbMes")->setCurrentText("1");
  struct Case {
    const char* what;
    const char* code;
    const char* freq;
    const char* shown;
  };
  // The code is compared without regard to case: "romberg" clashes with "ROMBERG". The window
  // stays in edit mode from one row to the next, so the 40 Hz chosen in the second row is still
  // there for the last posting, where only the code changes.
  const Case cases[] = {{"no frequency", "Nouveau", "", kFillEverything},
                        {"a code of another case", "romberg", "40", kDuplicate}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window_->control<QLineEdit>("T_Code")->setText(c.code);
    list("T_Freq")->setCurrentText(c.freq);
    button("B_OK")->click();
    EXPECT_EQ(messages(), std::vector<std::string>{c.shown});
    EXPECT_TRUE(button("B_OK")->isEnabled()) << "still in edit mode";
    EXPECT_EQ(count("Type"), 1);
  }
  window_->close();
  EXPECT_EQ(messages(), std::vector<std::string>{kTypesEditMode});
  EXPECT_TRUE(window_->isVisible());

  window_->control<QLineEdit>("T_Code")->setText("Nouveau");
  button("B_OK")->click();
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(count("Type"), 2);
  window_->close();
  EXPECT_FALSE(window_->isVisible());
}

TEST_P(GestionTypes, TheDurationIsLimitedAndTheListsTakeNoTypedKeys) {
  AddProtocol("ROMBERG", "25.6", 40, 1);
  Open();
  button("B_Modif")->click();
  QComboBox* duration = list("T_Duree");
  duration->lineEdit()->clear();
  // 1 and 12 are within the limit; the third key makes 120, which gives one message and is
  // replaced by 102.4.
  Type(duration, "120");
  EXPECT_EQ(messages(), std::vector<std::string>{kLimit});
  EXPECT_EQ(duration->currentText(), "102.4");
  duration->lineEdit()->clear();
  Type(duration, "7a,.5");
  EXPECT_EQ(duration->currentText(), "7.5") << "digits and the separator only";
  EXPECT_TRUE(messages().empty());

  Type(list("T_Freq"), "5");
  EXPECT_EQ(list("T_Freq")->currentText(), "40") << "chosen from the list only";
  Type(list("T_NbMes"), "3");
  EXPECT_EQ(list("T_NbMes")->currentText(), "1");
  button("B_Cancel")->click();
  // The typed 7.5 was never posted, so the row keeps its 25.6.
  EXPECT_EQ(Protocol("ROMBERG", "DUREE"), "25.6");
}

// A duration typed is the duration kept: the list's values do not complete what the
// user types (10 s would become 102.4 s, 5 s 51.2 s).
TEST_P(GestionTypes, ATypedDurationIsKeptAsTyped) {
  Open();
  button("B_New")->click();
  QComboBox* duration = list("T_Duree");
  // The field taking the focus as in a real window (offscreen no window is active).
  QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
  QCoreApplication::sendEvent(duration->lineEdit(), &focus);
  for (const char* typed : {"10", "5", "25", "25.6"}) {
    SCOPED_TRACE(typed);
    // With everything selected, the first key replaces the former value; otherwise "10" and "5"
    // would run together as "105".
    duration->lineEdit()->selectAll();
    Type(duration, typed);
    EXPECT_EQ(duration->currentText(), QString::fromLatin1(typed));
  }
}

TEST_P(GestionTypes, AProtocolIsDeletedAfterTheQuestion) {
  AddProtocol("ROMBERG", "25.6", 40, 1);
  AddProtocol("ZETA", "25.6", 40, 1);
  Open();
  responder_.answer(platform::Answer::Cancel);
  button("B_Del")->click();
  EXPECT_EQ(messages(), std::vector<std::string>{"Voulez-vous vraiment supprimer ROMBERG ?"});
  EXPECT_EQ(count("Type"), 2);
  // Cancel left ROMBERG as the current row, so the second click asks about it again; once it is
  // deleted the window shows ZETA.
  responder_.answer(platform::Answer::Ok);
  button("B_Del")->click();
  EXPECT_EQ(count("Type"), 1);
  EXPECT_EQ(Protocol("ROMBERG", "CODE"), "<no row>");
  EXPECT_EQ(window_->control<QLineEdit>("T_Code")->text(), "ZETA");
}

INSTANTIATE_PROGRAM_DB_TEST(GestionTypes);

}  // namespace
}  // namespace vard99::testing

// The norm editor on the test's database, on both engines: edit mode, the closing
// refusal, the value keys, and the deletion that sends a norm in use to the wizard.
#include "posture/tfm_def_normes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QWheelEvent>
#include <tuple>

#include "posture/tests/posture_lists_fixture.h"
#include "shell/reference_wizard.h"

namespace vard99::testing {
namespace {

// Drives the norm editor through its named controls and checks what was stored with SQL on the
// Norme table, so that a value merely shown in the window does not pass for a stored one. A test
// adds its norms, calls Open, which rereads the list and builds the window, then clicks and types.
// The window is either browsing or editing, and closing is refused while it edits. Reading
// messages() also empties it, so a later check sees only what came since.
constexpr const char* kEditMode = "Mode édition activé ... Vous devez valider ou annuler !";

class DefNormes : public PostureListsTest {
 protected:
  TfmDefNormes& Open() {
    Reread(data().tNorme);
    window_ = std::make_unique<TfmDefNormes>(config_, data());
    window_->show();
    return *window_;
  }
  void TearDown() override {
    // The window works on the data module, so it goes before the base class takes its own things
    // down.
    window_.reset();
    PostureListsTest::TearDown();
  }
  QPushButton* button(const char* name) { return window_->control<QPushButton>(name); }
  QLineEdit* edit(const char* name) { return window_->control<QLineEdit>(name); }
  bool Editing() {
    return window_->control<QWidget>("P_Normes")->isEnabled() && button("B_OK")->isEnabled() &&
           button("B_Cancel")->isEnabled() && !button("B_New")->isEnabled() &&
           !button("B_Modif")->isEnabled() && !button("B_Del")->isEnabled() &&
           !window_->control<QWidget>("dbgCode")->isEnabled();
  }
  // Not the negation of Editing(): a window that switched only some of its controls can satisfy
  // neither, so a half-made change of mode does not pass for the other state.
  bool Browsing() {
    return !window_->control<QWidget>("P_Normes")->isEnabled() && !button("B_OK")->isEnabled() &&
           button("B_New")->isEnabled() && window_->control<QWidget>("dbgCode")->isEnabled();
  }
  std::string Norm(int64_t key, const char* field) {
    // The field is an identifier and cannot be a bound parameter, so it is joined into the text,
    // while the key is bound. The quotes keep the capitals, which PostgreSQL would otherwise fold
    // to small letters. A missing row gives "<no row>", which keeps it apart from a field without
    // a value, read as an empty string.
    const auto v =
        texts("SELECT \"" + std::string(field) + "\" FROM \"Norme\" WHERE \"PK_NORME\" = ?", {key});
    return v.empty() ? "<no row>" : v[0];
  }

  std::unique_ptr<TfmDefNormes> window_;
};

TEST_P(DefNormes, TheRowsTitlesCarryTheirUnits) {
  Open();
  EXPECT_EQ(window_->control<QLabel>("lSurface")->text(), "Surface (mm²)");
  EXPECT_EQ(window_->control<QLabel>("lLongueur")->text(), "Longueur XY (mm)");
  EXPECT_EQ(window_->control<QLabel>("lVarVit")->text(), "Var. Vit. (mm/s)");
  EXPECT_EQ(window_->control<QLabel>("lLFS")->text(), "LFS");
  EXPECT_EQ(
      window_->control<QTableView>("dbgCode")->model()->headerData(1, Qt::Horizontal).toString(),
      "Code");
}

TEST_P(DefNormes, ANewNormIsTypedPostedAndTheEditorClosesOnlyOutsideEditMode) {
  const int64_t before = AddNorm("Adulte");
  Open();
  ASSERT_TRUE(Browsing());
  EXPECT_EQ(edit("T_Code")->text(), "Adulte");
  EXPECT_EQ(edit("T_SURF_Min")->text(), "12");

  button("B_New")->click();
  EXPECT_TRUE(Editing());
  EXPECT_EQ(edit("T_Code")->text(), "") << "a blank row";
  window_->close();
  EXPECT_EQ(messages(), std::vector<std::string>{kEditMode});
  EXPECT_TRUE(window_->isVisible()) << "closing is refused while editing";

  edit("T_Code")->setText("Sportif");
  Type(edit("T_SURF_Min"), "20.5");
  Type(edit("T_AN02Y_Moy"), "-3");
  button("B_OK")->click();
  EXPECT_TRUE(Browsing());
  EXPECT_TRUE(messages().empty());
  const auto keys = texts("SELECT \"PK_NORME\" FROM \"Norme\" WHERE \"NOM\" = 'Sportif'");
  ASSERT_EQ(keys.size(), 1u);
  const int64_t key = std::stoll(keys[0]);
  // Compared as numbers, so the way an engine writes a value does not matter: "20.5" and "20.50"
  // both pass.
  EXPECT_EQ(std::stod(Norm(key, "SURF_Min")), 20.5);
  EXPECT_EQ(std::stod(Norm(key, "AN02Y_Moy")), -3.0);
  EXPECT_EQ(Norm(key, "SURF_Max"), "") << "an empty edit stores no value";

  SCOPED_TRACE("a change of the current norm, then a cancelled one");
  // B_Modif works on the data set's current row, so the cursor is first put back on the norm that
  // was there before.
  ASSERT_TRUE(data().tNorme.locate("PK_NORME", before));
  button("B_Modif")->click();
  EXPECT_TRUE(Editing());
  edit("T_SURF_Max")->setText("35");
  button("B_OK")->click();
  EXPECT_EQ(std::stod(Norm(before, "SURF_Max")), 35.0);
  button("B_Modif")->click();
  edit("T_Code")->setText("Autre");
  button("B_Cancel")->click();
  EXPECT_TRUE(Browsing());
  EXPECT_EQ(Norm(before, "NOM"), "Adulte");
  EXPECT_EQ(edit("T_Code")->text(), "Adulte") << "the row as stored";

  window_->close();
  EXPECT_FALSE(window_->isVisible());
  EXPECT_TRUE(messages().empty());
}

TEST_P(DefNormes, ValueEditsTakeOnlyNumberKeys) {
  Open();
  button("B_New")->click();
  struct Case {
    const char* typed;
    const char* kept;
  };
  // The test runs with "." as the decimal separator.
  const Case cases[] = {
      {"12.5", "12.5"}, {"-3", "-3"}, {"1,5", "15"}, {"a7b", "7"}, {"2 e3", "23"}};
  // Keys are judged one by one, and a refused key is dropped while the others stay: "1,5" keeps 15
  // because the comma is not the separator here, and "2 e3" keeps 23 because neither the space nor
  // the exponent letter is taken.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    QLineEdit* value = edit("T_LONG_Moy");
    value->clear();
    Type(value, c.typed);
    EXPECT_EQ(value->text(), c.kept);
  }
  Type(edit("T_Code"), "N,85 a");
  EXPECT_EQ(edit("T_Code")->text(), "N,85 a") << "the code takes any key";
  button("B_Cancel")->click();
}

TEST_P(DefNormes, TheListMovesOneRowPerWheelNotch) {
  for (const char* code : {"A", "B", "C"}) AddNorm(code);
  Open();
  QWidget* rows = window_->control<QTableView>("dbgCode")->viewport();
  const auto wheel = [rows](int notches) {
    // Qt counts 120 units for a usual notch, negative when the wheel turns towards the user.
    // sendEvent delivers at once, so the row can be checked straight after.
    QWheelEvent event(QPointF(5, 5), rows->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, 120 * notches),
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(rows, &event);
  };
  struct Case {
    int notches;
    const char* code;
  };
  // The steps build on each other: from A to B, to C, still C at the last row, then back to B and
  // A.
  for (const Case& c : {Case{-1, "B"}, Case{-1, "C"}, Case{-1, "C"}, Case{1, "B"}, Case{1, "A"}}) {
    SCOPED_TRACE(c.notches);
    wheel(c.notches);
    EXPECT_EQ(data().tNorme.value("NOM").asString(), c.code);
    EXPECT_EQ(edit("T_Code")->text(), c.code);
  }
}

TEST_P(DefNormes, ANormInUseGoesToTheWizardAndAnUnusedOneIsDeleted) {
  // The wizard of the program, cancelled here: what it was asked is kept.
  std::vector<std::tuple<ReferenceKind, int64_t, QString>> wizard;
  SetReferenceWizard([&wizard](QWidget*, ReferenceKind kind, int64_t key, const QString& name) {
    wizard.emplace_back(kind, key, name);
    return 2;
  });
  const int64_t used = AddNorm("Adulte");
  const int64_t unused = AddNorm("Enfant");
  const int64_t posture = add("Posturo", {{"FK_Norm", used}});
  add("Posturo", {{"FK_Norm", unused + 100}});  // another key: not counted
  Open();

  struct Case {
    int64_t norm;
    const char* code;
    platform::Answer answer;
    std::vector<std::string> shown;
    bool deleted;
  };
  // The question is the same whether or not the norm is in use; the paths part only after Ok. Two
  // of the three rows answer Ok, yet the wizard is asked once, for Adulte, while Enfant is deleted
  // directly.
  const Case cases[] = {
      {unused,
       "Enfant",
       platform::Answer::Cancel,
       {"Voulez-vous vraiment supprimer Enfant ?"},
       false},
      {used,
       "Adulte",
       platform::Answer::Ok,
       {"Voulez-vous vraiment supprimer Adulte ?"},
       false},
      {unused, "Enfant", platform::Answer::Ok, {"Voulez-vous vraiment supprimer Enfant ?"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_TRUE(data().tNorme.locate("PK_NORME", c.norm));
    responder_.answer(c.answer);
    button("B_Del")->click();
    EXPECT_EQ(messages(), c.shown);
    EXPECT_EQ(Norm(c.norm, "NOM"), c.deleted ? "<no row>" : c.code);
  }
  // The replacement holds a reference to the local list, so it is taken out before the list goes.
  SetReferenceWizard({});
  ASSERT_EQ(wizard.size(), 1u) << "only for the norm in use";
  EXPECT_EQ(wizard[0], std::make_tuple(ReferenceKind::Norm, used, QString("Adulte")));
  EXPECT_EQ(count("Norme"), 1);
  EXPECT_EQ(texts("SELECT \"FK_Norm\" FROM \"Posturo\" WHERE \"ID_Acq\" = ?", {posture}),
            std::vector<std::string>{std::to_string(used)})
      << "the posture record keeps its norm";
  EXPECT_EQ(data().tNorme.value("NOM").asString(), "Adulte");
}

INSTANTIATE_PROGRAM_DB_TEST(DefNormes);

}  // namespace
}  // namespace vard99::testing

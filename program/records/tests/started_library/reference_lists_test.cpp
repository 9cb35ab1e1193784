// The reference lists, the reassignment wizard and the assessment vocabulary on the
// test's database, on both engines, with the examination page and the main window whose
// lists they refill; every question answered by the test.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "main_window/tfm_vard_main.h"
#include "measurements/t_mesures.h"
#include "posture/tfm_def_normes.h"
#include "records/tfm_bilan.h"
#include "records/tfm_change_ref.h"
#include "records/tfm_examen.h"
#include "records/tfm_path.h"
#include "records/tfm_pres.h"
#include "records/tfm_prof.h"
#include "shell/app_log.h"
#include "shell/reference_wizard.h"
#include "records/tests/started_library/records_windows_fixture.h"
#include "shell/tf_confirm.h"
#include "shell/tfm_input_box.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99::testing {
namespace {

namespace db = platform::db;
using platform::Answer;

// These texts are compared character for character with what the windows say, accents and the
// spaces before punctuation included. The first two are matched against messages(), kDone against
// the wizard's labResult label.
constexpr const char* kDuplicate = "Référence existante !";
constexpr const char* kEditMode = "Mode édition activé ... Vous devez valider ou annuler !";
constexpr const char* kDone = "Opération réussie...";

// The windows under test work on the current row of the cursors shared through data(), not on a
// row passed to them. A test that writes rows before opening a window therefore calls Main(), then
// Reread() so that the cursors see them, then locate() or last() to choose the row the button will
// act on. Answers are queued in responder_ before the click that asks for them, because the click
// returns only when its question has been answered.
class ReferenceLists : public RecordsWindowsTest {
 protected:
  // The norm test installs a function that refers to its own local variables, which no longer
  // exist here. It is dropped before the base class takes the windows down, and this also covers a
  // test that left early on a failed ASSERT.
  void TearDown() override {
    SetReferenceWizard({});
    RecordsWindowsTest::TearDown();
  }
  // Reads the field with its own query, so a check sees what the database holds and not what a
  // cursor still remembers. A missing row gives "<no row>", which keeps a deleted row distinct
  // from an empty field, returned as "". Only the id is bound; the table and field names are
  // pasted into the SQL and must be plain identifiers.
  std::string Stored(const char* table, const char* key, int64_t id, const char* field) {
    const auto v = texts(
        "SELECT \"" + std::string(field) + "\" FROM \"" + table + "\" WHERE \"" + key + "\" = ?",
        {id});
    return v.empty() ? "<no row>" : v[0];
  }
  // A wizard on the reference that is the current row of its table, shown without its
  // own loop so that the test clicks through it.
  std::unique_ptr<TfmChangeRef> Wizard(ReferenceKind kind, int64_t key, const QString& name) {
    // The caller owns the wizard, which is destroyed when the returned pointer goes out of scope.
    // Tests keep it in a local variable for as long as they click through it.
    auto wizard = std::make_unique<TfmChangeRef>(config_, data());
    wizard->Prepare(kind, key, name);
    wizard->show();
    return wizard;
  }
  // click() would also work on a button of a hidden page, so visibility is checked first: a wizard
  // on the wrong page fails here instead of being driven unseen. The ASSERT lines leave only this
  // function, and the test itself goes on; that is why tests check CurrentPage() between clicks.
  static void Click(TfmChangeRef& w, const char* button) {
    auto* b = w.control<QPushButton>(button);
    ASSERT_NE(b, nullptr) << button;
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << button;
    b->click();
  }

};

// A correspondent is identified by the pair of name and first name. DUPONT Jean and DUPONT Paul
// are both stored, while the second DUPONT Jean is dropped.
TEST_P(ReferenceLists, ANewCorrespondentIsAddedOncePerNameAndFirstName) {
  Main();
  TfmPres window(config_, data());
  window.show();
  // One answer is used up by each click on B_New, in this order, so the third click repeats the
  // pair of the first.
  responder_.answer(Answer::Ok, "DUPONT", "Jean")
      .answer(Answer::Ok, "DUPONT", "Paul")
      .answer(Answer::Ok, "DUPONT", "Jean");
  for (int i = 0; i < 3; ++i) window.control<QPushButton>("B_New")->click();
  EXPECT_EQ(texts("SELECT \"PRENOM\" FROM \"Pres\" WHERE \"NOM\" = 'DUPONT' ORDER BY \"PRENOM\""),
            (std::vector<std::string>{"Jean", "Paul"}));
  const auto said = messages();
  EXPECT_EQ(std::count(said.begin(), said.end(), std::string(kDuplicate)), 0)
      << "the third adds nothing and says nothing";
  EXPECT_EQ(
      window.control<QTableView>("dg_Pres")->model()->headerData(1, Qt::Horizontal).toString(),
      "Prénom");
}

// The first case takes the name of the other row: it is refused with a message and the stored name
// stays. The second changes only the case of the row's own name, which must not count as a
// duplicate of itself.
TEST_P(ReferenceLists, ARenamedPathologyMayNotTakeAnotherRowsName) {
  const int64_t hallux = add("Path", {{"NOM", "Hallux valgus"}});
  add("Path", {{"NOM", "Talalgie"}});
  Main();
  Reread();
  TfmPath window(config_, data());
  window.show();
  struct Case {
    const char* typed;
    std::vector<std::string> said;
    const char* stored;
  };
  const Case cases[] = {{"Talalgie", {kDuplicate}, "Hallux valgus"},
                        {"HALLUX VALGUS", {}, "HALLUX VALGUS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Modify acts on the current row, so the cursor is put back on the same pathology before each
    // case.
    ASSERT_TRUE(data().tPath.locate("PK_PTH", db::Value(hallux)));
    // Called for its side effect: it moves seen_ past the questions already asked, so that the
    // next call returns those of this case only.
    messages();
    responder_.answer(Answer::Ok, c.typed);
    window.control<QPushButton>("B_Mod")->click();
    auto said = messages();
    std::erase_if(said, [](const std::string& s) { return s.empty(); });
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(Stored("Path", "PK_PTH", hallux, "NOM"), c.stored);
  }
  // Still two rows: a rename changes a row in place and adds none.
  EXPECT_EQ(count("Path"), 2);
}

// The cursor that reached the end of the list (Last, the wheel) still stands on its last
// row, which Modify renames like any other.
TEST_P(ReferenceLists, TheLastRowReachedByTheCursorIsRenamed) {
  add("Path", {{"NOM", "Hallux valgus"}});
  const int64_t last = add("Path", {{"NOM", "Talalgie"}});
  Main();
  Reread();
  TfmPath window(config_, data());
  window.show();
  ASSERT_TRUE(data().tPath.last().ok());
  // Makes sure that the end of the list is the row added second; otherwise the rename below would
  // be checked against the wrong key.
  ASSERT_EQ(data().tPath.value("PK_PTH").asInt64(), last);
  responder_.answer(Answer::Ok, "Talalgie plantaire");
  window.control<QPushButton>("B_Mod")->click();
  EXPECT_EQ(Stored("Path", "PK_PTH", last, "NOM"), "Talalgie plantaire");
}

// Deletion takes one of two paths. A profession no patient refers to goes after one confirmation;
// one still referred to opens the wizard, and cancelling that keeps the row.
TEST_P(ReferenceLists, AProfessionInUseGoesToTheWizardWhichListsItsPatients) {
  const int64_t unused = add("Prof", {{"Nom", "Luthier"}});
  const int64_t baker = add("Prof", {{"Nom", "Boulanger"}});
  for (const char* name : {"MARTIN", "BERNARD", "ALBERT"}) Patient(name, {{"FK_PRO", baker}});
  Main();
  Reread();
  TfmProf window(config_, data());
  window.show();
  ASSERT_TRUE(data().tProf.locate("PK_PRO", db::Value(unused)));
  responder_.answer(Answer::Ok);
  window.control<QPushButton>("B_Del")->click();
  EXPECT_EQ(Stored("Prof", "PK_PRO", unused, "Nom"), "<no row>") << "used by none: gone";

  ASSERT_TRUE(data().tProf.locate("PK_PRO", db::Value(baker)));
  QStringList names, dates, titles;
  QString caption;
  QObject scope;  // a look not yet run ends with the test
  // The click on B_Del below does not return while the modal wizard is open, so the look at it
  // must be queued beforehand. The timer fires once the wizard's own event loop runs, and finds it
  // as the active modal widget.
  QTimer::singleShot(0, &scope, [&] {
    auto* wizard = qobject_cast<TfmChangeRef*>(QApplication::activeModalWidget());
    // Without a wizard the strings and lists stay empty, and the comparisons after the click
    // report it.
    if (wizard == nullptr) return;
    caption = wizard->windowTitle();
    auto* model = wizard->control<QTableView>("dbgOld")->model();
    names = Rows(model, 0);
    dates = Rows(model, 2);
    titles = Rows(model, 3);
    // The wizard must be closed from here: nothing else would end its loop, and the click on B_Del
    // would never return.
    wizard->control<QPushButton>("btcancel")->click();
  });
  responder_.answer(Answer::Ok);
  window.control<QPushButton>("B_Del")->click();
  EXPECT_EQ(caption, "Assistant pour la suppression d'une profession");
  // The patients were added as MARTIN, BERNARD, ALBERT, so this order comes from the list's own
  // sorting. The date and title columns are blank because these patients have no examination.
  EXPECT_EQ(names, (QStringList{"ALBERT", "BERNARD", "MARTIN"}));
  EXPECT_EQ(dates, (QStringList{"", "", ""}));
  EXPECT_EQ(titles, (QStringList{"", "", ""}));
  EXPECT_EQ(Stored("Prof", "PK_PRO", baker, "Nom"), "Boulanger") << "cancelled: kept";
}

// The wizard's pages are numbered 0 for the rows in use, 1 for the choice between associating and
// deleting, 2 for the new reference and 3 for the final confirmation. With no other pathology to
// choose, it goes from 0 straight to 3.
TEST_P(ReferenceLists, TheOnlyPathologyIsClearedFromItsExaminationsAndDeleted) {
  const int64_t only = add("Path", {{"NOM", "Talalgie"}});
  const int64_t p = Patient("DURAND");
  const int64_t e1 = Examination(p, {{"FK_PTH", only}});
  const int64_t e2 = Examination(p, {{"FK_PTH", only}, {"DATE_EXA", QDate(2026, 4, 2)}});
  // Carries a key other than the one deleted, to show that only the examinations of this pathology
  // are cleared. It is neither listed, as the count of 2 below shows, nor changed.
  const int64_t other = Examination(p, {{"FK_PTH", only + 50}});
  Main();
  Reread();
  ASSERT_TRUE(data().tPath.locate("PK_PTH", db::Value(only)));
  auto w = Wizard(ReferenceKind::Pathology, only, "Talalgie");
  EXPECT_EQ(w->CurrentPage(), 0);
  EXPECT_EQ(w->control<QLabel>("RefName")->text(), "Talalgie");
  EXPECT_EQ(w->control<QTableView>("dbgOld")->model()->rowCount(), 2);
  // The first row is e1, which has the default date of Examination(); e2 is dated later, on 2
  // April.
  EXPECT_EQ(w->control<QTableView>("dbgOld")->model()->index(0, 2).data().toDate(),
            QDate(2026, 3, 14));
  Click(*w, "btDisplayNext");
  EXPECT_EQ(w->CurrentPage(), 3) << "nothing to reassign to";
  EXPECT_TRUE(w->control<QLabel>("labEndClear")->isVisible());
  EXPECT_FALSE(w->control<QLabel>("labEndAssociate")->isVisible());
  EXPECT_EQ(w->control<QLabel>("labEndDelete")->text(),
            "La pathologie \"Talalgie\" va être supprimée.");
  Click(*w, "btLastEnd");
  EXPECT_EQ(w->control<QLabel>("labResult")->text(), kDone);
  EXPECT_TRUE(w->control<QPushButton>("btLastClose")->isVisible());
  EXPECT_FALSE(w->control<QPushButton>("btcancel")->isEnabled());
  // A cleared reference is stored as 0, not as an empty field.
  EXPECT_EQ(Stored("Examen", "PK_EXA", e1, "FK_PTH"), "0");
  EXPECT_EQ(Stored("Examen", "PK_EXA", e2, "FK_PTH"), "0");
  EXPECT_EQ(Stored("Examen", "PK_EXA", other, "FK_PTH"), std::to_string(only + 50));
  EXPECT_EQ(count("Path"), 0);
}

TEST_P(ReferenceLists, ACorrespondentsExaminationsGoToAnotherAndItIsDeleted) {
  const int64_t a = add("Pres", {{"NOM", "ARNAUD"}, {"PRENOM", "Luc"}});
  const int64_t b = add("Pres", {{"NOM", "BLANC"}, {"PRENOM", "Eve"}});
  const int64_t p = Patient("DURAND");
  const int64_t ofA1 = Examination(p, {{"FK_PRE", a}});
  const int64_t ofA2 = Examination(Patient("ZOLA"), {{"FK_PRE", a}});
  const int64_t ofB = Examination(p, {{"FK_PRE", b}});
  // Has no correspondent at all, so its field must still be empty at the end, neither 0 nor the
  // key of BLANC.
  const int64_t none = Examination(p, {});
  Main();
  Reread();
  ASSERT_TRUE(data().tPres.locate("PK_PRE", db::Value(a)));
  auto w = Wizard(ReferenceKind::Correspondent, a, "ARNAUD");
  EXPECT_EQ(Rows(w->control<QTableView>("dbgOld")->model(), 0), (QStringList{"DURAND", "ZOLA"}));
  Click(*w, "btDisplayNext");
  ASSERT_EQ(w->CurrentPage(), 1);
  EXPECT_TRUE(w->control<QRadioButton>("rbAssociate")->isChecked());
  Click(*w, "btOptNext");
  ASSERT_EQ(w->CurrentPage(), 2);
  {
    SCOPED_TRACE("the correspondent itself is refused");
    // The search field puts the text in capitals and moves the shared cursor to the match. That is
    // ARNAUD, the very row to be deleted, so Next must refuse it and stay on page 2.
    QTest::keyClicks(w->control<QLineEdit>("edSearch"), "arn");
    EXPECT_EQ(w->control<QLineEdit>("edSearch")->text(), "ARN");
    EXPECT_EQ(data().tPres.value("PK_PRE").asInt64(), a);
    messages();
    Click(*w, "btNewNext");
    EXPECT_EQ(messages(), std::vector<std::string>{"Choisissez une nouvelle référence"});
    EXPECT_EQ(w->CurrentPage(), 2);
  }
  w->control<QLineEdit>("edSearch")->clear();
  QTest::keyClicks(w->control<QLineEdit>("edSearch"), "BL");
  // Return in the search field does the work of btNewNext: with the cursor now on BLANC the wizard
  // moves on to page 3.
  QTest::keyClick(w->control<QLineEdit>("edSearch"), Qt::Key_Return);
  ASSERT_EQ(w->CurrentPage(), 3);
  EXPECT_EQ(w->control<QLabel>("labEndAssociate")->text(),
            "Les examens concernés vont être associés au correspondant \"BLANC\".");
  Click(*w, "btLastEnd");
  EXPECT_EQ(w->control<QLabel>("labResult")->text(), kDone);
  // ofB belonged to BLANC from the start and must come through unchanged; the other two move from
  // a to b.
  for (int64_t e : {ofA1, ofA2, ofB})
    EXPECT_EQ(Stored("Examen", "PK_EXA", e, "FK_PRE"), std::to_string(b));
  EXPECT_EQ(Stored("Examen", "PK_EXA", none, "FK_PRE"), "");
  EXPECT_EQ(Stored("Pres", "PK_PRE", a, "NOM"), "<no row>");
}

TEST_P(ReferenceLists, CancellingOnAnyPageChangesNothing) {
  const int64_t a = add("Pres", {{"NOM", "ARNAUD"}});
  add("Pres", {{"NOM", "BLANC"}});
  const int64_t e = Examination(Patient("DURAND"), {{"FK_PRE", a}});
  Main();
  Reread();
  // Each route is the list of buttons clicked before cancelling, so its length is also the page
  // reached: no click stays on 0, three clicks arrive at 3.
  const std::vector<const char*> routes[] = {{},
                                             {"btDisplayNext"},
                                             {"btDisplayNext", "btOptNext"},
                                             {"btDisplayNext", "btOptNext", "btNewNext"}};
  for (const auto& route : routes) {
    SCOPED_TRACE(route.size());
    ASSERT_TRUE(data().tPres.locate("PK_PRE", db::Value(a)));
    auto w = Wizard(ReferenceKind::Correspondent, a, "ARNAUD");
    for (const char* button : route) {
      // The cursor still stands on ARNAUD, which btNewNext would refuse, so it is moved to another
      // row first.
      if (std::string(button) == "btNewNext") (void)data().tPres.last();  // BLANC
      Click(*w, button);
    }
    EXPECT_EQ(w->CurrentPage(), static_cast<int>(route.size() == 3 ? 3 : route.size()));
    Click(*w, "btcancel");
    EXPECT_EQ(w->result(), 2);
    EXPECT_EQ(Stored("Examen", "PK_EXA", e, "FK_PRE"), std::to_string(a));
    EXPECT_EQ(count("Pres"), 2);
    // The last route moved the shared cursor to BLANC, so the wizard itself has to bring it back
    // to ARNAUD when cancelled.
    EXPECT_EQ(data().tPres.value("PK_PRE").asInt64(), a) << "the reference is current again";
  }
}

// Clearing the examinations and deleting the reference succeed or fail together: when the deletion
// is refused, FK_PRE must hold its old key again.
TEST_P(ReferenceLists, AFailedDeletionUndoesTheUpdate) {
  const int64_t a = add("Pres", {{"NOM", "ARNAUD"}});
  add("Pres", {{"NOM", "BLANC"}});
  const int64_t e = Examination(Patient("DURAND"), {{"FK_PRE", a}});
  Main();
  Reread();
  // Opened in the test's own folder, where read() finds the log at the end.
  OpenAppLog(home_);
  data().tPres.setBeforeDelete(
      [] { return db::Status(db::ErrorCode::Engine, "forced failure of the deletion"); });
  ASSERT_TRUE(data().tPres.locate("PK_PRE", db::Value(a)));
  auto w = Wizard(ReferenceKind::Correspondent, a, "ARNAUD");
  Click(*w, "btDisplayNext");
  // Choosing deletion skips page 2 even though BLANC could take the examinations over.
  w->control<QRadioButton>("rbDelete")->setChecked(true);
  Click(*w, "btOptNext");
  ASSERT_EQ(w->CurrentPage(), 3);
  Click(*w, "btLastEnd");
  // The table is shared through data(), so the forced failure is removed as soon as it has served.
  data().tPres.setBeforeDelete({});
  EXPECT_EQ(w->control<QLabel>("labResult")->text(), "Echec... Suppression impossible !");
  EXPECT_EQ(Stored("Examen", "PK_EXA", e, "FK_PRE"), std::to_string(a)) << "rolled back";
  EXPECT_EQ(count("Pres"), 2);
  EXPECT_NE(read("_appli.log").find("forced failure of the deletion"), std::string::npos);
}

// The wizard lists what it finds through measurements, and this posture row has none. The list is
// therefore empty, yet the row still refers to the norm and must be repointed before the norm
// goes.
TEST_P(ReferenceLists, ANormUsedByAPostureRowNoMeasurementReachesIsRepointed) {
  const int64_t used = add("Norme", {{"NOM", "Adulte"}});
  const int64_t other = add("Norme", {{"NOM", "Enfant"}});
  const int64_t posture = add("Posturo", {{"FK_Norm", used}});
  Main();
  Reread();
  // Starts at -1 so that a wizard never called is not mistaken for one that listed no rows.
  int rowsListed = -1;
  // Takes the place of the wizard B_Del would open. The whole walk through the pages runs inside
  // the click on B_Del and ends by returning 1, the value for a completed reassignment; a
  // cancelled wizard has the result 2.
  SetReferenceWizard([&](QWidget*, ReferenceKind kind, int64_t key, const QString& name) {
    EXPECT_EQ(kind, ReferenceKind::Norm);
    auto w = Wizard(kind, key, name);
    rowsListed = w->control<QTableView>("dbgOld")->model()->rowCount();
    Click(*w, "btDisplayNext");
    Click(*w, "btOptNext");
    EXPECT_TRUE(data().tNorme.locate("PK_NORME", db::Value(other)));
    Click(*w, "btNewNext");
    Click(*w, "btLastEnd");
    EXPECT_EQ(w->control<QLabel>("labResult")->text(), kDone);
    return 1;
  });
  TfmDefNormes norms(config_, data());
  norms.show();
  ASSERT_TRUE(data().tNorme.locate("PK_NORME", db::Value(used)));
  responder_.answer(Answer::Ok);
  norms.control<QPushButton>("B_Del")->click();
  EXPECT_EQ(rowsListed, 0) << "no measurement reaches the posture row";
  EXPECT_EQ(Stored("Posturo", "ID_Acq", posture, "FK_Norm"), std::to_string(other));
  EXPECT_EQ(Stored("Norme", "PK_NORME", used, "NOM"), "<no row>");
}

TEST_P(ReferenceLists, F5RefillsTheExaminationPagesListAndLeavesTheWindowOpen) {
  Exam();
  TfmPath window(config_, data());
  window.show();
  // Written after the examination page was made, so its list cannot contain the name until F5
  // refills it.
  add("Path", {{"NOM", "Talalgie"}});
  auto* list = Exam().control<QComboBox>("T_Path");
  EXPECT_EQ(list->findText("Talalgie"), -1);
  QTest::keyClick(window.control<QLineEdit>("Search"), Qt::Key_F5);
  EXPECT_GE(list->findText("Talalgie"), 0);
  EXPECT_TRUE(window.isVisible());
}

// Typing in a field starts an edit. Closing the window is then refused with a message, while
// B_Close validates the edit, stores it and closes with the result 1.
TEST_P(ReferenceLists, TheCorrespondentsWindowKeepsItsEditUntilValidatedOrCancelled) {
  const int64_t a = add("Pres", {{"NOM", "ARNAUD"}});
  Main();
  Reread();
  ASSERT_TRUE(data().tPres.locate("PK_PRE", db::Value(a)));
  TfmPres window(config_, data());
  window.show();
  auto* ident = window.control<QLineEdit>("T_Ident");
  ident->setFocus();
  QTest::keyClicks(ident, "99");
  messages();
  window.close();
  EXPECT_EQ(messages(), std::vector<std::string>{kEditMode});
  EXPECT_TRUE(window.isVisible());
  window.control<QPushButton>("B_Close")->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), 1);
  EXPECT_EQ(Stored("Pres", "PK_PRE", a, "IDENT"), "99");
}

// BilanParam holds two kinds of rows told apart by COTE: 0 is the label of the item numbered in
// TYPE, and 1 is a word in the list shown by DG_G.
class Vocabulary : public ReferenceLists {
 protected:
  // Labels of the items given, and words of item 1.
  void Labels(int count) {
    // Removes the rows already there, so that items above count have no label and no item has any
    // words until the test adds some.
    ASSERT_OK(db().execute("DELETE FROM \"BilanParam\""));
    for (int item = 1; item <= count; ++item)
      add("BilanParam",
          {{"TYPE", int64_t{item}}, {"COTE", int64_t{0}}, {"NOM", "Item " + std::to_string(item)}});
  }
};

TEST_P(Vocabulary, ItOpensOnItem8AndItems10And11HaveOneSide) {
  Labels(11);
  add("BilanParam", {{"TYPE", int64_t{10}}, {"COTE", int64_t{1}}, {"NOM", "Semelles"}});
  Main();
  TfmBilan bilan(config_, data(), &Exam());
  bilan.show();
  EXPECT_TRUE(bilan.control<QRadioButton>("RadioButton8")->isChecked());
  EXPECT_EQ(bilan.control<QLineEdit>("eNom")->text(), "Item 8");
  EXPECT_TRUE(bilan.control<QWidget>("Panel_D")->isVisible());
  bilan.control<QRadioButton>("RadioButton10")->click();
  EXPECT_EQ(bilan.SelectedItem(), 10);
  EXPECT_FALSE(bilan.control<QWidget>("Panel_D")->isVisible());
  EXPECT_FALSE(bilan.control<QLabel>("labGauche")->isVisible());
  EXPECT_EQ(Rows(bilan.control<QTableView>("DG_G")->model(), 0), QStringList{"Semelles"});
  // Item 2 was given a label but no word, so Delete has no row to act on: it asks nothing and does
  // not mark the item as changed.
  bilan.control<QRadioButton>("RadioButton2")->click();
  messages();
  bilan.control<QPushButton>("B_Del")->click();
  EXPECT_TRUE(messages().empty()) << "an empty list: nothing";
  EXPECT_FALSE(bilan.Changed(2));
}

// A click in the middle of an item's button, as a hand gives it, selects the item, with
// a short caption or none.
TEST_P(Vocabulary, AClickOnAnItemsButtonSelectsIt) {
  // Item 10 gets no label and so its button has no caption, the case in which the area that takes
  // a click could shrink to the indicator alone.
  Labels(9);
  Main();
  TfmBilan bilan(config_, data(), &Exam());
  bilan.resize(900, 600);
  bilan.show();
  for (int item : {1, 10, 3}) {
    SCOPED_TRACE(item);
    auto* button = bilan.findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(item));
    ASSERT_NE(button, nullptr);
    // Unlike click(), a mouse event at a position passes through the button's own hit test, so a
    // centre outside the clickable area would select nothing.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(bilan.SelectedItem(), item);
    EXPECT_TRUE(button->isChecked());
  }
}

TEST_P(Vocabulary, TheSameWordTwiceIsRefused) {
  Labels(11);
  Main();
  TfmBilan bilan(config_, data(), &Exam());
  bilan.show();
  bilan.control<QRadioButton>("RadioButton1")->click();
  responder_.answer(Answer::Ok, "Valgus").answer(Answer::Ok, "Valgus");
  messages();
  bilan.control<QPushButton>("B_New")->click();
  bilan.control<QPushButton>("B_New")->click();
  auto said = messages();
  std::erase_if(said, [](const std::string& s) { return s.empty(); });
  EXPECT_EQ(said, std::vector<std::string>{kDuplicate});
  // COTE 1 is where B_New stored the word; the single row shows that the refused one was not
  // written.
  EXPECT_EQ(texts("SELECT \"NOM\" FROM \"BilanParam\" WHERE \"TYPE\" = 1 AND \"COTE\" = 1"),
            std::vector<std::string>{"Valgus"});
  EXPECT_EQ(Rows(bilan.control<QTableView>("DG_G")->model(), 0), QStringList{"Valgus"});
}

// The window shows a new label at once, but the examination page takes it over only when the
// window closes, and then only for the items changed in the window.
TEST_P(Vocabulary, ARenamedLabelShowsAtOnceAndOnlyItsItemIsReloaded) {
  Labels(11);
  Main();
  auto* label5 = Exam().findChild<QLabel*>("labParam_5");
  auto* label3 = Exam().findChild<QLabel*>("labParam_3");
  ASSERT_NE(label5, nullptr);
  ASSERT_NE(label3, nullptr);
  // Loads the label of item 3 first, so that before3 is the text a needless reload would replace.
  Exam().ChargeParamBilan(3);
  const QString before3 = label3->text();
  {
    TfmBilan bilan(config_, data(), &Exam());
    bilan.show();
    bilan.control<QRadioButton>("RadioButton5")->click();
    responder_.answer(Answer::Ok, "Genoux");
    bilan.control<QPushButton>("B_Modif_Titre")->click();
    EXPECT_EQ(bilan.control<QRadioButton>("RadioButton5")->text(), "Genoux");
    EXPECT_EQ(bilan.control<QLineEdit>("eNom")->text(), "Genoux");
    // Changed behind the window: not reloaded, as item 3 was not changed there.
    ASSERT_OK(db().execute(
        "UPDATE \"BilanParam\" SET \"NOM\" = 'Autre' WHERE \"TYPE\" = 3 AND \"COTE\" = 0"));
    EXPECT_NE(label5->text(), "Genoux") << "the examination page waits for the closing";
    bilan.close();
  }
  EXPECT_EQ(label5->text(), "Genoux");
  EXPECT_EQ(label3->text(), before3);
}

// The captions are checked without showing the window, so they must be filled in by its
// constructor.
TEST_P(Vocabulary, WithNineLabelsTheLastButtonsHaveNoCaption) {
  Labels(9);
  Main();
  TfmBilan bilan(config_, data(), &Exam());
  EXPECT_EQ(bilan.control<QRadioButton>("RadioButton9")->text(), "Item 9");
  EXPECT_EQ(bilan.control<QRadioButton>("RadioButton10")->text(), "");
  EXPECT_EQ(bilan.control<QRadioButton>("RadioButton11")->text(), "");
}

// Each class needs its own line: tests written for ReferenceLists are not run again for
// Vocabulary, although it derives from it.
INSTANTIATE_PROGRAM_DB_TEST(ReferenceLists);
INSTANTIATE_PROGRAM_DB_TEST(Vocabulary);

}  // namespace
}  // namespace vard99::testing

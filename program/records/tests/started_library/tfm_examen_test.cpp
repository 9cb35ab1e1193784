// The examination record on the main window's Examen page, on the started library and
// both engines: rows written by the test, questions answered by the scripted responder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "platform/tests/french_numbers.h"
#include "records/tfm_examen.h"
#include "records/tfm_pres.h"
#include "measurements/t_mesures.h"
#include "records/tests/started_library/records_windows_fixture.h"
#include "shell/tf_confirm.h"
#include "shell/tfm_input_box.h"
#include "main_window/tfm_type.h"
#include "main_window/tfm_vard_main.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99::testing {
namespace {

namespace db = platform::db;
using platform::Answer;
using Fields = std::map<std::string, db::Value>;

// The checks compare messages by whole-string equality, so these texts must match the program's
// wording to the letter, including the space before the final punctuation.
constexpr const char* kBadWeight = "Format incorrect pour le poids du patient ... Corrigez S.V.P. !";
constexpr const char* kBadShoeSize =
    "Format incorrect pour la pointure du patient ... Corrigez S.V.P. !";
constexpr const char* kBadHeight = "Format incorrect pour la taille du patient ... Corrigez S.V.P. !";
// Unlike the three refusals above, this text is expected in the lWeight label, and the examination
// is still accepted.
constexpr const char* kWeightWarning =
    "Attention ! Le poids n'est pas renseigné, les valeurs relatives aux pressions ne seront pas "
    "calculées.";

// Fixture shared by the tests below. The windows are built on the first call of Exam(), directly
// or through Main() or Field(). Rows are written straight to the database, so a test calls
// Current() to bring the data module's cursors onto them before acting on the page.
class ExamRecord : public RecordsWindowsTest {
 protected:
  // The option is taken from user_ at the moment the options are set, so a test that needs a known
  // creator assigns user_ before anything else. Left alone, it gives the text "0".
  void SetOptions(TfmOptions& options) override {
    options.Edit([this](Settings& s) { s.User = QString::number(user_); });
  }
  // The record page, the windows it asks through, then the main window it docks into,
  // on the record page.
  TfmExamen& Exam() {
    // The base class's Main() has to be called with its qualified name. This class's own Main()
    // calls Exam(), and with main_ still null the two would call each other without end.
    if (main_ == nullptr) {
      RecordsWindowsTest::Main();
      main_->activatePage(kPageExamen);
      main_->Mesures()->CurrentView = kPageExamen;
    }
    return *exam_;
  }
  // Hides the base class's Main() so that reaching the main window through it also leaves the
  // record page built and selected on first use.
  TfmVardMain& Main() {
    Exam();
    return *main_;
  }
  template <typename Control>
  Control* Field(const char* name) {
    // An ASSERT cannot be used in a function that returns a value, so a missing control is
    // recorded under its name with EXPECT and the null pointer goes back to the caller.
    auto* c = Exam().control<Control>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // Adds a patient and returns its key. Weight, height and shoe size differ from those in
  // Examination() (64 against 70, 168 against 172, 38,5 against 42,5), so a test can tell which
  // record a value came from.
  int64_t Patient(const Fields& more = {}) {
    Fields f = {{"NOM", "DURAND"}, {"PRENOM", "Lea"},    {"POIDS", "64"},
                {"TAILLE", "168"}, {"POINTURE", "38,5"}, {"CLASSE", int64_t{1}}};
    // Assigning through the index replaces a default of the same name as well as adding new
    // fields; insert() would silently keep the default.
    for (const auto& [k, v] : more) f[k] = v;
    return add("Patient", f);
  }
  // Adds an examination of the given patient and returns its key. It is a finished row written by
  // the test, with none of the page's own creation steps run.
  int64_t Examination(int64_t patient, const Fields& more = {}) {
    Fields f = {{"FK_PAT", patient}, {"DATE_EXA", QDate(2026, 3, 14)}, {"POIDS", "70"},
                {"TAILLE", "172"},   {"POINTURE", "42,5"},             {"CLASSE", int64_t{1}}};
    for (const auto& [k, v] : more) f[k] = v;
    return add("Examen", f);
  }
  // The data module's cursors on the rows, read again.
  void Current(int64_t patient, int64_t exam = 0) {
    // Moves the cursors to a patient and, when exam is not 0, to one of its examinations. The
    // refresh comes before locate because the rows were added outside the cursor. A failed ASSERT
    // here leaves this helper only; the calling test goes on.
    TF_Data& d = data();
    ASSERT_TRUE(d.tPat.refresh().ok());
    ASSERT_TRUE(d.tPat.locate("PK_PAT", patient));
    if (exam) {
      ASSERT_TRUE(d.tExa.refresh().ok());
      ASSERT_TRUE(d.tExa.locate("PK_EXA", exam));
    }
  }
  // QLineEdit::setText does not go through a validator, which lets a test put text such as "abc"
  // in the weight field and leave the refusal to ValideExamen.
  void Type(const char* field, const QString& text) { Field<QLineEdit>(field)->setText(text); }
  // Reads one field by SQL, so it shows what is stored and not what a cursor or a control holds.
  // "<no row>" keeps a missing row apart from an empty field, which comes back as "". The key
  // column may be a foreign key, as with Bilan and FK_EXA; the first row found is then used.
  std::string Value(const char* table, const char* key, int64_t id, const char* field) {
    const auto v = texts("SELECT \"" + std::string(field) + "\" FROM \"" + table + "\" WHERE \"" +
                             key + "\" = ?",
                         {id});
    return v.empty() ? "<no row>" : v[0];
  }
  // Reads the list through messages(), which the tests rely on to hand over what was said and
  // start again empty. Two calls in a row would therefore not see the same messages.
  bool Said(const std::string& text) {
    const auto m = messages();
    return std::find(m.begin(), m.end(), text) != m.end();
  }

  int64_t user_ = 0;
};

TEST_P(ExamRecord, ANewExaminationTakesThePatientsValuesAndIsPostedAtOnce) {
  // Set before the first Exam() so that the windows start with this user, whose key and name are
  // checked further down.
  user_ = add("Users", {{"NOM", "BRUNO"}});
  const int64_t p = Patient();
  Current(p);
  Exam().NouvelExamen();
  TF_Data& d = data();
  // The key is read from the cursor and then looked up by SQL, which shows that the row really is
  // in the database and not just pending in an insert.
  const int64_t e = d.tExa.value("PK_EXA").asInt64();
  ASSERT_GT(e, 0) << "posted before the user types anything";
  EXPECT_EQ(Value("Examen", "PK_EXA", e, "FK_PAT"), std::to_string(p));
  EXPECT_EQ(Value("Examen", "PK_EXA", e, "FK_USE"), std::to_string(user_));
  EXPECT_EQ(d.tExa.value("DATE_EXA").asDate(), QDate::currentDate());
  EXPECT_EQ(Field<QLineEdit>("T_Poids2")->text(), "64");
  // With an input mask, text() drops the blanks while displayText() returns what the user sees on
  // screen.
  EXPECT_EQ(Field<QLineEdit>("T_Pointure2")->displayText(), "38,5");
  EXPECT_TRUE(Field<QRadioButton>("rbAdulte")->isChecked());
  EXPECT_EQ(Field<QLineEdit>("T_Exa_Use")->text(), "BRUNO");
  // Creation leaves three cursors open at once: the posted examination goes back to Edit, its
  // assessment is a pending Insert, and the patient is in Edit too, as validation may copy the
  // examination's values back to it.
  EXPECT_EQ(d.tPat.state(), db::Table::State::Edit);
  EXPECT_EQ(d.tExa.state(), db::Table::State::Edit);
  EXPECT_EQ(d.tBilan.state(), db::Table::State::Insert);
  // The main window's edit mode opened the fields; the date and the creator stay closed.
  EXPECT_TRUE(Field<QWidget>("T_Intitule2")->isEnabled());
  EXPECT_TRUE(Field<QWidget>("P_Exa3")->isEnabled());
  EXPECT_FALSE(Field<QPlainTextEdit>("TM_Note2")->isReadOnly());
  EXPECT_FALSE(Field<QWidget>("T_Date2")->isEnabled());
  EXPECT_FALSE(Field<QWidget>("T_Exa_Use")->isEnabled());
}

TEST_P(ExamRecord, APatientWithoutExaminationShowsNoDate) {
  const int64_t p = Patient();
  Current(p);
  Exam();
  // The text is trimmed so that a blank shown in place of a date counts as no date.
  EXPECT_EQ(Field<QDateEdit>("T_Date2")->text().trimmed(), "") << "not the control's 01/01/2000";
}

TEST_P(ExamRecord, AnExaminationWithoutDateShowsNoDate) {
  const int64_t p = Patient();
  // The null value replaces the default date, since fields passed in take precedence over the
  // helper's own.
  const int64_t undated = Examination(p, {{"DATE_EXA", platform::db::Value()}});
  const int64_t dated = Examination(p);
  // The page is built before the cursor moves, so the date field has to follow the cursor rather
  // than a value read once at construction.
  Exam();
  Current(p, undated);
  EXPECT_EQ(Field<QDateEdit>("T_Date2")->text().trimmed(), "");
  Current(p, dated);
  EXPECT_EQ(Field<QDateEdit>("T_Date2")->text(), "14/03/2026");
  // Going back to the undated row after a dated one shows that 14/03/2026 is not left standing in
  // the field.
  Current(p, undated);
  EXPECT_EQ(Field<QDateEdit>("T_Date2")->text().trimmed(), "") << "never the control's lowest date";
}

TEST_P(ExamRecord, CancellingANewExaminationLeavesNoRowBehind) {
  const int64_t p = Patient();
  const int64_t kept = Examination(p);
  Current(p, kept);
  // Counted before NouvelExamen, which posts a row at once. Cancelling thus has to delete that
  // row, not merely drop an edit, for the counts to come back to these figures.
  const int64_t exams = count("Examen"), bilans = count("Bilan"), measures = count("Mesure");
  Exam().NouvelExamen();
  const int64_t e = data().tExa.value("PK_EXA").asInt64();
  ASSERT_EQ(count("Examen"), exams + 1);
  Type("T_Intitule2", "Bilan postural");
  // The argument is true for an examination just created and false for one being modified, as in
  // the next test. SetEditMode(false) follows to close the fields again.
  Exam().AnnuleExamen(true);
  Main().SetEditMode(false, kPageExamen);
  EXPECT_EQ(count("Examen"), exams);
  EXPECT_EQ(count("Bilan"), bilans);
  EXPECT_EQ(count("Mesure"), measures);
  // Selecting the key by itself is a plain test of existence: a row still there would return its
  // own number.
  EXPECT_EQ(Value("Examen", "PK_EXA", e, "PK_EXA"), "<no row>");
  EXPECT_EQ(data().tPat.state(), db::Table::State::Browse);
  EXPECT_EQ(data().tExa.state(), db::Table::State::Browse);
  EXPECT_FALSE(Field<QWidget>("T_Intitule2")->isEnabled());
}

TEST_P(ExamRecord, WeightShoeSizeAndHeightChecksFollowThePlateFamily) {
  const int64_t p = Patient();
  const int64_t e = Examination(p);
  Exam();
  using enum PlateFamilyCode;
  struct Case {
    PlateFamilyCode family;
    const char* weight;
    const char* shoeSize;  // "" leaves the mask empty: "  , "
    const char* height;
    const char* message;   // nullptr: accepted
    bool warning;
  };
  // Single accepts weight 0 with a warning, an empty shoe size, and a height of 0 or nothing;
  // Standard refuses each of these. A negative weight is refused even for Single, and "00,0" is
  // refused for Standard although the mask is filled.
  const Case cases[] = {
      {Single, "0", "42,5", "172", nullptr, true},
      {Standard, "0", "42,5", "172", kBadWeight, false},
      {Single, "70", "", "172", nullptr, false},
      {Standard, "70", "", "172", kBadShoeSize, false},
      {Single, "70", "42,5", "0", nullptr, false},
      {Standard, "70", "42,5", "0", kBadHeight, false},
      {Single, "70", "42,5", "", nullptr, false},
      {Standard, "70", "42,5", "", kBadHeight, false},
      {Single, "-1", "42,5", "172", kBadWeight, false},
      {Standard, "70", "00,0", "172", kBadShoeSize, false},
      {Standard, "abc", "42,5", "172", kBadWeight, false},
      {Standard, "70", "42,5", "172", nullptr, false},
  };
  // The cases share one examination, so an accepted case changes what the next one starts from:
  // the first stores weight "0" and the third "70".
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("family ") + std::to_string(int(c.family)) + " weight " + c.weight +
                 " shoe '" + c.shoeSize + "' height '" + c.height + "'");
    // The family is set before the edit begins, so that both the opening of the fields and the
    // validation run under it.
    config_.PlateFamily = c.family;
    Current(p, e);
    Exam().ModifieExamen();
    Type("T_Poids2", c.weight);
    Type("T_Pointure2", c.shoeSize);
    Type("T_Taille2", c.height);
    // Discards earlier messages so that the list read after ValideExamen holds that validation's
    // messages alone.
    messages();
    // Read again for each case because an earlier accepted case may have changed it; a refusal
    // must leave exactly this text.
    const std::string stored = Value("Examen", "PK_EXA", e, "POIDS");
    const bool accepted = Exam().ValideExamen(false);
    const auto said = messages();
    EXPECT_EQ(accepted, c.message == nullptr);
    if (c.message) {
      EXPECT_NE(std::find(said.begin(), said.end(), c.message), said.end());
      EXPECT_EQ(data().tExa.state(), db::Table::State::Edit) << "left in edit to be corrected";
      EXPECT_EQ(Value("Examen", "PK_EXA", e, "POIDS"), stored) << "nothing posted";
      EXPECT_TRUE(Field<QWidget>("T_Poids2")->isEnabled());
      // A refused validation stays in Edit, so the edit is abandoned here; the next case then
      // begins from a closed record.
      Exam().AnnuleExamen(false);
      Main().SetEditMode(false, kPageExamen);
    } else {
      EXPECT_EQ(Value("Examen", "PK_EXA", e, "POIDS"), c.weight);
      // An empty shoe size is stored as the bare mask, two blanks, a comma and a blank, and not as
      // an empty string.
      EXPECT_EQ(Value("Examen", "PK_EXA", e, "POINTURE"), *c.shoeSize ? c.shoeSize : "  , ");
      EXPECT_FALSE(Field<QWidget>("T_Poids2")->isEnabled());
    }
    // Checked for refused cases too: the warning must be gone from the label as soon as it no
    // longer applies.
    EXPECT_EQ(Field<QLabel>("lWeight")->text().toStdString(), c.warning ? kWeightWarning : "");
  }
}

TEST_P(ExamRecord, AWeightTypedWithAPointIsReadUnderADecimalComma) {
  const int64_t p = Patient();
  const int64_t e = Examination(p);
  // The acquisition keeps its weight as a number while the examination keeps it as text, so
  // validation has to convert what was typed.
  const int64_t acquisition = add("Data", {{"Poids", 70.0}});
  const int64_t m = add("Mesure", {{"FK_EXA", e}, {"TYPE", std::string("S")}, {"FK_DAT", acquisition}});
  Current(p, e);
  ASSERT_TRUE(data().tMes.locate("PK_MES", m));
  // Validation passes the weight on to the acquisitions only if the slot holds this examination;
  // without this line the value would stay at 70.
  Main().Mesures()->Slot(1).ExamKey = static_cast<int32_t>(e);
  Exam().ModifieExamen();
  Type("T_Poids2", "70.5");
  {
    // The French number settings last for this block only. Under a decimal comma, a reading that
    // follows the locale would stop at the point and turn "70.5" into 70.
    platform::testing::FrenchNumbers french;
    if (!french.ok()) GTEST_SKIP() << "no French locale";
    EXPECT_TRUE(Exam().ValideExamen(false));
  }
  // Read back under the test's own numbers.
  EXPECT_DOUBLE_EQ(std::stod(Value("Data", "ID_Acq", acquisition, "Poids")), 70.5);
  EXPECT_EQ(Value("Examen", "PK_EXA", e, "POIDS"), "70.5") << "the text as typed";
}

TEST_P(ExamRecord, AChangedExaminationReachesEveryAcquisitionOfItOnlyWhenLoaded) {
  const int64_t p = Patient();
  const int64_t e = Examination(p);
  const int64_t other = Examination(p, {{"DATE_EXA", QDate(2025, 1, 9)}});
  // A posture measurement is reached in two steps: Mesure.FK_DAT gives the Data row, whose VP
  // gives the Posturo row. The weight belongs to the first and the height, shoe size and patient
  // type to the second.
  const int64_t posture = add("Posturo", {{"Taille", std::string("172")}});
  const int64_t withPosture = add("Data", {{"Poids", 70.0}, {"VP", posture}});
  const int64_t plain = add("Data", {{"Poids", 70.0}});
  // An outside program's measurement points at a posture row; an acquisition row that
  // happens to carry the same key belongs to nobody here.
  const int64_t outside = add("Posturo", {{"ID_Acq", int64_t{900}}, {"Taille", std::string("172")}});
  const int64_t unrelated = add("Data", {{"ID_Acq", int64_t{900}}, {"Poids", 55.0}});
  // The test depends on the same key existing in both tables. Were the two keys different, an
  // update sent to the wrong table would go unnoticed.
  ASSERT_EQ(outside, 900);
  ASSERT_EQ(unrelated, 900);
  const int64_t elsewhere = add("Data", {{"Poids", 70.0}});
  const int64_t m1 = add("Mesure", {{"FK_EXA", e}, {"TYPE", std::string("P")}, {"FK_DAT", withPosture}});
  add("Mesure", {{"FK_EXA", e}, {"TYPE", std::string("S")}, {"FK_DAT", plain}});
  // For type "W", FK_DAT is the key of a Posturo row directly, so key 900 must not be looked up in
  // Data.
  add("Mesure", {{"FK_EXA", e}, {"TYPE", std::string("W")}, {"FK_DAT", outside}});
  add("Mesure", {{"FK_EXA", other}, {"TYPE", std::string("S")}, {"FK_DAT", elsewhere}});
  struct Case {
    int64_t slotExam;
    bool changes;
  };
  // The order matters: the pass that must change nothing runs while the rows still hold 70 and
  // 172. By the second pass the examination already holds 80 and 175, so retyping the same values
  // must still update the acquisitions.
  for (const Case& c : {Case{other, false}, Case{e, true}}) {
    SCOPED_TRACE(c.changes ? "slot of this examination" : "slot of another examination");
    Current(p, e);
    ASSERT_TRUE(data().tMes.locate("PK_MES", m1));
    // The examination key in the current slot decides whether the acquisitions are updated. The
    // examination itself is stored in both passes.
    Main().Mesures()->Slot(Main().Mesures()->CurrentSlot).ExamKey = static_cast<int32_t>(c.slotExam);
    Exam().ModifieExamen();
    Type("T_Poids2", "80");
    Type("T_Taille2", "175");
    Type("T_Pointure2", "43,0");
    Field<QRadioButton>("rbEnfant")->setChecked(true);
    ASSERT_TRUE(Exam().ValideExamen(false));
    EXPECT_EQ(Value("Examen", "PK_EXA", e, "TAILLE"), "175");
    const std::string weight = c.changes ? "80" : "70";
    for (int64_t a : {withPosture, plain})
      EXPECT_DOUBLE_EQ(std::stod(Value("Data", "ID_Acq", a, "Poids")), std::stod(weight)) << a;
    for (int64_t row : {posture, outside}) {
      EXPECT_EQ(Value("Posturo", "ID_Acq", row, "Taille"), c.changes ? "175" : "172") << row;
      EXPECT_EQ(Value("Posturo", "ID_Acq", row, "Pointure"), c.changes ? "43,0" : "") << row;
      // Choosing rbEnfant gives patient type 0; before any update the column is empty, which keeps
      // "child" apart from "not written".
      EXPECT_EQ(Value("Posturo", "ID_Acq", row, "TypePatient"), c.changes ? "0" : "") << row;
    }
    EXPECT_DOUBLE_EQ(std::stod(Value("Data", "ID_Acq", unrelated, "Poids")), 55.0);
    EXPECT_DOUBLE_EQ(std::stod(Value("Data", "ID_Acq", elsewhere, "Poids")), 70.0);
    // The measurement cursor is as it was: outside programs' measurements hidden again.
    const auto& filter = data().tMes.filter();
    // The examination has three measurements, of types P, S and W. Validation has to reach the W
    // one, and afterwards the single filter on TYPE must again leave 2 records, with the cursor
    // still on the one it started from.
    ASSERT_EQ(filter.size(), 1u);
    EXPECT_EQ(filter[0].field, "TYPE");
    EXPECT_EQ(data().tMes.recordCount(), 2);
    EXPECT_EQ(data().tMes.value("PK_MES").asInt64(), m1);
  }
}

TEST_P(ExamRecord, ANewExaminationValidatedWithAcquisitionsGoesToTheAcquisitionPage) {
  const int64_t p = Patient();
  struct Case {
    bool acquisitions;
  };
  Exam();
  // The pass without acquisitions comes first because it expects the patient's own 64, 168 and
  // 38,5; the other pass overwrites them with the examination's values.
  for (const Case& c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.acquisitions ? "acquisitions on" : "acquisitions off");
    config_.AcquisitionsEnabled = c.acquisitions;
    Current(p);
    Main().activatePage(kPageExamen);
    Main().Mesures()->CurrentView = kPageExamen;
    Exam().NouvelExamen();
    const int64_t e = data().tExa.value("PK_EXA").asInt64();
    Type("T_Poids2", "81");
    Type("T_Taille2", "180");
    Type("T_Pointure2", "44,5");
    Field<QRadioButton>("rbEnfant")->setChecked(true);
    // The new measurement starts at once: its kind chooser is answered with Annuler.
    bool chooserShown = false;
    QTimer answer;
    // ValideExamen does not return while the chooser waits for an answer, so the click has to come
    // from a timer running in the event loop. It looks every 10 ms and does nothing until the
    // chooser is visible.
    QObject::connect(&answer, &QTimer::timeout, [&] {
      if (!Main().Chooser()->isVisible()) return;
      chooserShown = true;
      Main().Chooser()->findChild<QAbstractButton*>("btnCancel")->click();
    });
    answer.start(10);
    ASSERT_TRUE(Exam().ValideExamen(true));
    // Stopped before the result is read, so that no later tick can touch the chooser.
    answer.stop();
    EXPECT_EQ(chooserShown, c.acquisitions) << "a new measurement started";
    EXPECT_EQ(Value("Examen", "PK_EXA", e, "POIDS"), "81");
    EXPECT_EQ(Main().PC_PAGE()->currentIndex(), c.acquisitions ? kPageAcquisition : kPageExamen);
    EXPECT_EQ(Main().Mesures()->CurrentView, c.acquisitions ? kPageAcquisition : kPageExamen);
    // The patient's own values, or the examination's copied back.
    const char* fields[][3] = {{"POIDS", "64", "81"},
                               {"TAILLE", "168", "180"},
                               {"POINTURE", "38,5", "44,5"},
                               {"CLASSE", "1", "0"}};
    // Each entry holds the field, the patient's value and the examination's. CLASSE goes from 1 to
    // 0 because the patient is an adult and rbEnfant was chosen for the examination.
    for (const auto& [field, own, copied] : fields)
      EXPECT_EQ(Value("Patient", "PK_PAT", p, field), c.acquisitions ? copied : own) << field;
    EXPECT_EQ(data().tPat.state(), db::Table::State::Browse);
  }
}

TEST_P(ExamRecord, TheListsTakeAKeyOnlyAtValidationWhateverTheLetterCase) {
  const int64_t p = Patient();
  const int64_t e = Examination(p);
  const int64_t hallux = add("Path", {{"NOM", "Hallux valgus"}});
  const int64_t martin = add("Pres", {{"NOM", "MARTIN"}, {"PRENOM", "Paul"}});
  // The rows were added outside the cursors, so both tables are read again before the lists are
  // used.
  ASSERT_TRUE(data().tPath.refresh().ok());
  ASSERT_TRUE(data().tPres.refresh().ok());
  Current(p, e);
  Exam().ModifieExamen();
  Field<QComboBox>("T_Path")->setEditText("HALLUX VALGUS");
  Field<QComboBox>("T_Pres")->setEditText("martin");
  // The text already matches a row apart from its case, yet no key is stored until ValideExamen
  // resolves it.
  EXPECT_EQ(Value("Examen", "PK_EXA", e, "FK_PTH"), "");
  ASSERT_TRUE(Exam().ValideExamen(false));
  EXPECT_EQ(Value("Examen", "PK_EXA", e, "FK_PTH"), std::to_string(hallux));
  EXPECT_EQ(Value("Examen", "PK_EXA", e, "FK_PRE"), std::to_string(martin));
  {
    SCOPED_TRACE("a name of no row keeps the key");
    Exam().ModifieExamen();
    // The exit handler is not run here, so nobody is asked to add the name; validation alone finds
    // no match and leaves the earlier key in place.
    Field<QComboBox>("T_Path")->setEditText("Entorse");
    ASSERT_TRUE(Exam().ValideExamen(false));
    EXPECT_EQ(Value("Examen", "PK_EXA", e, "FK_PTH"), std::to_string(hallux));
  }
}

TEST_P(ExamRecord, ACorrespondentTypedThereIsAddedUnlessItExists) {
  const int64_t p = Patient();
  const int64_t e = Examination(p);
  add("Pres", {{"NOM", "TESTA"}, {"PRENOM", "Prenom"}});
  ASSERT_TRUE(data().tPres.refresh().ok());
  Current(p, e);
  Exam().ModifieExamen();
  auto* list = Field<QComboBox>("T_Pres");
  const int64_t rows = count("Pres");
  {
    SCOPED_TRACE("renamed in the input box to an existing pair");
    list->setEditText("TESTC");
    // Two answers are queued in the order they are asked for: the confirmation of the addition,
    // then the input box with name and first name. Changing TESTC to TESTA there hits the existing
    // pair, so no row is added.
    responder_.answer(Answer::Ok).answer(Answer::Ok, "TESTA", "Prenom");
    Exam().T_PresExit();
    const auto said = messages();
    EXPECT_NE(std::find(said.begin(), said.end(), "Ajout du correspondant : \"TESTC\""), said.end());
    EXPECT_NE(std::find(said.begin(), said.end(), "Référence existante !"), said.end());
    EXPECT_EQ(count("Pres"), rows);
    EXPECT_EQ(list->currentText(), "") << "back to the examination's correspondent";
  }
  {
    SCOPED_TRACE("refused");
    list->setEditText("TESTC");
    // A refusal at the confirmation ends the exchange, so one answer is enough and the input box
    // is not reached.
    responder_.answer(Answer::Cancel);
    Exam().T_PresExit();
    EXPECT_EQ(count("Pres"), rows);
    EXPECT_EQ(list->currentText(), "");
  }
  {
    SCOPED_TRACE("a new pair, completed in the correspondents window on its row");
    list->setEditText("TESTC");
    responder_.answer(Answer::Ok).answer(Answer::Ok, "TESTC", "Jean");
    std::string shownOn;
    QObject scope;  // a look not yet run ends with the case
    // T_PresExit opens the correspondents window as a modal one and waits in it. The zero-delay
    // call runs inside that wait, notes which row is shown, then closes the window so that the
    // handler can return.
    QTimer::singleShot(0, &scope, [&shownOn] {
      auto* window = qobject_cast<TfmPres*>(QApplication::activeModalWidget());
      if (window == nullptr) return;
      shownOn = window->control<QLineEdit>("T_Nom")->text().toStdString() + " " +
                window->control<QLineEdit>("T_Prenom")->text().toStdString();
      window->control<QPushButton>("B_Close")->click();
    });
    Exam().T_PresExit();
    EXPECT_EQ(shownOn, "TESTC Jean");
    EXPECT_EQ(count("Pres"), rows + 1);
    EXPECT_EQ(texts("SELECT \"PRENOM\" FROM \"Pres\" WHERE \"NOM\" = ?", {std::string("TESTC")}),
              std::vector<std::string>{"Jean"});
    EXPECT_EQ(list->currentText(), "TESTC");
    // The new name must also have joined the list's entries, not just stand in its edit field.
    EXPECT_GE(list->findText("TESTC"), 0);
    EXPECT_EQ(Value("Examen", "PK_EXA", e, "FK_PRE"), "") << "the key waits for validation";
  }
  {
    SCOPED_TRACE("an existing name asks nothing");
    list->setEditText("TESTA");
    messages();
    Exam().T_PresExit();
    EXPECT_TRUE(messages().empty());
  }
}

TEST_P(ExamRecord, APathologyTypedThereIsAddedOnConfirmation) {
  const int64_t p = Patient();
  const int64_t e = Examination(p);
  Current(p, e);
  Exam().ModifieExamen();
  auto* list = Field<QComboBox>("T_Path");
  list->setEditText("Talalgie");
  responder_.answer(Answer::Cancel);
  Exam().T_PathExit();
  // The question quotes the typed name, so this also shows that the text reached the handler
  // unchanged.
  EXPECT_TRUE(Said("Ajout de la pathologie : \"Talalgie\""));
  EXPECT_EQ(count("Path"), 0);
  EXPECT_EQ(list->currentText(), "");
  list->setEditText("Talalgie");
  responder_.answer(Answer::Ok);
  Exam().T_PathExit();
  EXPECT_EQ(texts("SELECT \"NOM\" FROM \"Path\""), std::vector<std::string>{"Talalgie"});
  EXPECT_EQ(list->currentText(), "Talalgie");
  {
    SCOPED_TRACE("the handler runs when the list loses the focus, not for its drop-down");
    list->setEditText("Entorse");
    messages();
    // Opening the drop-down takes the focus from the list with PopupFocusReason. Treating this as
    // leaving would ask about a half-typed name as soon as the user opened the list.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(list, &popup);
    EXPECT_TRUE(messages().empty());
    responder_.answer(Answer::Cancel);
    QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(list, &tab);
    // Comparing the whole list shows that the question was asked exactly once.
    EXPECT_EQ(messages(), std::vector<std::string>{"Ajout de la pathologie : \"Entorse\""});
    // "Talalgie" was added to the table, but its key was not validated into the examination, so a
    // refusal falls back to an empty text and not to that name.
    EXPECT_EQ(list->currentText(), "") << "the examination has no pathology yet";
  }
}

TEST_P(ExamRecord, TheAssessmentWordsComeFromTheVocabulary) {
  // TYPE is the line of the assessment and COTE the place on it: 0 for the label, 1 and 2 for the
  // two lists. The words are added before the first Field() call builds the page.
  add("BilanParam", {{"TYPE", int64_t{1}}, {"COTE", int64_t{0}}, {"NOM", std::string("Pied (avant)")}});
  add("BilanParam", {{"TYPE", int64_t{1}}, {"COTE", int64_t{1}}, {"NOM", std::string("Creux")}});
  add("BilanParam", {{"TYPE", int64_t{1}}, {"COTE", int64_t{1}}, {"NOM", std::string("Plat")}});
  add("BilanParam", {{"TYPE", int64_t{1}}, {"COTE", int64_t{2}}, {"NOM", std::string("Valgus")}});
  add("BilanParam", {{"TYPE", int64_t{10}}, {"COTE", int64_t{0}}, {"NOM", std::string("Jamais")}});
  add("BilanParam", {{"TYPE", int64_t{10}}, {"COTE", int64_t{1}}, {"NOM", std::string("Semelles")}});
  EXPECT_EQ(Field<QLabel>("labParam_1")->text(), "Pied (avant)");
  auto items = [](QComboBox* list) {
    QStringList words;
    for (int i = 0; i < list->count(); ++i) words << list->itemText(i);
    return words;
  };
  EXPECT_EQ(items(Field<QComboBox>("dbCB_11")), QStringList({"Creux", "Plat"}));
  EXPECT_EQ(items(Field<QComboBox>("dbCB_12")), QStringList({"Valgus"}));
  // The control's name joins type and side, so dbCB_101 is type 10, side 1, just as dbCB_12 is
  // type 1, side 2.
  EXPECT_EQ(items(Field<QComboBox>("dbCB_101")), QStringList({"Semelles"}));
  EXPECT_EQ(Field<QComboBox>("dbCB_22")->count(), 0) << "no words, an empty list";
  // Type 2 has no row in the vocabulary, so its label keeps its built-in text.
  EXPECT_EQ(Field<QLabel>("labParam_2")->text(), "Ar. pied");
  // The word of type 10, side 0 has no label to go to; searching all the labels shows that it has
  // not landed on another line's.
  for (QLabel* label : Exam().findChildren<QLabel*>())
    EXPECT_NE(label->text(), "Jamais") << label->objectName().toStdString();
}

TEST_P(ExamRecord, TheAssessmentIsStoredWithTheExamination) {
  const int64_t p = Patient();
  const int64_t e = Examination(p);
  Current(p, e);
  ASSERT_EQ(count("Bilan"), 0);
  Exam().ModifieExamen();
  EXPECT_EQ(data().tBilan.state(), db::Table::State::Insert) << "appended when missing";
  Field<QComboBox>("dbCB_81")->setEditText("Basse");
  Field<QPlainTextEdit>("TM_Interro")->setPlainText("Douleurs au talon");
  Field<QRadioButton>("rbCarre")->setChecked(true);
  Field<QCheckBox>("DB_Sport")->setChecked(true);
  ASSERT_TRUE(Exam().ValideExamen(false));
  ASSERT_EQ(count("Bilan"), 1);
  // Takes the first row without a check, which is why the row count is asserted just before.
  const auto bilan = [&](const char* field) {
    return texts("SELECT \"" + std::string(field) + "\" FROM \"Bilan\" WHERE \"FK_EXA\" = ?", {e})[0];
  };
  EXPECT_EQ(bilan("EPAULES_G"), "Basse");
  EXPECT_EQ(bilan("INTERRO"), "Douleurs au talon");
  EXPECT_EQ(bilan("FORMULES_META"), "1");
  // Accepts whatever text stands for true and rules out 0 and an empty field, so the check does
  // not depend on how an engine writes a boolean.
  EXPECT_NE(bilan("CHAUSS_SPORT"), "0");
  EXPECT_NE(bilan("CHAUSS_SPORT"), "");
  {
    SCOPED_TRACE("modified again: the same row");
    Exam().ModifieExamen();
    EXPECT_EQ(data().tBilan.state(), db::Table::State::Edit);
    Field<QComboBox>("dbCB_81")->setEditText("Haute");
    ASSERT_TRUE(Exam().ValideExamen(false));
    EXPECT_EQ(count("Bilan"), 1);
    EXPECT_EQ(bilan("EPAULES_G"), "Haute");
  }
}

TEST_P(ExamRecord, AnExaminationSavedOnAnotherWorkstationMeanwhileIsNeverWrittenOver) {
  const int64_t p = Patient();
  const int64_t e = Examination(p);
  add("Bilan", {{"FK_EXA", e}, {"INTERRO", "avant"}});
  Current(p, e);
  // Yes runs first and ends with weight 72 stored, which is the starting weight of the No pass;
  // hence weightBefore is read inside the loop.
  for (const Answer answer : {Answer::Yes, Answer::No}) {
    SCOPED_TRACE(answer == Answer::Yes ? "reloaded" : "cancelled");
    const std::string weightBefore = Value("Examen", "PK_EXA", e, "POIDS");
    Exam().ModifieExamen();
    ASSERT_EQ(data().tExa.state(), db::Table::State::Edit);
    Type("T_Poids2", "71");
    Field<QPlainTextEdit>("TM_Interro")->setPlainText("d'ici");
    // The other workstation saves the examination meanwhile.
    const std::string title = answer == Answer::Yes ? "Bilan annuel" : "Controle";
    // The update bypasses the cursor and touches INTITULE, a field this edit leaves alone. The
    // conflict must therefore be found even when the two sides changed different fields.
    ASSERT_OK(db().execute("UPDATE \"Examen\" SET \"INTITULE\" = ? WHERE \"PK_EXA\" = ?",
                           {title, e}));
    responder_.answer(answer);
    EXPECT_FALSE(Exam().ValideExamen(false));
    const auto said = messages();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("modifié sur un autre poste"), std::string::npos) << said[0];
    EXPECT_EQ(Value("Examen", "PK_EXA", e, "POIDS"), weightBefore) << "nothing of this edit stored";
    EXPECT_EQ(Value("Examen", "PK_EXA", e, "INTITULE"), title);
    EXPECT_EQ(Value("Bilan", "FK_EXA", e, "INTERRO"), "avant") << "nor its assessment";
    // Yes reloads the row and stays in Edit so that the user can type again; No gives up the edit.
    EXPECT_EQ(data().tExa.state(),
              answer == Answer::Yes ? db::Table::State::Edit : db::Table::State::Browse);
    if (answer == Answer::No) continue;
    // The retry starts from the reloaded row, so it stores 72 and keeps the other workstation's
    // title.
    Type("T_Poids2", "72");
    ASSERT_TRUE(Exam().ValideExamen(false));
    EXPECT_EQ(Value("Examen", "PK_EXA", e, "POIDS"), "72");
    EXPECT_EQ(Value("Examen", "PK_EXA", e, "INTITULE"), title);
  }
}

TEST_P(ExamRecord, TheRemoteNewExaminationIsCreatedAndValidated) {
  const int64_t p = Patient();
  Current(p);
  const int64_t exams = count("Examen");
  // Creation and validation run in one call with nothing typed. The patient's 64, 168 and 38,5 are
  // taken over, and an assessment row is stored although nothing was filled in.
  Main().NewExamForRemote();
  EXPECT_EQ(count("Examen"), exams + 1);
  EXPECT_EQ(data().tExa.state(), db::Table::State::Browse);
  EXPECT_EQ(count("Bilan"), 1);
  EXPECT_FALSE(Field<QWidget>("T_Intitule2")->isEnabled());
}

// TEST_P only defines the tests; they run once instantiated here, with the engine as the
// parameter.
INSTANTIATE_PROGRAM_DB_TEST(ExamRecord);

}  // namespace
}  // namespace vard99::testing

// The Patient page of the main window on a database of each engine: a patient typed,
// checked and stored, cancelled, modified and deleted with the rows that depend on it;
// the Examen page's buttons handed to the examination window; the field events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSignalBlocker>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QStyle>
#include <QTest>

#include "reports/tfm_select_print.h"
#include "shell/date_text.h"
#include "shell/masked_edit.h"
#include "main_window/patient_editing.h"
#include "main_window/patient_page_binding.h"
#include "measurements/t_mesures.h"
#include "shell/tests/modal_steps.h"
#include "main_window/tests/started_library/main_window_fixture.h"
#include "records/tfm_examen.h"
#include "settings/tfm_options.h"
#include "main_window/tfm_vard_main.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99::testing {
namespace {

namespace db = platform::db;
using platform::Answer;

// The tests compare these texts whole with what messages() returns, so a change of wording, accent
// or spacing in the program has to be made here as well.
constexpr const char* kRequired = "Les champs en couleur sont obligatoires !";
constexpr const char* kBadWeight = "Format incorrect pour le poids du patient ... Corrigez S.V.P. !";
constexpr const char* kNoWeight =
    "Attention ! Le poids n'est pas renseigné, les valeurs relatives aux pressions ne seront "
    "pas calculées.";
constexpr const char* kDuplicate =
    "Patient existant ... Annuler les modifications et rechercher le patient !";
constexpr const char* kInUse = "Cette référence est en cours d'utilisation ... Suppression impossible !";
constexpr const char* kDeletePatientQuestion =
    "Voulez-vous supprimer ce PATIENT, les examens et les mesures associés ?";
// The settings hold this key as text, and a new patient is expected to carry it as a number in
// FK_USE.
constexpr int kUserKey = 7;

// The tests call the handlers of main() directly, then look at three places: the widgets through
// ctl(), the page's table cursors through data(), and the database itself through texts(),
// stored() and rows(). A row added by SQL is unknown to the cursors until the table is refreshed.
class PatientPage : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // tested here before the options, the data and the application are used.
    if (IsSkipped() || HasFatalFailure()) return;
    config_.ApplicationTitle = QStringLiteral("Kelmo");
    config_.LinkFolder = home_ / "link";
    // The shoe size test expects ExchangeOut.txt to appear in this folder.
    std::filesystem::create_directories(config_.LinkFolder);
    // Set as the stored settings would: the settings window's own handlers stay out.
    options_->Edit([](Settings& s) { s.User = QString::number(kUserKey); },
                   TfmOptions::Reaction::Quiet);
    // With the coupling off, the question about patients from outside is not asked. The tests that
    // need it switch the coupling on themselves.
    setLink(false);
    auto exam = std::make_unique<TfmExamen>(config_, data());
    // The pointer is taken before the move, because the application owns the window afterwards.
    exam_ = exam.get();
    app_->AdoptWindow("TfmExamen", std::move(exam));
  }
  // The page's window stays hidden, on the patient page.
  void PrepareMain(TfmVardMain& window) override {
    // The shared buttons act on the page named by CurrentView: with kPagePatient they edit the
    // patient, with kPageExamen they go to the examination window.
    window.Mesures()->CurrentView = kPagePatient;
  }
  // Types into a field of the page as the user does.
  void type(const char* name, const QString& text) {
    // The text is set in one go, without key strokes or a change of focus. Tests that need what
    // happens on leaving a field therefore call its exit handler themselves, and the letter filter
    // of the sex field is tested with real key clicks. A widget of another kind is left as it is.
    QWidget* w = ctl<QWidget>(name);
    if (auto* combo = qobject_cast<QComboBox*>(w))
      combo->setCurrentText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(w))
      line->setText(text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
      memo->setPlainText(text);
  }
  // Follows the short date format of the configuration, so the typed birth date and the date
  // expected on the clipboard do not depend on one fixed order of day, month and year.
  QString dateText(const QDate& d) {
    return QString::fromStdString(FormatDate(d, MaskDateFormat(config_.ShortDateFormat)));
  }
  // A new patient with every field the plate families but the posture one ask for.
  void newCompletePatient(const QString& name, const QString& first, const QDate& birth) {
    main().Mesures()->CurrentView = kPagePatient;  // a new patient ends on the Examen page
    main().NewPatient();
    type("T_Nom", name);
    type("T_Prenom", first);
    type("T_BirthDT", dateText(birth));
    type("T_Poids", "70");
    type("T_Taille", "175");
    type("T_Pointure", "42,5");
  }
  // The coupling option, ticked as the stored settings would.
  void setLink(bool on) {
    options_->Edit([on](Settings& s) { s.Link = on; }, TfmOptions::Reaction::Quiet);
  }
  // Takes the enabled state of the OK button as the sign of an open edit, which is also what the
  // user sees.
  bool editing() { return ctl<QWidget>("B_Pat_OK")->isEnabled(); }
  db::Table& patients() { return data().tPat; }
  // Reads the row from the database and not from the page's cursor, so it shows what was really
  // written. The key is bound but the field name is pasted into the SQL. With no such row, at(0)
  // throws and the test fails.
  std::string stored(int64_t key, const char* field) {
    return texts("SELECT \"" + std::string(field) + "\" FROM \"Patient\" WHERE \"PK_PAT\" = ?",
                 {db::Value(key)})
        .at(0);
  }
  // The key of the row the patient cursor stands on, which after a successful Validate is the
  // patient just stored.
  int64_t current() { return patients().value("PK_PAT").asInt64(); }
  // A patient with an examination and a measurement of the kind.
  struct Chain {
    int64_t patient, exam, measure;
  };
  // Inserts from parent to child, since each row needs the key of the one above it; the
  // measurement and the assessment both hang on the examination. Kind "S" is listed by the page,
  // while "W" marks an outside measurement that the TYPE filter hides. Call select() afterwards,
  // because the page's tables have not seen these rows.
  Chain addChain(const char* name, const char* kind = "S") {
    Chain c{};
    c.patient = add("Patient", {{"NOM", name}, {"PRENOM", "Lea"}, {"BIRTHDT", QDate(1980, 5, 4)}});
    c.exam = add("Examen", {{"FK_PAT", c.patient}, {"DATE_EXA", QDate(2026, 3, 14)}});
    c.measure = add("Mesure", {{"FK_EXA", c.exam}, {"TYPE", kind}, {"HEURE", QTime(9, 30)}});
    add("Bilan", {{"FK_EXA", c.exam}});
    return c;
  }
  // Refreshes and places the cursors from patient to examination to measurement. A failed ASSERT
  // leaves only this helper: the calling test is marked as failed but still runs on.
  void select(const Chain& c) {
    EXPECT_TRUE(data().tPat.refresh().ok());
    ASSERT_TRUE(data().tPat.locate("PK_PAT", db::Value(c.patient)));
    EXPECT_TRUE(data().tExa.refresh().ok());
    ASSERT_TRUE(data().tExa.locate("PK_EXA", db::Value(c.exam)));
    EXPECT_TRUE(data().tMes.refresh().ok());
    // The result is not checked, because a "W" measurement is hidden by the filter and cannot be
    // found here.
    data().tMes.locate("PK_MES", db::Value(c.measure));
  }
  // Counts in the database, so rows that a filter hides from the page's tables are counted too.
  int64_t rows(const char* table, const char* keyField, int64_t key) {
    return std::stoll(texts("SELECT COUNT(*) FROM \"" + std::string(table) + "\" WHERE \"" +
                                keyField + "\" = ?",
                            {db::Value(key)})
                          .at(0));
  }

  // Not owned: the application holds the window. Tests use it to read the age label of the
  // examination window.
  TfmExamen* exam_ = nullptr;
};

// --- Validate ---

TEST_P(PatientPage, APostureOnlyPracticeStoresANameAloneWithThePlaceholderBirthDate) {
  main();  // the window reads the family of its plate first
  config_.PlateFamily = PlateFamilyCode::Single;
  // For this plate the weight and the birth date are not required, so the two names are enough to
  // pass the first check.
  main().NewPatient();
  type("T_Nom", "MARTIN");
  type("T_Prenom", "Lea");
  // No weight reads as 0: the warning is asked all the same.
  responder_.answer(Answer::Ok);
  main().B_ValidClick();
  EXPECT_EQ(messages(), std::vector<std::string>{kNoWeight});
  EXPECT_FALSE(editing());
  const int64_t key = current();
  ASSERT_GT(key, 0);
  EXPECT_EQ(patients().value("BIRTHDT").asDate(), QDate(1900, 1, 1));
  EXPECT_EQ(patients().value("NOM").asString(), "MARTIN");
  // Counted from 1900 the patient is far beyond the adult age, hence class 1, the same value as
  // for the older patient in the age test below.
  EXPECT_EQ(patients().value("CLASSE").asInt(), 1);
  // The placeholder date shows no age.
  EXPECT_EQ(ctl<QLabel>("lPatAge")->text(), "");
}

TEST_P(PatientPage, TheFieldsTheValidationRequiresStandInColour) {
  // The reference is the base colour of the style's standard palette; a required field is one
  // whose own base colour differs from it.
  const QColor plain = QApplication::style()->standardPalette().color(QPalette::Base);
  const auto base = [&](const char* name) { return ctl<QWidget>(name)->palette().color(QPalette::Base); };
  main().NewPatient();
  for (const char* name : {"T_Nom", "T_Prenom", "T_Poids", "T_Taille", "T_Pointure", "T_BirthDT"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(base(name), plain);
    EXPECT_EQ(base(name), base("T_Nom"));
  }
  for (const char* name : {"T_LieuNais", "T_Adresse", "T_Mail"}) EXPECT_EQ(base(name), plain) << name;
  // The edit is closed before the family changes, and the next NewPatient colours the fields again
  // for the new family.
  main().B_CancelClick();
  // The single plate asks only for the names.
  config_.PlateFamily = PlateFamilyCode::Single;
  main().NewPatient();
  EXPECT_NE(base("T_Prenom"), plain);
  for (const char* name : {"T_Poids", "T_Taille", "T_Pointure", "T_BirthDT"}) EXPECT_EQ(base(name), plain) << name;
  main().B_CancelClick();
}

TEST_P(PatientPage, MissingOrBadFieldsKeepTheEditOpenWithTheirMessage) {
  struct Case {
    const char* name;
    const char* field;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"no weight", "T_Poids", "", kRequired},
      {"no height", "T_Taille", "", kRequired},
      {"no shoe size", "T_Pointure", "", kRequired},
      {"no birth date", "T_BirthDT", "", kRequired},
      {"no first name", "T_Prenom", "", kRequired},
      {"negative weight", "T_Poids", "-1", kBadWeight},
      {"letters for a weight", "T_Poids", "abc", kBadWeight},
      {"half a birth date", "T_BirthDT", "12/05", 
       "Format incorrect pour la date de naissance du patient ... Corrigez S.V.P. !"},
  };
  // Each case starts from a complete patient and spoils a single field, so only the check of that
  // field can give the message. An empty weight counts as missing, while "-1" and "abc" count as
  // badly written.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    newCompletePatient("MARTIN", "Lea", QDate(1980, 5, 4));
    type(c.field, c.text);
    main().B_ValidClick();
    EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    EXPECT_TRUE(editing());
    // A refusal leaves the new row pending in the table, so nothing typed is lost and the user can
    // correct it.
    EXPECT_EQ(patients().state(), db::Table::State::Insert);
    // Drops the pending row, so that the next case can start a new patient from a table that is no
    // longer inserting.
    main().B_CancelClick();
  }
  EXPECT_EQ(count("Patient"), 0);
}

TEST_P(PatientPage, AWeightOfNothingIsStoredOnlyWhenTheWarningIsAccepted) {
  newCompletePatient("MARTIN", "Lea", QDate(1980, 5, 4));
  // "0" is a given weight, unlike an empty field: it passes the check of required fields and leads
  // to the warning instead.
  type("T_Poids", "0");
  // The answer has to be queued before the click, because the question is asked and answered
  // inside B_ValidClick.
  responder_.answer(Answer::Cancel);
  main().B_ValidClick();
  EXPECT_EQ(messages(), std::vector<std::string>{kNoWeight});
  EXPECT_TRUE(editing());
  EXPECT_EQ(count("Patient"), 0);

  responder_.answer(Answer::Ok);
  main().B_ValidClick();
  // Only the second warning is listed, since messages() hands over what was said and starts
  // afresh.
  EXPECT_EQ(messages(), std::vector<std::string>{kNoWeight});
  EXPECT_FALSE(editing());
  EXPECT_EQ(count("Patient"), 1);
  // Once the patient is stored, the same warning stays on the page in this label.
  EXPECT_EQ(ctl<QLabel>("lWeight")->text().toStdString(), kNoWeight);
}

TEST_P(PatientPage, TheAdultAgeItselfIsAChildAndOneYearMoreAnAdult) {
  config_.AgeAdulte = 14;
  // Both birth dates fall on today's date, so the ages are exactly 14 and 15. With AgeAdulte at 14
  // the first gives class 0 and the second class 1: the limit itself still belongs to the
  // children.
  const QDate today = QDate::currentDate();
  newCompletePatient("PETIT", "Paul", today.addYears(-14));
  main().B_ValidClick();
  EXPECT_EQ(patients().value("CLASSE").asInt(), 0);
  newCompletePatient("GRAND", "Paul", today.addYears(-15));
  main().B_ValidClick();
  EXPECT_EQ(patients().value("CLASSE").asInt(), 1);
  EXPECT_TRUE(messages().empty());
}

TEST_P(PatientPage, TheSamePatientInOtherCaseAndAccentsIsRefusedAndTheEditStaysOpen) {
  add("Patient", {{"NOM", "Dupré"}, {"PRENOM", "Élodie"}, {"BIRTHDT", QDate(1980, 5, 4)}});
  EXPECT_TRUE(data().tPat.refresh().ok());
  // Only case and accents differ from the stored Dupré Élodie, and the birth date is the same, so
  // this counts as the same patient.
  newCompletePatient("DUPRE", "elodie", QDate(1980, 5, 4));
  main().B_ValidClick();
  EXPECT_EQ(messages(), std::vector<std::string>{kDuplicate});
  EXPECT_TRUE(editing());
  EXPECT_EQ(count("Patient"), 1);
  // What was typed is still there to correct.
  EXPECT_EQ(ctl<QLineEdit>("T_Nom")->text(), "DUPRE");
  // Another first name is enough to make the patient a new one, and the edit that was refused can
  // be validated without starting again.
  type("T_Prenom", "Elise");
  main().B_ValidClick();
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(count("Patient"), 2);
}

TEST_P(PatientPage, ANewPatientIsMarkedDatedStampedAndGoesOnToTheExamination) {
  const int64_t prof = add("Prof", {{"Nom", "Boulanger"}});
  EXPECT_TRUE(data().tProf.refresh().ok());
  newCompletePatient("MARTIN", "Lea", QDate(1980, 5, 4));
  // Typed in lower case on purpose: the profession is found whatever its case, and FK_PRO receives
  // the key of the existing row.
  type("T_Prof", "boulanger");
  type("T_Sex", "F");
  main().B_ValidClick();
  EXPECT_TRUE(messages().empty());
  const int64_t key = current();
  // A new patient gets the flag "A"; the next test shows what a later change does to each flag.
  EXPECT_EQ(stored(key, "FLAG"), "A");
  EXPECT_EQ(patients().value("DATE_PAT").asDate(), QDate::currentDate());
  EXPECT_EQ(patients().value("FK_USE").asInt(), kUserKey);
  EXPECT_EQ(patients().value("FK_PRO").asInt64(), prof);
  EXPECT_EQ(stored(key, "POINTURE"), "42,5");
  EXPECT_EQ(stored(key, "SEXE"), "F");
  EXPECT_EQ(main().Mesures()->CurrentView, kPageExamen);
  EXPECT_EQ(main().PC_PAGE()->currentIndex(), kPageExamen);
  EXPECT_FALSE(editing());
}

TEST_P(PatientPage, AModifiedPatientFromAnExchangeBecomesModifiedOthersKeepTheirFlag) {
  struct Case {
    const char* before;
    const char* after;
  };
  // Only "V" changes, to "M". A patient still marked "A" stays "A" after a change, and so does a
  // flag such as "X".
  for (const Case c : {Case{"V", "M"}, Case{"A", "A"}, Case{"X", "X"}}) {
    SCOPED_TRACE(c.before);
    // The flag is made part of the name, giving NV, NA and NX, because the three patients share
    // first name and birth date and would otherwise be refused as duplicates.
    const int64_t key = add("Patient", {{"NOM", std::string("N") + c.before},
                                        {"PRENOM", "Lea"},
                                        {"BIRTHDT", QDate(1980, 5, 4)},
                                        {"POIDS", "60"},
                                        {"TAILLE", "160"},
                                        {"POINTURE", "38, "},
                                        {"FLAG", c.before}});
    EXPECT_TRUE(data().tPat.refresh().ok());
    ASSERT_TRUE(patients().locate("PK_PAT", db::Value(key)));
    main().B_ModifClick();
    ASSERT_TRUE(editing());
    type("T_Poids", "61");
    main().B_ValidClick();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(stored(key, "FLAG"), c.after);
    EXPECT_EQ(stored(key, "POIDS"), "61");
    // The masked fields come back as they were stored.
    EXPECT_EQ(stored(key, "POINTURE"), "38, ");
  }
}

TEST_P(PatientPage, ShoeSizeCouplingAppendsOneRecordOnlyWhenItIsOn) {
  const auto out = config_.LinkFolder / "ExchangeOut.txt";
  // The first patient is stored with the coupling off and must leave no file, so whatever the file
  // holds later comes from the second patient alone.
  config_.ShoeSizeCoupling = false;
  newCompletePatient("MARTIN", "Lea", QDate(1980, 5, 4));
  main().B_ValidClick();
  EXPECT_FALSE(std::filesystem::exists(out));

  config_.ShoeSizeCoupling = true;
  newCompletePatient("MARTIN", "Paul", QDate(1981, 5, 4));
  main().B_ValidClick();
  ASSERT_TRUE(std::filesystem::exists(out));
  const std::string written = read("link/ExchangeOut.txt");
  // rfind with position 0 tests how the text begins: the flag "A", the name and the first name,
  // each on a line ended by CR LF.
  EXPECT_EQ(written.rfind("A\r\nMARTIN\r\nPaul\r\n", 0), 0u) << written;
  // One '#' stands for one record, so a patient written twice would give 2.
  EXPECT_EQ(std::count(written.begin(), written.end(), '#'), 1);
}

// --- Cancel, Modify ---

TEST_P(PatientPage, CancellingANewPatientReturnsToThePatientShownBefore) {
  const int64_t prof = add("Prof", {{"Nom", "Boulanger"}});
  // The birth date is counted back from today so that the expected age stays "30 ans" whenever the
  // test runs.
  const int64_t shown = add("Patient", {{"NOM", "AVANT"}, {"PRENOM", "Lea"}, {"FK_PRO", prof},
                                        {"BIRTHDT", QDate::currentDate().addYears(-30)}});
  // With a second patient in the table, returning to the right one cannot happen merely because it
  // is the only row.
  add("Patient", {{"NOM", "ZOE"}, {"PRENOM", "Lea"}});
  EXPECT_TRUE(data().tPat.refresh().ok());
  EXPECT_TRUE(data().tProf.refresh().ok());
  ASSERT_TRUE(patients().locate("PK_PAT", db::Value(shown)));
  newCompletePatient("NOUVEAU", "Paul", QDate(1980, 5, 4));
  main().B_CancelClick();
  EXPECT_FALSE(editing());
  EXPECT_EQ(current(), shown);
  EXPECT_EQ(count("Patient"), 2);
  EXPECT_EQ(ctl<QLineEdit>("T_Nom")->text(), "AVANT");
  EXPECT_EQ(ctl<QComboBox>("T_Prof")->currentText(), "Boulanger");
  EXPECT_EQ(ctl<QLabel>("lPatAge")->text(), "30 ans");
  // The age label of the examination window has to come back along with the patient page, not keep
  // the age of the cancelled patient.
  EXPECT_EQ(exam_->findChild<QLabel*>("lExaAge")->text(), "30 ans");
  // The remembered position is used up by the cancel, so it cannot be applied to a later edit.
  EXPECT_FALSE(main().SavedPatientPosition.has_value());
}

TEST_P(PatientPage, APatientFromAnOutsideProgramIsModifiedOnlyAfterTheQuestion) {
  // FLAG1 set to 1 marks a patient that comes from an outside program.
  const int64_t key = add("Patient", {{"NOM", "DEHORS"}, {"PRENOM", "Lea"}, {"FLAG1", 1}});
  EXPECT_TRUE(data().tPat.refresh().ok());
  ASSERT_TRUE(patients().locate("PK_PAT", db::Value(key)));
  setLink(true);
  responder_.answer(Answer::Cancel);
  main().B_ModifClick();
  EXPECT_EQ(messages(), std::vector<std::string>{kOutsidePatientQuestion});
  EXPECT_FALSE(editing());
  setLink(false);  // without coupling nobody asks
  main().B_ModifClick();
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(editing());
  main().B_CancelClick();
}

TEST_P(PatientPage, TheExamenPageHandsItsButtonsToTheExaminationWindow) {
  const Chain c = addChain("EXAMEN");
  select(c);
  main().Mesures()->CurrentView = kPageExamen;
  // Counted in the database, so the 2 expected after New shows that the examination is already
  // stored and not just pending in the table.
  const auto examinations = [&] { return rows("Examen", "FK_PAT", c.patient); };
  const auto examState = [&] { return data().tExa.state(); };

  // A new examination is stored at once and goes again when it is cancelled.
  main().B_NewClick();
  EXPECT_EQ(examinations(), 2);
  EXPECT_EQ(examState(), db::Table::State::Edit);
  main().B_CancelClick();
  EXPECT_EQ(examinations(), 1);
  EXPECT_EQ(examState(), db::Table::State::Browse);

  // Modify, then cancel: the examination stays.
  main().B_ModifClick();
  EXPECT_EQ(examState(), db::Table::State::Edit);
  main().B_CancelClick();
  EXPECT_EQ(examState(), db::Table::State::Browse);
  EXPECT_EQ(examinations(), 1);

  // Validate reaches the examination window's checks: without a weight it is refused and
  // the examination stays in editing.
  main().B_ModifClick();
  // Discards whatever the steps so far have said, so that the count below concerns Validate alone.
  messages();
  main().B_ValidClick();
  EXPECT_EQ(messages().size(), 1u);
  EXPECT_EQ(examState(), db::Table::State::Edit);
  main().B_CancelClick();
  EXPECT_EQ(examinations(), 1);
}

// --- Two workstations ---

TEST_P(PatientPage, APatientSavedOnAnotherWorkstationMeanwhileIsNeverWrittenOver) {
  const int64_t key = add("Patient", {{"NOM", "DUVAL"},
                                      {"PRENOM", "Lea"},
                                      {"BIRTHDT", QDate(1980, 5, 4)},
                                      {"POIDS", "60"},
                                      {"TAILLE", "160"},
                                      {"POINTURE", "38, "},
                                      {"TELPRV", "0101"}});
  EXPECT_TRUE(data().tPat.refresh().ok());
  ASSERT_TRUE(patients().locate("PK_PAT", db::Value(key)));
  struct Case {
    Answer answer;
    const char* otherPhone;
    bool editsAgain;
  };
  // Yes reloads the stored patient for a new edit; No ends the edit.
  for (const Case c : {Case{Answer::Yes, "0202", true}, Case{Answer::No, "0303", false}}) {
    SCOPED_TRACE(c.otherPhone);
    // Read anew in each round: it is "60" in the first and "62" in the second, because the first
    // round ends by storing 62. The refused "61" must replace neither.
    const std::string weightBefore = stored(key, "POIDS");
    main().B_ModifClick();
    ASSERT_TRUE(editing());
    type("T_Poids", "61");
    // The other workstation, on its own connection, saves the patient meanwhile.
    ASSERT_OK(db().execute("UPDATE \"Patient\" SET \"TELPRV\" = ? WHERE \"PK_PAT\" = ?",
                           {db::Value(c.otherPhone), db::Value(key)}));
    responder_.answer(c.answer);
    main().B_ValidClick();
    const std::vector<std::string> said = messages();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_THAT(said[0], ::testing::HasSubstr("modifié sur un autre poste"));
    EXPECT_EQ(stored(key, "POIDS"), weightBefore) << "nothing of this edit stored";
    EXPECT_EQ(stored(key, "TELPRV"), c.otherPhone) << "the other save kept";
    // After either answer the page shows the phone number saved by the other workstation, not the
    // one that was loaded when the edit began.
    EXPECT_EQ(ctl<QLineEdit>("T_TelPrv")->text().toStdString(), c.otherPhone);
    EXPECT_EQ(editing(), c.editsAgain);
    // After No the edit is over and there is nothing more to validate. After Yes the edit starts
    // from the reloaded row, so the save of 62 goes through and keeps the other phone number.
    if (!c.editsAgain) continue;
    type("T_Poids", "62");
    main().B_ValidClick();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(stored(key, "POIDS"), "62");
    EXPECT_EQ(stored(key, "TELPRV"), c.otherPhone);
  }
}

// --- Delete ---

TEST_P(PatientPage, DeletingAPatientTakesItsExaminationsMeasurementsAndAssessmentsAlong) {
  const Chain kept = addChain("GARDE");
  const Chain gone = addChain("PARTI", "W");  // an outside measurement goes with its patient
  // The "W" measurement is hidden from the page by the TYPE filter, so this test also shows that
  // the deletion reaches rows the page does not list.
  select(gone);
  responder_.answer(Answer::Ok);
  main().B_DeleteClick(kDeletePatient);
  EXPECT_EQ(messages(), std::vector<std::string>{kDeletePatientQuestion});
  EXPECT_EQ(rows("Patient", "PK_PAT", gone.patient), 0);
  EXPECT_EQ(rows("Examen", "FK_PAT", gone.patient), 0);
  EXPECT_EQ(rows("Mesure", "FK_EXA", gone.exam), 0);
  EXPECT_EQ(rows("Bilan", "FK_EXA", gone.exam), 0);
  // The second patient's rows must survive, which shows that the deletion is limited to the
  // examinations of the chosen patient.
  EXPECT_EQ(rows("Mesure", "FK_EXA", kept.exam), 1);
  EXPECT_EQ(rows("Bilan", "FK_EXA", kept.exam), 1);
}

TEST_P(PatientPage, WhatIsLoadedOrComesFromOutsideIsNotDeleted) {
  const Chain c = addChain("CHARGE");
  const Chain w = addChain("WALK", "W");
  // Any slot that holds the patient or the examination blocks its deletion, even though the user
  // has selected the rows on another page.
  TMesureSlot& slot = main().Mesures()->Slot(2);
  slot.AcqKey = 5;
  slot.PatientKey = static_cast<int32_t>(c.patient);
  slot.ExamKey = static_cast<int32_t>(c.exam);
  // The name in the message is the ApplicationTitle given to the configuration in SetUp.
  const std::string outside = "Suppression impossible depuis le logiciel Kelmo";
  struct Case {
    const char* name;
    // Held by reference, so the chains c and w have to outlive the table of cases.
    const Chain& chain;
    int tag;
    std::string message;
  };
  const Case cases[] = {{"patient loaded", c, kDeletePatient, kInUse},
                        {"examination loaded", c, kDeleteExam, kInUse},
                        {"examination with an outside measurement", w, kDeleteExam, outside},
                        {"outside measurement", w, kDeleteMeasure, outside}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    select(k.chain);
    if (k.tag == kDeleteMeasure) {
      // An outside measurement is current only where the filter is off (the chooser).
      ASSERT_OK(data().tMes.clearFilter());
      ASSERT_TRUE(data().tMes.locate("PK_MES", db::Value(k.chain.measure)));
    }
    main().B_DeleteClick(k.tag);
    EXPECT_EQ(messages(), std::vector<std::string>{k.message});
  }
  // Every refusal comes before anything is removed, so both chains are still complete after the
  // four attempts.
  EXPECT_EQ(count("Patient"), 2);
  EXPECT_EQ(count("Examen"), 2);
  EXPECT_EQ(count("Mesure"), 2);
  EXPECT_TRUE(responder_.allAnswersUsed());
}

TEST_P(PatientPage, ADeclinedQuestionLeavesTheFilterOnAndEveryDisplayFollowing) {
  const Chain c = addChain("DEHORS");
  // The flag is set straight in the database; select() then refreshes the patient table so that
  // the page knows of it.
  ASSERT_OK(db().execute("UPDATE \"Patient\" SET \"FLAG1\" = 1 WHERE \"PK_PAT\" = ?",
                         {db::Value(c.patient)}));
  const Chain w = addChain("WALK", "W");
  select(c);
  setLink(true);
  responder_.answer(Answer::Cancel);
  main().B_DeleteClick(kDeletePatient);
  EXPECT_EQ(messages(), std::vector<std::string>{kOutsidePatientQuestion});
  EXPECT_EQ(count("Patient"), 2);
  // Giving up a deletion must leave the single condition on TYPE in place, otherwise outside
  // measurements would show up in the page's list.
  ASSERT_EQ(data().tMes.filter().size(), 1u);
  EXPECT_EQ(data().tMes.filter()[0].field, "TYPE");
  // A page whose updates stay disabled is no longer repainted, so each one has to be enabled again
  // on the path where the user declines too.
  for (MainPage page : {kPagePatient, kPageExamen, kPageAcquisition})
    EXPECT_TRUE(main().Page(page)->updatesEnabled()) << page;
  // The page follows the patient cursor again.
  select(w);
  EXPECT_EQ(ctl<QLineEdit>("T_Nom")->text(), "WALK");
  EXPECT_TRUE(data().tMes.isEmpty());  // the W measurement is hidden again
}

TEST_P(PatientPage, ADeletedMeasurementLeavesItsSlotWithoutKeyOnlyOnceItIsGone) {
  const Chain c = addChain("MESURE");
  TMesureSlot& slot = main().Mesures()->Slot(1);
  slot.AcqKey = 5;
  // The slot refers to the stored measurement by its key, which is why deleting that row has to
  // change the slot as well.
  slot.MeasureKey = static_cast<int32_t>(c.measure);
  select(c);
  responder_.answer(Answer::Cancel);
  main().B_DeleteClick(kDeleteMeasure);
  EXPECT_EQ(messages(), std::vector<std::string>{"Voulez-vous supprimer cette mesure ?"});
  EXPECT_EQ(slot.MeasureKey, c.measure);
  EXPECT_EQ(count("Mesure"), 1);

  // Places the three cursors on the chain again, so that the second attempt does not depend on
  // where the declined one left them.
  select(c);
  responder_.answer(Answer::Ok);
  main().B_DeleteClick(kDeleteMeasure);
  EXPECT_EQ(count("Mesure"), 0);
  // Key 0 means that the slot no longer points to a stored measurement. It is cleared only once
  // the row is gone: after the declined question it was unchanged.
  EXPECT_EQ(slot.MeasureKey, 0);
  EXPECT_EQ(slot.AcqKey, 5);  // the slot stays loaded
}

TEST_P(PatientPage, DeletingAnExaminationTakesItsMeasurementsAndAssessmentAlong) {
  const Chain c = addChain("EXAMEN");
  // A second measurement of another kind, which is not the selected one, shows that all
  // measurements of the examination go and not just the current row.
  add("Mesure", {{"FK_EXA", c.exam}, {"TYPE", "D"}, {"HEURE", QTime(10, 0)}});
  select(c);
  responder_.answer(Answer::Ok);
  main().B_DeleteClick(kDeleteExam);
  EXPECT_EQ(messages(),
            std::vector<std::string>{"Voulez-vous supprimer cet examen et les mesures associées ?"});
  EXPECT_EQ(rows("Examen", "PK_EXA", c.exam), 0);
  EXPECT_EQ(rows("Mesure", "FK_EXA", c.exam), 0);
  EXPECT_EQ(rows("Bilan", "FK_EXA", c.exam), 0);
  EXPECT_EQ(rows("Patient", "PK_PAT", c.patient), 1);
}

// --- Field events ---

TEST_P(PatientPage, ATownLeftTwiceIsRememberedOnce) {
  newCompletePatient("MARTIN", "Lea", QDate(1980, 5, 4));
  type("T_CP", "01000");
  main().T_CPExit();
  // The apostrophe is deliberate: the town has to reach the database as a value, since pasted into
  // SQL text it would end the string early.
  type("T_Ville", "L'Isle");
  main().T_VilleExit();
  main().T_VilleExit();
  EXPECT_EQ(texts("SELECT \"NOM_Ville\" FROM \"Ville\" WHERE \"CP\" = ?", {db::Value("01000")}),
            std::vector<std::string>{"L'Isle"});
  // The code now offers its town.
  type("T_Ville", "");
  main().T_CPExit();
  EXPECT_EQ(ctl<QComboBox>("T_Ville")->currentText(), "L'Isle");
  main().B_ValidClick();
  EXPECT_EQ(patients().value("VILLE").asString(), "L'Isle");
}

TEST_P(PatientPage, TheButtonsAndTheFocusLeavingAFieldReachTheirHandlers) {
  const int64_t key = add("Patient", {{"NOM", "MARTIN"}, {"PRENOM", "Lea"}, {"CP", "01000"},
                                      {"BIRTHDT", QDate(1980, 5, 4)}, {"POIDS", "60"},
                                      {"TAILLE", "160"}, {"POINTURE", "38, "}});
  EXPECT_TRUE(data().tPat.refresh().ok());
  ASSERT_TRUE(patients().locate("PK_PAT", db::Value(key)));
  TfmVardMain& w = main();
  w.show();
  w.activateWindow();
  // Focus events reach the fields only in an active window, so this test needs the window shown,
  // unlike those that call the handlers directly.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  // The first show chooses its own page.
  w.activatePage(kPagePatient);
  w.Mesures()->CurrentView = kPagePatient;
  ASSERT_TRUE(ctl<QPushButton>("B_Pat_Modif")->isEnabled());
  ctl<QPushButton>("B_Pat_Modif")->click();
  ASSERT_TRUE(editing());
  auto* town = ctl<QComboBox>("T_Ville");
  town->setFocus();
  type("T_Ville", "L'Isle");
  // Moving the focus to another field takes the place of the direct call to T_VilleExit. The
  // postal code 01000 comes from the stored patient and is not typed.
  ctl<QLineEdit>("T_Nom")->setFocus();  // leaving the town
  QApplication::processEvents();
  EXPECT_EQ(texts("SELECT \"NOM_Ville\" FROM \"Ville\" WHERE \"CP\" = ?", {db::Value("01000")}),
            std::vector<std::string>{"L'Isle"});
  ctl<QPushButton>("B_Pat_OK")->click();
  EXPECT_FALSE(editing());
  EXPECT_EQ(stored(key, "VILLE"), "L'Isle");
  EXPECT_TRUE(messages().empty());
}

TEST_P(PatientPage, ANewProfessionJoinsTheListOnlyWhenAccepted) {
  add("Prof", {{"Nom", "Boulanger"}});
  EXPECT_TRUE(data().tProf.refresh().ok());
  newCompletePatient("MARTIN", "Lea", QDate(1980, 5, 4));
  type("T_Prof", "Boulanger");  // known: no question
  main().T_ProfExit();
  EXPECT_TRUE(messages().empty());
  type("T_Prof", "Luthier");
  responder_.answer(Answer::Cancel);
  main().T_ProfExit();
  EXPECT_EQ(messages(), std::vector<std::string>{"Ajout de la profession : \"Luthier\""});
  EXPECT_EQ(count("Prof"), 1);
  // A declined profession is also cleared from the field, so the patient cannot be stored with a
  // name that the list does not know.
  EXPECT_EQ(ctl<QComboBox>("T_Prof")->currentText(), "");
  type("T_Prof", "Luthier");
  responder_.answer(Answer::Ok);
  main().T_ProfExit();
  EXPECT_EQ(count("Prof"), 2);
  EXPECT_EQ(ctl<QComboBox>("T_Prof")->currentText(), "Luthier");
  EXPECT_GE(ctl<QComboBox>("T_Prof")->findText("Luthier"), 0);
}

TEST_P(PatientPage, TheSexFieldTakesOnlyItsLetters) {
  newCompletePatient("MARTIN", "Lea", QDate(1980, 5, 4));
  auto* sex = ctl<QComboBox>("T_Sex");
  struct Case {
    const char* keys;
    const char* shows;
  };
  // Letters are accepted in either case and kept as typed, and so is the dot. Of "x1m" only "m"
  // remains, of "z." only the dot.
  for (const Case c : {Case{"x1m", "m"}, Case{"?F", "F"}, Case{"z.", "."}, Case{"f", "f"}}) {
    sex->setCurrentText("");
    // Real key strokes are needed here, because setting the text directly would not pass through
    // the filter on the keys.
    QTest::keyClicks(sex->lineEdit(), c.keys);
    EXPECT_EQ(sex->currentText(), c.shows) << c.keys;
  }
  // The last case leaves "f" in the field; Backspace must pass the filter and empty it, or a wrong
  // letter could not be removed.
  QTest::keyClick(sex->lineEdit(), Qt::Key_Backspace);
  EXPECT_EQ(sex->currentText(), "");
  main().B_CancelClick();
}

TEST_P(PatientPage, TheBirthDateExitShowsTheAgeOfWhatIsTyped) {
  newCompletePatient("MARTIN", "Lea", QDate::currentDate().addYears(-42));
  // Nothing has been stored yet, so the age in both windows comes from the text in the field and
  // not from the patient table.
  main().T_BirthDTExit();
  EXPECT_EQ(ctl<QLabel>("lPatAge")->text(), "42 ans");
  EXPECT_EQ(exam_->findChild<QLabel*>("lExaAge")->text(), "42 ans");
  main().B_CancelClick();
}

TEST_P(PatientPage, TheClipboardGetsTheTenLinesOfThePatient) {
  add("Patient", {{"NOM", "MARTIN"}, {"PRENOM", "Lea"}, {"ADRESSE", "2 rue Haute"},
                  {"CP", "75001"}, {"VILLE", "Paris"}, {"TELPRV", "0102"}, {"TELOFF", "0304"},
                  {"BIRTHDT", QDate(1980, 5, 4)}, {"BIRTHPLACE", "Lyon"}, {"POIDS", "60"},
                  {"TAILLE", "165"}, {"POINTURE", "38,5"}});
  EXPECT_TRUE(data().tPat.refresh().ok());
  // The units on the clipboard are read from these labels, so they are set here to give "60 kg"
  // and "165 cm".
  ctl<QLabel>("lPatKG")->setText("kg");
  ctl<QLabel>("lPatm")->setText("cm");
  main().PopCopyClipClick();
  // The lines are parted by a plain line feed and none follows the last one, so a missing or
  // additional line makes the comparison fail.
  const QString expected = "MARTIN Lea\n2 rue Haute\n75001 Paris\nTél. privé : 0102\n"
                           "Tél. bureau : 0304\nNé(e) le : " + dateText(QDate(1980, 5, 4)) +
                           "\nà : Lyon\nPoids : 60 kg\nTaille : 165 cm\nPointure : 38,5";
  EXPECT_EQ(QApplication::clipboard()->text(), expected);
}

// The right click on the patient print opens the one section choice of the program: what
// was ticked at the first right click is still ticked at the next.
TEST_P(PatientPage, TheRightClickOnPrintKeepsTheTicksOfItsOneSectionChoice) {
  auto choice = std::make_unique<TfmSelectPrint>(config_);
  // Kept for comparing addresses later; the application owns the dialog from the next line on.
  TfmSelectPrint* longLived = choice.get();
  app_->AdoptWindow("TfmSelectPrint", std::move(choice));
  const auto shown = [] {
    return qobject_cast<TfmSelectPrint*>(QApplication::activeModalWidget());
  };
  std::vector<TfmSelectPrint*> opened;
  bool stillTicked = false;
  ModalSteps steps([&shown] { return shown() != nullptr; },
                   [&shown] {
                     if (TfmSelectPrint* s = shown()) s->reject();
                   });
  // A step runs while the right click is still waiting for the dialog, so each has to close it
  // with reject() before the click can return and the next one can follow.
  steps.add([&] {
    opened.push_back(shown());
    // The box is ticked and the dialog then rejected, so the tick has to survive even a choice
    // that was not confirmed.
    shown()->findChild<QCheckBox*>("cb3")->click();
    shown()->reject();
  });
  steps.add([&] {
    opened.push_back(shown());
    stillTicked = shown()->findChild<QCheckBox*>("cb3")->isChecked();
    shown()->reject();
  });
  QWidget* print = ctl<QWidget>("B_Pat_Print");
  const auto rightClick = [print] {
    // The press is sent straight to the button, so the window need not be shown or active; a press
    // of the right button alone is enough to open the choice.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), print->mapToGlobal(QPointF(4, 4)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(print, &press);
  };
  steps.start();
  rightClick();
  rightClick();
  steps.stop();
  EXPECT_TRUE(steps.empty());
  // Twice the same address shows that no new dialog was made for the second click; a new one would
  // also have lost the tick.
  EXPECT_EQ(opened, (std::vector<TfmSelectPrint*>{longLived, longLived}));
  EXPECT_TRUE(stillTicked);
}

// Supplies the parameter values for the TEST_P bodies above, which would not run without it.
INSTANTIATE_PROGRAM_DB_TEST(PatientPage);

}  // namespace
}  // namespace vard99::testing

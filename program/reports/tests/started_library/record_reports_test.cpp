// The patient card and the assessment sheet: the card copies the patient page as it
// shows now, the sheet reads the examination's rows with the examination page's
// captions and choices.
#include <gmock/gmock.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "records/tfm_examen.h"
#include "reports/tests/started_library/report_fixture.h"

namespace vard99::testing {
namespace {

namespace db = platform::db;
namespace report = platform::report;
using ::testing::HasSubstr;

// Exercises two printed documents on a started report module: the patient card, filled from
// widgets planted by name on the controls page, and the examination sheet, filled from the current
// Patient, Examen and Bilan rows together with the state of a TfmExamen page. A test first adds
// and locates its rows or plants its widgets, then has print_ prepare the report, and reads the
// components back by name. Rows must be current before that call, since data() is all the call is
// given. Two tests also print to PDF and search its text.
class RecordReports : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    // A skip or fatal failure in the base only returns from the base's own SetUp, so it is checked
    // here; otherwise the reports would start on a half-made fixture.
    if (IsSkipped() || HasFatalFailure()) return;
    // ReportTest sets the weight unit but not this one, on which the card's "171 cm" rests.
    config_.Units.Height = "cm";
    StartReports();
  }
  // A field of the stand-in patient page, typed and not saved.
  void type(const char* name, const QString& text, bool combo = false) {
    if (combo) {
      // The box belongs to controls_ as its Qt parent, so nothing here deletes it.
      auto* box = new QComboBox(controls_);
      box->setObjectName(QLatin1String(name));
      // Must come before the text is set: on a box that is not editable, setCurrentText only
      // selects an existing item, and this box has none, so the text would be lost.
      box->setEditable(true);
      box->setCurrentText(text);
      return;
    }
    auto* edit = new QLineEdit(controls_);
    edit->setObjectName(QLatin1String(name));
    edit->setText(text);
  }
  // An examination of a patient with its assessment row, made current with the page.
  void examination(const Fields& exam, const Fields& bilan) {
    // The patient comes first because the examination needs its key, and the examination before
    // its Bilan row for the same reason.
    const int64_t patient = add("Patient", {{"NOM", "DURAND"}, {"PRENOM", "Alice"}});
    Fields e = exam;
    e["FK_PAT"] = db::Value(patient);
    e["DATE_EXA"] = db::Value(QDate(2026, 3, 14));
    const int64_t key = add("Examen", e);
    Fields b = bilan;
    b["FK_EXA"] = db::Value(key);
    add("Bilan", b);
    // The tables are read again before the search so that they hold the rows just added. Locating
    // by key rather than by name matters when a test calls this several times: each call adds
    // another DURAND. A failed assertion leaves only this helper, not the test that called it.
    ASSERT_OK(data().tPat.refresh());
    ASSERT_TRUE(data().tPat.locate("PK_PAT", db::Value(patient)));
    ASSERT_OK(data().tExa.refresh());
    ASSERT_TRUE(data().tExa.locate("PK_EXA", db::Value(key)));
    ASSERT_OK(data().tBilan.refresh());
    // The page is made on the first call and reused by later ones. The application takes
    // ownership, and page_ keeps only a plain pointer.
    if (!page_) {
      auto page = std::make_unique<TfmExamen>(config_, data());
      page_ = page.get();
      app_->AdoptWindow("TfmExamen", std::move(page));
    }
  }
  QGroupBox* choice(const char* name) { return page_->findChild<QGroupBox*>(QLatin1String(name)); }
  // The choice shows item `index`, or nothing at all with -1.
  void choose(const char* name, int index) {
    const QList<QRadioButton*> items = choice(name)->findChildren<QRadioButton*>();
    // Qt refuses to uncheck the checked button of an exclusive group, so with -1 the old selection
    // would stay. Exclusivity is lifted while the states are set and restored afterwards.
    for (QRadioButton* item : items) item->setAutoExclusive(false);
    for (int i = 0; i < items.size(); ++i) items[i]->setChecked(i == index);
    for (QRadioButton* item : items) item->setAutoExclusive(true);
  }

  // Null until examination() has run; choice() and choose() dereference it, so they may only be
  // called after that.
  TfmExamen* page_ = nullptr;
};

TEST_P(RecordReports, TheCardPrintsWhatThePatientPageShowsWithItsUnits) {
  add("Clefs", {{"Nom", "Cabinet Lenoir"}});
  ASSERT_OK(data().tClefs.refresh());
  // The note is given in the row alone, while the name, weight and other values below are typed
  // into widgets; the printed card has to bring both together.
  const int64_t patient = add("Patient", {{"NOM", "DURAND"}, {"NOTE", "Allergie au latex"}});
  ASSERT_OK(data().tPat.refresh());
  ASSERT_TRUE(data().tPat.locate("PK_PAT", db::Value(patient)));
  type("T_Nom", "DURAND");
  type("T_Prenom", "Alice");
  type("T_BirthDT", "04/05/1980");
  type("T_Poids", "62,5");  // typed, not saved
  type("T_Taille", "171");
  type("T_Sex", "F", true);
  type("T_Prof", "Infirmière", true);
  type("T_Ville", "Lyon", true);
  type("T_Mail", "alice@example.fr");

  report::Report* r = print_->PreparePatientCardReport(data());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Text(*r, "ppFPNom"), "DURAND");
  EXPECT_EQ(Text(*r, "ppFPPoids"), "62,5 kg");
  EXPECT_EQ(Text(*r, "ppFPTaille"), "171 cm");
  // The page holds the code "F"; the card prints the word for it.
  EXPECT_EQ(Text(*r, "ppFPSexe"), "Féminin");
  EXPECT_EQ(Text(*r, "ppFPProfession"), "Infirmière");
  EXPECT_EQ(Text(*r, "ppFPVille"), "Lyon");
  EXPECT_EQ(Text(*r, "ppFPTelPerso"), "");  // a control the page does not have prints nothing

  const QString pdf = folder_.filePath("card.pdf");
  ASSERT_TRUE(r->printToPdf(pdf));
  const std::string text = pdfText(pdf).toStdString();
  for (const char* expected : {"Fiche patient", "Cabinet Lenoir", "Date de nais. :", "04/05/1980",
                               "Poids :", "62,5 kg", "E-mail :", "Allergie au latex"})
    EXPECT_THAT(text, HasSubstr(expected)) << expected;
}

TEST_P(RecordReports, AnEmptyPatientPagePrintsEmptyLabels) {
  type("T_Sex", "", true);
  type("T_Poids", "");
  auto* birth = new QLineEdit(controls_);
  birth->setObjectName("T_BirthDT");
  // With this mask an untouched field does not read as empty: its text is "//", the separators
  // alone. The card must still print no date.
  birth->setInputMask("99/99/9999");
  report::Report* r = print_->PreparePatientCardReport(data());
  ASSERT_NE(r, nullptr);
  // The size and the name have no widget made here, the others have an empty one; both cases print
  // nothing. For the weight this also means no "kg" standing alone.
  for (const char* empty : {"ppFPSexe", "ppFPPoids", "ppFPTaille", "ppFPDateNais", "ppFPNom"})
    EXPECT_EQ(Text(*r, empty), "") << empty;
}

TEST_P(RecordReports, TheSheetTakesTheClassThePrescriberAndTheFootTypeAsThePageShowsThem) {
  struct Case {
    int classe;
    const char* prescribed;  // "" for none
    int footType;            // -1: no selection on the page
    const char* classText;
    const char* prescriberEnd;
    const char* formula;
  };
  // FORMULES_META is 1 in each case. With no selection on the page (-1) the formula is empty; with
  // item 1 or item 2 selected it is "Pied carré" both times, so the row and not the selected item
  // decides the text.
  for (const Case& c : {Case{0, "", -1, "Enfant", "Adressé par ", ""},
                        Case{1, "2026-03-02", 1, "Adulte", " - 02/03/2026", "Pied carré"},
                        Case{1, "", 2, "Adulte", "Adressé par ", "Pied carré"}}) {
    SCOPED_TRACE(c.classText + std::string(" ") + c.formula);
    Fields exam = {{"CLASSE", c.classe}};
    // Without a date the field is left out of the row altogether, and the prescriber text then
    // ends in "Adressé par " with its trailing space.
    if (*c.prescribed) exam["PRESCDT"] = db::Value(QDate::fromString(c.prescribed, Qt::ISODate));
    examination(exam, {{"FORMULES_META", 1}, {"PIED_G", "creux"}});
    // Comes after examination(), which makes the page, and before the report is prepared, which
    // looks at the selection.
    choose("RG_TypePied", c.footType);
    report::Report* r = print_->PrepareExamenReport(data());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Text(*r, "ppExaClasse"), c.classText);
    EXPECT_TRUE(Text(*r, "ppExaPresc").endsWith(QString::fromUtf8(c.prescriberEnd)))
        << Text(*r, "ppExaPresc").toStdString();
    // The stored value names the item once the page shows a selection at all.
    EXPECT_EQ(Text(*r, "ppExaFormule"), QString::fromUtf8(c.formula));
  }
}

TEST_P(RecordReports, TheSheetTicksTheWearAndShoeBoxesOfItsRowAndNamesEveryItem) {
  add("Clefs", {{"Nom", "Cabinet Lenoir"}});
  ASSERT_OK(data().tClefs.refresh());
  examination({{"CLASSE", 1}, {"INTITULE", "Bilan annuel"}, {"POIDS", "62,5"}},
              {{"INTERRO", "Douleurs plantaires le matin"},
               {"USURE_AI_G", true},
               {"CHAUSS_SPORT", true},
               {"ORTHESES", "Semelles 2024"},
               {"PIED_G", "creux"}});
  report::Report* r = print_->PrepareExamenReport(data());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Text(*r, "cbAI_G"), "X");
  EXPECT_EQ(Text(*r, "cbSport"), "X");
  // Boxes whose columns the row does not set print an empty text, not some other mark.
  for (const char* empty : {"cbAI_D", "cbAE_G", "cbPE_D", "cbVille", "cbAutre"})
    EXPECT_EQ(Text(*r, empty), "") << empty;
  EXPECT_EQ(Text(*r, "ppExaLab_1"), "Pied :");
  EXPECT_EQ(Text(*r, "ppExaLab_10"), "Orthèses :");
  EXPECT_EQ(Text(*r, "ppExaLab_11"), "Pointure :");

  const QString pdf = folder_.filePath("sheet.pdf");
  ASSERT_TRUE(r->printToPdf(pdf));
  const std::string text = pdfText(pdf).toStdString();
  for (const char* expected :
       {"Cabinet Lenoir", "14/03/2026", "Bilan annuel", "DURAND", "Adulte", "62,5 kg",
        "Interrogatoire", "Douleurs plantaires le matin", "Examen clinique", "creux",
        "Semelles 2024", "Formules métatarsiennes et digitales", "Usure", "Antéro interne",
        "Examen des chaussures", "Sur mesure"})
    EXPECT_THAT(text, HasSubstr(expected)) << expected;
}

INSTANTIATE_PROGRAM_DB_TEST(RecordReports);

}  // namespace
}  // namespace vard99::testing

// The patient list, printed to PDF from the data module's database, on both engines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include "reports/tests/report_test_support.h"
#include "reports/tf_print.h"
#include "shell/branding.h"
#include "shell/tests/program_db_fixture.h"

namespace vard99 {
namespace {

namespace db = platform::db;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::pdfPageCount;
using testing::pdfText;

// Each test adds patients to the database, prints the list through printList() and checks the text
// read back from the PDF. SetUp() turns the preview off, so the print goes straight to the printer
// that the PrintedPdfs member puts in place. It also adds the practice whose name and address the
// page header shows. Filters and edition changes have to be made before printList(), which is
// meant to be called once per test.
class PatientListTest : public ProgramDbTest {
 protected:
  // The base class may skip or fail its own set-up, and either one leaves only that function,
  // hence the check before the database is touched. In the date format "mm" is the month, unlike
  // in Qt's own patterns, where it means minutes.
  void SetUp() override {
    ProgramDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    platform::setResponderForTests(&responder_);
    config_.ShortDateFormat = "dd/mm/yyyy";
    testing::WritePrintOptions(config_, false, false);
    add("Clefs",
        {{"Nom", "Cabinet Lenoir"}, {"Adresse", "3 place du Marché\r\nEscalier B\r\n69002 Lyon"}});
  }
  // Postal code and telephone are the same for every patient; only the values that the tests tell
  // apart are parameters.
  int64_t patient(const std::string& nom, const std::string& prenom, const QDate& birth,
                  const std::string& sexe, const std::string& ville) {
    return add("Patient", {{"NOM", nom},
                           {"PRENOM", prenom},
                           {"BIRTHDT", birth},
                           {"SEXE", sexe},
                           {"CP", "69002"},
                           {"VILLE", ville},
                           {"TELPRV", "04 72 00 00 01"}});
  }
  // Runs after a skipped set-up too. The responder is a member of the fixture, so the pointer to
  // it is withdrawn before the fixture is destroyed.
  void TearDown() override {
    platform::setResponderForTests(nullptr);
    ProgramDbTest::TearDown();
  }
  // Prints the list of the data module's patient table; the text of the PDF.
  QString printList() {
    // Both tables are reread so that the rows just added are printed. A filter set on the patient
    // table beforehand still applies after this.
    EXPECT_OK(data().tPat.refresh());
    EXPECT_OK(data().tClefs.refresh());
    TF_Print print(config_, true);
    print.PrintPatientList(data(), QImage());
    // The count runs over the whole test, so a second printList() in the same test would fail
    // here.
    EXPECT_EQ(pdfs_.count(), 1);
    return pdfText(pdfs_.last());
  }

  platform::ScriptedResponder responder_;
  testing::PrintedPdfs pdfs_;
};

TEST_P(PatientListTest, ColumnsOfAPatientLine) {
  const QDate today = QDate::currentDate();
  // The birthday falls tomorrow: on 10 May 2024 this gives 11 May 1984, a person of 39 whom the
  // list shows as "40 ans", since 2024 - 1984 = 40.
  const QDate birth = today.addYears(-40).addDays(1);
  patient("MARTIN", "Anne", birth, "F", "Lyon");
  patient("ROUX", "Paul", QDate(1900, 1, 1), "M", "Lyon");
  const std::string text = printList().toStdString();
  EXPECT_THAT(text, HasSubstr("Liste des patients"));
  EXPECT_THAT(text, HasSubstr("MARTIN"));
  EXPECT_THAT(text, HasSubstr(birth.toString("dd/MM/yyyy").toStdString()));
  // The list counts years from the birth year, whatever the birthday.
  EXPECT_THAT(text, HasSubstr(QString("%1 ans").arg(today.year() - birth.year()).toStdString()));
  EXPECT_THAT(text, HasSubstr("Féminin"));
  EXPECT_THAT(text, HasSubstr("Masculin"));
  EXPECT_THAT(text, HasSubstr("69002"));
  EXPECT_THAT(text, HasSubstr("04 72 00 00 01"));
  // The unknown birth date gives no age.
  EXPECT_THAT(text, Not(HasSubstr(QString("%1 ans").arg(today.year() - 1900).toStdString())));
}

TEST_P(PatientListTest, HeaderAndFooterOfThePractice) {
  patient("MARTIN", "Anne", QDate(1980, 2, 3), "F", "Lyon");
  const QString text = printList();
  EXPECT_THAT(text.toStdString(), HasSubstr("Cabinet Lenoir"));
  // simplified() turns line breaks and runs of spaces into single spaces, so the address matches
  // however the page breaks it.
  EXPECT_THAT(text.simplified().toStdString(),
              HasSubstr("3 place du Marché Escalier B 69002 Lyon"));
  EXPECT_THAT(text.toStdString(), HasSubstr(MakerFooterText().toStdString()));
  EXPECT_THAT(text.toStdString(), HasSubstr("Page 1"));
}

TEST_P(PatientListTest, AnotherEditionPrintsABlankFooter) {
  config_.EditionCode = 2;
  patient("MARTIN", "Anne", QDate(1980, 2, 3), "F", "Lyon");
  EXPECT_THAT(printList().toStdString(), Not(HasSubstr(MakerFooterText().toStdString())));
}

TEST_P(PatientListTest, TheListTakesTheFilterOfThePatientTable) {
  patient("MARTIN", "Anne", QDate(1980, 2, 3), "F", "Lyon");
  patient("ROUX", "Paul", QDate(1975, 6, 7), "M", "Grenoble");
  patient("BLANC", "Lea", QDate(1990, 8, 9), "F", "Lyon");
  ASSERT_OK(data().tPat.setFilter({{"VILLE", db::Condition::Op::Equal, db::Value("Lyon")}}));
  const std::string text = printList().toStdString();
  EXPECT_THAT(text, HasSubstr("MARTIN"));
  EXPECT_THAT(text, HasSubstr("BLANC"));
  EXPECT_THAT(text, Not(HasSubstr("ROUX")));
  // Alphabetical, as the list table's index orders it.
  EXPECT_LT(text.find("BLANC"), text.find("MARTIN"));
}

// The numbers are padded to three digits so that no name is contained in another: unpadded,
// PATIENT1 would also be counted inside PATIENT10. Each name must then occur exactly once, which
// shows that no row is lost or printed twice at a page break.
TEST_P(PatientListTest, ALongListGoesOnOverPagesWithTheirNumbers) {
  for (int i = 0; i < 150; ++i)
    patient(QString("PATIENT%1").arg(i, 3, 10, QChar('0')).toStdString(), "X", QDate(1970, 1, 1),
            "F", "Lyon");
  printList();
  const int pages = pdfPageCount(pdfs_.last());
  ASSERT_GE(pages, 3);
  for (int page = 1; page <= pages; ++page) {
    const std::string text = pdfText(pdfs_.last(), page).toStdString();
    EXPECT_THAT(text, HasSubstr("Cabinet Lenoir")) << page;
    EXPECT_THAT(text, HasSubstr("Page " + std::to_string(page))) << page;
  }
  const QString all = pdfText(pdfs_.last());
  for (int i = 0; i < 150; ++i)
    EXPECT_EQ(all.count(QString("PATIENT%1").arg(i, 3, 10, QChar('0'))), 1) << i;
}

// Tests written with TEST_P run only once their suite is instantiated with its parameters.
INSTANTIATE_PROGRAM_DB_TEST(PatientListTest);

}  // namespace
}  // namespace vard99

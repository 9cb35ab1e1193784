// A single-measurement page's header, patient block and footer read the rows of the
// measurement printed, whatever row the data module's cursors stand on; the typed note
// goes into that measurement's own row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "measurements/measure_note.h"
#include "platform/report/layout_reader.h"
#include "reports/report_sources.h"
#include "reports/tests/report_test_support.h"
#include "reports/tf_print.h"
#include "reports/tfm_input_phrase.h"
#include "shell/tests/program_db_fixture.h"

namespace vard99 {
namespace {

namespace db = platform::db;
namespace report = platform::report;
using ::testing::HasSubstr;
using ::testing::Not;

// Fills a fresh data set with two contrasting patients: Anne has every field the page can show,
// Bob lacks prescriber, profession and known birth date. Tests print one of them and look for
// words that belong only to her or to him, so the names and texts here must stay distinct.
class MeasurePageTest : public ProgramDbTest {
 protected:
  void SetUp() override {
    ProgramDbTest::SetUp();
    // A skip or fatal failure in the base set-up does not stop this function by itself, so it
    // returns before adding rows.
    if (IsSkipped() || HasFatalFailure()) return;
    // Prompts are answered by the script and recorded, so no test waits for a user.
    platform::setResponderForTests(&responder_);
    config_.ShortDateFormat = "dd/mm/yyyy";
    config_.Units.Weight = "kg";
    config_.Units.Height = "cm";
    testing::WritePrintOptions(config_, false, false);
    prescriber_ = add("Pres", {{"NOM", "Dr Perrin"}});
    pathology_ = add("Path", {{"NOM", "Hallux valgus"}});
    profession_ = add("Prof", {{"Nom", "Boulangère"}});
    // Her fortieth birthday falls tomorrow, so the page has to say 39; subtracting the years alone
    // would normally say 40.
    anne_ = add("Patient", {{"NOM", "MARTIN"},
                            {"PRENOM", "Anne"},
                            {"FK_PRO", profession_},
                            {"BIRTHDT", QDate::currentDate().addYears(-40).addDays(1)}});
    // 1 January 1900 is the date stored for an unknown birth date, so no age may print.
    bob_ = add("Patient", {{"NOM", "DURAND"}, {"PRENOM", "Bob"}, {"BIRTHDT", QDate(1900, 1, 1)}});
    anneExam_ = add("Examen", {{"FK_PAT", anne_},
                               {"DATE_EXA", QDate(2024, 3, 1)},
                               {"POIDS", "61"},
                               {"TAILLE", "168"},
                               {"FK_PRE", prescriber_},
                               {"FK_PTH", pathology_},
                               {"INTITULE", "Bilan annuel"}});
    // FK_PRE is 0 although a prescriber row exists, which shows up a lookup that falls back on any
    // row.
    bobExam_ = add("Examen", {{"FK_PAT", bob_}, {"DATE_EXA", QDate(2024, 4, 2)}, {"FK_PRE", 0}});
    anneMes_ = add(
        "Mesure", {{"FK_EXA", anneExam_}, {"TYPE", "S"}, {"FK_DAT", 1}, {"NOTE", "Appui externe"}});
    bobMes_ = add("Mesure", {{"FK_EXA", bobExam_}, {"TYPE", "S"}, {"FK_DAT", 2}});
    // A page of the shared header, patient block and footer.
    ASSERT_TRUE(QFile::copy(":/reports/layouts/page_frame.xml", dir_.filePath("page_frame.xml")));
    // The page written below includes both files by bare name, so they are copied into its folder.
    ASSERT_TRUE(
        QFile::copy(":/reports/layouts/patient_block.xml", dir_.filePath("patient_block.xml")));
    QFile page(dir_.filePath("page.xml"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(R"(<report name="ppPage"><include file="page_frame.xml"/>
      <band kind="detail" height="150"><include file="patient_block.xml"/></band></report>)");
  }
  void TearDown() override {
    // The responder is a member of this fixture; left registered, the pointer would outlive it.
    platform::setResponderForTests(nullptr);
    ProgramDbTest::TearDown();
  }

  // The page of measurement `mesure` printed to PDF; its text.
  std::string printPage(int64_t mesure) {
    report::LayoutResult layout = report::readLayout(dir_.filePath("page.xml"));
    EXPECT_TRUE(layout.report) << layout.error.toStdString();
    // A function that returns a value cannot use ASSERT, so the failed layout is reported above
    // and left here before it is dereferenced.
    if (!layout.report) return {};
    // A test may have added its practice row just before printing, so the table is read again
    // first.
    EXPECT_OK(data().tClefs.refresh());
    MeasureRows rows(db(), config_.ShortDateFormat);
    EXPECT_TRUE(rows.load(mesure));
    CursorSource practice(data().tClefs, config_.ShortDateFormat);
    // Built anew for each print, after any change a test made to the print options.
    TF_Print print(config_, true);
    print.PreparePageFrame(*layout.report, practice, QImage());
    print.PreparePatientBlock(*layout.report, rows);
    const QString path = dir_.filePath("page.pdf");
    EXPECT_TRUE(layout.report->printToPdf(path));
    return testing::pdfText(path).toStdString();
  }
  std::string storedNote(int64_t mesure) {
    const auto notes = texts("SELECT \"NOTE\" FROM \"Mesure\" WHERE \"PK_MES\" = ?", {mesure});
    return notes.empty() ? "<none>" : notes[0];
  }

  platform::ScriptedResponder responder_;
  QTemporaryDir dir_;
  int64_t prescriber_ = 0, pathology_ = 0, profession_ = 0, anne_ = 0, bob_ = 0;
  int64_t anneExam_ = 0, bobExam_ = 0, anneMes_ = 0, bobMes_ = 0;
};

TEST_P(MeasurePageTest, ThePatientBlockIsThatOfTheMeasurementPrinted) {
  // The data module stands on the other patient, as after a cancelled chooser.
  ASSERT_TRUE(data().tPat.locate("PK_PAT", db::Value(bob_)));
  // Anne is printed by key while the patient cursor stands on Bob; a page that followed the cursor
  // would show DURAND.
  const std::string text = printPage(anneMes_);
  for (const char* expected :
       {"MARTIN", "Anne", "Boulangère", "Dr Perrin", "Hallux valgus", "61 kg", "168 cm",
        "01/03/2024", "Bilan annuel", "Appui externe", "39 ans"})
    EXPECT_THAT(text, HasSubstr(expected)) << expected;
  EXPECT_THAT(text, Not(HasSubstr("DURAND")));
}

TEST_P(MeasurePageTest, NoPrescriberNoProfessionAndAnUnknownBirthDatePrintNothing) {
  // The prescriber row exists, but the examination points to none.
  const std::string text = printPage(bobMes_);
  EXPECT_THAT(text, HasSubstr("DURAND"));
  EXPECT_THAT(text, Not(HasSubstr("Dr Perrin")));
  EXPECT_THAT(text, Not(HasSubstr("Boulangère")));
  // Searches the whole page, so no other text of Bob's may contain these letters.
  EXPECT_THAT(text, Not(HasSubstr("ans")));
}

TEST_P(MeasurePageTest, ThePracticeAddressPrintsOnOneLine) {
  // Two CR LF pairs, so a replacement that stopped after the first would be noticed.
  add("Clefs",
      {{"Nom", "Cabinet Lenoir"}, {"Adresse", "3 place du Marché\r\nEscalier B\r\n69002 Lyon"}});
  const QString text = QString::fromStdString(printPage(anneMes_));
  EXPECT_THAT(text.toStdString(), HasSubstr("3 place du Marché Escalier B 69002 Lyon"));
}

TEST_P(MeasurePageTest, ThePrintDateShowsAsTheSettingsSay) {
  // Qt spells the month MM, unlike the dd/mm/yyyy of the settings. Neither Anne's birth date nor
  // her examination date can equal today, so a match comes from the print date alone.
  const std::string today = QDate::currentDate().toString("dd/MM/yyyy").toStdString();
  EXPECT_THAT(printPage(anneMes_), Not(HasSubstr(today)));
  testing::WritePrintOptions(config_, false, true);
  EXPECT_THAT(printPage(anneMes_), HasSubstr(today));
}

TEST_P(MeasurePageTest, TheTypedNoteGoesIntoTheSlotsOwnMeasurement) {
  // Bob is both under the cursor and in the second slot, so a note stored through either would
  // land in his row and fail the last check.
  ASSERT_TRUE(data().tPat.locate("PK_PAT", db::Value(bob_)));
  TfmInputPhrase phrase(config_);
  // Queued before the call, since the question is asked while printing is under way.
  responder_.answer(platform::Answer::Ok, "Contrôle dans six mois");
  PrintSlots loaded;
  loaded.loaded[0] = {1, anneMes_, MeasureKind::Static};
  loaded.loaded[1] = {2, bobMes_, MeasureKind::Static};
  TF_Print print(config_, true);
  QString note;
  // No images report is filled here: nothing prints, but the note is stored.
  EXPECT_FALSE(print.PrintMeasureImages(loaded, true, data(), phrase, &note));
  ASSERT_EQ(responder_.asked().size(), 1u);
  EXPECT_EQ(responder_.asked()[0].caption, "Saisissez votre texte");
  // The prompt opens with the note already stored, so the user edits it and does not start from
  // nothing.
  EXPECT_EQ(responder_.asked()[0].defaultValue, "Appui externe");
  EXPECT_EQ(note, "Contrôle dans six mois");
  EXPECT_EQ(storedNote(anneMes_), "Contrôle dans six mois");
  EXPECT_EQ(storedNote(bobMes_), "");
}

TEST_P(MeasurePageTest, ANoteThatCannotBeStoredIsSaidAndNotPrinted) {
  // With the row deleted the key points to nothing, which makes storing fail without a broken
  // database.
  ASSERT_OK(db().execute("DELETE FROM \"Mesure\" WHERE \"PK_MES\" = ?", {anneMes_}));
  // The empty result is what keeps the lost text off the page; the message tells the user why.
  EXPECT_EQ(StoreMeasureNote(data(), anneMes_, "perdu", config_), "");
  ASSERT_EQ(responder_.asked().size(), 1u);
  EXPECT_EQ(responder_.asked()[0].kind, platform::PromptKind::Message);
  EXPECT_FALSE(responder_.asked()[0].text.empty());
}

TEST_P(MeasurePageTest, TheDispatchPrintsTheFilledReport) {
  testing::PrintedPdfs pdfs;
  report::LayoutResult layout = report::readLayout(dir_.filePath("page.xml"));
  ASSERT_TRUE(layout.report);
  TF_Print print(config_, true);
  std::vector<QString> filled;
  // The fill returns a bare pointer to a report that layout owns, so layout has to live as long as
  // print may call it.
  print.SetFill("ppStatic", [&](const PrintSlots& s) {
    filled.push_back(QString::number(s.currentSlot().mesureKey));
    return layout.report.get();
  });
  PrintSlots loaded;
  loaded.loaded[0] = {1, anneMes_, MeasureKind::Static};
  EXPECT_TRUE(print.PrintCurrentMeasure(loaded));
  // One entry means the fill ran once, and the key shows it was given the slot of Anne's
  // measurement.
  EXPECT_EQ(filled, std::vector<QString>{QString::number(anneMes_)});
  EXPECT_EQ(pdfs.count(), 1);
  // A dynamic measurement without both first slots prepares nothing.
  loaded.loaded[0].kind = MeasureKind::Dynamic;
  EXPECT_FALSE(print.PrintCurrentMeasure(loaded));
  // The count adds up over the test, so a second PDF would make it 2.
  EXPECT_EQ(pdfs.count(), 1);
}

// TEST_P bodies run only once their suite is instantiated.
INSTANTIATE_PROGRAM_DB_TEST(MeasurePageTest);

}  // namespace
}  // namespace vard99

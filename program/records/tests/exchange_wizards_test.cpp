// The export and import wizards, offscreen, on both engines, through their controls.
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "exchange/tests/exchange_file_fixture.h"
#include "records/tfm_export.h"
#include "records/tfm_import.h"

namespace vard99::testing {
namespace {

// Drives the wizards as a user would: controls are found by object name, set or clicked, and the
// outcome is read from the current page, the dialog result, the files on disk, the FLAG2 column
// and the messages put to the scripted responder. Two tests call ExportExam and ImportFolder
// directly, the calls that work on a whole folder without the pages. SetUp has to run the base
// fixture and then data() before the folders are read, and a wizard is built only after that. An
// exported file is checked by unpacking it again and reading its examination table.
class ExchangeWizards : public ExchangeFileTest {
 protected:
  void SetUp() override {
    ExchangeFileTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so this one must
    // stop by itself before it touches the data module.
    if (IsSkipped() || HasFatalFailure()) return;
    data();  // the data module fills the installation's folders
    folders_ = {config_.MoviesFolder, config_.MailsFolder, config_.AttachedFolder};
    config_.MyDocumentsFolder = home_ / "docs";
    fs::create_directories(config_.MyDocumentsFolder);
    WriteFile(config_.ProgramSettings(), "[Video]\nLastIndex=1\n");
    platform::setResponderForTests(&responder_);
  }
  template <class W>
  static W* Child(QWidget& form, const char* name) {
    W* w = form.findChild<W*>(QString::fromLatin1(name));
    // A function that returns a value cannot use ASSERT_NE, so a missing control is reported here
    // by name and the null pointer still goes back to the caller.
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Gives the whole history since the responder was made, never reset between calls, so a second
  // look after another action also counts the earlier messages.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& r : responder_.asked())
      if (r.kind == platform::PromptKind::Message) texts.push_back(r.text);
    return texts;
  }
  // The scratch examinations of an exchange file.
  static std::vector<std::string> ExamTitles(const fs::path& file) {
    QTemporaryDir dir;
    platform::archive::extractArchive(file, dir.path().toStdString(), {}, nullptr, nullptr);
    const auto exa = platform::paradox::readTable(fs::path(dir.path().toStdString()) / "TmpExa.DB", nullptr);
    std::vector<std::string> titles;
    // A table that cannot be read gives an empty list, which then fails the comparison with the
    // expected titles.
    if (exa)
      for (const auto& r : exa->rows) titles.push_back(exa->value(r, "INTITULE").asString());
    return titles;
  }

  platform::ScriptedResponder responder_;
};

TEST_P(ExchangeWizards, WithoutAClickInTheExaminationGridOnlyTheFirstExaminationGoes) {
  AddPatient();
  TfmExport wizard(config_, data());
  Child<QPushButton>(wizard, "B_Next1")->click();
  ASSERT_EQ(wizard.CurrentPage(), ExportPage::Examen);
  Child<QPushButton>(wizard, "B_Next2")->click();
  ASSERT_EQ(wizard.CurrentPage(), ExportPage::Destination);
  auto* dest = Child<QLineEdit>(wizard, "edDest");
  EXPECT_EQ(dest->text().toStdString(), (config_.MyDocumentsFolder / "Dupré_Hélène.VDI").string());
  // Leaving the examination page has stored the choice: with no click the first key is flagged 1
  // and the second 0, before anything is exported.
  EXPECT_EQ(texts("SELECT \"FLAG2\" FROM \"Examen\" ORDER BY \"PK_EXA\""), (std::vector<std::string>{"1", "0"}));
  Child<QPushButton>(wizard, "B_Export")->click();
  EXPECT_EQ(wizard.result(), QDialog::Accepted);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Exportation réussie dans le fichier  " + dest->text().toStdString() +
                                                 "\n\nDupré Hélène\n1 examen(s)\n3 mesure(s)"});
  EXPECT_EQ(ExamTitles(dest->text().toStdString()), std::vector<std::string>{"Bilan"});
}

TEST_P(ExchangeWizards, TheChosenExaminationsGoAndADestinationThatIsNotAnExchangeFileDoesNothing) {
  AddPatient();
  TfmExport wizard(config_, data());
  Child<QPushButton>(wizard, "B_Next1")->click();
  auto* grid = Child<QTableView>(wizard, "dbgExamen");
  // The table takes cell clicks on its viewport, and visualRect is in viewport coordinates. Row
  // index 1 is the second examination.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 1)).center());
  Child<QPushButton>(wizard, "B_Next2")->click();
  EXPECT_EQ(texts("SELECT \"FLAG2\" FROM \"Examen\" ORDER BY \"PK_EXA\""), (std::vector<std::string>{"0", "1"}));
  auto* dest = Child<QLineEdit>(wizard, "edDest");
  dest->setText(QString::fromStdString((home_ / "x.zip").string()));
  Child<QPushButton>(wizard, "B_Export")->click();
  // The .zip name is ignored without a message box being needed to go on: the same wizard then
  // accepts x.vdi, which also shows that the extension may be in lower case.
  EXPECT_FALSE(fs::exists(home_ / "x.zip"));
  EXPECT_EQ(wizard.CurrentPage(), ExportPage::Destination);
  dest->setText(QString::fromStdString((home_ / "x.vdi").string()));
  Child<QPushButton>(wizard, "B_Export")->click();
  EXPECT_EQ(ExamTitles(home_ / "x.vdi"), std::vector<std::string>{"Suivi"});
}

// A new user has no documents folder yet: it is made for the file offered. A destination
// that cannot be written is told why, and the wizard stays open on its choices.
TEST_P(ExchangeWizards, TheOfferedFolderExistsAndAFailureSaysWhyAndKeepsTheWizardOpen) {
  AddPatient();
  // SetUp made this folder, so it has to go before the wizard can be seen to make it.
  fs::remove_all(config_.MyDocumentsFolder);
  TfmExport wizard(config_, data());
  // isVisible() is false for a window that was never shown, so the check that the wizard stays
  // open needs this.
  wizard.show();
  Child<QPushButton>(wizard, "B_Next1")->click();
  Child<QPushButton>(wizard, "B_Next2")->click();
  auto* dest = Child<QLineEdit>(wizard, "edDest");
  EXPECT_EQ(dest->text().toStdString(), (config_.MyDocumentsFolder / "Dupré_Hélène.VDI").string());
  EXPECT_TRUE(fs::is_directory(config_.MyDocumentsFolder)) << "made for the offer";

  const fs::path missing = home_ / "nowhere" / "x.VDI";
  dest->setText(QString::fromStdString(missing.string()));
  Child<QPushButton>(wizard, "B_Export")->click();
  // Fatal on purpose, since the next check indexes the first message.
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Echec à l'exportation !\n\nLe dossier " +
                               missing.parent_path().string() +
                               " n'existe pas.\nChoisissez une autre destination.");
  EXPECT_TRUE(wizard.isVisible()) << "the wizard stays open";
  EXPECT_EQ(wizard.CurrentPage(), ExportPage::Destination);
  EXPECT_EQ(dest->text().toStdString(), missing.string()) << "on its choices";
  EXPECT_TRUE(Child<QPushButton>(wizard, "B_Export")->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(wizard, "B_Prev3")->isEnabled());

  // The retry uses the same wizard and goes back to no earlier page, so the export of Bilan shows
  // that the choice outlived the failure.
  dest->setText(QString::fromStdString((config_.MyDocumentsFolder / "x.VDI").string()));
  Child<QPushButton>(wizard, "B_Export")->click();
  EXPECT_EQ(wizard.result(), QDialog::Accepted);
  EXPECT_EQ(ExamTitles(config_.MyDocumentsFolder / "x.VDI"), std::vector<std::string>{"Bilan"});
}

TEST_P(ExchangeWizards, ExportExamNamesTheFileByPatientAndExaminationKeys) {
  AddPatient();
  TfmExport exporter(config_, data());
  const fs::path link = home_ / "link";
  // An examination key that does not exist gives -1, a written file gives 1.
  EXPECT_EQ(exporter.ExportExam(link, 0, 999999), -1);
  EXPECT_EQ(exporter.ExportExam(link, 0, exam2_), 1);
  // The second argument only changes the name here: the same examination gives 0_ and then 17_
  // before its key, two files side by side.
  EXPECT_EQ(exporter.ExportExam(link, 17, exam2_), 1);
  EXPECT_TRUE(fs::exists(link / ("0_" + std::to_string(exam2_) + ".VDI")));
  EXPECT_TRUE(fs::exists(link / ("17_" + std::to_string(exam2_) + ".VDI")));
  EXPECT_TRUE(Messages().empty());
  // No file can be written there.
  WriteFile(home_ / "blocked", "");
  // A plain file stands where the folder should be, which gives -2 and so stays distinct from the
  // unknown examination's -1.
  EXPECT_EQ(exporter.ExportExam(home_ / "blocked", 0, exam2_), -2);
}

TEST_P(ExchangeWizards, TheImportWizardReadsTheFileAndSaysWhatCameIn) {
  AddPatient();
  const fs::path file = home_ / "x.VDI";
  ASSERT_GT(Export({exam1_, exam2_}, file).files, 0);
  // Renames the patient already stored so that the one in the file no longer matches. The import
  // then adds instead of merging: 1 + 1 patients and 2 + 2 examinations.
  ASSERT_OK(db().execute("UPDATE \"Patient\" SET \"NOM\" = 'Autre'"));
  TfmImport wizard(config_, data());
  Child<QLineEdit>(wizard, "SrceFile")->setText(QString::fromStdString(file.string()));
  Child<QPushButton>(wizard, "B_Start")->click();
  EXPECT_EQ(wizard.result(), QDialog::Accepted);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Importation réussie !\n\nDupré Hélène\n2 examen(s)\n4 mesure(s)"});
  EXPECT_EQ(count("Patient"), 2);
  EXPECT_EQ(count("Examen"), 4);
  EXPECT_TRUE(fs::exists(file)) << "the wizard keeps the file it read";
}

TEST_P(ExchangeWizards, TheLinkFolderKeepsOnlyTheFileThatFailed) {
  AddPatient();
  const fs::path link = home_ / "link";
  TfmExport exporter(config_, data());
  ASSERT_EQ(exporter.ExportExam(link, patient_, exam1_), 1);
  WriteFile(link / "9_9.VDI", "PK damaged");
  WriteFile(link / "empty.VDI", "");
  // Counted before the import, so that the one good file accounts for exactly one more
  // examination.
  const int64_t exams = count("Examen");
  TfmImport importer(config_, data());
  EXPECT_EQ(importer.ImportFolder(link), 1);
  EXPECT_EQ(count("Examen"), exams + 1);
  EXPECT_FALSE(fs::exists(link / (std::to_string(patient_) + "_" + std::to_string(exam1_) + ".VDI")));
  // The file that failed is set aside, once; an empty one may still be being written.
  EXPECT_FALSE(fs::exists(link / "9_9.VDI"));
  EXPECT_TRUE(fs::exists(link / "refused" / "9_9.VDI"));
  EXPECT_TRUE(fs::exists(link / "empty.VDI"));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Echec à l'importation !\n\n9_9.VDI : not a zip archive\n\n"
                                                 "Le fichier a été déplacé dans " + (link / "refused").string() + "."});
  // The result is not a number of files: only empty.VDI is left in the folder itself by now, and
  // the answer is 1 as before.
  EXPECT_EQ(importer.ImportFolder(link), 1);
  EXPECT_EQ(Messages().size(), 1u) << "the next request does not meet it again";
}

INSTANTIATE_PROGRAM_DB_TEST(ExchangeWizards);

}  // namespace
}  // namespace vard99::testing

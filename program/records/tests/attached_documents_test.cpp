// The documents attached to an examination and the patient's letters list, on both
// engines: files copied and registered, the examination's count and the main window's "*",
// renames, deletes and missing files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QTextEdit>
#include <QWheelEvent>

#include "exchange/outside_programs.h"
#include "records/tests/letters_fixture.h"

namespace vard99::testing {
namespace {

namespace fs = std::filesystem;
using platform::Answer;
using platform::db::Value;

// Drives the documents window as a user would, then checks the three places that must agree: the
// rows of "Docs", the files in the attached folder, and the examination's count with the star on
// the main window. Each test queues the answer to a prompt before the click that raises it, and
// selects the table's current row before an action that works on one. Refused statements and a
// replaced launcher provoke failures, after which row and file must still match. The last tests
// cover the patient's letters list, which uses the same window in another mode, and the mouse
// wheel.
class AttachedDocuments : public LettersTest {
 protected:
  // "Attacher un document" with the file the dialog answers.
  void attach(const fs::path& file) {
    // Queued first, because the click opens the dialog and needs its answer before it returns.
    responder_.answer(Answer::Ok, file.string());
    docs_->B_AttachClick();
  }
  // The window's actions work on the table's current row, so it is chosen here. The refresh brings
  // in rows changed since the last read. A failed ASSERT leaves only this helper, and the calling
  // test carries on.
  void onRow(const std::string& nom) {
    TF_Data& d = data();
    ASSERT_TRUE(d.tDocs.refresh().ok());
    ASSERT_TRUE(d.tDocs.locate("NOM", Value(nom))) << nom;
  }
  // Only builds the path; the file need not exist.
  fs::path attached(const std::string& name) { return config_.AttachedFolder / name; }
};

// Report.PDF and Report_1.pdf are taken, so the copy becomes Report_2.pdf, with its extension in
// lower case. A name that is still free is kept exactly as it was, as a.DOC shows.
TEST_P(AttachedDocuments, ACopyTakesTheFirstFreeNumberedNameAndTheTypeOfItsExtension) {
  docs_->Prepare(kDocsOfExam);
  write(attached("Report.PDF"));
  write(attached("Report_1.pdf"));
  const fs::path outside = config_.MyDocumentsFolder / "Report.PDF";
  write(outside, "le compte rendu");
  attach(outside);
  EXPECT_EQ(read(attached("Report_2.pdf")), "le compte rendu");
  EXPECT_EQ(read(attached("Report.PDF")), "contenu") << "a copy never overwrites";
  // Each entry is the name followed by the type: 2 for Word documents, 3 for PDF, 4 for images and
  // 5 for anything else, including a file without an extension.
  EXPECT_EQ(rows(), std::vector<std::string>{"Report_2.pdf 3"});
  EXPECT_EQ(responder_.asked().front().kind, platform::PromptKind::OpenFile);
  EXPECT_EQ(responder_.asked().front().folder, config_.MyDocumentsFolder.string());

  struct Case {
    const char* name;
    int type;
  };
  for (const Case& c : {Case{"a.DOC", 2}, Case{"b.docx", 2}, Case{"c.jpeg", 4}, Case{"d.Bmp", 4},
                        Case{"e.JPG", 4}, Case{"f.txt", 5}, Case{"sans", 5}}) {
    SCOPED_TRACE(c.name);
    write(config_.MyDocumentsFolder / c.name);
    attach(config_.MyDocumentsFolder / c.name);
    // The newest document is the last row, so back() is the one just attached.
    EXPECT_EQ(rows().back(), std::string(c.name) + " " + std::to_string(c.type));
  }
  responder_.answer(Answer::Cancel);
  const size_t before = rows().size();
  docs_->B_AttachClick();
  EXPECT_EQ(rows().size(), before) << "cancelled: nothing";
}

// The star follows the examination's count: 1 after attaching, 0 after detaching. Detaching
// removes only the row, which is what sets it apart from deleting.
TEST_P(AttachedDocuments, TheFirstDocumentPutsTheStarOnTheButtonAndDetachingTakesItOff) {
  docs_->Prepare(kDocsOfExam);
  write(config_.MyDocumentsFolder / "scan.jpg");
  attach(config_.MyDocumentsFolder / "scan.jpg");
  EXPECT_EQ(flag1(), 1);
  EXPECT_EQ(main_->DocsCaption(), "*");
  onRow("scan.jpg");
  docs_->B_DetachClick();
  EXPECT_EQ(flag1(), 0);
  EXPECT_EQ(main_->DocsCaption(), "");
  EXPECT_TRUE(rows().empty());
  EXPECT_TRUE(fs::exists(attached("scan.jpg"))) << "detached: the file stays";
}

// Two rows may name one file. Attaching from the folder itself makes no second copy, so there are
// two rows, a count of 2 and a single file. Deleting one row must leave the file for the other;
// only the last row takes it away.
TEST_P(AttachedDocuments, AFileOfTheAttachedFolderIsRegisteredUncopiedAndKeptWhileARowNamesIt) {
  docs_->Prepare(kDocsOfExam);
  write(attached("plan.pdf"));
  attach(attached("plan.pdf"));
  attach(attached("plan.pdf"));
  EXPECT_EQ(rows(), (std::vector<std::string>{"plan.pdf 3", "plan.pdf 3"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(config_.AttachedFolder), fs::directory_iterator()),
            1);
  EXPECT_EQ(flag1(), 2);

  onRow("plan.pdf");
  responder_.answer(Answer::Ok);
  docs_->B_DeleteClick();
  EXPECT_EQ(asked().back(), "Voulez-vous supprimer le fichier \"plan.pdf\" ?");
  EXPECT_TRUE(fs::exists(attached("plan.pdf"))) << "the other row still names it";
  EXPECT_EQ(flag1(), 1);
  onRow("plan.pdf");
  responder_.answer(Answer::Ok);
  docs_->B_DeleteClick();
  EXPECT_FALSE(fs::exists(attached("plan.pdf")));
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(flag1(), 0);
  EXPECT_EQ(main_->DocsCaption(), "");
}

TEST_P(AttachedDocuments, AFileThatIsNotInTheAttachedFolderIsNotRegistered) {
  EXPECT_EQ(docs_->AddDocument("absent.pdf"), -1);
  // Joined to an empty name, the attached folder's path is the folder itself, which exists. A
  // plain test of existence would let it through, so this case needs its own refusal.
  EXPECT_EQ(docs_->AddDocument(""), -1);
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(flag1(), 0);
  write(attached("present.pdf"));
  // The result is 1 for a document registered, not the number of documents: a second one also
  // gives 1. The window has not been prepared here, so registering does not depend on its list.
  EXPECT_EQ(docs_->AddDocument("present.pdf"), 1);
  EXPECT_EQ(rows("\"FK_EXA\" = ? AND \"FK_PAT\" = ?", {Value(exam_), Value(patient_)}),
            std::vector<std::string>{"present.pdf 3"});
  const auto dates = texts("SELECT \"DATE_COURRIER\" FROM \"Docs\"");
  ASSERT_EQ(dates.size(), 1u);
  // The date is stored as text, day first, so it is compared as a string.
  EXPECT_EQ(dates[0], QDate::currentDate().toString("dd/MM/yyyy").toStdString());
}

TEST_P(AttachedDocuments, AMissingFileAsksToDropItsReference) {
  docs_->Prepare(kDocsOfExam);
  write(attached("gone.pdf"));
  ASSERT_EQ(docs_->AddDocument("gone.pdf"), 1);
  write(attached("here.pdf"));
  ASSERT_EQ(docs_->AddDocument("here.pdf"), 1);
  // Removed after registration, which leaves a row whose file is gone; a file absent beforehand
  // would have been refused.
  fs::remove(attached("gone.pdf"));
  std::vector<OutsideLaunch> launched;
  // Stands in for the desktop, recording the request and reporting success, so no program is
  // started. It holds a reference to a local list and must be taken out before the test returns.
  SetLauncherForTests([&launched](const OutsideLaunch& l) {
    launched.push_back(l);
    return true;
  });

  onRow("here.pdf");
  docs_->dbgDocsDblClick();
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0].document.toLocalFile().toStdString(), attached("here.pdf").string());

  onRow("gone.pdf");
  responder_.answer(Answer::Cancel);
  docs_->dbgDocsDblClick();
  // It says where it was looked for.
  EXPECT_EQ(asked(), std::vector<std::string>{
                         "Le fichier n'existe pas. Voulez vous supprimer la référence: gone.pdf\n"
                         "Cherché dans : " +
                         attached("gone.pdf").string()});
  EXPECT_EQ(rows().size(), 2u) << "cancelled: the row stays";
  responder_.answer(Answer::Ok);
  docs_->dbgDocsDblClick();
  EXPECT_EQ(rows(), std::vector<std::string>{"here.pdf 3"});
  EXPECT_EQ(flag1(), 1);
  SetLauncherForTests(nullptr);
}

// Names with either kind of slash, an empty name and a name in use leave the row alone. "pris" is
// in use through its file only, as no row names pris.jpg. The cases share one row and run in
// order, so the one successful rename has to come last.
TEST_P(AttachedDocuments, ARenameKeepsTheExtensionInLowerCaseAndStaysInItsFolder) {
  docs_->Prepare(kDocsOfExam);
  write(attached("scan.JPG"), "image");
  ASSERT_EQ(docs_->AddDocument("scan.JPG"), 1);
  write(attached("pris.jpg"));
  struct Case {
    const char* typed;
    Answer answer;
    const char* nom;  // the row's name afterwards
  };
  const Case cases[] = {{"../x", Answer::Ok, "scan.JPG"},     {"a/b", Answer::Ok, "scan.JPG"},
                        {"a\\b", Answer::Ok, "scan.JPG"},     {"", Answer::Ok, "scan.JPG"},
                        {"scan", Answer::Ok, "scan.JPG"},     {"pris", Answer::Ok, "scan.JPG"},
                        {"foot", Answer::Cancel, "scan.JPG"}, {"foot", Answer::Ok, "foot.jpg"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Takes the name off an entry such as "scan.JPG 4" by cutting at the last space, which would
    // also keep a name that contains spaces.
    onRow(rows().front().substr(0, rows().front().rfind(' ')));
    responder_.answer(c.answer, c.typed);
    docs_->B_ModifClick();
    EXPECT_EQ(rows().front(), std::string(c.nom) + " 4");
  }
  EXPECT_EQ(read(attached("foot.jpg")), "image");
  EXPECT_FALSE(fs::exists(attached("scan.JPG")));
  EXPECT_FALSE(fs::exists(config_.DocumentsFolder / "x.jpg"));
  // The stored path must follow the rename, or the row would point to a file that no longer
  // exists.
  EXPECT_EQ(texts("SELECT \"CHEMIN\" FROM \"Docs\""),
            std::vector<std::string>{attached("foot.jpg").string()});
  bool refused = false;
  // The refusal is one message among the rename prompts, so every recorded prompt is searched.
  for (const auto& a : responder_.asked()) refused = refused || a.text == "Référence existante !";
  EXPECT_TRUE(refused) << "a name taken is refused";
}

// A rename changes the row and the file both, or neither, and says which failed.
TEST_P(AttachedDocuments, ARenameIsWholeOrNotAtAll) {
  docs_->Prepare(kDocsOfExam);
  write(attached("scan.JPG"), "image");
  ASSERT_EQ(docs_->AddDocument("scan.JPG"), 1);
  asked();

  // Makes the database refuse updates of "Docs" until the empty list further down lifts it.
  RefuseDocs({"UPDATE"});
  onRow("scan.JPG");
  responder_.answer(Answer::Ok, "foot");
  docs_->B_ModifClick();
  EXPECT_EQ(rows(), std::vector<std::string>{"scan.JPG 4"});
  EXPECT_EQ(read(attached("scan.JPG")), "image") << "the row refused: the file stays";
  EXPECT_FALSE(fs::exists(attached("foot.jpg")));
  auto said = asked();
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said.back().find("Le document scan.JPG n'a pas été renommé"), std::string::npos)
      << said.back();
  EXPECT_EQ(data().tDocs.value("NOM").asString(), "scan.JPG")
      << "the window shows the row as stored";
  RefuseDocs({});

  // The file refuses (gone from its folder): the row is put back.
  fs::rename(attached("scan.JPG"), home_ / "ailleurs.jpg");
  onRow("scan.JPG");
  responder_.answer(Answer::Ok, "foot");
  docs_->B_ModifClick();
  EXPECT_EQ(rows(), std::vector<std::string>{"scan.JPG 4"});
  EXPECT_EQ(texts("SELECT \"CHEMIN\" FROM \"Docs\""),
            std::vector<std::string>{attached("scan.JPG").string()});
  said = asked();
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said.back().find("Le fichier scan.JPG du dossier " + config_.AttachedFolder.string() +
                             " n'a pas pu être renommé"),
            std::string::npos)
      << said.back();
}

// A document must lie in the attached folder before it is registered, so the copy comes before its
// row. When the row is refused the copy has to be removed again, while the user's own file is left
// alone.
TEST_P(AttachedDocuments, ACopyWhoseRowIsRefusedIsTakenAway) {
  docs_->Prepare(kDocsOfExam);
  write(config_.MyDocumentsFolder / "bilan.pdf");
  write(attached("ici.pdf"));
  asked();
  RefuseDocs({"INSERT"});
  attach(config_.MyDocumentsFolder / "bilan.pdf");
  EXPECT_TRUE(rows().empty());
  EXPECT_FALSE(fs::exists(attached("bilan.pdf"))) << "no file left without its row";
  EXPECT_TRUE(fs::exists(config_.MyDocumentsFolder / "bilan.pdf"));
  EXPECT_EQ(flag1(), 0);
  auto said = asked();
  EXPECT_EQ(said.back(),
            "Le document bilan.pdf n'a pas été attaché : la base de données a refusé sa fiche.");
  // A file chosen in the attached folder itself is not a copy: it stays.
  attach(attached("ici.pdf"));
  EXPECT_TRUE(fs::exists(attached("ici.pdf")));
  RefuseDocs({});
  attach(config_.MyDocumentsFolder / "bilan.pdf");
  // The name is bilan.pdf and not bilan_1.pdf, which also shows that the refused attempt left
  // nothing behind.
  EXPECT_EQ(rows(), std::vector<std::string>{"bilan.pdf 3"});
}

TEST_P(AttachedDocuments, ADocumentWithoutAProgramToOpenItSaysSo) {
  docs_->Prepare(kDocsOfExam);
  write(attached("plan.xyz"));
  ASSERT_EQ(docs_->AddDocument("plan.xyz"), 1);
  asked();
  // Reports that nothing could open the document. The file itself exists, so the message names the
  // missing program and does not offer to drop the reference.
  SetLauncherForTests([](const OutsideLaunch&) { return false; });
  onRow("plan.xyz");
  docs_->dbgDocsDblClick();
  SetLauncherForTests(nullptr);
  EXPECT_EQ(asked(),
            std::vector<std::string>{"Aucun programme de cet ordinateur n'ouvre le fichier "
                                     "plan.xyz du dossier " +
                                     config_.AttachedFolder.string() + "."});
}

TEST_P(AttachedDocuments, TheLettersListShowsThePatientsLettersAndLoadsTheOneChosen) {
  write(config_.MailsFolder / "X_Y_001.rtf", "{\\rtf1 Cher confr\\'e8re}");
  // Three rows test the filter: a letter of this patient, an image of the same patient and a
  // letter of another one. The list may show only the first. The letter also carries the
  // examination's key, yet the examination's documents must leave it out by its type.
  add("Docs", {{"NOM", "X_Y_001.rtf"},
               {"TYPE", 1},
               {"FK_PAT", patient_},
               {"FK_EXA", exam_},
               {"CHEMIN", (config_.MailsFolder / "X_Y_001.rtf").string()}});
  add("Docs", {{"NOM", "scan.jpg"}, {"TYPE", 4}, {"FK_PAT", patient_}, {"FK_EXA", exam_}});
  const int64_t other = add("Patient", {{"NOM", "Z"}, {"PRENOM", "W"}});
  add("Docs", {{"NOM", "Z_W_001.rtf"}, {"TYPE", 1}, {"FK_PAT", other}});

  docs_->Prepare(kLettersOfPatient);
  EXPECT_EQ(docs_->windowTitle(), "Courriers antérieurs");
  // Asked relative to the window, since the window itself need not be on screen for the button to
  // count as shown.
  EXPECT_FALSE(docs_->findChild<QWidget*>("B_Attach")->isVisibleTo(docs_));
  auto* grid = docs_->findChild<QTableView*>("dbgDocs");
  ASSERT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "X_Y_001.rtf");

  // Closed with the close box: nothing loaded.
  docs_->reject();
  EXPECT_TRUE(letters_->Editor()->toPlainText().isEmpty());
  docs_->Prepare(kLettersOfPatient);
  docs_->dbgDocsDblClick();
  EXPECT_EQ(letters_->Editor()->toPlainText(), QString::fromUtf8("Cher confrère"));
  EXPECT_EQ(letters_->StatusText(2), "X_Y_001.rtf");
  // Loading a letter must not count as an edit.
  EXPECT_FALSE(letters_->Modified());

  docs_->Prepare(kDocsOfExam);
  EXPECT_EQ(docs_->windowTitle(), "Documents liés");
  EXPECT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "scan.jpg");
}

TEST_P(AttachedDocuments, EachWheelNotchMovesOneDocument) {
  for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) {
    write(attached(name));
    ASSERT_EQ(docs_->AddDocument(name), 1);
  }
  docs_->Prepare(kDocsOfExam);
  ASSERT_TRUE(data().tDocs.first().ok());
  auto* grid = docs_->findChild<QTableView*>("dbgDocs");
  // Qt reports one notch as 120, negative towards the user. The event goes to the viewport, where
  // a scroll area receives its wheel events, and is handled before sendEvent returns, so the
  // current row can be read at once.
  const auto wheel = [grid](int delta) {
    QWheelEvent e(QPointF(5, 5), grid->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                  QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &e);
  };
  wheel(-120);
  EXPECT_EQ(data().tDocs.value("NOM").asString(), "b.pdf");
  wheel(-120);
  // From a.pdf three notches would go one past the end; the third must leave c.pdf current, so
  // that one notch back gives b.pdf.
  wheel(-120);
  EXPECT_EQ(data().tDocs.value("NOM").asString(), "c.pdf") << "the last row stays";
  wheel(120);
  EXPECT_EQ(data().tDocs.value("NOM").asString(), "b.pdf");
}

// Without this the TEST_P bodies above would have no parameters to run with.
INSTANTIATE_PROGRAM_DB_TEST(AttachedDocuments);

}  // namespace
}  // namespace vard99::testing

// The letter editor on both engines: saving letters under the patient's name with one
// Docs row, leaving a modified letter, merge fields, pictures, the ruler, the footprint
// trees and printing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QUrl>

#include "platform/ini.h"
#include "platform/tests/test_paths.h"
#include "records/courrier_pictures.h"
#include "records/courrier_print.h"
#include "records/courrier_ruler.h"
#include "records/letter_files.h"
#include "records/tests/letters_fixture.h"
#include "reports/tests/report_test_support.h"

namespace vard99::testing {
namespace {

namespace fs = std::filesystem;
using platform::Answer;
using platform::db::Value;

// Exercises the letter editor inside the set of windows that LettersTest builds, on a current
// patient and examination. A test types at the caret, queues the answer to the coming question,
// triggers the action, and then looks at the text, the files, the Docs rows and the prompts. The
// answer must be queued first, because the action asks while it runs. asked() returns only the
// prompts since its last call, so some tests call it just to move that mark. Picture fitting,
// ruler arithmetic and page rendering are also checked through their free functions.
class LetterEditor : public LettersTest {
 protected:
  // textCursor() returns a copy, but inserting through it edits the shown document and pushes the
  // caret behind the new text, so repeated calls append.
  void type(const QString& text) { letters_->Editor()->textCursor().insertText(text); }
  void saveAs(const fs::path& file) {
    responder_.answer(Answer::Ok, file.string());
    letters_->B_Save_DocClick();
  }
};

TEST_P(LetterEditor, ANewLetterIsProposedUnderThePatientsNameAndSavedOnce) {
  for (const char* nom : {"X_Y_001.rtf", "X_Y_002.rtf"})
    add("Docs", {{"NOM", nom}, {"TYPE", 1}, {"FK_PAT", patient_}});
  // A document of TYPE 4 must not count as a letter: with two letters the next number is 003, and
  // counting this row too would make it 004.
  add("Docs", {{"NOM", "scan.jpg"}, {"TYPE", 4}, {"FK_PAT", patient_}});
  type("Cher confrère");
  responder_.answer(Answer::Cancel);
  letters_->B_Save_DocClick();
  ASSERT_FALSE(responder_.asked().empty());
  const platform::PromptRequest& dialog = responder_.asked().back();
  EXPECT_EQ(dialog.kind, platform::PromptKind::SaveFile);
  EXPECT_EQ(dialog.defaultValue, "X_Y_003");
  EXPECT_EQ(dialog.folder, config_.MailsFolder.string());
  EXPECT_TRUE(letters_->Modified()) << "cancelled: nothing saved";

  saveAs(config_.MailsFolder / "X_Y_003.rtf");
  EXPECT_FALSE(letters_->Modified());
  EXPECT_EQ(letters_->StatusText(2), "X_Y_003.rtf");
  // rfind with position 0 can match only at the start, so this says the file begins with the RTF
  // signature.
  EXPECT_EQ(read(config_.MailsFolder / "X_Y_003.rtf").rfind("{\\rtf1", 0), 0u);
  type(" encore");
  // Same name in another case: the save must reuse the row already there, and both NOM and CHEMIN
  // keep the spelling of the first save.
  saveAs(config_.MailsFolder / "x_y_003.RTF");
  EXPECT_EQ(rows("\"TYPE\" = 1 AND \"FK_PAT\" = ?", {Value(patient_)}),
            (std::vector<std::string>{"X_Y_001.rtf 1", "X_Y_002.rtf 1", "X_Y_003.rtf 1"}))
      << "the same name, whatever its case: one row";
  const auto saved = texts("SELECT \"CHEMIN\" FROM \"Docs\" WHERE \"NOM\" = 'X_Y_003.rtf'");
  EXPECT_EQ(saved, std::vector<std::string>{(config_.MailsFolder / "X_Y_003.rtf").string()});
}

TEST_P(LetterEditor, BlanksAndFolderSeparatorsOfTheNamesBecomeUnderscores) {
  ASSERT_TRUE(data().tPat.edit().ok());
  ASSERT_TRUE(
      data().tPat.setValues({{"NOM", Value("DE LA/TOUR")}, {"PRENOM", Value("Jean\\Luc")}}).ok());
  ASSERT_TRUE(data().tPat.post().ok());
  responder_.answer(Answer::Cancel);
  letters_->B_Save_DocClick();
  // The blank and the slash of DE LA/TOUR and the backslash of Jean\Luc each become one
  // underscore. The patient has no letter yet, so the number starts at 001.
  EXPECT_EQ(responder_.asked().back().defaultValue, "DE_LA_TOUR_Jean_Luc_001");
}

TEST_P(LetterEditor, LeavingANewModifiedLetter) {
  EXPECT_TRUE(letters_->CheckSaved()) << "unmodified: no question";
  EXPECT_TRUE(asked().empty());
  type("Madame,");
  responder_.answer(Answer::Ok);
  EXPECT_FALSE(letters_->CheckSaved()) << "OK: the user stays to save it";
  EXPECT_EQ(asked(), std::vector<std::string>{
                         "Voulez-vous enregistrer les modifications apportées au courrier ?"});
  EXPECT_TRUE(letters_->Modified()) << "and is asked again next time";
  responder_.answer(Answer::Cancel);
  EXPECT_TRUE(letters_->CheckSaved()) << "Cancel: the changes are dropped";
  // The earlier asked() call consumed the first question, so the single one left here belongs to
  // the second CheckSaved.
  EXPECT_EQ(asked().size(), 1u);
  EXPECT_FALSE(letters_->Modified());
  EXPECT_TRUE(letters_->CheckSaved());
  EXPECT_TRUE(asked().empty());
}

TEST_P(LetterEditor, ANamedLetterIsSavedWhereItWasSavedWhenTheUserSaysSo) {
  const fs::path elsewhere = home_ / "ailleurs" / "X_Y_001.rtf";
  fs::create_directories(elsewhere.parent_path());
  type("Premier jet");
  saveAs(elsewhere);
  type(", corrigé");
  // Unlike a new letter, one that has a file can be saved without a dialog, so OK saves it and
  // CheckSaved returns true.
  responder_.answer(Answer::Ok);
  EXPECT_TRUE(letters_->CheckSaved());
  EXPECT_EQ(asked().back(), "Voulez-vous enregistrer les modifications apportées à X_Y_001.rtf ?");
  EXPECT_FALSE(fs::exists(config_.MailsFolder / "X_Y_001.rtf")) << "its own path, not the folder";
  // Reads the file back from disk into a separate document, so the check does not depend on what
  // the editor still holds.
  QTextDocument back;
  ASSERT_EQ(LoadLetterFile(elsewhere, back), LetterLoad::Loaded);
  EXPECT_EQ(back.toPlainText(), QString::fromUtf8("Premier jet, corrigé"));

  type(" !");
  responder_.answer(Answer::Cancel);
  EXPECT_TRUE(letters_->CheckSaved());
  EXPECT_FALSE(letters_->Modified());
}

// The letter and its row in table Docs are stored both, or neither with a message.
TEST_P(LetterEditor, ALetterWhoseRowIsRefusedIsNotLeftInTheFolder) {
  type("Cher confrère");
  // The result is dropped on purpose: the call only moves the mark past earlier prompts.
  asked();
  // A trigger now aborts each insert into Docs, so the save fails at the row and must not leave
  // its file behind.
  RefuseDocs({"INSERT"});
  saveAs(config_.MailsFolder / "X_Y_001.rtf");
  EXPECT_FALSE(fs::exists(config_.MailsFolder / "X_Y_001.rtf"));
  EXPECT_TRUE(rows().empty());
  EXPECT_TRUE(letters_->Modified()) << "the letter is still to be saved";
  EXPECT_EQ(letters_->StatusText(2), "");
  const auto said = asked();
  ASSERT_FALSE(said.empty());
  // Only the start of the sentence is matched, which leaves room for whatever reason follows it.
  EXPECT_NE(said.back().find("Le courrier " + (config_.MailsFolder / "X_Y_001.rtf").string() +
                             " n'a pas été enregistré"),
            std::string::npos)
      << said.back();
  // An empty list drops the trigger. The same unsaved text is then saved under the same name, with
  // no trace of the failed attempt in the way.
  RefuseDocs({});
  saveAs(config_.MailsFolder / "X_Y_001.rtf");
  EXPECT_TRUE(fs::exists(config_.MailsFolder / "X_Y_001.rtf"));
  EXPECT_EQ(rows(), std::vector<std::string>{"X_Y_001.rtf 1"});
  EXPECT_FALSE(letters_->Modified());
}

// A letter chosen is read into a document of its own and shown from its top; one over the
// bound is refused with its name.
TEST_P(LetterEditor, ALetterOpensAtItsTopAndOneTooLargeIsRefused) {
  QByteArray rtf = "{\\rtf1 ";
  for (int i = 0; i < 400; ++i) rtf += "Ligne " + QByteArray::number(i) + "\\par ";
  rtf += "fin}";
  write(config_.MailsFolder / "long.rtf", rtf.toStdString());
  // Kept only to compare addresses. Loading puts another document in the editor, so this pointer
  // must not be followed afterwards.
  QTextDocument* before = letters_->Editor()->document();
  letters_->LoadChosenLetter(config_.MailsFolder / "long.rtf", "long.rtf");
  EXPECT_NE(letters_->Editor()->document(), before) << "the document read is the one shown";
  EXPECT_EQ(letters_->Editor()->textCursor().position(), 0);
  EXPECT_TRUE(letters_->Editor()->toPlainText().startsWith("Ligne 0\nLigne 1"));
  EXPECT_FALSE(letters_->Modified());
  type("Objet : ");
  EXPECT_TRUE(letters_->Editor()->toPlainText().startsWith("Objet : Ligne 0"));
  // One undo takes back the typed words alone. If the load were part of the undo history in the
  // same step, the editor would end up empty.
  letters_->Editor()->document()->undo();
  EXPECT_TRUE(letters_->Editor()->toPlainText().startsWith("Ligne 0")) << "the load is not undone";
  EXPECT_FALSE(letters_->Editor()->toPlainText().isEmpty());

  const fs::path big = config_.MailsFolder / "big.rtf";
  {
    QFile file(QString::fromStdString(big.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Resizing gives the file its length without writing content, one byte over the limit. The
    // block closes it before the editor is asked to load it.
    ASSERT_TRUE(file.resize(kMostLetterBytes + 1));
  }
  asked();
  letters_->LoadText(big, false);
  EXPECT_EQ(asked(), std::vector<std::string>{"Le fichier " + big.string() +
                                              " dépasse 64 Mo : il n'est pas chargé."});
  EXPECT_TRUE(letters_->Editor()->toPlainText().startsWith("Ligne 0")) << "the letter stays";
}

// A template from LibreOffice keeps its letterhead and its paper through the editor.
TEST_P(LetterEditor, ATemplatesLetterheadSurvivesTheEditor) {
  const fs::path from = fs::path(LETTERS_FOLDER) / "libreoffice.rtf";
  responder_.answer(Answer::Ok, from.string());
  letters_->B_Lettre_LoadClick();
  EXPECT_TRUE(letters_->Editor()->toPlainText().contains("Bien confraternellement."));
  type("Post-scriptum. ");
  const fs::path saved = home_ / "modele.rtf";
  responder_.answer(Answer::Ok, saved.string());
  letters_->B_Lettre_SaveClick();
  const std::string again = read(saved);
  EXPECT_NE(again.find("Cabinet de podologie Martin"), std::string::npos);
  EXPECT_NE(again.find("12 rue du Port"), std::string::npos);
  // RTF measures in twips, 1440 to the inch: 11906 by 16838 is A4 paper, 210 by 297 mm, and a
  // margin of 1134 is 20 mm.
  EXPECT_NE(again.find("\\paperw11906\\paperh16838\\margl1134"), std::string::npos);
  EXPECT_NE(again.find("Post-scriptum."), std::string::npos);
  letters_->B_Lettre_RAZClick();
  responder_.answer(Answer::Ok, saved.string());
  // Saved over the file that held the letterhead a moment ago, so its absence shows that the new
  // letter was written without it.
  letters_->B_Lettre_SaveClick();
  EXPECT_EQ(read(saved).find("Cabinet de podologie Martin"), std::string::npos)
      << "a letter started anew has no letterhead";
}

TEST_P(LetterEditor, MergeFieldsAndThePracticeHeaderAreInsertedAtTheCaret) {
  ASSERT_TRUE(data().tPat.edit().ok());
  ASSERT_TRUE(data()
                  .tPat
                  .setValues({{"PRENOM", Value("Yves")},
                              {"ADRESSE", Value("3 rue Haute")},
                              {"CP", Value("69001")},
                              {"VILLE", Value("Lyon")},
                              {"BIRTHDT", Value(QDate(1980, 2, 1))}})
                  .ok());
  ASSERT_TRUE(data().tPat.post().ok());
  struct Case {
    int field;
    const char* text;
  };
  // Fields 9 and 10 stay empty because the examination has no FK_PRE yet. The date of 1 February
  // appears day first, and the address joins its three columns with blanks.
  for (const Case& c : {Case{2, "Yves X"}, Case{3, "01/02/1980"}, Case{4, "3 rue Haute 69001 Lyon"},
                        Case{9, ""}, Case{10, ""}}) {
    SCOPED_TRACE(c.field);
    letters_->Editor()->clear();
    letters_->InsertField(c.field);
    EXPECT_EQ(letters_->Editor()->toPlainText(), QString::fromUtf8(c.text));
  }
  const int64_t pres = add("Pres", {{"NOM", "MARTIN"}, {"PRENOM", "Paul"}, {"VILLE", "Bron"}});
  ASSERT_TRUE(data().tExa.edit().ok());
  // Once the examination points to the Pres row, field 9, empty above, gives its PRENOM and then
  // its NOM.
  ASSERT_TRUE(data().tExa.setValue("FK_PRE", Value(pres)).ok());
  ASSERT_TRUE(data().tExa.post().ok());
  letters_->Editor()->clear();
  letters_->InsertField(9);
  EXPECT_EQ(letters_->Editor()->toPlainText(), "Paul MARTIN");

  ASSERT_TRUE(data().tClefs.refresh().ok());
  // The table may hold a row or none, and values can be set only on a row being edited or
  // appended.
  if (data().tClefs.isEmpty())
    ASSERT_TRUE(data().tClefs.append().ok());
  else
    ASSERT_TRUE(data().tClefs.edit().ok());
  ASSERT_TRUE(data()
                  .tClefs
                  .setValues({{"Nom", Value("Cabinet du Parc")},
                              {"Adresse", Value("1 place\r\ndu Parc")},
                              {"Tel", Value("04 00 00 00 00")}})
                  .ok());
  ASSERT_TRUE(data().tClefs.post().ok());
  // setPlainText leaves the caret at the start, so the header lands before this text.
  letters_->Editor()->setPlainText("Madame,");
  letters_->InsertPracticeHeader();
  const QTextDocument& doc = *letters_->Editor()->document();
  // The line break inside the address becomes one blank, so the header takes three lines. Two
  // empty paragraphs separate it from the letter.
  EXPECT_EQ(doc.toPlainText(), "Cabinet du Parc\n1 place du Parc\n04 00 00 00 00\n\n\nMadame,");
  // The mask drops the vertical flags, leaving only the horizontal alignment to compare.
  EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_NE(doc.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_P(LetterEditor, PicturesAreFittedToTheirWidthThenToTheirHeight) {
  struct Case {
    QSize picture, most, inserted;
  };
  // Width first: 1200x900 is cut to 300 wide and becomes 300x225. A picture of 300x900 already
  // fits in width, so its height goes from 900 to 400 and its width to 300 * 400 / 900 = 133. The
  // last case is smaller than both limits and is not enlarged.
  for (const Case& c : {Case{{1200, 900}, kSmallPictureMost, {300, 225}},
                        Case{{300, 900}, kSmallPictureMost, {133, 400}},
                        Case{{1200, 900}, kFullPictureMost, {600, 450}},
                        Case{{200, 100}, kSmallPictureMost, {200, 100}}}) {
    SCOPED_TRACE(c.picture.width());
    EXPECT_EQ(FittedPictureSize(c.picture, c.most.width(), c.most.height()), c.inserted);
    QImage picture(c.picture, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    letters_->Editor()->clear();
    letters_->InsertPicture(picture, c.most.width(), c.most.height());
    QTextCharFormat f;
    // A picture in a text document is a fragment with an image format, so the search goes through
    // the fragments of each block. The name in that format is the key to the stored image.
    for (QTextBlock b = letters_->Editor()->document()->begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat()) f = it.fragment().charFormat();
    ASSERT_TRUE(f.isImageFormat());
    const QImage inserted =
        letters_->Editor()
            ->document()
            ->resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name()))
            .value<QImage>();
    // The stored image itself has the fitted size, so the picture was scaled down and not merely
    // displayed smaller.
    EXPECT_EQ(inserted.size(), c.inserted);
    EXPECT_EQ(QColor(inserted.pixel(inserted.width() / 2, inserted.height() / 2)),
              QColor(Qt::darkGreen));
  }
}

TEST_P(LetterEditor, TheRulersMarkersGiveTheIndentsInPoints) {
  struct Case {
    const char* name;
    int points, expected;
  };
  // Positions 50 and 51 both give 33, since the fraction is dropped. Position 45 with a drag
  // offset of 5 counts as 50. The left indent is relative to the first line, whose 33 points are
  // subtracted, and a marker beyond its end gives a negative indent.
  const Case cases[] = {
      {"first line at 50", FirstIndentPoints(50, 0), 33},
      {"truncated towards zero", FirstIndentPoints(51, 0), 33},
      {"left of the ruler's start", FirstIndentPoints(2, 0), -3},
      {"the drag offset counts", FirstIndentPoints(45, 5), 33},
      {"left, less the first line's", LeftIndentPoints(90, 5, 33), 33},
      {"right at 650 on 760", RightIndentPoints(760, 650, 0), 69},
      {"right at its rightmost", RightIndentPoints(760, 745, 0), -3},
  };
  for (const Case& c : cases) EXPECT_EQ(c.points, c.expected) << c.name;

  // The editor's paragraphs from the default markers: the text starts at 33 points.
  const QTextBlockFormat f = letters_->Editor()->document()->begin().blockFormat();
  EXPECT_EQ(FirstIndentOf(f), 33);
  EXPECT_EQ(LeftIndentOf(f), 0);
}

TEST_P(LetterEditor, TheMarkersComeFromTheSettingsFileAndGoBackToIt) {
  {
    // The window lives in a block of its own so that it is destroyed before the file is looked
    // for, which covers a write made while closing as well.
    TfmCourrier fresh(config_, data());
    EXPECT_EQ(fresh.findChild<QWidget*>("RightInd")->x(), kRightIndDefault)
        << "no settings file: the defaults";
  }
  EXPECT_FALSE(fs::exists(config_.ProgramSettings())) << "nothing written without the file";
  // The stream is a temporary, closed at the end of this statement, so the settings are complete
  // on disk before the next window reads them.
  std::ofstream(config_.ProgramSettings(), std::ios::binary)
      << "[Courrier]\r\nImgSize=1\r\nFirstInd=40\r\nLeftInd=60\r\nRightInd=700\r\n";
  {
    TfmCourrier stored(config_, data());
    // The stored 700 is brought down to 675, while 40 and 60 are taken as they are.
    EXPECT_EQ(stored.findChild<QWidget*>("RightInd")->x(), 675);
    EXPECT_EQ(stored.findChild<QWidget*>("FirstInd")->x(), 40);
    EXPECT_EQ(stored.findChild<QWidget*>("LeftInd")->x(), 60);
    EXPECT_TRUE(stored.findChild<QCheckBox*>("ImgSize")->isChecked());
  }
  platform::IniFile ini(config_.ProgramSettings());
  // The corrected 675 has replaced the 700 in the file. The fallback of 0 differs from the
  // expected values, so a missing key would fail here.
  EXPECT_EQ(ini.readInteger("Courrier", "RightInd", 0), 675);
  EXPECT_EQ(ini.readInteger("Courrier", "FirstInd", 0), 40);
  EXPECT_TRUE(ini.readBool("Courrier", "ImgSize", false));
}

TEST_P(LetterEditor, TheFootprintTreesFollowTheCurrentMeasurement) {
  auto* still = letters_->findChild<QTreeWidget*>("TVEmpreintes");
  auto* right = letters_->findChild<QTreeWidget*>("TVEmpreintesDyn");
  const auto shownNodes = [](QTreeWidget* tree) {
    QStringList shown;
    QTreeWidgetItem* root = tree->topLevelItem(0);
    // Nodes that do not apply are hidden and stay in the tree, so childCount() alone would count
    // too many.
    for (int i = 0; i < root->childCount(); ++i)
      if (!root->child(i)->isHidden()) shown << root->child(i)->text(0);
    return shown;
  };
  TMesures& m = *main_->Mesures();
  TMesureSlot& slot = m.Slot(m.CurrentSlot);
  letters_->UpdateFootprintTrees();
  // The letter window is never shown in this test, so isVisible() would be false throughout.
  // isVisibleTo() tells whether the tree would appear if the window did.
  EXPECT_FALSE(still->isVisibleTo(letters_)) << "no measurement";
  EXPECT_FALSE(right->isVisibleTo(letters_));

  // The slot is changed directly and nothing announces it, so each change is followed by an
  // explicit update of the trees.
  slot.AcqKey = 7;
  slot.Kind = MeasureKind::Static;
  letters_->UpdateFootprintTrees();
  EXPECT_TRUE(still->isVisibleTo(letters_));
  EXPECT_FALSE(right->isVisibleTo(letters_));
  EXPECT_EQ(still->topLevelItem(0)->text(0), "Images Empreintes");
  EXPECT_EQ(shownNodes(still), (QStringList{"Normal", "Isopression", "Centres de pression"}));

  slot.Kind = MeasureKind::Dynamic;
  letters_->UpdateFootprintTrees();
  EXPECT_TRUE(right->isVisibleTo(letters_));
  // For a dynamic measurement the first tree turns into the left foot's and the second one appears
  // for the right.
  EXPECT_EQ(still->topLevelItem(0)->text(0), "Images - Pied gauche");
  EXPECT_EQ(right->topLevelItem(0)->text(0), "Images - Pied droit");
  EXPECT_EQ(shownNodes(still).size(), 5);
}

// A letter of three pages: each paragraph after the first begins a page.
void ThreePages(QTextEdit& editor) {
  editor.clear();
  QTextCursor c = editor.textCursor();
  for (int page = 1; page <= 3; ++page) {
    QTextBlockFormat f;
    if (page > 1) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // The first page uses the paragraph that clear() leaves. A new block there would put an empty
    // paragraph ahead of the letter.
    if (page > 1) c.insertBlock(f);
    c.insertText(QStringLiteral("Page %1 du courrier").arg(page));
  }
}

TEST_P(LetterEditor, WithThePreviewEveryPageOfTheLetterIsAPageOfTheReport) {
  ThreePages(*letters_->Editor());
  const std::vector<QImage> pages = LetterPages(*letters_->Editor()->document(), 600);
  ASSERT_EQ(pages.size(), 3u);
  // The pages are drawn at twice the width asked for. The height is worked out in integers from
  // left to right: 600 * 1140 / 807 = 847, then doubled to 1694.
  EXPECT_EQ(pages[0].size(), QSize(1200, 600 * 1140 / 807 * 2));
  LetterReport letter = MakeLetterReport(pages);
  ASSERT_NE(letter.report, nullptr);
  const QString pdf = QString::fromStdString((home_ / "courrier.pdf").string());
  ASSERT_TRUE(letter.report->printToPdf(pdf));
  EXPECT_EQ(pdfPageCount(pdf), 3);
  const QImage second = platform::report::testing::pdfPageImage(pdf, 1, 40);
  EXPECT_FALSE(second.isNull());
}

TEST_P(LetterEditor, WithoutThePreviewTheLetterPrintsUnderTheApplicationsTitle) {
  WritePrintOptions(config_, false, false);
  // The windows already exist at this point, so the title reaches the PDF only if it is looked up
  // when printing.
  config_.ApplicationTitle = "Vard Podologie";
  ThreePages(*letters_->Editor());
  PrintedPdfs printed;
  letters_->B_Lettre_PrintClick();
  ASSERT_EQ(printed.count(), 1);
  EXPECT_EQ(pdfPageCount(printed.last()), 3);
  // The words can be found in the PDF, so this path prints the letter as text, where the report
  // above is built from page images.
  EXPECT_TRUE(pdfText(printed.last()).contains("Page 3 du courrier"));
  EXPECT_EQ(platform::report::testing::pdfTitle(printed.last()), "Vard Podologie");
}

INSTANTIATE_PROGRAM_DB_TEST(LetterEditor);

}  // namespace
}  // namespace vard99::testing

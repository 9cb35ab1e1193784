// Pictures of the letter editor (a letter with the practice header, merge fields, bullets
// and a picture) and of the documents list in its two modes, on a fresh SQLite database,
// written into the build folder's screenshots/.
#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <filesystem>
#include <fstream>

#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
#include "records/tests/record_screenshot_home.h"
#include "records/tfm_courrier.h"
#include "records/tfm_load_docs.h"
#include "shell/configuration.h"
#include "shell/tf_data.h"

namespace vard99 {
namespace {

namespace db = platform::db;
namespace fs = std::filesystem;
using testing::AddRow;
using testing::SavePicture;

// Seeds a fresh database with one practice, one patient, one examination and five documents, then
// shows the letter editor and the documents list over them and saves each window as a PNG. SetUp
// writes the rows through AddRow first and opens TF_Data afterwards, with its patient and
// examination tables placed on the new rows. Each test builds its window on config_ and data_,
// waits until it is exposed and hands it to SavePicture. TearDown lets data_ go before the base
// class withdraws the responder.
class LettersScreenshot : public testing::RecordScreenshotTest {
 protected:
  void SetUp() override {
    RecordScreenshotTest::SetUp();
    // An ASSERT in the base SetUp returns only from the function it stands in, so a failed set-up
    // has to be noticed here, before fresh_ is used.
    if (HasFatalFailure()) return;
    const fs::path home = platform::homeFolder();
    config_.DocumentsFolder = home / "Documents";
    config_.MailsFolder = config_.DocumentsFolder / "Mails";
    config_.AttachedFolder = config_.DocumentsFolder / "Attached";
    config_.ShortDateFormat = "dd/mm/yyyy";
    // create_directories makes missing parents too, so DocumentsFolder, which holds both, needs no
    // entry of its own.
    for (const fs::path& f : {config_.MailsFolder, config_.AttachedFolder}) fs::create_directories(f);
    db::Database& base = fresh_->db();
    AddRow(base, "Clefs", {{"Nom", db::Value("Cabinet de podologie du Parc")},
                           {"Adresse", db::Value("12 avenue des Tilleuls\r\n69003 Lyon")},
                           {"Tel", db::Value("04 78 00 00 00")},
                           {"Mail", db::Value("contact@podo-parc.fr")},
                           {"Web", db::Value("www.podo-parc.fr")}});
    patient_ = AddRow(base, "Patient", {{"NOM", db::Value("DURAND")}, {"PRENOM", db::Value("Léa")},
                                        {"BIRTHDT", db::Value(QDate(1979, 5, 2))},
                                        {"ADRESSE", db::Value("3 rue Haute")},
                                        {"CP", db::Value("69001")}, {"VILLE", db::Value("Lyon")}});
    exam_ = AddRow(base, "Examen", {{"FK_PAT", db::Value(patient_)},
                                    {"DATE_EXA", db::Value(QDate(2026, 3, 14))},
                                    {"INTITULE", db::Value("Bilan podologique annuel")},
                                    {"FLAG1", db::Value(3)}});
    // DATE_COURRIER is given as text in the day, month, year order of ShortDateFormat, while
    // DATE_EXA above takes a QDate.
    const struct {
      const char* nom;
      int type;
      const char* date;
    } docs[] = {{"Radio_cheville.jpg", 4, "02/03/2026"}, {"Compte_rendu_IRM.pdf", 3, "10/03/2026"},
                {"Ordonnance.docx", 2, "14/03/2026"},    {"DURAND_Léa_001.rtf", 1, "14/03/2026"},
                {"DURAND_Léa_002.rtf", 1, "15/03/2026"}};
    for (const auto& d : docs)
      AddRow(base, "Docs", {{"NOM", db::Value(d.nom)}, {"TYPE", db::Value(d.type)},
                            {"DATE_COURRIER", db::Value(d.date)}, {"FK_PAT", db::Value(patient_)},
                            {"FK_EXA", db::Value(exam_)}});
    data_ = std::make_unique<TF_Data>(config_);
    // The tests pass the windows no key, only *data_, so the rows these two tables stand on are
    // what ties a window to this patient and examination.
    ASSERT_TRUE(data_->tPat.locate("PK_PAT", db::Value(patient_)));
    ASSERT_TRUE(data_->tExa.locate("PK_EXA", db::Value(exam_)));
  }
  void TearDown() override {
    data_.reset();
    RecordScreenshotTest::TearDown();
  }

  std::unique_ptr<TF_Data> data_;
  int64_t patient_ = 0, exam_ = 0;
};

TEST_F(LettersScreenshot, ALetterWithHeaderFieldsBulletsAndAPicture) {
  TfmCourrier letters(config_, *data_);
  letters.resize(1100, 720);
  letters.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&letters));
  QTextEdit& editor = *letters.Editor();
  letters.InsertPracticeHeader();
  // textCursor() returns a copy. It is handed back with setTextCursor before each InsertField and
  // before InsertPicture, and fetched again after each field, so that text and fields follow one
  // another in order.
  QTextCursor c = editor.textCursor();
  c.insertBlock();
  c.insertText(QString::fromUtf8("Lyon, le "));
  editor.setTextCursor(c);
  letters.InsertField(1);
  c = editor.textCursor();
  c.insertBlock();
  c.insertBlock();
  c.insertText(QString::fromUtf8("Cher confrère,"));
  c.insertBlock();
  c.insertBlock();
  c.insertText(QString::fromUtf8("J'ai reçu en consultation "));
  editor.setTextCursor(c);
  letters.InsertField(2);
  c = editor.textCursor();
  c.insertText(QString::fromUtf8(", née le "));
  editor.setTextCursor(c);
  letters.InsertField(3);
  c = editor.textCursor();
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  c.insertText(QString::fromUtf8(". Conclusions de l'examen :"), bold);
  c.insertBlock();
  // The empty format ends the bold, which the cursor would otherwise carry into the bullets.
  c.insertText(QString::fromUtf8("appui médial marqué à gauche"), QTextCharFormat());
  c.createList(QTextListFormat::ListDisc);
  c.insertBlock();
  c.insertText(QString::fromUtf8("semelles orthopédiques conseillées"));
  c.insertBlock();
  // The block after the last bullet is still a list item. remove() takes it out but leaves it the
  // list's indent, so that is cleared as well. The format is read after the removal, since an
  // earlier copy would put the block back into the list.
  c.currentList()->remove(c.block());
  QTextBlockFormat plain = c.blockFormat();
  plain.setIndent(0);
  c.setBlockFormat(plain);
  editor.setTextCursor(c);
  QImage footprint(240, 180, QImage::Format_RGB32);
  footprint.fill(Qt::white);
  {
    // The inner block ends the painter before the image is handed to the editor.
    QPainter p(&footprint);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(220, 60, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(50, 20, 50, 140));
    p.setBrush(QColor(40, 110, 210));
    p.drawEllipse(QRect(140, 20, 50, 140));
  }
  letters.InsertPicture(footprint, 300, 400);
  SavePicture(letters, "letter_editor.png");
  // The responder answers whatever is asked, so an unexpected message would not stop the test;
  // each one is turned into a failure here.
  for (const auto& asked : responder_.asked()) ADD_FAILURE() << asked.text;
}

TEST_F(LettersScreenshot, TheExaminationsDocuments) {
  TfmLoadDocs list(config_, *data_);
  list.Prepare(kDocsOfExam);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  EXPECT_EQ(list.windowTitle(), QString::fromUtf8("Documents liés"));
  SavePicture(list, "documents_lies.png");
}

TEST_F(LettersScreenshot, ThePatientsLetters) {
  TfmLoadDocs list(config_, *data_);
  list.Prepare(kLettersOfPatient);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  EXPECT_EQ(list.windowTitle(), QString::fromUtf8("Courriers antérieurs"));
  SavePicture(list, "courriers_anterieurs.png");
}

}  // namespace
}  // namespace vard99

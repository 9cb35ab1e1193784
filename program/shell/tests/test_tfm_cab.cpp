// The practice identity form, offscreen, on both engines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "platform/tests/qt_test_app.h"
#include "shell/logo_picture.h"
#include "shell/tests/program_db_fixture.h"
#include "shell/tf_data.h"
#include "shell/tfm_cab.h"

namespace vard99 {
namespace {

namespace db = platform::db;

// Drives the practice identity form with key strokes, clicks and closes, then reads the Clefs
// table back by SQL to see what was really stored. Typed fields reach the table when the form
// closes, whereas choosing or clearing a logo writes at once. A scripted responder stands in for
// the dialogs: answers are queued before the click that asks, and the questions put are recorded.
// Forms share the fixture's data module, so a second form shows what the first one stored.
class TfmCabTest : public ProgramDbTest {
 protected:
  void SetUp() override {
    ProgramDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    platform::setResponderForTests(&responder_);
    // The suffix matters: QImage::save picks the file format from it.
    logo_ = QString::fromStdString((fresh().folder() / "logo.jpg").string());
    // Twice as wide as high, which the fitted size in the logo test relies on.
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(logo_));
  }
  void TearDown() override {
    // The responder is a member of the fixture, so the global pointer to it must be dropped before
    // the fixture goes.
    platform::setResponderForTests(nullptr);
    ProgramDbTest::TearDown();
  }

  template <class W>
  W* child(TfmCab& form, const char* name) {
    // findChild gives null for a wrong name or a wrong widget type; the message then names the
    // control.
    W* w = form.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // The Clefs rows as stored: "Nom|Tel|Logo".
  std::vector<std::string> rows() {
    // In SQL, joining a NULL gives NULL for the whole text, hence the COALESCE. A NULL logo and an
    // empty one therefore both read as "Cabinet||".
    return texts(
        "SELECT COALESCE(\"Nom\", '') || '|' || COALESCE(\"Tel\", '') || '|' || "
        "COALESCE(\"Logo\", '') FROM \"Clefs\"");
  }
  void storeRow(const std::string& name, const std::string& logo) {
    // An empty logo is stored as NULL, not as an empty text.
    ASSERT_OK(db().execute("INSERT INTO \"Clefs\" (\"Nom\", \"Logo\") VALUES (?, ?)",
                           {name, logo.empty() ? db::Value() : db::Value(logo)}));
    // The INSERT goes round the cursor, which has to be read again before a form can show the row.
    ASSERT_OK(data().tClefs.refresh());
  }

  platform::ScriptedResponder responder_;
  QString logo_;
};

TEST_P(TfmCabTest, EnterOnTheSecondLineOfTheNameAddsNoThirdLine) {
  TfmCab form(config_, data());
  form.show();
  auto* name = child<QPlainTextEdit>(form, "T_NOM");
  name->setFocus();
  QTest::keyClicks(name, "Cabinet");
  QTest::keyClick(name, Qt::Key_Return);
  QTest::keyClicks(name, "Podologie");
  // The first Return opened line two; from there both Return and the keypad's Enter are swallowed,
  // so " du Parc" continues the same line.
  QTest::keyClick(name, Qt::Key_Return);
  QTest::keyClick(name, Qt::Key_Enter);
  QTest::keyClicks(name, " du Parc");
  EXPECT_EQ(name->toPlainText(), "Cabinet\nPodologie du Parc");
}

TEST_P(TfmCabTest, TheMemosKeepToTheirColumnsWidths) {
  TfmCab form(config_, data());
  auto* name = child<QPlainTextEdit>(form, "T_NOM");
  auto* address = child<QPlainTextEdit>(form, "T_Adresse");
  // Set by program, not typed: the limit holds for this way in too, cutting 130 characters to 120
  // and, for the address, 300 to 255.
  name->setPlainText(QString(130, 'n'));
  address->setPlainText(QString(300, 'a'));
  EXPECT_EQ(name->toPlainText().size(), 120);
  EXPECT_EQ(address->toPlainText().size(), 255);
}

// On an empty Clefs table, closing through the window manager stores what was typed
// in one new row; the next close edits that row.
TEST_P(TfmCabTest, ClosingStoresTheTypedFieldsInOneRow) {
  {
    // The inner block destroys this form before the second one is made, so the second can only
    // show what was stored.
    TfmCab form(config_, data());
    form.show();
    EXPECT_EQ(count("Clefs"), 0);
    QTest::keyClicks(child<QPlainTextEdit>(form, "T_NOM"), "Cabinet du Parc");
    QTest::keyClicks(child<QLineEdit>(form, "T_Tel"), "01 02 03 04 05");
    EXPECT_EQ(count("Clefs"), 0);  // nothing before the close
    EXPECT_TRUE(form.close());
  }
  EXPECT_THAT(rows(), ::testing::ElementsAre("Cabinet du Parc|01 02 03 04 05|"));
  TfmCab again(config_, data());
  again.show();
  EXPECT_EQ(child<QLineEdit>(again, "T_Tel")->text(), "01 02 03 04 05");
  child<QLineEdit>(again, "T_Tel")->setText("09");
  EXPECT_TRUE(again.close());
  // Still one row, with the name kept although only the telephone was changed.
  EXPECT_THAT(rows(), ::testing::ElementsAre("Cabinet du Parc|09|"));
}

TEST_P(TfmCabTest, ClosingAnEmptyFormOnAnEmptyTableAddsNoRow) {
  TfmCab form(config_, data());
  form.show();
  // With nothing typed, the missing name is not asked for: the form closes without a message.
  EXPECT_TRUE(form.close());
  EXPECT_EQ(count("Clefs"), 0);
  EXPECT_TRUE(responder_.asked().empty());
}

// The name is the row's key: without it the form says so and stays open with what
// was typed.
TEST_P(TfmCabTest, WithoutANameNothingIsStoredAndTheFormStaysOpen) {
  TfmCab form(config_, data());
  form.show();
  QTest::keyClicks(child<QLineEdit>(form, "T_Web"), "www.parc.fr");
  // QWidget::close returns false when the close event is refused.
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(child<QLineEdit>(form, "T_Web")->text(), "www.parc.fr");
  EXPECT_EQ(count("Clefs"), 0);
  ASSERT_EQ(responder_.asked().size(), 1u);
  EXPECT_EQ(responder_.asked()[0].text, "Veuillez saisir le nom du cabinet.");
  QTest::keyClicks(child<QPlainTextEdit>(form, "T_NOM"), "Parc");
  EXPECT_TRUE(form.close());
  // Exactly one row: the refused close left no half-filled row behind.
  EXPECT_EQ(count("Clefs"), 1);
}

TEST_P(TfmCabTest, ALogoIsChosenStoredShownAndClearedForTheNextCreation) {
  storeRow("Cabinet", "");
  {
    TfmCab form(config_, data());
    form.show();
    EXPECT_TRUE(form.imLogo()->picture().isNull());
    // Queued first, because the dialog is asked for and answered within click().
    responder_.answer(platform::Answer::Ok, logo_.toStdString());
    child<QPushButton>(form, "btLoadLogo")->click();
    ASSERT_EQ(responder_.asked().size(), 1u);
    EXPECT_EQ(responder_.asked()[0].caption, "Ouvrir une image");
    EXPECT_EQ(responder_.asked()[0].kind, platform::PromptKind::OpenFile);
    // The path is in the table while the form is still open.
    EXPECT_THAT(rows(), ::testing::ElementsAre("Cabinet||" + logo_.toStdString()));
    // picture() keeps the full 200 by 100, while the pixmap is the fitted copy: at 123 wide, half
    // is 61.5, cut to 61.
    EXPECT_EQ(form.imLogo()->picture().size(), QSize(200, 100));
    ASSERT_FALSE(form.imLogo()->pixmap().isNull());
    EXPECT_EQ(form.imLogo()->pixmap().width(), 123);  // fitted, proportions kept
    EXPECT_EQ(form.imLogo()->pixmap().height(), 61);
    // A cancelled choice changes nothing.
    child<QPushButton>(form, "btLoadLogo")->click();
    // No answer was queued for the second click, which counts as a cancel.
    EXPECT_THAT(rows(), ::testing::ElementsAre("Cabinet||" + logo_.toStdString()));
    child<QPushButton>(form, "btClear")->click();
    EXPECT_THAT(rows(), ::testing::ElementsAre("Cabinet||"));
    EXPECT_TRUE(form.imLogo()->pixmap().isNull());
  }
  // A new form reads the row afresh, so it shows that the clearing was stored and not just
  // displayed.
  TfmCab next(config_, data());
  EXPECT_TRUE(next.imLogo()->picture().isNull());
  EXPECT_EQ(next.imLogo()->path(), "");
}

TEST_P(TfmCabTest, ALogoWhoseFileHasGoneStaysStoredAndIsNotShown) {
  // This file is never created; only its path goes into the row.
  const std::string gone = (fresh().folder() / "gone.jpg").string();
  storeRow("Cabinet", gone);
  TfmCab form(config_, data());
  form.show();
  EXPECT_TRUE(form.imLogo()->picture().isNull());
  EXPECT_TRUE(form.imLogo()->pixmap().isNull());
  EXPECT_TRUE(form.close());
  // Closing must keep the stored path even though no picture could be loaded from it.
  EXPECT_THAT(rows(), ::testing::ElementsAre("Cabinet||" + gone));
}

TEST_P(TfmCabTest, EscapePressesAucunLogo) {
  storeRow("Cabinet", logo_.toStdString());
  TfmCab form(config_, data());
  form.show();
  // Makes sure a logo was there to lose before Escape is pressed.
  EXPECT_FALSE(form.imLogo()->picture().isNull());
  QTest::keyClick(&form, Qt::Key_Escape);
  // Escape clears the logo in the table at once and does not close the form.
  EXPECT_TRUE(form.isVisible());
  EXPECT_THAT(rows(), ::testing::ElementsAre("Cabinet||"));
}

INSTANTIATE_PROGRAM_DB_TEST(TfmCabTest);

}  // namespace
}  // namespace vard99

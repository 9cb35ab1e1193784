// The clinician's main road, end to end on the started library, a simulated standing
// plate and a fresh database of each engine: a patient, an examination, a static
// recorded, its footprint on the Analyse page, saved as a picture and copied.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <array>
#include <fstream>
#include <utility>

#include "platform/paint_box.h"
#include "shell/tests/modal_steps.h"
#include "shell/tests/started_library/main_road_fixture.h"
#include "shell/long_lived.h"

namespace vard99::testing {
namespace {

// Drives the main window from a patient, new or picked in the chooser, through a recorded static
// to the Analyse page, then compares the stored rows with what the screen, the saved picture and
// the clipboard hold. Both ways of reaching the patient end in one shared check, which is handed
// the patient's key and relies on the database holding a single measurement. The remaining tests
// repeat the road for several patients, delete a measurement inside the modal chooser, compare the
// unit labels with the configuration and import a coupling file. Answers to prompts are queued
// before the action that asks for them.
class MainRoad : public MainRoadTest {
 protected:
  // What the road ends with, whichever way the patient was reached.
  void ExpectTheFootprintShownSavedAndCopied(int64_t patient) {
    // The counts are fatal checks because the queries below take element [0] of their result
    // without looking at its size. With exactly one measurement they need neither a key nor an
    // ORDER BY.
    ASSERT_EQ(count("Mesure"), 1);
    ASSERT_EQ(count("Data"), 1);
    EXPECT_EQ(texts("SELECT \"TYPE\" FROM \"Mesure\"")[0], "S");
    const int64_t exam = std::stoll(texts("SELECT \"FK_EXA\" FROM \"Mesure\"")[0]);
    // Follows the keys upwards: the measurement's FK_EXA gives the examination, whose FK_PAT must
    // be the patient handed in. On the chooser's road ABEL is stored too, so a static filed under
    // the wrong patient shows here.
    EXPECT_EQ(texts("SELECT \"FK_PAT\" FROM \"Examen\" WHERE \"PK_EXA\" = ?", {exam})[0],
              std::to_string(patient));
    EXPECT_EQ(main().PC_PAGE()->currentIndex(), kPageAnalyse);
    ASSERT_TRUE(single_->isVisible()) << "the single footprint view shows the static";
    auto* box = single_->findChild<platform::PaintBox*>("pbDessin2");
    ASSERT_NE(box, nullptr);
    // Drawing is asked for directly, so the image measured next does not depend on a paint event
    // having been processed.
    box->drawNow();
    EXPECT_GT(ColouredShare(box->image()), 0.01) << "the footprint is drawn";

    // The measurement popup of the drawing area: "Enregistrer dans un fichier".
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), box->mapToGlobal(QPoint(20, 20)));
    // sendEvent delivers before it returns, so the menu can be checked on the next lines, and the
    // event may live on the stack.
    QApplication::sendEvent(box, &event);
    auto* menu = main().control<QMenu>("PopMesure");
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(main().PopupComponent(), box);
    menu->close();
    const std::filesystem::path picture = home_ / "Documents" / "statique.jpg";
    // The answer has to be queued before the trigger, because the file question is asked while
    // trigger() is still running. Its text is the path the picture must be saved under.
    responder_.answer(platform::Answer::Ok, picture.string());
    main().control<QAction>("popSaveMes")->trigger();
    QImageReader reader(QString::fromStdString(picture.string()));
    // An unreadable or absent file gives an empty format, so this also shows that a picture was
    // written, and as JPEG whatever its name says.
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage saved = reader.read();
    EXPECT_EQ(saved.size(), QSize(500, 500));
    EXPECT_GT(ColouredShare(saved), 0.01) << "the foot region is not background";

    // Emptied first, so a picture left there earlier cannot pass for the copy. If Ctrl+C copied
    // nothing, the image would be null and its size 0 by 0.
    QApplication::clipboard()->clear();
    QTest::keyClick(&main(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(500, 500));
  }
};

TEST_P(MainRoad, ANewPatientsStaticIsShownSavedAndCopied) {
  CreatePatient();
  ASSERT_EQ(count("Patient"), 1);
  EXPECT_EQ(main().PC_PAGE()->currentIndex(), kPageExamen) << "the examination opens";
  RecordStatic();
  ASSERT_EQ(count("Examen"), 1);
  // The only patient row, as asserted above, so [0] is the one just created.
  ExpectTheFootprintShownSavedAndCopied(std::stoll(texts("SELECT \"PK_PAT\" FROM \"Patient\"")[0]));
}

// The long-lived chooser follows the cursors while the main window inserts: every new
// patient, examination and measurement after the first is stored whole, as the first is.
TEST_P(MainRoad, EveryNewPatientExaminationAndStaticIsStoredWhole) {
  // The same first name is used throughout, so only the family name tells the three rows apart.
  const QString names[] = {"ROUSSEAU", "LEBLANC", "MARTIN"};
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    CreatePatient(name, QStringLiteral("Camille"));
    EXPECT_EQ(main().PC_PAGE()->currentIndex(), kPageExamen) << "the examination opens";
    RecordStatic();
    EXPECT_EQ(main().PC_PAGE()->currentIndex(), kPageAnalyse);
  }
  EXPECT_EQ(count("Patient"), 3);
  EXPECT_EQ(count("Examen"), 3);
  EXPECT_EQ(count("Mesure"), 3);
  // Ordering by key gives the order of insertion, which must be the order of the loop.
  EXPECT_EQ(texts("SELECT \"NOM\" FROM \"Patient\" ORDER BY \"PK_PAT\""),
            (std::vector<std::string>{"ROUSSEAU", "LEBLANC", "MARTIN"}));
  // Each examination its patient's, each static its examination's: no empty row.
  EXPECT_EQ(texts("SELECT COUNT(*) FROM \"Examen\" WHERE \"FK_PAT\" IS NULL OR "
                  "\"DATE_EXA\" IS NULL")[0],
            "0");
  EXPECT_EQ(texts("SELECT COUNT(*) FROM \"Mesure\" WHERE \"FK_EXA\" IS NULL OR "
                  "\"FK_DAT\" IS NULL OR \"TYPE\" <> 'S'")[0],
            "0");
  // Three distinct keys over three rows mean one examination per patient. The row counts alone
  // would also accept three examinations all filed under ROUSSEAU.
  EXPECT_EQ(texts("SELECT COUNT(DISTINCT \"FK_PAT\") FROM \"Examen\"")[0], "3");
  EXPECT_EQ(texts("SELECT COUNT(DISTINCT \"FK_EXA\") FROM \"Mesure\"")[0], "3");
  // Errors told to the user reach the responder and not the test, so they are looked for here.
  // Otherwise a refused write could pass behind a plausible row count.
  for (const platform::PromptRequest& shown : responder_.asked())
    EXPECT_NE(shown.icon, platform::PromptIcon::Error) << shown.text;
}

TEST_P(MainRoad, TheAnalysisViewsShowTheUnitsOnceTheMainWindowIsShown) {
  // With empty units the comparisons below would accept labels that were never filled in.
  ASSERT_FALSE(config_.Units.Surface.isEmpty());
  ASSERT_FALSE(config_.Units.Pressure.isEmpty());
  auto* dyn = app_->Window("TfmAnaDyn");
  ASSERT_NE(dyn, nullptr);
  // In each pair of label names the first shows the surface unit and the second the pressure unit;
  // the loop relies on that order.
  const std::pair<QWidget*, std::array<const char*, 2>> views[] = {
      {single_, {"lblSurfTotal", "lbl_T_PMax"}}, {dyn, {"lblCompSurfLeft", "lblCompPMaxRight"}}};
  for (const auto& [view, labels] : views) {
    EXPECT_EQ(view->findChild<QLabel*>(labels[0])->text(), config_.Units.Surface) << labels[0];
    EXPECT_EQ(view->findChild<QLabel*>(labels[1])->text(), config_.Units.Pressure) << labels[1];
  }
}

TEST_P(MainRoad, AnExistingPatientChosenInTheChooserTakesTheSameRoad) {
  // ABEL is stored first, so a chooser that ignored the typed "DUR" and stayed on the first row
  // would end on the wrong patient.
  add("Patient", {{"NOM", "ABEL"}, {"PRENOM", "Jean"}, {"POIDS", "80"}});
  const int64_t patient = add("Patient", {{"NOM", "DURAND"},
                                          {"PRENOM", "Lea"},
                                          {"POIDS", "64"},
                                          {"TAILLE", "168"},
                                          {"POINTURE", "38,5"},
                                          {"BIRTHDT", QDate(1980, 5, 4)}});
  // The rows were added outside the main window's patient cursor, which has to be refreshed to see
  // them.
  ASSERT_OK(data().tPat.refresh());
  ChoosePatient("DUR");
  EXPECT_EQ(data().tPat.value("PK_PAT").asInt64(), patient);
  RecordStatic();
  ExpectTheFootprintShownSavedAndCopied(patient);
}

// The outside program's three new patients reach the main window as one coupling file
// while the chooser follows the patient cursor: each is stored whole.
TEST_P(MainRoad, AMeasurementDeletedFromTheChooserIsGoneFromItsGrid) {
  CreatePatient();
  RecordStatic();
  ASSERT_EQ(count("Mesure"), 1);
  chooseTab(kPageAcquisition);
  TfmLoad& chooser = *chooser_;
  // No grid can have -1 rows, so a step that never ran fails the checks at the end and cannot look
  // like an empty grid.
  int before = -1, after = -1;
  // The first function tells when the chooser is on screen, the second is the way out that closes
  // it. The step has to be prepared and started before the button is clicked, since that click
  // does not return while the chooser is open.
  ModalSteps steps([&chooser] { return chooser.isVisible(); }, [&chooser] { chooser.done(kLoadCancelled); });
  steps.add([&] {
    chooser.findChild<QWidget*>("PageControl")->setProperty("currentIndex", int(LoadPage::Mesure));
    const QAbstractItemModel* rows = chooser.Grid(LoadPage::Mesure)->model();
    before = rows->rowCount();
    // Queued ahead of the click, because the deletion is confirmed inside it.
    responder_.answer(platform::Answer::Ok);  // "Voulez-vous supprimer cette mesure ?"
    chooser.findChild<QPushButton*>("btnDelete")->click();
    // Read while the chooser is still open: the grid itself must have dropped the row, not merely
    // show it gone at the next opening.
    after = rows->rowCount();
    // Ends the modal chooser, which lets the click on B_Mes_Load return to the test.
    chooser.done(kLoadCancelled);
  });
  steps.start();
  ctl("B_Mes_Load")->click();
  steps.stop();
  EXPECT_TRUE(steps.empty()) << "the chooser was shown";
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 0) << "the row is gone from the chooser";
  EXPECT_EQ(count("Mesure"), 0);
}

TEST_P(MainRoad, ThreeAddRecordsOfACouplingFileStoreThreeWholePatients) {
  config_.LinkFolder = home_ / "link";
  std::filesystem::create_directories(config_.LinkFolder);
  std::string file;
  for (const char* nom : {"ROUSSEAU", "LEBLANC", "MARTIN"}) {
    // One record is seventeen lines, from "A" to the closing "#". Fields are known by their
    // position alone: the first line comes back in FLAG, the sixth (62) in POIDS and the seventh
    // (168) in TAILLE, so a line added or left out shifts all that follow.
    for (const std::string& line : {std::string("A"), std::string(nom), std::string("Camille"),
                                   std::string("02/06/1984"), std::string("2"), std::string("62"),
                                   std::string("168"), std::string("39"), std::string("1 rue"),
                                   std::string("Lyon"), std::string("69001"), std::string("0102"),
                                   std::string("0607"), std::string("c@example.org"),
                                   std::string("Note"), std::string("0"), std::string("#")})
      file += line + "\r\n";
  }
  // The unnamed stream is closed at the end of the statement, so the file is complete on disk
  // before the message is sent. Binary mode keeps the \r\n ends as built.
  std::ofstream(config_.LinkFolder / "EXCHANGE.TXT", std::ios::binary) << file;
  LongLived<TfmOptions>()->Edit([](Settings& s) { s.Link = true; });
  // A direct call and not a posted message: the import is over when it returns, the file has been
  // consumed and the rows can be queried.
  main().windowMessage(32531, 0, 0);
  EXPECT_FALSE(std::filesystem::exists(config_.LinkFolder / "EXCHANGE.TXT"));
  EXPECT_EQ(texts("SELECT \"NOM\" FROM \"Patient\" ORDER BY \"PK_PAT\""),
            (std::vector<std::string>{"ROUSSEAU", "LEBLANC", "MARTIN"}));
  // All conditions sit in one query, so a patient counts only if every listed field arrived. One
  // shifted field in one record would give 2 instead of 3.
  EXPECT_EQ(texts("SELECT COUNT(*) FROM \"Patient\" WHERE \"PRENOM\" = 'Camille' AND "
                  "\"BIRTHDT\" IS NOT NULL AND \"POIDS\" = '62' AND \"TAILLE\" = '168' AND "
                  "\"VILLE\" = 'Lyon' AND \"MAIL\" = 'c@example.org' AND \"FLAG\" = 'A'")[0],
            "3");
  for (const platform::PromptRequest& shown : responder_.asked())
    EXPECT_NE(shown.icon, platform::PromptIcon::Error) << shown.text;
}

INSTANTIATE_PROGRAM_DB_TEST(MainRoad);

}  // namespace
}  // namespace vard99::testing

// Pictures of Harvel's windows as a user sees them, taken under a virtual X server
// (ctest label "screenshot"); the PNGs go to $VARD_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <fstream>

#include "maintenance/import/tests/access_test_source.h"
#include "maintenance/import/tests/earlier_source.h"
#include "maintenance/import/tests/merge_source.h"
#include "maintenance/import/tfm_db_import.h"
#include "maintenance/import/tfm_gavotrix.h"
#include "maintenance/import/tfm_lumbrack.h"
#include "maintenance/import/tfm_mdb_import.h"
#include "maintenance/import/tfm_noxel.h"
#include "maintenance/schema/create_database.h"
#include "maintenance/tf_data.h"
#include "maintenance/tfm_analyse.h"
#include "maintenance/tfm_compress.h"
#include "maintenance/tfm_exp.h"
#include "maintenance/tfm_main.h"
#include "platform/db/db.h"
#include "platform/prompt.h"

namespace harvel {
namespace {

namespace fs = std::filesystem;

// Fills a temporary SQLite database, and for the wizards a made-up source, drives a window through
// its click handlers and saves a picture of the pages worth seeing. The fixture builds the
// database and its data module anew for each test and answers prompts by script, so no dialog
// waits for a user. The tests check little beyond the steps having worked; the pictures are the
// result. The application object comes first, since no widget can exist without it, and it is
// shared by the tests and never deleted.
QApplication& app() {
  // QApplication keeps a reference to argc and uses argv for as long as it lives, so these have to
  // be static like the instance.
  static int argc = 1;
  static char name[] = "harvel_screenshots";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = new QApplication(argc, argv);
  return *instance;
}

// Without VARD_SCREENSHOT_DIR the pictures go to the current directory. The folder is created if
// needed, because QPixmap::save does not create it.
QString shotPath(const char* name) {
  const QString dir = qEnvironmentVariable("VARD_SCREENSHOT_DIR", QDir::currentPath());
  QDir().mkpath(dir);
  return dir + "/" + name;
}

// Shows the window, lets it paint, and saves its picture.
void shoot(QWidget& window, const char* file) {
  window.show();
  // A failed assertion leaves this helper but not the test that called it: the test is marked as
  // failed and still goes on to its next step.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Being exposed does not mean that the layout and the first paint are done; the wait runs the
  // event loop for 200 ms to let them finish before the grab.
  QTest::qWait(200);
  const QPixmap picture = window.grab();
  ASSERT_FALSE(picture.isNull());
  ASSERT_TRUE(picture.save(shotPath(file)));
}

// Each test gets its own folder, database and data module. A fatal failure in SetUp keeps the test
// body from running, so the bodies use data_ without checking it.
class Screenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    // Set before the data module is created, so that a prompt raised while it opens is answered
    // too.
    platform::setResponderForTests(&prompts_);
    home_ = fs::path(dir_.path().toStdString());
    fs::create_directories(home_ / "DATA");
    ASSERT_TRUE(
        schema::createSqliteDatabase(home_ / "DATA" / platform::db::Alias::kSqliteFileName).ok());
    data_ = std::make_unique<TF_Data>(home_);
    ASSERT_TRUE(data_->DataModuleCreate());
  }
  // The responder is a member of the fixture, so the global pointer to it is cleared before the
  // fixture is destroyed.
  void TearDown() override { platform::setResponderForTests(nullptr); }

  // Members are destroyed in reverse order: data_ goes first, while the temporary folder holding
  // its database still exists, and dir_ then removes that folder.
  platform::ScriptedResponder prompts_;
  QTemporaryDir dir_;
  fs::path home_;
  std::unique_ptr<TF_Data> data_;
};

TEST_F(Screenshots, MainWindow) {
  TfmMain window(*data_, {});
  shoot(window, "harvel_main.png");
}

TEST_F(Screenshots, CompressionWindowAfterARun) {
  // Three acquisitions: two to compress, one whose images were lost.
  platform::db::Table t(data_->DB);
  ASSERT_TRUE(t.open("Data").ok());
  for (const int images : {10, 40, 10}) {
    ASSERT_TRUE(t.append().ok());
    ASSERT_TRUE(t.setValues({{"NbImages", platform::db::Value(int64_t{images})},
                             {"DimImage", platform::db::Value(int64_t{2304})}}));
    // The row of 40 images is the lost one: it announces 40 images and stores an empty blob. The
    // two others store 10 x 2304 = 23040 bytes.
    platform::db::Bytes blob(images == 40 ? 0 : images * 2304, 0);
    // Mostly zeros with a small value at every seventh byte, which leaves plenty to compress: byte
    // 7 gets 7, byte 91 gets 1, and byte 630 gets 0 again.
    for (size_t i = 0; i < blob.size(); i += 7) blob[i] = static_cast<uint8_t>(i % 90);
    ASSERT_TRUE(t.setValue("Data", platform::db::Value(blob)));
    ASSERT_TRUE(t.post().ok());
  }
  t.close();
  TfmCompress window(*data_);
  window.KompressClick();
  shoot(window, "harvel_compress.png");
}

// Appends a row of `table` with the values; its key.
int64_t addRow(platform::db::Database& db, const char* table,
               std::initializer_list<std::pair<std::string_view, platform::db::Value>> values) {
  // Gives -1 when the table does not open or the row is not stored, so callers test for a key
  // above 0. postOrCancel receives the result of setValues, which lets a refused value end the
  // append as well.
  platform::db::Table t(db);
  if (!t.open(table).ok() || !t.append().ok()) return -1;
  if (!t.postOrCancel(t.setValues(values)).ok()) return -1;
  return t.lastInsertId();
}

TEST_F(Screenshots, SynchronisationWindowAfterARun) {
  using platform::db::Value;
  for (const char* name : {"ARNAUD", "BLANC", "CARON", "DUMONT"}) {
    ASSERT_GT(addRow(data_->DB, "Patient", {{"NOM", Value(name)}, {"PRENOM", Value("Marie")}}), 0);
  }
  TfmExp window(*data_);
  ASSERT_TRUE(window.btSynchroClick());
  shoot(window, "harvel_synchro.png");
}

TEST_F(Screenshots, AnalysisWindowAfterTheDatedScan) {
  using platform::db::Value;
  // k runs on across patients and examinations, so the letters repeat after seven: the 18
  // measurements come to 5 S, 3 D, 3 P, 3 C, 2 W and 2 T.
  const char* kinds[] = {"S", "D", "P", "C", "W", "T", "S"};
  int k = 0;
  for (const char* name : {"ARNAUD", "BLANC", "CARON"}) {
    const int64_t patient = addRow(data_->DB, "Patient", {{"NOM", Value(name)}});
    // One examination on either side of 01/01/2009, the date the window starts with, so the
    // filtered counts differ from the totals.
    for (const QDate date : {QDate(2007, 5, 14), QDate(2011, 2, 3)}) {
      const int64_t exam =
          addRow(data_->DB, "Examen", {{"FK_PAT", Value(patient)}, {"DATE_EXA", Value(date)}});
      for (int m = 0; m < 3; ++m) {
        ASSERT_GT(
            addRow(data_->DB, "Mesure", {{"FK_EXA", Value(exam)}, {"TYPE", Value(kinds[k++ % 7])}}),
            0);
      }
    }
  }
  TfmAnalyse window(*data_);
  ASSERT_TRUE(window.btScan1Click(TfmAnalyse::kCount));
  shoot(window, "harvel_analyse.png");
}

// A Lumbrack source of three patients, one of them already in the database, with videos
// whose folder is missing and one measurement whose acquisition row is lost.
void writeLumbrackSource(const fs::path& folder) {
  using platform::db::Value;
  testing::EarlierSource s;
  const char* names[][2] = {{"ARNAUD", "Marie"}, {"BLANC", "Louis"}, {"CARON", "Élise"}};
  for (const auto& n : names)
    s.patients.push_back({{"NAME", Value(n[0])},
                          {"FIRSTNAME", Value(n[1])},
                          {"BIRTHDATE", Value(QDate(1975, 4, 12))}});
  for (int p = 1; p <= 3; ++p)
    s.examinations.push_back(
        {{"FK_PAT", Value(p)}, {"TYPE", Value("Bilan")}, {"MOTIF", Value("Talalgie")}});
  // (m + 1) / 2 gives examinations 1, 1, 2, 2, which leaves the third without a measurement. The
  // types are 1, 2, 0, 1. Measurement 4 points to acquisition 4, and the loop below writes three:
  // this is the lost row.
  for (int m = 1; m <= 4; ++m)
    s.measurements.push_back({{"FK_EXA", Value((m + 1) / 2)},
                              {"FK_DAT", Value(m)},
                              {"TYPE", Value(m % 3)},
                              {"NBIMAGE", Value(20)},
                              {"Video_Left", Value("gauche.avi")}});
  for (int d = 1; d <= 3; ++d)
    s.acquisitions.push_back({{"NbImages", Value(20)},
                              {"Frequence", Value(40)},
                              {"DimImage", Value(2304)},
                              {"Data", Value(platform::db::Bytes(20 * 2304, 7))}});
  s.practice = {{{"NOM", Value("Cabinet")}}};
  std::string error;
  ASSERT_TRUE(testing::writeEarlierSource(folder, s, &error)) << error;
}

TEST_F(Screenshots, LumbrackWizardEachPage) {
  const fs::path source = home_ / "Lumbrack" / "BASE";
  writeLumbrackSource(source);
  ASSERT_GT(addRow(data_->DB, "Users", {{"NOM", platform::db::Value("DUPONT")}}), 0);
  // Same name, first name and birth date as the second patient of the source, which makes it the
  // patient already present.
  ASSERT_GT(addRow(data_->DB, "Patient",
                   {{"NOM", platform::db::Value("BLANC")},
                    {"PRENOM", platform::db::Value("Louis")},
                    {"BIRTHDT", platform::db::Value(QDate(1975, 4, 12))}}),
            0);
  TfmLumbrack window(*data_);
  window.setSourceFolder(source);
  shoot(window, "harvel_lumbrack_1_source.png");
  window.btNextIntroClick();
  // Checks that the first step was accepted; otherwise the next picture would show the source page
  // again under the name of the user page.
  ASSERT_EQ(window.findChild<QStackedWidget*>("Pages")->currentWidget()->objectName(), "pgUser");
  shoot(window, "harvel_lumbrack_2_user.png");
  window.btNextUserClick();
  shoot(window, "harvel_lumbrack_3_summary.png");
  window.btNextImportClick();
  shoot(window, "harvel_lumbrack_4_report.png");
}

// The Lumbrack source serves here as well, under another folder name; the wizard is pictured on
// its first page and nothing is imported.
TEST_F(Screenshots, NoxelWizardFirstPage) {
  const fs::path source = home_ / "Noxel" / "BASE";
  writeLumbrackSource(source);
  TfmNoxel window(*data_);
  window.setSourceFolder(source);
  shoot(window, "harvel_noxel_1_source.png");
}

// A Brennix database of two patients, one of them without first name, with a sequence
// whose sample file is missing.
TEST_F(Screenshots, BrennixWizardFirstAndLastPages) {
  using platform::db::Value;
  const fs::path folder = home_ / "Brennix";
  fs::create_directories(folder / "data");
  // The file holds a single line break and no database. It has to exist for the folder to look
  // like a source, while the rows come from the reader given to the window.
  std::ofstream(folder / TfmMdbImport::kFileName).put('\n');
  const auto fill = [](RowsSource& s) {
    testing::addTable(s, "Types", {{{"Code_Type_Acquisition", Value("STD")}}});
    testing::addTable(s, "Sequences",
                      {{{"Code_Patient", Value("00001")},
                        {"Num_Sequence", Value("3")},
                        {"Type_Sequence", Value("STD")},
                        {"Frequence_Sequence", Value("40")},
                        {"Duree_Sequence", Value("30")},
                        {"Date_Sequence", Value("03/04/05")}}});
    // With no row to take column names from, the empty table has to be given its column by name.
    testing::addTable(s, "Exercices", {}, {"Code_Patient"});
    testing::addTable(s, "Patients",
                      {{{"Code_Patient", Value("00001")},
                        {"Nom_Patient", Value("MOREL")},
                        {"Prenom_Patient", Value("Alice")},
                        {"Date_Naissance_Patient", Value("12/05/1962")}},
                       {{"Code_Patient", Value("00002")}, {"Nom_Patient", Value("PETIT")}}});
  };
  TfmMdbImport window(*data_, TfmMdbImport::Mode::Full, nullptr, testing::readerOf(fill));
  window.setSourceFolder(folder);
  shoot(window, "harvel_brennix_1_source.png");
  // The three steps follow the order of the pages, each one starting from the page the step before
  // it left; the last runs the import whose report is pictured.
  window.btNextIntroClick();
  window.btNextUserClick();
  window.btNextImportClick();
  shoot(window, "harvel_brennix_4_report.png");
}

// A Gavotrix file of patient cards.
TEST_F(Screenshots, GavotrixWizardFirstAndLastPages) {
  using platform::db::Value;
  const fs::path folder = home_ / "Gavotrix";
  fs::create_directories(folder);
  // Two candidate files in one folder, so the source page has more than one to show. Both are
  // placeholders, and the rows come from fill.
  std::ofstream(folder / "Fiches.mdb").put('\n');
  std::ofstream(folder / "Ancien.mdb").put('\n');
  const auto fill = [](RowsSource& s) {
    // The name field of the first card holds two words and that of the second one word, without a
    // birth date, so both forms go through the import.
    testing::addTable(s, "Fiches Signalitiques",
                      {{{"Civilité", Value("Monsieur")},
                        {"Nom", Value("Girard Paul")},
                        {"Date de naissance", Value("1958-02-03 00:00:00")}},
                       {{"Civilité", Value("Madame")}, {"Nom", Value("Lambert")}}});
  };
  TfmGavotrix window(*data_, nullptr, testing::readerOf(fill));
  window.setSourceFolder(folder);
  shoot(window, "harvel_gavotrix_1_source.png");
  // The buttons are pressed by number, in page order; the report is pictured after the last of
  // them.
  window.BtnClick(1);
  window.BtnClick(3);
  window.BtnClick(5);
  shoot(window, "harvel_gavotrix_4_report.png");
}

// A source of the current level with every optional table, its movies folder missing
// and its Documents folder there.
TEST_F(Screenshots, MergeWizardEachPage) {
  using platform::db::Value;
  const fs::path source = home_ / "Autre" / "BASE";
  testing::MergeSource s;
  // The three patients share first name and birth date, so the surname alone tells them apart.
  // BLANC is added to the database below with the same values, to be met as already present.
  for (const char* name : {"ARNAUD", "BLANC", "CARON"})
    s.rows["Patient"].push_back({{"NOM", Value(name)},
                                 {"PRENOM", Value("Marie")},
                                 {"BIRTHDT", Value(QDate(1975, 4, 12))},
                                 {"FK_USE", Value(1)}});
  s.rows["Users"] = {{{"NOM", Value("dupont")}}};
  s.rows["Examen"] = {{{"FK_PAT", Value(1)}, {"INTITULE", Value("Bilan")}}};
  // The first measurement has its acquisition, the one row of Data. The second points to row 9,
  // which does not exist.
  s.rows["Mesure"] = {{{"FK_EXA", Value(1)},
                       {"TYPE", Value("S")},
                       {"FK_DAT", Value(1)},
                       {"VIDEO_LEFT", Value("gauche.avi")}},
                      {{"FK_EXA", Value(1)}, {"TYPE", Value("S")}, {"FK_DAT", Value(9)}}};
  s.rows["Data"] = {{{"NbImages", Value(1)},
                     {"DimImage", Value(2304)},
                     {"Data", Value(platform::db::Bytes(2304, 7))}}};
  s.rows["Path"] = {{{"NOM", Value("Talalgie")}}};
  s.rows["Norme"] = {{{"NOM", Value("Adulte")}}};
  s.rows["Type"] = {{{"CODE", Value("ROMBERG")}}};
  s.rows["Jeu"] = {{{"FK_PAT", Value(1)}, {"DATE_JEU", Value("12/01/2005")}}};
  // The document is named in the table but its file is never written, although the Documents
  // folder is created below.
  s.rows["Docs"] = {{{"FK_PAT", Value(1)}, {"NOM", Value("absent.pdf")}, {"TYPE", Value(1)}}};
  std::string error;
  ASSERT_TRUE(testing::writeMergeSource(source, s, &error)) << error;
  fs::create_directories(home_ / "Autre" / "Documents");
  ASSERT_GT(addRow(data_->DB, "Patient",
                   {{"NOM", Value("BLANC")},
                    {"PRENOM", Value("Marie")},
                    {"BIRTHDT", Value(QDate(1975, 4, 12))}}),
            0);
  TfmDbImport window(*data_);
  window.setSourceFolder(source);
  shoot(window, "harvel_merge_1_source.png");
  window.btNextIntroClick();
  // Unlike the Lumbrack wizard, which stops at pgUser, this one goes from the source page straight
  // to the import page, hence three pictures instead of four.
  ASSERT_EQ(window.findChild<QStackedWidget*>("Pages")->currentWidget()->objectName(), "pgImport");
  shoot(window, "harvel_merge_2_summary.png");
  window.btNextImportClick();
  shoot(window, "harvel_merge_3_report.png");
}

}  // namespace
}  // namespace harvel

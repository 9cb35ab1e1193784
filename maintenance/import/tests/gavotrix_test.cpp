// The Gavotrix patient-file import: a table of patients or of patient cards, found in the
// file's order, with the defaults of the required columns, the age class and the
// navigation by tags.
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>

#include "maintenance/import/tests/access_test_source.h"
#include "maintenance/import/tests/import_test_fixture.h"
#include "maintenance/import/tfm_gavotrix.h"

namespace harvel::testing {
namespace {

namespace fs = std::filesystem;

// Runs the import wizard on tables built in memory, then checks the live patient rows, the report
// and the page it stops on. Two builders make source rows in the two table layouts. The fixture
// puts an empty database file in the source folder and gives the wizard a reader filled by the
// test's lambda. A test calls run() for a whole import, or clicks the buttons itself when a page
// on the way matters. The builders' fixed values reappear in the expectations, so changing one
// means changing both.
Cells gavotrixPatient(const char* last, const char* first, const char* birth) {
  // The sizes cover three inputs at once: zero for FootSize, null for Weight and a real 172 for
  // Height. The first two must come out as the defaults 35 and 50, the last unchanged.
  return {{"PatientID", Value(1)},
          {"LastName", Value(last)},
          {"FirstName", Value(first)},
          {"DateOfBirth", Value(birth)},
          {"Sex", Value("M")},
          {"Telephone1Number", Value("0101")},
          {"Telephone2Number", Value("0202")},
          {"Notes", Value("note")},
          {"FootSize", Value(0.0)},
          {"Weight", Value()},
          {"Height", Value(172.0)}};
}

// A card has one column for the whole name, and takes the birth date as a Value so that a test can
// pass either text or null. Here the weight is zero and the height null, the reverse of the
// patient row's cases.
Cells card(const char* civilite, const char* nom, Value birth) {
  return {
      {"Civilité", Value(civilite)},   {"Nom", Value(nom)},         {"Adresse1", Value("2 place")},
      {"Code Postal", Value("69000")}, {"Ville", Value("Lyon")},    {"Date de naissance", birth},
      {"Tél Dom", Value("0303")},      {"Tél Prof", Value("0404")}, {"Mémo AM", Value("mémo")},
      {"Poids", Value(0.0)},           {"Taille", Value()}};
}

class GavotrixTest : public ImportTest {
 protected:
  fs::path folder() const { return home() / "Gavotrix"; }
  void SetUp() override {
    ImportTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // tested again before anything is prepared here.
    if (IsSkipped() || HasFatalFailure()) return;
    fs::create_directories(folder());
    // The content may be empty because the rows come from the reader given to the wizard; the file
    // is there to be found and listed.
    writeFile(folder() / "Patients.MDB", "");
  }
  std::unique_ptr<TfmGavotrix> wizard(std::function<void(RowsSource&)> fill) {
    return std::make_unique<TfmGavotrix>(*data, nullptr, readerOf(std::move(fill)));
  }
};

TEST_P(GavotrixTest, APatientsRowTakesTheDefaultSizes) {
  auto w = wizard([](RowsSource& s) {
    addTable(s, "Patients", {gavotrixPatient("LEROY", "Jean", "05/06/70")});
  });
  ASSERT_TRUE(run(*w, folder()));
  const auto patients = rows("Patient", "PK_PAT");
  ASSERT_EQ(patients.size(), 1u);
  const LiveRow& p = patients[0];
  EXPECT_EQ(p.at("POINTURE").asString(), "35");
  EXPECT_EQ(p.at("POIDS").asString(), "50");
  EXPECT_EQ(p.at("TAILLE").asString(), "172");
  // The text 05/06/70 is read day first and its two-digit year falls in the 1900s, giving 5 June
  // 1970.
  EXPECT_EQ(p.at("BIRTHDT").asDate(), QDate(1970, 6, 5));
  // The first telephone number goes to TELOFF and the second to TELPRV.
  EXPECT_EQ(p.at("TELOFF").asString(), "0101");
  EXPECT_EQ(p.at("TELPRV").asString(), "0202");
  EXPECT_EQ(p.at("CLASSE").asInt(), 1);
  EXPECT_EQ(control<QLabel>(*w, "dbCountPat")->text(), "1");
}

TEST_P(GavotrixTest, TheChildClassEndsOnTheFifteenthBirthday) {
  const QDate today = QDate::currentDate();
  // Born one day too late to be fifteen today. With today at 10 March 2024 this is 11/03/2009,
  // still class 0, while the date below is 10/03/2009, already class 1.
  const QString almost = today.addYears(-15).addDays(1).toString("dd/MM/yyyy");
  const QString fifteen = today.addYears(-15).toString("dd/MM/yyyy");
  // The adult age of the settings plays no part.
  auto w = wizard([&](RowsSource& s) {
    addTable(s, "Patients",
             {gavotrixPatient("ENFANT", "Un", almost.toUtf8().constData()),
              gavotrixPatient("ADO", "Deux", fifteen.toUtf8().constData())});
  });
  ASSERT_TRUE(run(*w, folder()));
  const auto patients = rows("Patient", "PK_PAT");
  ASSERT_EQ(patients.size(), 2u);
  EXPECT_EQ(patients[0].at("CLASSE").asInt(), 0);
  EXPECT_EQ(patients[1].at("CLASSE").asInt(), 1);
}

TEST_P(GavotrixTest, CardsSplitTheNameAtTheLastBlankAndReadTheTitle) {
  auto w = wizard([](RowsSource& s) {
    // The first card has a title in capitals and a name of three words; the second has a name
    // without a blank and no birth date, so both fallbacks are reached.
    addTable(s, "Fiches Signalitiques",
             {card("MONSIEUR", "Aaa Bbb Ccc", Value("1961-07-08 00:00:00")),
              card("Madame", "Seul", Value())});
  });
  ASSERT_TRUE(run(*w, folder()));
  const auto patients = rows("Patient", "PK_PAT");
  ASSERT_EQ(patients.size(), 2u);
  // Only the last blank separates: "Aaa Bbb Ccc" gives the last name "Aaa Bbb" and the first name
  // "Ccc".
  EXPECT_EQ(patients[0].at("NOM").asString(), "Aaa Bbb");
  EXPECT_EQ(patients[0].at("PRENOM").asString(), "Ccc");
  EXPECT_EQ(patients[0].at("SEXE").asString(), "M");
  EXPECT_EQ(patients[0].at("BIRTHDT").asDate(), QDate(1961, 7, 8));
  // Cards name their numbers by place, so the home number goes to TELPRV and the work number to
  // TELOFF.
  EXPECT_EQ(patients[0].at("TELPRV").asString(), "0303");
  EXPECT_EQ(patients[0].at("TELOFF").asString(), "0404");
  EXPECT_EQ(patients[0].at("NOTE").asString(), "mémo");
  EXPECT_EQ(patients[0].at("POINTURE").asString(), "35");
  EXPECT_EQ(patients[0].at("POIDS").asString(), "50");
  EXPECT_EQ(patients[0].at("TAILLE").asString(), "165");
  EXPECT_EQ(patients[1].at("SEXE").asString(), "F");
  // BIRTHDT gets 1 January 1900 when the source has no date, and the report says that it was
  // filled in.
  EXPECT_EQ(patients[1].at("BIRTHDT").asDate(), QDate(1900, 1, 1));
  const QString shown = report(*w);
  EXPECT_TRUE(shown.contains("Seul  : Date de naissance complétée")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("Seul : Prénom à complété")) << shown.toStdString();
  EXPECT_EQ(control<QProgressBar>(*w, "Progress")->maximum(), TfmGavotrix::kCardsProgress);
}

TEST_P(GavotrixTest, TheFirstTableInTheFilesOrderIsImported) {
  auto both = wizard([](RowsSource& s) {
    // The unknown table must be passed over, the lower-case name must still match, and the later
    // PATIENTS table must add nothing: one row named "Carte" proves all three.
    addTable(s, "Autre", {{{"X", Value(1)}}});
    addTable(s, "fiches signalitiques", {card("Monsieur", "Carte Une", Value())});
    addTable(s, "PATIENTS", {gavotrixPatient("TABLE", "Deux", "")});
  });
  ASSERT_TRUE(run(*both, folder()));
  const auto patients = rows("Patient", "PK_PAT");
  ASSERT_EQ(patients.size(), 1u);
  EXPECT_EQ(patients[0].at("NOM").asString(), "Carte");
}

TEST_P(GavotrixTest, AFileWithNeitherTableKeepsTheFirstPage) {
  auto w = wizard([](RowsSource& s) { addTable(s, "Autre", {{{"X", Value(1)}}}); });
  w->setSourceFolder(folder());
  click(*w, "btNextIntro");
  EXPECT_EQ(page(*w), "pgIntro");
  // Exactly one message, so the refusal is told once and no other prompt comes with it.
  ASSERT_EQ(prompts.asked().size(), 1u);
  EXPECT_EQ(prompts.asked()[0].text, TfmGavotrix::kNotFound);
}

TEST_P(GavotrixTest, ButtonsGoByTagAndTheGridStandsOnAdmin) {
  // "Admin" sorts after the fixture's "AAA PRATICIEN", so finding it selected later shows that the
  // grid did not simply stay on its first row.
  const int64_t admin = addRow(db(), "Users", {{"NOM", Value("Admin")}});
  auto w = wizard(
      [](RowsSource& s) { addTable(s, "Patients", {gavotrixPatient("LEROY", "Jean", "")}); });
  w->setSourceFolder(folder());
  EXPECT_TRUE(control<QListWidget>(*w, "Files")->isEnabled());
  EXPECT_EQ(control<QListWidget>(*w, "Files")->count(), 1);
  const std::pair<const char*, int> tags[] = {{"btNextIntro", 1},
                                              {"btPriorUser", 2},
                                              {"btNextUser", 3},
                                              {"btPriorImport", 4},
                                              {"btNextImport", 5}};
  for (const auto& [button, tag] : tags)
    EXPECT_EQ(control<QPushButton>(*w, button)->property("tag").toInt(), tag) << button;
  // A double-click on the file opens it as "&Suivant >" does.
  auto* files = control<QListWidget>(*w, "Files");
  // Emitting the signal stands in for the mouse; the page must change without btNextIntro being
  // clicked.
  emit files->itemDoubleClicked(files->item(0));
  EXPECT_EQ(page(*w), "pgUser");
  click(*w, "btPriorUser");
  EXPECT_EQ(page(*w), "pgIntro");
  click(*w, "btNextIntro");
  click(*w, "btNextUser");
  EXPECT_EQ(page(*w), "pgImport");
  EXPECT_EQ(control<QLineEdit>(*w, "dbUser")->text(), "Admin");
  click(*w, "btPriorImport");
  EXPECT_EQ(page(*w), "pgUser");
  click(*w, "btNextUser");
  click(*w, "btNextImport");
  EXPECT_EQ(page(*w), "pgProcess");
  const auto patients = rows("Patient", "PK_PAT");
  ASSERT_EQ(patients.size(), 1u);
  // The patient belongs to the user the grid stood on, not to the fixture's userKey.
  EXPECT_EQ(patients[0].at("FK_USE").asInt64(), admin);
  // The empty birth date is reported under the last name alone: "Jean" does not appear, and two
  // blanks precede the colon.
  EXPECT_TRUE(report(*w).contains("LEROY  : Date de naissance complétée"));
}

// TEST_P only defines the tests; they run once the suite is instantiated with its engines.
HARVEL_BOTH_ENGINES(GavotrixTest);

}  // namespace
}  // namespace harvel::testing

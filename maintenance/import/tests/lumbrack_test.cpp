// The Lumbrack import: the first page's rule and the source opening, IMPORT.log, the
// patients with the duplicate rule, the examinations with pathologies and assessments,
// the measurements with their images and videos, and the failures of single rows.
#include <QCheckBox>
#include <QLineEdit>

#include "maintenance/calcul_age.h"
#include "maintenance/import/tests/import_test_fixture.h"
#include "maintenance/import/tfm_lumbrack.h"
#include "platform/log.h"

namespace harvel::testing {
namespace {

namespace fs = std::filesystem;

// One patient with one examination and one measurement of 3 images of 2304 bytes.
EarlierSource oneEarlierPatient() {
  EarlierSource s;
  // No row here gives its own key. The rows below refer to their parents by position, counted from
  // 1, so FK_PAT 1 is this patient; a test that adds rows has to follow the same numbering.
  s.patients = {{{"NAME", Value("MARTIN")},
                 {"FIRSTNAME", Value("Paul")},
                 {"BIRTHDATE", Value(QDate(1980, 6, 1))},
                 {"SEX", Value("M")},
                 {"CITY", Value("Lyon")},
                 {"FOLDER", Value("D-17")}}};
  s.examinations = {{{"FK_PAT", Value(1)},
                     {"DATE", Value(QDate(2004, 3, 9))},
                     {"TYPE", Value("Bilan podologique")},
                     {"POIDS", Value("72")},
                     {"CONCLUSION", Value("Pied creux")}}};
  s.measurements = {{{"FK_EXA", Value(1)},
                     {"FK_DAT", Value(1)},
                     {"TYPE", Value(0)},
                     {"NBIMAGE", Value(3)},
                     {"TITLE", Value("Statique")},
                     {"HEURE", Value(QTime(10, 15, 0))}}};
  // The data length agrees with the columns: 3 images of 2304 bytes make 6912 bytes. NbImages here
  // and NBIMAGE of the measurement are both 3.
  s.acquisitions = {{{"TypeAcq", Value(0)},
                     {"NbImages", Value(3)},
                     {"Frequence", Value(40)},
                     {"DimImage", Value(2304)},
                     {"ID_Pla", Value(14)},
                     {"Data", Value(pressureImages(3, 2304))}}};
  // Present in every source built from this function, though it matters to the import only when
  // the practice box is ticked.
  s.practice = {{{"NOM", Value("Cabinet Lumbrack")},
                 {"ADRESSE", Value("1 rue Basse")},
                 {"TEL", Value("0102030405")}}};
  return s;
}

class LumbrackTest : public EarlierImportTest {
 protected:
  // The name becomes a folder under home, with the tables in its BASE subfolder. Files that belong
  // beside the source, such as movies or the INI file, therefore go into home/Lumbrack.
  LumbrackTest() : EarlierImportTest("Lumbrack") {}
};

TEST_P(LumbrackTest, NextNeedsTheFourFilesOutsideTheLiveDataFolder) {
  struct Case {
    const char* name;
    const char* folder;
    std::vector<const char*> files;
    bool enabled;
  };
  // The three refusals come before the accepted case, and one wizard goes through them all, so the
  // button must follow each new folder. On a case-sensitive file system "data" is a different
  // directory from "DATA" and is refused all the same.
  const Case cases[] = {
      {"the live data folder, every file",
       "DATA",
       {"Patient.db", "Examen.db", "Mesure.db", "Data.db"},
       false},
      {"the live data folder in another case",
       "data",
       {"PATIENT.DB", "examen.db", "Mesure.DB", "Data.db"},
       false},
      {"three of four files", "trois", {"Patient.db", "Examen.db", "Mesure.db"}, false},
      {"four files whatever their case",
       "quatre",
       {"PATIENT.DB", "examen.db", "Mesure.DB", "Data.db"},
       true},
  };
  TfmLumbrack wizard(*data);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = home() / c.folder;
    fs::create_directories(folder);
    // Empty files are enough, since this page judges a folder by its file names and opens nothing
    // until Next is clicked.
    for (const char* file : c.files) writeFile(folder / file, "");
    wizard.setSourceFolder(folder);
    EXPECT_EQ(control<QListWidget>(wizard, "Files")->count(), static_cast<int>(c.files.size()));
    EXPECT_EQ(control<QPushButton>(wizard, "btNextIntro")->isEnabled(), c.enabled);
  }
}

TEST_P(LumbrackTest, ADamagedSourceIsToldAndTheFirstPageStays) {
  write(oneEarlierPatient());
  // Replaces one table of a valid source, so the failure can only come from this file. The name is
  // spelt as the source writer spells it; another case could create a second file beside the good
  // one.
  writeFile(source() / "Patient.DB", std::string(4096, 'x'));
  TfmLumbrack wizard(*data);
  wizard.setSourceFolder(source());
  click(wizard, "btNextIntro");
  EXPECT_EQ(page(wizard), "pgIntro");
  // The file names are still all there, so it is the failed opening that turned the button off.
  EXPECT_FALSE(control<QPushButton>(wizard, "btNextIntro")->isEnabled());
  ASSERT_EQ(prompts.asked().size(), 1u);
  const std::string told = prompts.asked()[0].text;
  // Only the fixed opening is compared exactly, because the reason after the two carriage returns
  // comes from the reader. Of that reason the test asks just that it names the damaged file.
  const std::string start =
      "Connection à la base de données " + source().string() + " impossible\r\r";
  EXPECT_EQ(told.substr(0, start.size()), start);
  EXPECT_NE(told.find("Patient.DB"), std::string::npos) << told;
  // Another folder choice enables it again.
  const fs::path other = home() / "autre";
  ASSERT_TRUE(writeEarlierSource(other, oneEarlierPatient(), nullptr));
  wizard.setSourceFolder(other);
  EXPECT_TRUE(control<QPushButton>(wizard, "btNextIntro")->isEnabled());
  EXPECT_TRUE(rows("Patient", "PK_PAT").empty()) << "nothing is written";
}

TEST_P(LumbrackTest, SourceCountsAndTheChosenUserShowBeforeTheRun) {
  EarlierSource s = oneEarlierPatient();
  // A second patient without an examination makes the patient count differ from the other two, so
  // labels mixed up with each other would show.
  s.patients.push_back({{"NAME", Value("BLANC")}});
  write(s);
  TfmLumbrack wizard(*data);
  wizard.setSourceFolder(source());
  click(wizard, "btNextIntro");
  ASSERT_EQ(page(wizard), "pgUser");
  // The counts are read on the import page, before btNextImport is clicked; run() would go past
  // this point.
  click(wizard, "btNextUser");
  EXPECT_EQ(control<QLabel>(wizard, "dbCountPat")->text(), "2");
  EXPECT_EQ(control<QLabel>(wizard, "dbCountExa")->text(), "1");
  EXPECT_EQ(control<QLabel>(wizard, "dbCountMes")->text(), "1");
  EXPECT_EQ(control<QLineEdit>(wizard, "dbName")->text().toStdString(), source().string());
  // Nobody picked a user: the fixture's user comes first by name and is taken as the choice.
  EXPECT_EQ(control<QLineEdit>(wizard, "dbUser")->text(), "AAA PRATICIEN");
  click(wizard, "btPriorImport");
  EXPECT_EQ(page(wizard), "pgUser");
  click(wizard, "btPriorUser");
  EXPECT_EQ(page(wizard), "pgIntro");
  // Going back after a successful opening must leave the way forward open, unlike the failed
  // opening, which disables the button.
  EXPECT_TRUE(control<QPushButton>(wizard, "btNextIntro")->isEnabled());
}

TEST_P(LumbrackTest, NewAndExistingPatientsAndTwoRunsInTheLog) {
  EarlierSource s = oneEarlierPatient();
  s.patients.push_back({{"NAME", Value("PETIT")},
                        {"FIRSTNAME", Value("Léo")},
                        {"BIRTHDATE", Value(QDate::currentDate().addYears(-8))}});
  // FK_PAT 2 is the second patient by position, so each of the two patients owns one examination.
  s.examinations.push_back({{"FK_PAT", Value(2)}, {"TYPE", Value("Enfant")}});
  write(s);
  // Same last name, first name and birth date as the source's first patient, which makes that
  // patient a duplicate from the first run on.
  const int64_t existing = livePatient("MARTIN", "Paul", QDate(1980, 6, 1), 1);
  // The first run finds MARTIN and appends PETIT, hence 1 existing and 1 new. The second finds
  // both, hence 2 existing and 0 new. Examinations have no duplicate rule, so each run appends its
  // 2 again.
  for (int runNumber = 0; runNumber < 2; ++runNumber) {
    // Built anew for each run, so the counters checked below are those of one run and not a sum.
    TfmLumbrack wizard(*data);
    ASSERT_TRUE(run(wizard, source()));
    EXPECT_EQ(wizard.counters().existingPatients, runNumber == 0 ? 1 : 2);
    EXPECT_EQ(wizard.counters().patients, runNumber == 0 ? 1 : 0);
    EXPECT_EQ(wizard.counters().examinations, 2) << "examinations are appended again";
    EXPECT_EQ(control<QLabel>(wizard, "labExistPat")->text(), runNumber == 0 ? "1" : "2");
    EXPECT_TRUE(report(wizard).contains("MARTIN Paul : Patient existant"));
  }
  const auto patients = rows("Patient", "PK_PAT");
  ASSERT_EQ(patients.size(), 2u);
  // Rows come in key order: index 0 is the patient made before the import, index 1 the one the
  // first run appended.
  const LiveRow& child = patients[1];
  EXPECT_EQ(child.at("NOM").asString(), "PETIT");
  EXPECT_EQ(child.at("PRENOM").asString(), "Léo");
  EXPECT_EQ(child.at("FLAG").asString(), "A");
  EXPECT_EQ(child.at("FK_USE").asInt64(), userKey);
  EXPECT_EQ(child.at("CLASSE").asInt(), 0) << "eight years old";
  EXPECT_TRUE(child.at("DATE_PAT").isNull());
  int toExisting = 0;
  // The comparison adds 1 for each match. Of the four examinations after two runs, one per run
  // belongs to the existing patient.
  for (const LiveRow& exam : rows("Examen", "PK_EXA"))
    toExisting += exam.at("FK_PAT").asInt64() == existing;
  EXPECT_EQ(toExisting, 2) << "the existing patient owns the source's examinations";

  const std::vector<std::string> texts = logTexts();
  // The log is continued and not replaced: one line from the first run, a blank line shown as " "
  // between the runs, then two lines from the second. PETIT is missing from the first part because
  // he was new then.
  EXPECT_EQ(texts, (std::vector<std::string>{"MARTIN Paul : Patient existant", " ",
                                             "MARTIN Paul : Patient existant",
                                             "PETIT Léo : Patient existant"}));
  std::istringstream log(readFile(home() / "IMPORT.log"));
  std::string first;
  std::getline(log, first);
  // The time of writing can't be known here, so a line stamped now gives the expected length, and
  // only the text from the first " : " on is compared.
  const std::string stamp = platform::stampedLine("MARTIN Paul : Patient existant");
  EXPECT_EQ(first.size(), stamp.size()) << first;
  EXPECT_EQ(first.substr(first.find(" : ")), stamp.substr(stamp.find(" : ")));
}

TEST_P(LumbrackTest, AnAdultIsClassOneAndEveryPatientFieldIsMapped) {
  write(oneEarlierPatient());
  TfmLumbrack wizard(*data);
  ASSERT_TRUE(run(wizard, source()));
  const auto patients = rows("Patient", "PK_PAT");
  ASSERT_EQ(patients.size(), 1u);
  const LiveRow& p = patients[0];
  // The expected class follows the adult age of the settings, and the age must be strictly greater
  // than it to give 1.
  EXPECT_EQ(p.at("CLASSE").asInt(), CalculAge(QDate(1980, 6, 1)) > data->adultAge() ? 1 : 0);
  EXPECT_EQ(p.at("SEXE").asString(), "M");
  EXPECT_EQ(p.at("VILLE").asString(), "Lyon");
  EXPECT_EQ(p.at("DOSSIER").asString(), "D-17");
  EXPECT_EQ(p.at("BIRTHDT").asDate(), QDate(1980, 6, 1));
  const auto exams = rows("Examen", "PK_EXA");
  ASSERT_EQ(exams.size(), 1u);
  // The link holds the key the live database gave the patient, not the 1 of the source.
  EXPECT_EQ(exams[0].at("FK_PAT").asInt64(), p.at("PK_PAT").asInt64());
  EXPECT_EQ(exams[0].at("INTITULE").asString(), "Bilan podologique");
  EXPECT_EQ(exams[0].at("DATE_EXA").asDate(), QDate(2004, 3, 9));
  EXPECT_EQ(exams[0].at("POIDS").asString(), "72");
  EXPECT_EQ(exams[0].at("CLASSE").asInt(), 1);
  EXPECT_EQ(exams[0].at("FK_USE").asInt64(), userKey);
  EXPECT_TRUE(report(wizard).isEmpty()) << "a successful append only counts";
}

TEST_P(LumbrackTest, PathologiesAreReusedOrAppendedAndEveryExaminationHasItsAssessment) {
  // Already in the live table before the run, so its key shows whether the import reuses it or
  // appends a second one.
  const int64_t known = addRow(db(), "Path", {{"NOM", Value("Hallux valgus")}});
  EarlierSource s = oneEarlierPatient();
  s.measurements.clear();
  // One examination for each way a reason can arrive: already known, not yet known, and absent.
  s.examinations = {
      {{"FK_PAT", Value(1)}, {"MOTIF", Value("Hallux valgus")}, {"CONCLUSION", Value("Semelles")}},
      {{"FK_PAT", Value(1)}, {"MOTIF", Value("Talalgie")}},
      {{"FK_PAT", Value(1)}}};
  write(s);
  TfmLumbrack wizard(*data);
  ASSERT_TRUE(run(wizard, source()));
  const auto paths = rows("Path", "PK_PTH");
  // Two rows are the known one and "Talalgie"; a third would mean that the known name had been
  // appended again.
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[1].at("NOM").asString(), "Talalgie");
  const auto exams = rows("Examen", "PK_EXA");
  ASSERT_EQ(exams.size(), 3u);
  EXPECT_EQ(exams[0].at("FK_PTH").asInt64(), known) << "reused";
  EXPECT_EQ(exams[1].at("FK_PTH").asInt64(), paths[1].at("PK_PTH").asInt64()) << "appended";
  EXPECT_TRUE(exams[2].at("FK_PTH").isNull()) << "none";
  const auto bilans = rows("Bilan", "PK_BIL");
  // One assessment per examination, even for the two without a conclusion, whose text is then
  // empty.
  ASSERT_EQ(bilans.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(bilans[i].at("FK_EXA").asInt64(), exams[i].at("PK_EXA").asInt64());
  EXPECT_EQ(bilans[0].at("INTERRO").asString(), "Semelles");
  EXPECT_EQ(bilans[1].at("INTERRO").asString(), "");
}

TEST_P(LumbrackTest, MeasurementKindsImagesAndDurations) {
  struct Case {
    const char* name;
    int type, nbImage, frequence;
    const char* expectedType;
    int expectedImages;
    double expectedDuree;
  };
  // The duration is the stored image count times 1000 divided by the frequency. For the dynamic
  // case 101 images are halved to 50 first, so 50 * 1000 / 50 gives 1000, where the unhalved count
  // would give 2020. Posture keeps its count: 300 * 1000 / 40 is 7500. A frequency of 0 must give
  // 0 instead of a division.
  const Case cases[] = {
      {"dynamic: images halved", 1, 101, 50, "D", 50, 1000},
      {"static without frequency", 0, 1, 0, "S", 1, 0},
      {"posture", 2, 300, 40, "P", 300, 7500},
      {"an unknown kind has no letter", 3, 10, 10, "", 10, 1000},
  };
  EarlierSource s = oneEarlierPatient();
  s.measurements.clear();
  s.acquisitions.clear();
  for (const Case& c : cases) {
    // Taken before the acquisition is pushed, so it is the position that row is about to get: the
    // first case links to 1, the second to 2. Moving it below the pushes would link each
    // measurement to the wrong row.
    const int key = static_cast<int>(s.acquisitions.size()) + 1;
    s.measurements.push_back({{"FK_EXA", Value(1)},
                              {"FK_DAT", Value(key)},
                              {"TYPE", Value(c.type)},
                              {"NBIMAGE", Value(c.nbImage)},
                              {"TITLE", Value(c.name)},
                              {"FLAG1", Value(7)},
                              {"FLAG2", Value(-3)}});
    // The data holds a single image whatever NbImages says, since the counts and durations checked
    // here come from the columns and not from the length of the data.
    s.acquisitions.push_back({{"NbImages", Value(c.nbImage)},
                              {"Frequence", Value(c.frequence)},
                              {"DimImage", Value(2304)},
                              {"Data", Value(pressureImages(1, 2304))}});
  }
  write(s);
  TfmLumbrack wizard(*data);
  ASSERT_TRUE(run(wizard, source()));
  const auto mesures = rows("Mesure", "PK_MES");
  ASSERT_EQ(mesures.size(), std::size(cases));
  // Both lists are in the same order, because measurements are imported in source order and read
  // back by key.
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    // An unknown kind is still imported, with an empty letter; it is also the fourth in the count
    // at the end.
    EXPECT_EQ(mesures[i].at("TYPE").asString(), cases[i].expectedType);
    EXPECT_EQ(mesures[i].at("NBIMAGE").asInt(), cases[i].expectedImages);
    EXPECT_DOUBLE_EQ(mesures[i].at("DUREE").asDouble(), cases[i].expectedDuree);
    EXPECT_DOUBLE_EQ(mesures[i].at("FREQUENCE").asDouble(), cases[i].frequence);
    EXPECT_EQ(mesures[i].at("NOTE").asString(), cases[i].name);
    EXPECT_EQ(mesures[i].at("FLAG1").asInt(), 7);
    EXPECT_EQ(mesures[i].at("FLAG2").asInt(), -3);
    EXPECT_EQ(mesures[i].at("FK_USE").asInt64(), userKey);
  }
  EXPECT_EQ(wizard.counters().measurements, 4);
}

TEST_P(LumbrackTest, TheImagesAreStoredByteForByte) {
  EarlierSource s = oneEarlierPatient();
  // Kept in a variable to be compared with the stored column: 40 images of 2304 bytes, 92160 in
  // all.
  const Bytes images = pressureImages(40, 2304);
  // I1 and I8 get different values, so a shift or swap between the numbered columns would not go
  // unnoticed.
  s.acquisitions[0] = {{"TypeAcq", Value(1)},     {"NbImages", Value(40)}, {"Frequence", Value(50)},
                       {"DimImage", Value(2304)}, {"ID_Pla", Value(14)},   {"Poids", Value(71.5)},
                       {"VP", Value(0)},          {"I1", Value(11)},       {"I8", Value(88)},
                       {"Data", Value(images)}};
  write(s);
  TfmLumbrack wizard(*data);
  ASSERT_TRUE(run(wizard, source()));
  const auto acquisitions = rows("Data", "ID_Acq");
  ASSERT_EQ(acquisitions.size(), 1u);
  const LiveRow& d = acquisitions[0];
  EXPECT_EQ(d.at("Data").asBytes(), images);
  // The bytes are stored as they came, and the row has to say so, or a reader would try to unpack
  // them.
  EXPECT_EQ(d.at("Zipped").asInt(), 0);
  EXPECT_EQ(d.at("NbImages").asInt(), 40);
  EXPECT_EQ(d.at("DimImage").asInt(), 2304);
  EXPECT_EQ(d.at("ID_Pla").asInt(), 14);
  EXPECT_DOUBLE_EQ(d.at("Poids").asDouble(), 71.5);
  EXPECT_EQ(d.at("I1").asInt(), 11);
  EXPECT_EQ(d.at("I8").asInt(), 88);
  // The measurement points to the acquisition's live key, which need not equal the source's
  // FK_DAT.
  EXPECT_EQ(rows("Mesure", "PK_MES")[0].at("FK_DAT").asInt64(), d.at("ID_Acq").asInt64());
}

TEST_P(LumbrackTest, ANameOfACodePage1252SourceIsStoredAsUtf8) {
  EarlierSource s = oneEarlierPatient();
  s.patients[0]["NAME"] = Value("Forêt Côté");
  write(s);
  // Proves that the source really holds one byte per accented letter; a source written in UTF-8
  // would let the last check pass without any conversion. Each hex escape ends where it should
  // because the letter t after it is no hex digit.
  EXPECT_NE(readFile(source() / "Patient.DB").find("For\xEAt C\xF4t\xE9"), std::string::npos);
  TfmLumbrack wizard(*data);
  ASSERT_TRUE(run(wizard, source()));
  EXPECT_EQ(rows("Patient", "PK_PAT").at(0).at("NOM").asString(), "Forêt Côté");
}

TEST_P(LumbrackTest, VideosAreCopiedFromMoviesOrToldMissing) {
  EarlierSource s = oneEarlierPatient();
  s.measurements[0]["Video_Left"] = Value("gauche.avi");
  // This file is never created, so the second part has one video to copy and one to miss.
  s.measurements[0]["Video_Right"] = Value("droite.avi");
  write(s);
  {
    SCOPED_TRACE("no movies folder");
    TfmLumbrack wizard(*data);
    // The pages are gone through by hand because the notice must be read before the import starts.
    wizard.setSourceFolder(source());
    click(wizard, "btNextIntro");
    click(wizard, "btNextUser");
    // The window is never shown, so isVisible() would be false in either case. isVisibleTo() tells
    // whether the label would appear if the wizard were shown.
    EXPECT_TRUE(control<QLabel>(wizard, "lbNotice")->isVisibleTo(&wizard));
    EXPECT_EQ(control<QLabel>(wizard, "lbNotice")->text(), "Les vidéos ne seront pas importées !");
    EXPECT_TRUE(control<QLabel>(wizard, "imgWarning")->isVisibleTo(&wizard));
    click(wizard, "btNextImport");
    const auto m = rows("Mesure", "PK_MES");
    ASSERT_EQ(m.size(), 1u);
    // The measurement itself is imported; it just loses the names of videos that could not be
    // copied.
    EXPECT_EQ(m[0].at("VIDEO_LEFT").asString(), "");
    EXPECT_EQ(m[0].at("VIDEO_RIGHT").asString(), "");
  }
  {
    SCOPED_TRACE("movies beside the source folder");
    fs::create_directories(home() / "Lumbrack" / "movies");
    writeFile(home() / "Lumbrack" / "movies" / "gauche.avi", "LEFT");
    // The existing settings are read first and written back with the section added, so the rest of
    // the file is kept. Setting the index to 4 makes the name of the next copy predictable.
    writeFile(home() / "Vard.INI", readFile(home() / "Vard.INI") + "[Video]\nLastIndex=4\n");
    TfmLumbrack wizard(*data);
    wizard.setSourceFolder(source());
    click(wizard, "btNextIntro");
    click(wizard, "btNextUser");
    EXPECT_FALSE(control<QLabel>(wizard, "lbNotice")->isVisibleTo(&wizard));
    click(wizard, "btNextImport");
    const auto m = rows("Mesure", "PK_MES");
    // The first part's measurement is still in the database, so this run's is the one at index 1.
    ASSERT_EQ(m.size(), 2u);
    // The copy is named after the index, used as it stands, and keeps the extension: "gauche.avi"
    // becomes "media4.avi" for index 4.
    EXPECT_EQ(m[1].at("VIDEO_LEFT").asString(), "media4.avi");
    EXPECT_EQ(m[1].at("VIDEO_RIGHT").asString(), "") << "its file is missing";
    EXPECT_EQ(readFile(data->dataFolder() / "Movies" / "media4.avi"), "LEFT");
  }
}

// Killed at ten points, the Lumbrack import stores nothing, neither rows nor videos; run
// again to its end it stores each source row once.
TEST_P(LumbrackTest, AnImportKilledAnywhereStoresNothingAndThenEachRowOnce) {
  // With 12 records the ten kill points fall at 0, 1, 2, 4, 5, 6, 8, 9, 10 and 12. The last equals
  // the record count, so that run is killed after all patients but before its commit.
  constexpr int kPatients = 12;
  const EarlierSource one = oneEarlierPatient();
  EarlierSource s = one;
  s.patients.clear();
  s.examinations.clear();
  s.measurements.clear();
  s.acquisitions.clear();
  fs::create_directories(home() / "Lumbrack" / "movies");
  for (int p = 1; p <= kPatients; ++p) {
    SourceRow patient = one.patients[0];
    // First name and birth date are the same for all, so the last name has to differ or the
    // duplicate rule would merge the patients.
    patient["NAME"] = Value("PATIENT" + std::to_string(p));
    s.patients.push_back(patient);
    SourceRow exam = one.examinations[0];
    exam["FK_PAT"] = Value(p);
    s.examinations.push_back(exam);
    SourceRow measure = one.measurements[0];
    // Patient p, examination p, measurement p and acquisition p belong together, each with a video
    // of its own, so every kind of row ends up with the same expected count.
    measure["FK_EXA"] = Value(p);
    measure["FK_DAT"] = Value(p);
    measure["Video_Left"] = Value("gauche" + std::to_string(p) + ".avi");
    s.measurements.push_back(measure);
    s.acquisitions.push_back(one.acquisitions[0]);
    writeFile(home() / "Lumbrack" / "movies" / ("gauche" + std::to_string(p) + ".avi"), "LEFT");
  }
  write(s);
  // The factory is called with the child process's own data module for each kill, and at the end
  // with the test's module and -1, which never kills. The record count is the number of patients,
  // the top-level records here.
  const auto added = killedTenTimesThenRun(
      [](TF_Data& d, int at) { return std::make_unique<KilledAt<TfmLumbrack>>(at, d); }, kPatients,
      source());
  EXPECT_EQ(added.at("Patient"), kPatients);
  EXPECT_EQ(added.at("Examen"), kPatients);
  EXPECT_EQ(added.at("Mesure"), kPatients);
  EXPECT_EQ(added.at("Data"), kPatients) << "no acquisition row without its measurement";
  // Counting the files as well as reading them shows leftovers: a copy remaining from a killed run
  // would push the number above twelve.
  size_t movies = 0;
  for (const auto& entry : fs::directory_iterator(data->dataFolder() / "Movies")) {
    EXPECT_EQ(readFile(entry.path()), "LEFT");
    ++movies;
  }
  EXPECT_EQ(movies, static_cast<size_t>(kPatients));
}

// A video that is a link in the source is not followed: its measurement goes without
// it, and IMPORT.log names the link.
TEST_P(LumbrackTest, AVideoThatIsALinkIsNotFollowed) {
  EarlierSource s = oneEarlierPatient();
  s.measurements[0]["Video_Left"] = Value("gauche.avi");
  write(s);
  const fs::path movies = home() / "Lumbrack" / "movies";
  fs::create_directories(movies);
  // Lies outside the source folder, with a text of its own that must not reach the live data.
  writeFile(home() / "secret.txt", "hors de la source");
  fs::create_symlink(home() / "secret.txt", movies / "gauche.avi");
  TfmLumbrack wizard(*data);
  ASSERT_TRUE(run(wizard, source()));
  const auto m = rows("Mesure", "PK_MES");
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].at("VIDEO_LEFT").asString(), "");
  // Without an error code is_empty() throws on a missing folder, so this also requires that Movies
  // exists.
  EXPECT_TRUE(fs::is_empty(data->dataFolder() / "Movies"));
  const std::string log = readFile(home() / TfmImportWizard::kLogName);
  EXPECT_NE(log.find((movies / "gauche.avi").string() + " : Lien symbolique ignoré"),
            std::string::npos)
      << log;
}

TEST_P(LumbrackTest, AFailedPatientSkipsItsExaminationsEachReported) {
  EarlierSource s = oneEarlierPatient();
  // The patient to be refused goes first, so the test also shows that the import carries on with
  // the next one. His key 5 differs from his position.
  s.patients.insert(s.patients.begin(),
                    {{"PK_PAT", Value(5)}, {"NAME", Value("ECHEC")}, {"FIRSTNAME", Value("Jean")}});
  // After the insertion MARTIN stands at index 1. Giving him key 1 keeps the examination with
  // FK_PAT 1 his, although he is now the second row.
  s.patients[1]["PK_PAT"] = Value(1);
  s.examinations.push_back({{"FK_PAT", Value(5)}, {"TYPE", Value("perdu 1")}});
  s.examinations.push_back({{"FK_PAT", Value(5)}, {"TYPE", Value("perdu 2")}});
  // Belongs to the second examination, which is lost with its patient, so this measurement is
  // dropped too. It gets no message of its own: three failures are expected, one for the patient
  // and two for examinations.
  s.measurements.push_back({{"FK_EXA", Value(2)}, {"FK_DAT", Value(1)}, {"TYPE", Value(0)}});
  write(s);
  refuseAppends("Patient", "NOM", "ECHEC", "refusé par le test");
  TfmLumbrack wizard(*data);
  // Refused rows do not make the run fail; it still reaches its last page with the close button
  // enabled.
  ASSERT_TRUE(run(wizard, source()));
  EXPECT_EQ(wizard.counters().patients, 1);
  EXPECT_EQ(wizard.counters().examinations, 1);
  EXPECT_EQ(wizard.counters().measurements, 1);
  const auto exams = rows("Examen", "PK_EXA");
  ASSERT_EQ(exams.size(), 1u);
  EXPECT_EQ(exams[0].at("INTITULE").asString(), "Bilan podologique");
  // The engine's reason may run over several lines; the failures open theirs.
  std::vector<std::string> failures;
  for (const std::string& text : logTexts())
    if (text.rfind("Erreur", 0) == 0) failures.push_back(text);
  ASSERT_EQ(failures.size(), 3u) << readFile(home() / "IMPORT.log");
  // rfind() with position 0 only tests the beginning of the text. What follows the carriage return
  // is the engine's own wording and differs between engines.
  EXPECT_EQ(failures[0].rfind("Erreur à l'importation du patient : ECHEC Jean\r", 0), 0u);
  EXPECT_NE(readFile(home() / "IMPORT.log").find("refusé par le test"), std::string::npos);
  // The number is that of the examination in the source, and the name is that of the patient who
  // was refused, so the reader of the log can find both.
  EXPECT_EQ(failures[1],
            "Erreur à l'importation de l'examen : 2\rPatient non importé : ECHEC Jean");
  EXPECT_EQ(failures[2],
            "Erreur à l'importation de l'examen : 3\rPatient non importé : ECHEC Jean");
  // The log keeps the carriage return, while the text control gives the same break back as a
  // newline.
  EXPECT_TRUE(
      report(wizard).contains("Erreur à l'importation de l'examen : 3\nPatient non importé"));
}

TEST_P(LumbrackTest, ARefusedMeasurementRowLeavesItsAcquisitionRow) {
  EarlierSource s = oneEarlierPatient();
  // Has an acquisition row of its own, number 2, and a title that arrives in NOTE, the column the
  // trigger looks at.
  s.measurements.push_back(
      {{"FK_EXA", Value(1)}, {"FK_DAT", Value(2)}, {"TYPE", Value(0)}, {"TITLE", Value("ECHEC")}});
  s.acquisitions.push_back(s.acquisitions[0]);
  write(s);
  refuseAppends("Mesure", "NOTE", "ECHEC", "mesure refusée");
  TfmLumbrack wizard(*data);
  ASSERT_TRUE(run(wizard, source()));
  // The acquisition is appended before the measurement that points to it and is not taken back
  // when that one is refused, hence two rows against one.
  EXPECT_EQ(rows("Data", "ID_Acq").size(), 2u) << "each append posts on its own";
  EXPECT_EQ(rows("Mesure", "PK_MES").size(), 1u);
  EXPECT_EQ(wizard.counters().measurements, 1);
  const std::vector<std::string> texts = logTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].rfind("Erreur à l'importation de la mesure : 2\r", 0), 0u) << texts[0];
}

TEST_P(LumbrackTest, ARefusedPathologyLeavesTheExaminationWithoutOne) {
  EarlierSource s = oneEarlierPatient();
  s.examinations[0]["MOTIF"] = Value("Talalgie");
  write(s);
  // Only the pathology is refused. The examination that needs it must still be stored, with a null
  // link, and so must its assessment.
  refuseAppends("Path", "NOM", "Talalgie", "pathologie refusée");
  TfmLumbrack wizard(*data);
  ASSERT_TRUE(run(wizard, source()));
  const auto exams = rows("Examen", "PK_EXA");
  ASSERT_EQ(exams.size(), 1u);
  EXPECT_TRUE(exams[0].at("FK_PTH").isNull());
  EXPECT_EQ(rows("Bilan", "PK_BIL").size(), 1u);
  // This message opens with "Ajout" and not with "Erreur", so a search of the log for "Erreur"
  // would miss it.
  EXPECT_EQ(logTexts().at(0).rfind("Ajout de la pathologie : Talalgie\r", 0), 0u);
}

TEST_P(LumbrackTest, GoingBackToTheFirstPageReopensTheSourceAndItsCounts) {
  write(oneEarlierPatient());
  TfmLumbrack wizard(*data);
  wizard.setSourceFolder(source());
  click(wizard, "btNextIntro");
  click(wizard, "btNextUser");
  EXPECT_EQ(control<QLabel>(wizard, "dbCountPat")->text(), "1");
  click(wizard, "btPriorImport");
  click(wizard, "btPriorUser");
  EarlierSource more = oneEarlierPatient();
  more.patients.push_back({{"NAME", Value("BLANC")}});
  // Written over the same folder while the wizard waits on its first page, so the new patient can
  // only be seen if Next opens the source again.
  write(more);
  click(wizard, "btNextIntro");
  click(wizard, "btNextUser");
  EXPECT_EQ(control<QLabel>(wizard, "dbCountPat")->text(), "2");
  click(wizard, "btNextImport");
  // The import itself must also work on the reopened source; a fresh label over the old rows would
  // give 1.
  EXPECT_EQ(wizard.counters().patients, 2);
}

TEST_P(LumbrackTest, ThePracticeRecordWhenTicked) {
  // The INI file is written before the source, so its folder does not exist yet and has to be made
  // here.
  fs::create_directories(home() / "Lumbrack");
  // The C++ escape leaves a single backslash in the file, and the same single backslash is
  // expected in Logo: the path is taken as it is.
  writeFile(home() / "Lumbrack" / "Ardune.INI", "[TfmConfig]\nODBmp_FileName=C:\\logo.bmp\n");
  write(oneEarlierPatient());
  TfmLumbrack wizard(*data);
  wizard.setSourceFolder(source());
  click(wizard, "btNextIntro");
  click(wizard, "btNextUser");
  // Ticked before the click that starts the run.
  control<QCheckBox>(wizard, "cbCabinet")->setChecked(true);
  click(wizard, "btNextImport");
  const auto clefs = rows("Clefs", "Nom");
  ASSERT_EQ(clefs.size(), 1u);
  // Name, address and telephone come from the practice row of the source, the logo path from the
  // INI file beside it.
  EXPECT_EQ(clefs[0].at("Nom").asString(), "Cabinet Lumbrack");
  EXPECT_EQ(clefs[0].at("Adresse").asString(), "1 rue Basse");
  EXPECT_EQ(clefs[0].at("Tel").asString(), "0102030405");
  EXPECT_EQ(clefs[0].at("Logo").asString(), "C:\\logo.bmp");
}

// The suite runs on both engines, which matters most for the refusal tests, since their triggers
// are written differently for each.
HARVEL_BOTH_ENGINES(LumbrackTest);

}  // namespace
}  // namespace harvel::testing

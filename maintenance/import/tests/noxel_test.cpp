// The Noxel import: examinations of live patients with their measurements, images and
// clips; no patients; the examinations of no live patient left out.
#include <gmock/gmock.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "maintenance/import/tests/import_test_fixture.h"
#include "maintenance/harvel_app.h"
#include "maintenance/import/tfm_noxel.h"
#include "platform/paradox/tests/damaged_table.h"
#include "platform/ini.h"

namespace harvel::testing {
namespace {

namespace fs = std::filesystem;

// Checks the import of earlier examinations into a database that already holds one live patient,
// both through the wizard and by starting the program with its command-line switch. A test builds
// a source from the fixture's helper, writes its tables and, where clips matter, the clip files,
// runs the import and reads the live tables back. The source examinations carry the key of the
// live patient, so that patient has to exist before the source is built. Links between source rows
// rest on keys counted from 1 in the order the rows are given.
class NoxelTest : public EarlierImportTest {
 protected:
  NoxelTest() : EarlierImportTest("Noxel") {}
  void SetUp() override {
    EarlierImportTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    patient = livePatient("NOXEL", "Anne", QDate(1970, 1, 2));
    ASSERT_GT(patient, 0);
  }
  fs::path clips() const { return home() / "Noxel" / "clip"; }
  // One examination of the live patient with one measurement per acquisition given.
  EarlierSource examination(std::vector<SourceRow> acquisitions) {
    EarlierSource s;
    s.videoColumns = false;
    s.zippedColumn = true;
    // The source has a patient of its own, so that the tests can show it is not imported.
    s.patients = {{{"NAME", Value("ignoré")}}};
    s.examinations = {{{"FK_PAT", Value(patient)},
                       {"TYPE", Value("Podométrie")},
                       {"MOTIF", Value("Douleur")},
                       {"POIDS", Value("60")},
                       {"DATE", Value(QDate(2001, 2, 3))}}};
    // Row keys count from 1, so acquisition i has key i + 1; every measurement made here hangs on
    // examination 1.
    for (size_t i = 0; i < acquisitions.size(); ++i)
      s.measurements.push_back({{"FK_EXA", Value(1)},
                                {"FK_DAT", Value(static_cast<int>(i) + 1)},
                                {"TYPE", Value(1)},
                                {"NBIMAGE", Value(20)}});
    // Moved only after the loop, which needs the size of the list.
    s.acquisitions = std::move(acquisitions);
    return s;
  }
  int64_t patient = 0;
};

SourceRow acquisition(const Bytes& images, int zipped) {
  return {{"NbImages", Value(20)},
          {"Frequence", Value(40)},
          {"DimImage", Value(2304)},
          {"Data", Value(images)},
          {"ZIPPED", Value(zipped)}};
}

TEST_P(NoxelTest, ExaminationsKeepTheirPatientAndTitleTheirTypeAndMotif) {
  EarlierSource s = examination({acquisition(pressureImages(2, 2304), 0)});
  s.examinations.push_back({{"FK_PAT", Value(patient)}, {"TYPE", Value("Contrôle")}});
  write(s);
  TfmNoxel wizard(*data);
  ASSERT_TRUE(run(wizard, source()));
  const auto exams = rows("Examen", "PK_EXA");
  ASSERT_EQ(exams.size(), 2u);
  EXPECT_EQ(exams[0].at("INTITULE").asString(), "Podométrie - Douleur");
  EXPECT_EQ(exams[1].at("INTITULE").asString(), "Contrôle - ") << "an empty MOTIF";
  for (const LiveRow& e : exams) {
    EXPECT_EQ(e.at("FK_PAT").asInt64(), patient);
    EXPECT_EQ(e.at("FK_USE").asInt64(), userKey);
  }
  EXPECT_EQ(exams[0].at("DATE_EXA").asDate(), QDate(2001, 2, 3));
  EXPECT_EQ(exams[0].at("POIDS").asString(), "60");
  EXPECT_EQ(rows("Patient", "PK_PAT").size(), 1u) << "no patient is imported";
  const auto m = rows("Mesure", "PK_MES");
  ASSERT_EQ(m.size(), 1u);
  // The source gives NBIMAGE 20 and a frequency of 40: the number of images is halved to 10, and
  // 10 / 40 s makes 250 ms.
  EXPECT_EQ(m[0].at("NBIMAGE").asInt(), 10);
  EXPECT_DOUBLE_EQ(m[0].at("DUREE").asDouble(), 250);
  EXPECT_EQ(wizard.counters().examinations, 2);
  EXPECT_EQ(wizard.counters().measurements, 1);
}

TEST_P(NoxelTest, ACompressedBlobStaysCompressedAndMarked) {
  // The stored blob has to equal these bytes, so unpacking it or packing it again on the way would
  // fail the test; the mark alone tells the two kinds apart.
  const Bytes zipped = {0x78, 0x9C, 0x01, 0x02, 0x03, 0xFF, 0x00, 0x10};
  const Bytes raw = pressureImages(20, 2304);
  write(examination({acquisition(zipped, 1), acquisition(raw, 0)}));
  TfmNoxel wizard(*data);
  ASSERT_TRUE(run(wizard, source()));
  const auto d = rows("Data", "ID_Acq");
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].at("Data").asBytes(), zipped);
  EXPECT_EQ(d[0].at("Zipped").asInt(), 1);
  EXPECT_EQ(d[1].at("Data").asBytes(), raw);
  EXPECT_EQ(d[1].at("Zipped").asInt(), 0);
}

TEST_P(NoxelTest, ALeftClipAloneIsCopiedAndTheRightNameStaysEmpty) {
  write(examination(
      {acquisition(pressureImages(1, 2304), 0), acquisition(pressureImages(1, 2304), 0)}));
  fs::create_directories(clips());
  writeFile(clips() / "clipL1.asf", "LEFT CLIP");   // measurement 1: left only
  writeFile(clips() / "clipR2.asf", "RIGHT CLIP");  // measurement 2: no left, so none
  // The new section is added to what the file already holds, so the other settings stay. LastIndex
  // 7 makes the first clip media7.asf; only one clip is copied, so the index ends at 8.
  writeFile(home() / "Vard.INI", readFile(home() / "Vard.INI") + "[Video]\nLastIndex=7\n");
  TfmNoxel wizard(*data);
  // Clicked page by page instead of through run, so that the notice can be looked at before the
  // import starts.
  wizard.setSourceFolder(source());
  click(wizard, "btNextIntro");
  click(wizard, "btNextUser");
  // isVisibleTo also answers for a window that is not on screen, where isVisible would be false
  // whatever the label's own state.
  EXPECT_FALSE(control<QLabel>(wizard, "lbNotice")->isVisibleTo(&wizard));
  click(wizard, "btNextImport");
  const auto m = rows("Mesure", "PK_MES");
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].at("VIDEO_LEFT").asString(), "media7.asf");
  EXPECT_EQ(m[0].at("VIDEO_RIGHT").asString(), "");
  EXPECT_EQ(m[1].at("VIDEO_LEFT").asString(), "");
  EXPECT_EQ(m[1].at("VIDEO_RIGHT").asString(), "");
  EXPECT_EQ(readFile(data->dataFolder() / "Movies" / "media7.asf"), "LEFT CLIP");
  EXPECT_EQ(platform::IniFile(home() / "Vard.INI").readInteger("Video", "LastIndex", 0), 8);
}

// Killed at ten points, the Noxel import stores nothing, neither rows nor clips; run
// again to its end it stores each examination, measurement and clip once.
TEST_P(NoxelTest, AnImportKilledAnywhereStoresNothingAndThenEachRowOnce) {
  constexpr int kExaminations = 12;
  // An empty list still gives the column settings and the source patient; the one examination is
  // cleared to make room for the twelve.
  EarlierSource s = examination({});
  s.examinations.clear();
  fs::create_directories(clips());
  // Counted from 1, so that e serves as the key of the examination and of the acquisition and as
  // the number in the clip name.
  for (int e = 1; e <= kExaminations; ++e) {
    s.examinations.push_back({{"FK_PAT", Value(patient)}, {"TYPE", Value("Bilan")}});
    s.measurements.push_back(
        {{"FK_EXA", Value(e)}, {"FK_DAT", Value(e)}, {"TYPE", Value(1)}, {"NBIMAGE", Value(20)}});
    s.acquisitions.push_back(acquisition(pressureImages(1, 2304), 0));
    writeFile(clips() / ("clipL" + std::to_string(e) + ".asf"), "LEFT CLIP");
  }
  write(s);
  const auto added = killedTenTimesThenRun(
      [](TF_Data& d, int at) { return std::make_unique<KilledAt<TfmNoxel>>(at, d); }, kExaminations,
      source());
  EXPECT_EQ(added.at("Patient"), 0);
  EXPECT_EQ(added.at("Examen"), kExaminations);
  EXPECT_EQ(added.at("Mesure"), kExaminations);
  EXPECT_EQ(added.at("Data"), kExaminations) << "no acquisition row without its measurement";
  size_t movies = 0;
  // Counting the files and not only the rows reveals a clip that a killed run left behind without
  // a row.
  for (const auto& entry : fs::directory_iterator(data->dataFolder() / "Movies")) {
    EXPECT_EQ(readFile(entry.path()), "LEFT CLIP");
    ++movies;
  }
  EXPECT_EQ(movies, static_cast<size_t>(kExaminations));
  for (const LiveRow& m : rows("Mesure", "PK_MES"))
    EXPECT_TRUE(fs::exists(data->dataFolder() / "Movies" / m.at("VIDEO_LEFT").asString()));
}

TEST_P(NoxelTest, WithoutTheClipFolderTheVideosAreToldMissing) {
  write(examination({}));
  TfmNoxel wizard(*data);
  // No clip folder is made here, which is enough for the notice; the examination count already
  // shows before the import has started.
  wizard.setSourceFolder(source());
  click(wizard, "btNextIntro");
  click(wizard, "btNextUser");
  EXPECT_TRUE(control<QLabel>(wizard, "lbNotice")->isVisibleTo(&wizard));
  EXPECT_FALSE(control<QLabel>(wizard, "dbCountPat")->isVisibleTo(&wizard)) << "no patients";
  EXPECT_EQ(control<QLabel>(wizard, "dbCountExa")->text(), "1");
}

TEST_P(NoxelTest, AnExaminationOfNoLivePatientIsLeftOutAndLogged) {
  EarlierSource s = examination({acquisition(pressureImages(1, 2304), 0)});
  // A key that no live patient has. The second examination is good and must still be imported, so
  // one bad row does not stop the run.
  s.examinations[0]["FK_PAT"] = Value(patient + 1000);
  s.examinations.push_back({{"FK_PAT", Value(patient)}, {"TYPE", Value("Suivi")}});
  write(s);
  TfmNoxel wizard(*data);
  ASSERT_TRUE(run(wizard, source()));
  const auto exams = rows("Examen", "PK_EXA");
  ASSERT_EQ(exams.size(), 1u);
  EXPECT_EQ(exams[0].at("INTITULE").asString(), "Suivi - ");
  EXPECT_TRUE(rows("Mesure", "PK_MES").empty()) << "its measurements stay out with it";
  EXPECT_TRUE(rows("Data", "ID_Acq").empty());
  // The log names the examination by its key in the source, 1, and a carriage return parts the
  // message from its reason.
  EXPECT_EQ(logTexts(),
            (std::vector<std::string>{"Erreur à l'importation de l'examen : 1\rPatient " +
                                      std::to_string(patient + 1000) + " introuvable"}));
}

TEST_P(NoxelTest, TwoRunsAppendEverythingTwice) {
  write(examination({acquisition(pressureImages(1, 2304), 0)}));
  for (int i = 0; i < 2; ++i) {
    TfmNoxel wizard(*data);
    ASSERT_TRUE(run(wizard, source()));
  }
  EXPECT_EQ(rows("Examen", "PK_EXA").size(), 2u);
  EXPECT_EQ(rows("Mesure", "PK_MES").size(), 2u);
  EXPECT_EQ(rows("Data", "ID_Acq").size(), 2u);
}

// "harvel import_noxel no_ihm", as an installer runs it.
TEST_P(NoxelTest, TheSwitchImportsDataBackupByTheFirstUser) {
  const auto runHarvel = [&](QProcess& harvel) {
    // The child process gets the test's home through VARD_HOME, so that it works on the fixture's
    // data, and the offscreen platform lets Qt start without a display. Both have to be set before
    // start.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VARD_HOME", QString::fromStdString(home().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    harvel.setProcessEnvironment(env);
    harvel.start(HARVEL_PATH, {"import_noxel", "no_ihm"});
    // False if the program does not start, has not ended after 30 seconds or crashes; the exit
    // code is left to the caller.
    return harvel.waitForFinished(30000) && harvel.exitStatus() == QProcess::NormalExit;
  };
  {
    SCOPED_TRACE("without DataBackup");
    QProcess harvel;
    ASSERT_TRUE(runHarvel(harvel));
    // The import asked for did not run.
    EXPECT_EQ(harvel.exitCode(), kSwitchFailedExitCode);
    const std::string told = harvel.readAllStandardError().toStdString();
    EXPECT_NE(told.find("Connection à la base de données " + (home() / "DataBackup").string() +
                        " impossible"),
              std::string::npos)
        << told;
    EXPECT_TRUE(rows("Examen", "PK_EXA").empty());
  }
  {
    SCOPED_TRACE("with DataBackup");
    std::string error;
    // The switch is given no folder, so the source has to stand under the name DataBackup in the
    // home.
    ASSERT_TRUE(writeEarlierSource(home() / "DataBackup",
                                   examination({acquisition(pressureImages(1, 2304), 0)}), &error))
        << error;
    QProcess harvel;
    ASSERT_TRUE(runHarvel(harvel));
    EXPECT_EQ(harvel.exitCode(), 0) << harvel.readAllStandardError().toStdString();
    const auto exams = rows("Examen", "PK_EXA");
    ASSERT_EQ(exams.size(), 1u);
    EXPECT_EQ(exams[0].at("FK_USE").asInt64(), userKey) << "the first user by name";
    EXPECT_EQ(rows("Mesure", "PK_MES").size(), 1u);
  }
}

// A damaged table of the source: refused with its reason, nothing imported, and the run
// ends with its message and not 0, instead of aborting, crashing or never ending.
TEST_P(NoxelTest, TheSwitchRefusesADamagedSourceAndEndsNotZero) {
  for (const auto damage : platform::paradox::testing::kEveryDamage) {
    SCOPED_TRACE(platform::paradox::testing::damageName(damage));
    std::string error;
    // Written anew for each damage, so that one damage does not add to the one before.
    ASSERT_TRUE(writeEarlierSource(home() / "DataBackup",
                                   examination({acquisition(pressureImages(1, 2304), 0)}), &error))
        << error;
    ASSERT_TRUE(platform::paradox::testing::damageTable(home() / "DataBackup" / "Examen.DB", damage));
    QProcess harvel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VARD_HOME", QString::fromStdString(home().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    harvel.setProcessEnvironment(env);
    harvel.start(HARVEL_PATH, {"import_noxel", "no_ihm"});
    // A run that never ends fails here after 30 seconds, and a crash on the next line; the refusal
    // must be an ordinary exit with the failure code.
    ASSERT_TRUE(harvel.waitForFinished(30000));
    EXPECT_EQ(harvel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(harvel.exitCode(), kSwitchFailedExitCode);
    const std::string told = harvel.readAllStandardError().toStdString();
    EXPECT_THAT(told, ::testing::HasSubstr("Examen.DB"));
    EXPECT_TRUE(rows("Examen", "PK_EXA").empty());
  }
}

// Without an instantiation none of the TEST_P cases above would run.
HARVEL_BOTH_ENGINES(NoxelTest);

}  // namespace
}  // namespace harvel::testing

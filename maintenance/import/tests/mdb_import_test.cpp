// The Brennix Access import: patients with their completed names and dates, the sequences
// with their sample files as posture measurements, the acquisition types as protocols
// with their norms, and the exercises; the patients-only mode.
#include <QLineEdit>
#include <cstring>

#include "maintenance/import/access_values.h"
#include "maintenance/import/pos_samples.h"
#include "maintenance/import/tests/access_test_source.h"
#include "maintenance/import/tests/import_test_fixture.h"
#include "maintenance/import/tfm_mdb_import.h"

namespace harvel::testing {
namespace {

namespace fs = std::filesystem;

// Drives the Access import over rows built in memory and sample files written to disk, then reads
// the live tables, the report and the prompts back. Small builders make one row each, a plain
// struct groups the rows by source table, and the fixture hands them to the wizard through a
// reader in place of a real Access file. Sample files have to be written before the run, under the
// name made from patient code and sequence number. The date and file name helpers are also checked
// alone, without a database.
Cells patient(const char* code, const char* nom, const char* prenom, const char* birth) {
  // The first address part ends in a space because the two parts are expected joined with nothing
  // between them: "1 rue " and "Haute" give "1 rue Haute". Classe "A" is expected back as the
  // number 1.
  return {{"Code_Patient", Value(code)},         {"Nom_Patient", Value(nom)},
          {"Prenom_Patient", Value(prenom)},     {"Date_Naissance_Patient", Value(birth)},
          {"Adresse1_Patient", Value("1 rue ")}, {"Adresse2_Patient", Value("Haute")},
          {"Telephone1_Patient", Value("0101")}, {"Telephone2_Patient", Value("0202")},
          {"Sexe_Patient", Value("F")},          {"Classe_Patient", Value("A")},
          {"Poids_Patient", Value("60")},        {"Taille_Patient", Value("170")},
          {"Pointure_Patient", Value("38")}};
}

Cells sequence(const char* code, const char* num, const char* type) {
  // At 40 samples a second for 30 seconds a full sample file has 1200 lines. The duration is
  // expected in milliseconds, 30000, and the two-digit year of the date as 2005.
  return {{"Code_Patient", Value(code)},         {"Num_Sequence", Value(num)},
          {"Type_Sequence", Value(type)},        {"Frequence_Sequence", Value("40")},
          {"Duree_Sequence", Value("30")},       {"Date_Sequence", Value("03/04/05")},
          {"Heure_Sequence", Value("10:11:12")}, {"Commentaire_Sequence", Value("Romberg")}};
}

// An acquisition type with every norm number 0 but those given.
Cells acquisitionType(const char* code, const char* eyes, Cells numbers) {
  Cells row = {{"Code_Type_Acquisition", Value(code)},
               {"Type_Yeux", Value(eyes)},
               {"Nom_Type_Acquisition", Value("Test")},
               {"Frequence_Type_Acquisition", Value("40")},
               {"Duree_Type_Acquisition", Value("30")}};
  for (const char* name : {"Surface", "Longueur", "Moyen_X", "Moyen_Y", "LFS", "Variance", "VFY",
                           "Romberg", "AN02X", "AN02Y"})
    for (const char* bound : {"_Min", "_Max", "_Normal"}) {
      const std::string field = std::string("Type_") + name + bound;
      Value v(0.0);
      // A given name that matches none of the 30 fields is dropped without a word, and the type
      // keeps its zeros; of two numbers given for one field the last one counts.
      for (const auto& [f, given] : numbers)
        if (f == field) v = given;
      row.emplace_back(field, v);
    }
  return row;
}

Cells exercise(const char* code, const char* game) {
  // Date and time each come as a full date-time text; the import is expected to keep "03/04/05" of
  // the one and "14:15:16" of the other. A test replaces the date by position, cell 3 counted from
  // 0, so the order of these cells matters.
  return {{"Code_Patient", Value(code)},
          {"Type_Jeu", Value(game)},
          {"Code_Jeu", Value("Niveau 2")},
          {"Date_Exercice", Value("2005-04-03 00:00:00")},
          {"Heure_Exercice", Value("1899-12-30 14:15:16")},
          {"Performance_Exercice", Value(87)},
          {"Commentaire_Exercice", Value("bien")}};
}

struct Brennix {
  std::vector<Cells> patients, sequences, exercises, types;
  void fill(RowsSource& s) const {
    addTable(s, "Types", types, {"Code_Type_Acquisition"});
    addTable(s, "Sequences", sequences, {"Code_Patient"});
    addTable(s, "Exercices", exercises, {"Code_Patient"});
    addTable(s, "Patients", patients, {"Code_Patient"});
  }
};

class MdbImportTest : public ImportTest {
 protected:
  fs::path folder() const { return home() / "Brennix"; }
  void SetUp() override {
    ImportTest::SetUp();
    // A skip or a fatal failure in the base SetUp returns only from that function, so it is
    // checked here before files are written under the home.
    if (IsSkipped() || HasFatalFailure()) return;
    fs::create_directories(folder() / "DATA");
    // An empty file is enough: the wizard looks for this name in the folder, while the rows come
    // from the reader given to it.
    writeFile(folder() / TfmMdbImport::kFileName, "");
  }
  // A sample file of `lines` pairs (x = i, y = -i / 2).
  void writePos(const std::string& name, int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += std::to_string(i) + "," + std::to_string(-i) + ".5\r\n";
    writeFile(folder() / "DATA" / name, text);
  }
  std::unique_ptr<TfmMdbImport> wizard(const Brennix& b, TfmMdbImport::Mode mode) {
    // The reader keeps its own copy of b, so the rows outlive the argument, which may be a
    // temporary such as {}.
    return std::make_unique<TfmMdbImport>(*data, mode, nullptr,
                                          readerOf([b](RowsSource& s) { b.fill(s); }));
  }
  size_t count(const char* table) {
    platform::db::ResultSet result;
    EXPECT_TRUE(
        db().query(std::string("SELECT COUNT(*) FROM \"") + table + "\"", {}, &result).ok());
    return result.rows.empty() ? 0 : static_cast<size_t>(result.rows[0][0].asInt64());
  }
};

TEST_P(MdbImportTest, NextNeedsTheOneBrennixFile) {
  auto w = wizard({}, TfmMdbImport::Mode::Full);
  w->setSourceFolder(folder());
  EXPECT_TRUE(control<QPushButton>(*w, "btNextIntro")->isEnabled());
  w->setSourceFolder(home());
  EXPECT_FALSE(control<QPushButton>(*w, "btNextIntro")->isEnabled());
}

TEST_P(MdbImportTest, CompletedPatientThenExistingOnTheSecondRun) {
  Brennix b;
  // First name and birth date are both empty, so both have to be completed: the first name with
  // the surname, the date with 1 January 1900. Each completion gets its own message in the report.
  b.patients = {patient("00001", "DURAND", "", "")};
  {
    auto w = wizard(b, TfmMdbImport::Mode::PatientsOnly);
    ASSERT_TRUE(run(*w, folder()));
    const QString shown = report(*w);
    EXPECT_TRUE(shown.contains("DURAND : Date de naissance complétée")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("DURAND : Prénom à complété")) << shown.toStdString();
  }
  const auto patients = rows("Patient", "PK_PAT");
  ASSERT_EQ(patients.size(), 1u);
  const LiveRow& p = patients[0];
  EXPECT_EQ(p.at("PRENOM").asString(), "DURAND");
  EXPECT_EQ(p.at("BIRTHDT").asDate(), QDate(1900, 1, 1));
  EXPECT_EQ(p.at("FLAG").asString(), "A");
  EXPECT_EQ(p.at("ADRESSE").asString(), "1 rue Haute");
  EXPECT_EQ(p.at("TELPRV").asString(), "0101");
  EXPECT_EQ(p.at("TELOFF").asString(), "0202");
  EXPECT_EQ(p.at("CLASSE").asInt(), 1);
  EXPECT_EQ(p.at("FK_USE").asInt64(), userKey);

  // The same incomplete row comes again. It is found as existing only if it is completed before it
  // is compared, which is why the message has the name twice.
  auto again = wizard(b, TfmMdbImport::Mode::PatientsOnly);
  ASSERT_TRUE(run(*again, folder()));
  EXPECT_TRUE(report(*again).contains("DURAND DURAND : Patient existant"));
  EXPECT_EQ(count("Patient"), 1u);
}

TEST_P(MdbImportTest, PatientsOnlyWritesNothingButPatients) {
  Brennix b;
  b.patients = {patient("00012", "MARTIN", "Lea", "02/03/1960")};
  // Sequence, type, exercise and sample file are all given, so the zero counts below come from the
  // mode and not from a lack of data.
  b.sequences = {sequence("00012", "7", "STD")};
  b.types = {acquisitionType("STD", "YO", {{"Type_Surface_Min", Value(1.5)}})};
  b.exercises = {exercise("00012", "PIP")};
  writePos("00012007.pos", 1200);
  auto w = wizard(b, TfmMdbImport::Mode::PatientsOnly);
  EXPECT_EQ(w->windowTitle(), "Importation des patients d'une base Brennix Access");
  ASSERT_TRUE(run(*w, folder()));
  EXPECT_EQ(count("Patient"), 1u);
  for (const char* table : {"Examen", "Mesure", "Posturo", "Jeu", "Norme", "Type"})
    EXPECT_EQ(count(table), 0u) << table;
}

TEST_P(MdbImportTest, ASequenceBecomesAPostureMeasurementWithItsSamples) {
  Brennix b;
  b.patients = {patient("00012", "MARTIN", "Lea", "02/03/1960")};
  b.sequences = {sequence("00012", "7", "STD")};
  b.types = {acquisitionType("STD", "YO", {})};
  writePos("00012007.pos", 1200);
  auto w = wizard(b, TfmMdbImport::Mode::Full);
  ASSERT_TRUE(run(*w, folder()));
  EXPECT_EQ(report(*w), "");
  const auto exams = rows("Examen", "PK_EXA");
  ASSERT_EQ(exams.size(), 1u);
  EXPECT_EQ(exams[0].at("DATE_EXA").asDate(), QDate(2005, 4, 3));
  EXPECT_EQ(exams[0].at("INTITULE").asString(), "STD");
  EXPECT_EQ(exams[0].at("POIDS").asString(), "60");
  const auto mesures = rows("Mesure", "PK_MES");
  ASSERT_EQ(mesures.size(), 1u);
  const LiveRow& m = mesures[0];
  EXPECT_EQ(m.at("TYPE").asString(), "W");
  EXPECT_EQ(m.at("NBIMAGE").asInt(), 1200);
  EXPECT_EQ(m.at("DUREE").asDouble(), 30000);
  EXPECT_EQ(m.at("HEURE").asTime(), QTime(10, 11, 12));
  const auto postures = rows("Posturo", "ID_Acq");
  ASSERT_EQ(postures.size(), 1u);
  const LiveRow& p = postures[0];
  EXPECT_EQ(m.at("FK_DAT").asInt64(), p.at("ID_Acq").asInt64());
  EXPECT_EQ(p.at("TypeAcq").asInt(), 6);
  EXPECT_EQ(p.at("Situation").asString(), "0000000");
  EXPECT_EQ(p.at("Duree").asInt(), 30000);
  const Bytes blob = p.at("Data").asBytes();
  // Each pair is stored as two 4-byte floats, x then y, so 1200 pairs take 1200 * 8 = 9600 bytes
  // and the last pair starts at byte 9592.
  ASSERT_EQ(blob.size(), 9600u);
  float last[2];
  std::memcpy(last, blob.data() + 8 * 1199, 8);
  EXPECT_EQ(last[0], 1199.0f);
  EXPECT_EQ(last[1], -1199.5f);
}

TEST_P(MdbImportTest, AShortSampleFileIsPaddedAndAMissingOneIsReported) {
  Brennix b;
  b.patients = {patient("00012", "MARTIN", "Lea", "02/03/1960")};
  b.sequences = {sequence("00012", "7", "STD"), sequence("00012", "8", "STD")};
  // Ten lines where 1200 are expected. The extension is in capitals while posFileName gives
  // ".pos", so on a case-sensitive file system the search has to ignore case.
  writePos("00012007.POS", 10);
  auto w = wizard(b, TfmMdbImport::Mode::Full);
  ASSERT_TRUE(run(*w, folder()));
  EXPECT_TRUE(report(*w).endsWith("MARTIN 8 : Fichier introuvable !")) << report(*w).toStdString();
  EXPECT_EQ(count("Examen"), 2u) << "the examination of the missing file stays";
  const auto postures = rows("Posturo", "ID_Acq");
  ASSERT_EQ(postures.size(), 1u);
  const Bytes blob = postures[0].at("Data").asBytes();
  ASSERT_EQ(blob.size(), 9600u);
  // Ten pairs fill the first 80 bytes; the remaining 9520 must be zero, so that the blob keeps the
  // length of a full recording.
  EXPECT_TRUE(std::all_of(blob.begin() + 80, blob.end(), [](uint8_t c) { return c == 0; }));
  EXPECT_EQ(count("Mesure"), 1u);
}

TEST_P(MdbImportTest, TypesBecomeProtocolsWithANormOnlyWhenTheyHaveNumbers) {
  Brennix b;
  b.patients = {patient("00012", "MARTIN", "Lea", "02/03/1960")};
  b.sequences = {sequence("00012", "1", "ZERO"), sequence("00012", "2", "SET"),
                 sequence("00012", "3", ""), sequence("00012", "4", "set")};
  b.types = {acquisitionType("ZERO", "YF", {}),
             acquisitionType("SET", "YO",
                             {{"Type_Surface_Min", Value(1.5)},
                              {"Type_Romberg_Normal", Value(90.0)},
                              {"Type_AN02Y_Max", Value(3.0)}})};
  for (const char* n : {"00012001.pos", "00012002.pos", "00012003.pos", "00012004.pos"})
    writePos(n, 4);
  auto w = wizard(b, TfmMdbImport::Mode::Full);
  ASSERT_TRUE(run(*w, folder()));
  const auto types = rows("Type", "PK_TYPE");
  ASSERT_EQ(types.size(), 2u) << "SET in another case is the same protocol";
  EXPECT_EQ(types[0].at("CODE").asString(), "ZERO");
  EXPECT_TRUE(types[0].at("FK_NORM_1").isNull());
  // Type_Yeux is YF here and YO for SET; the first digit of MES_1 is expected to be 1 for the one
  // and 0 for the other.
  EXPECT_EQ(types[0].at("MES_1").asString(), "1000000");
  EXPECT_EQ(types[0].at("FREQ").asInt(), 40);
  const auto norms = rows("Norme", "PK_NORME");
  ASSERT_EQ(norms.size(), 1u);
  EXPECT_EQ(norms[0].at("NOM").asString(), "SET");
  EXPECT_EQ(norms[0].at("SURF_Min").asDouble(), 1.5);
  EXPECT_EQ(norms[0].at("ROMBERG_Moy").asDouble(), 90.0);
  EXPECT_EQ(norms[0].at("AN02Y_Max").asDouble(), 3.0);
  EXPECT_EQ(types[1].at("FK_NORM_1").asInt64(), norms[0].at("PK_NORME").asInt64());
  EXPECT_EQ(types[1].at("MES_1").asString(), "0000000");
  const auto postures = rows("Posturo", "ID_Acq");
  // Rows in ID_Acq order follow the sequences, so index 0 is ZERO, 1 is SET, 2 the empty code and
  // 3 the lower-case "set".
  ASSERT_EQ(postures.size(), 4u);
  EXPECT_TRUE(postures[0].at("FK_Norm").isNull());
  EXPECT_EQ(postures[1].at("FK_Norm").asInt64(), norms[0].at("PK_NORME").asInt64());
  EXPECT_TRUE(postures[2].at("FK_Norm").isNull()) << "an empty type code names no norm";
  EXPECT_EQ(postures[3].at("FK_Norm").asInt64(), norms[0].at("PK_NORME").asInt64());
  EXPECT_EQ(control<QLabel>(*w, "labType")->text(), "2");
  EXPECT_EQ(control<QLabel>(*w, "labNorme")->text(), "1");
}

TEST_P(MdbImportTest, ExercisesTakeTheirGameAndDateTextOnce) {
  Brennix b;
  b.patients = {patient("00012", "MARTIN", "Lea", "02/03/1960")};
  b.exercises = {exercise("00012", "PIP"), exercise("00012", "XYZ")};
  // Cell 3 is Date_Exercice. Both exercises have the same time, so the other day tells them apart.
  b.exercises[1][3].second = Value("2005-04-04 00:00:00");
  auto w = wizard(b, TfmMdbImport::Mode::Full);
  ASSERT_TRUE(run(*w, folder()));
  auto games = rows("Jeu", "PK_JEU");
  ASSERT_EQ(games.size(), 2u);
  // PIP gets number 0; XYZ gets none and is stored with a null TYPE instead of being refused.
  EXPECT_EQ(games[0].at("TYPE").asInt(), 0);
  EXPECT_TRUE(games[1].at("TYPE").isNull());
  EXPECT_EQ(games[0].at("DATE_JEU").asString(), "03/04/05");
  EXPECT_EQ(games[0].at("TIME").asString(), "14:15:16");
  EXPECT_EQ(games[0].at("SCORE").asString(), "87");
  EXPECT_EQ(games[0].at("ID_Pla").asInt(), 0);

  auto again = wizard(b, TfmMdbImport::Mode::Full);
  ASSERT_TRUE(run(*again, folder()));
  EXPECT_TRUE(report(*again).contains("MARTIN 03/04/05 14:15:16 : Exercice existant"));
  EXPECT_EQ(count("Jeu"), 2u);
}

// An import is all or nothing: the run stopped stores none of its rows, so that the
// source put right imports each once.
TEST_P(MdbImportTest, AnUnreadableDateStopsTheRunStoringNothing) {
  Brennix b;
  // The bad date, 31 February, stands between two good rows, so the patient before it has to stay
  // out of the table as well.
  b.patients = {patient("00001", "AVANT", "Paul", "01/01/1950"),
                patient("00002", "APRES", "Paul", "31/02/1950"),
                patient("00003", "JAMAIS", "Paul", "01/01/1950")};
  auto w = wizard(b, TfmMdbImport::Mode::PatientsOnly);
  run(*w, folder());
  EXPECT_TRUE(wasTold("'31/02/1950' n'est pas une date correcte"));
  EXPECT_EQ(rows("Patient", "PK_PAT").size(), 0u);
  EXPECT_TRUE(report(*w).contains("Importation annulée : rien n'a été enregistré"));
  EXPECT_TRUE(control<QPushButton>(*w, "btClose")->isEnabled());
}

// Killed at ten points, the Access import stores nothing; run again to its end it
// stores each patient and sequence once.
TEST_P(MdbImportTest, AnImportKilledAnywhereStoresNothingAndThenEachRowOnce) {
  constexpr int kPatients = 12;
  Brennix b;
  b.types = {acquisitionType("STD", "YO", {})};
  std::vector<std::string> codes;
  for (int p = 1; p <= kPatients; ++p) {
    char code[8];
    std::snprintf(code, sizeof code, "%05d", p);
    codes.emplace_back(code);
  }
  for (const std::string& code : codes) {
    b.patients.push_back(patient(code.c_str(), ("PATIENT" + code).c_str(), "Lea", "02/03/1960"));
    b.sequences.push_back(sequence(code.c_str(), "7", "STD"));
    writePos(code + "007.pos", 20);
  }
  const auto added = killedTenTimesThenRun(
      [b](TF_Data& d, int at) {
        // Each attempt gets a new wizard with its own copy of the rows, so no state in memory
        // passes from a killed run to the next.
        return std::make_unique<KilledAt<TfmMdbImport>>(
            at, d, TfmMdbImport::Mode::Full, nullptr, readerOf([b](RowsSource& s) { b.fill(s); }));
      },
      kPatients, folder());
  // Exactly one row per patient in each table: rows left behind by a killed run would make a count
  // differ from 12.
  EXPECT_EQ(added.at("Patient"), kPatients);
  EXPECT_EQ(added.at("Examen"), kPatients);
  EXPECT_EQ(added.at("Mesure"), kPatients);
  EXPECT_EQ(added.at("Posturo"), kPatients);
}

TEST_P(MdbImportTest, AFileThatDoesNotReadGivesTheConnectionMessage) {
  // No reader is passed, so the wizard has to open the empty file from SetUp itself. Next can be
  // clicked because the name is there, but the file is no database and the wizard stays on its
  // first page.
  TfmMdbImport w(*data, TfmMdbImport::Mode::Full);
  w.setSourceFolder(folder());
  click(w, "btNextIntro");
  EXPECT_EQ(page(w), "pgIntro");
  ASSERT_EQ(prompts.asked().size(), 1u);
  EXPECT_TRUE(QString::fromStdString(prompts.asked()[0].text)
                  .startsWith("Connection à la base de données"));
}

TEST_P(MdbImportTest, TheLogKeepsTheSystemDateFormat) {
  Brennix b;
  b.patients = {patient("00001", "DURAND", "", "01/01/1950")};
  {
    auto w = wizard(b, TfmMdbImport::Mode::PatientsOnly);
    ASSERT_TRUE(run(*w, folder()));
  }
  const std::string log = readFile(home() / TfmImportWizard::kLogName);
  const std::string today =
      QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
  // rfind from position 0 can match only at the start, so the log has to begin with today's date.
  EXPECT_EQ(log.rfind(today, 0), 0u) << log;
}

TEST(AccessValues, TextDatesReadDayMonthYearWithTheCenturyBeforeToday) {
  // A fixed day keeps the results the same in later years. A two-digit year takes the latest
  // century that does not pass it: 16/12/26 is that very day, so 2026, while 17/12/26 would be
  // tomorrow and becomes 1926.
  const QDate today(2026, 12, 16);
  struct Case {
    const char* text;
    QDate expected;
  } cases[] = {{"03/04/05", QDate(2005, 4, 3)},
               {"16/12/26", QDate(2026, 12, 16)},
               {"17/12/26", QDate(1926, 12, 17)},
               {"1/2/1930", QDate(1930, 2, 1)},
               {"31.12.99", QDate(1999, 12, 31)}};
  for (const Case& c : cases) EXPECT_EQ(readTextDate(c.text, today), c.expected) << c.text;
  for (const char* bad : {"", "31/02/1950", "12/1950", "demain"})
    EXPECT_FALSE(readTextDate(bad, today)) << bad;
}

TEST(AccessValues, SampleFileNamesPadTheSequenceWithZeros) {
  // The number is padded to three digits, 7 to "007"; spaces in the code are dropped, "A 1" to
  // "A1"; a longer number is kept whole, 1234 staying 1234.
  EXPECT_EQ(posFileName("00012", 7), "00012007.pos");
  EXPECT_EQ(posFileName("A 1", 123), "A01123.pos");
  EXPECT_EQ(posFileName("00012", 1234), "000121234.pos");
}

// GoogleTest runs a TEST_P suite only once it is instantiated; the AccessValues tests are plain
// TESTs and need no engine.
HARVEL_BOTH_ENGINES(MdbImportTest);

}  // namespace
}  // namespace harvel::testing

// The coupling files of outside patient-management programs on the patient table, with
// French number and date formats, on both engines.
#include "shell/coupling_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/prompt.h"
#include "platform/tests/french_numbers.h"
#include "platform/text.h"
#include "shell/number_text.h"
#include "shell/tests/program_db_fixture.h"

namespace vard99 {
namespace {

namespace db = platform::db;
namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Most tests write an exchange file or an ini file into a link folder under the program's folder,
// run ProcessCouplingFiles on it through Process(), and read the Patient table back with SQL. The
// exchange file is a run of 17-line records that Lines() builds from a Record; the ini file holds
// a single patient in two sections. Questions and warnings go to a scripted responder, which gives
// the prepared answer and keeps what was asked. The last test goes the other way: it places the
// patient table on a row and has WriteCouplingRecord write it out.
constexpr const char* kOtherBirthDate =
    "Ce patient existe avec une autre date de naissance. OUI pour mettre à jour la date de "
    "naissance ou NON pour créer un autre patient.";

// The defaults make a complete record that reads without error, so a test changes only the fields
// it is about. In these tests the letter A adds a patient, M updates one, R selects one and S
// deletes one.
struct Record {
  std::string letter = "A", nom = "TESTC", prenom = "Prenom", birth = "15/03/1970", sex = "2";
  std::string weight = "60", height = "170", shoe = "40", flag2 = "0";
  std::string note = "Note";
};

// Gives the 17 lines in the order the reader takes them by position; a line too many or too few
// would shift the fields after it. The closing "#" ends the record.
std::vector<std::string> Lines(const Record& r) {
  return {r.letter, r.nom,           r.prenom, r.birth, r.sex,   r.weight,
          r.height, r.shoe,          "1 rue",  "Lyon",  "69001", "0102",
          "0607",   "a@example.org", r.note,   r.flag2, "#"};
}

class CouplingFiles : public ProgramDbTest {
 protected:
  void SetUp() override {
    ProgramDbTest::SetUp();
    // A skip or a fatal failure in the base SetUp() returns only from that call, so it has to be
    // checked here before anything uses the database.
    if (IsSkipped() || HasFatalFailure()) return;
    // After the database is made: the layer under it writes numbers in the C locale.
    french_ = std::make_unique<platform::testing::FrenchNumbers>();
    ASSERT_TRUE(french_->ok());
    platform::setResponderForTests(&responder_);
    config_.ShortDateFormat = "dd/mm/yyyy";
    // The date format is set both in the test's own configuration and in the one Config() returns,
    // so that "15/03/1970" reads as day, month, year.
    Config().SavedShortDateFormat = "dd/mm/yyyy";
    folder_ = config_.ProgramFolder / "link";
    fs::create_directories(folder_);
  }
  // After an early return from SetUp() french_ is still null, and the reset then does nothing. The
  // responder is a member of the fixture, so the global pointer to it has to be cleared before the
  // fixture is destroyed.
  void TearDown() override {
    ProgramDbTest::TearDown();
    french_.reset();
    platform::setResponderForTests(nullptr);
  }

  // Puts the records one after the other with nothing between them but their own "#" lines. The
  // texts are UTF-8 in this source and are turned into Windows-1252, the encoding of the outside
  // program.
  void WriteExchange(const std::vector<std::vector<std::string>>& records,
                     const std::string& name = kExchangeFile) {
    std::vector<std::string> all;
    for (const auto& r : records) all.insert(all.end(), r.begin(), r.end());
    WriteFile(name, platform::utf8ToCp1252(platform::joinCrlf(all)));
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Process() opens it.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  // True does not mean that the whole file was good: one good record before a bad one is enough,
  // and so is a selection that finds nobody. False is expected when no record was carried out.
  bool Process() { return ProcessCouplingFiles(data(), config_, folder_); }
  // Rows come in key order, so results do not hang on the order the engine returns them in, and
  // back() is the row added last.
  std::vector<std::string> Patients(const std::string& field) {
    return texts("SELECT \"" + field + "\" FROM \"Patient\" ORDER BY \"PK_PAT\"");
  }

  // Held by pointer so that it can be made late in SetUp() and ended at a chosen point in
  // TearDown(), not with the fixture's own lifetime.
  std::unique_ptr<platform::testing::FrenchNumbers> french_;
  platform::ScriptedResponder responder_;
  fs::path folder_;
};

TEST_P(CouplingFiles, TwoAddRecordsMakeTwoPatientsAndTheFileGoes) {
  Record lea, max;
  lea.prenom = "Léa";
  max.nom = "durand";
  WriteExchange({Lines(lea), Lines(max)});
  EXPECT_TRUE(Process());
  EXPECT_THAT(Patients("NOM"), ElementsAre("TESTC", "DURAND")) << "family names upper-cased";
  EXPECT_THAT(Patients("PRENOM"), ElementsAre("Léa", "Prenom"));
  // FLAG keeps the letter of the record that last wrote the row.
  EXPECT_THAT(Patients("FLAG"), ElementsAre("A", "A"));
  EXPECT_THAT(Patients("SEXE"), ElementsAre("F", "F"));
  EXPECT_THAT(Patients("TELPRV"), ElementsAre("0102", "0102"));
  EXPECT_THAT(Patients("MOBILE"), ElementsAre("0607", "0607"));
  EXPECT_FALSE(fs::exists(folder_ / kExchangeFile));
  // The two names differ and the table was empty, so there is no earlier patient to ask about.
  EXPECT_TRUE(responder_.asked().empty());
}

TEST_P(CouplingFiles, ANewPatientGivenZerosGetsTheDefaults) {
  Record r;
  // Both "0" and an empty line count as not given. For a new patient the defaults 55, 160 and 38
  // are then stored.
  r.weight = "0";
  r.height = "";
  r.shoe = "0";
  WriteExchange({Lines(r)});
  ASSERT_TRUE(Process());
  EXPECT_THAT(Patients("POIDS"), ElementsAre("55"));
  EXPECT_THAT(Patients("TAILLE"), ElementsAre("160"));
  EXPECT_THAT(Patients("POINTURE"), ElementsAre("38"));
}

TEST_P(CouplingFiles, AnExistingPatientKeepsWhatIsGivenAsZeroOrNothing) {
  add("Patient", {{"NOM", "TESTC"},
                  {"PRENOM", "Prenom"},
                  {"BIRTHDT", QDate(1970, 3, 15)},
                  {"POIDS", "64"},
                  {"TAILLE", "171"},
                  {"POINTURE", "41"},
                  {"FLAG", "A"}});
  // Zero and nothing must both leave the stored 64 alone; a new patient's default of 55 must not
  // replace it. The file is consumed by each pass, so it is written again. FLAG goes from A to M
  // on the first pass, which shows that the record was applied although no measure changed.
  for (const char* weight : {"0", ""}) {
    SCOPED_TRACE(weight);
    Record r;
    r.letter = "M";
    r.weight = weight;
    r.height = "0";
    r.shoe = "0";
    WriteExchange({Lines(r)});
    ASSERT_TRUE(Process());
    EXPECT_THAT(Patients("POIDS"), ElementsAre("64"));
    EXPECT_THAT(Patients("TAILLE"), ElementsAre("171"));
    EXPECT_THAT(Patients("POINTURE"), ElementsAre("41"));
    EXPECT_THAT(Patients("FLAG"), ElementsAre("M"));
  }
}

TEST_P(CouplingFiles, AWeightWithAFullStopReadsUnderADecimalComma) {
  Record r;
  // Under French formats both separators must read: "72.5" with a full stop and "38,5" with a
  // comma. The height is rounded, not cut, so "170.6" gives 171.
  r.weight = "72.5";
  r.shoe = "38,5";
  r.height = "170.6";
  WriteExchange({Lines(r)});
  ASSERT_TRUE(Process());
  const auto weights = Patients("POIDS");
  ASSERT_EQ(weights.size(), 1u);
  // Compared as a number, so the test does not depend on how many digits the stored text has.
  EXPECT_FLOAT_EQ(SafeStrToFloat(weights[0]), 72.5f);
  EXPECT_FLOAT_EQ(SafeStrToFloat(Patients("POINTURE")[0]), 38.5f);
  EXPECT_THAT(Patients("TAILLE"), ElementsAre("171")) << "the height is a whole number";
}

TEST_P(CouplingFiles, AnotherBirthDateAsksWhetherToUpdateOrToAdd) {
  struct Case {
    platform::Answer answer;
    std::vector<std::string> births;
  };
  // The stored patient was born on 1960-01-01 and the record says 15/03/1970. Yes leaves one row
  // with the new date; No keeps the old row and adds a second.
  for (const Case& c : {Case{platform::Answer::Yes, {"1970-03-15"}},
                        Case{platform::Answer::No, {"1960-01-01", "1970-03-15"}}}) {
    SCOPED_TRACE(c.births.size());
    ASSERT_TRUE(db().execute("DELETE FROM \"Patient\"").ok());
    add("Patient",
        {{"NOM", "TESTC"}, {"PRENOM", "Prenom"}, {"BIRTHDT", QDate(1960, 1, 1)}, {"FLAG", "A"}});
    // A new responder for each case, so that asked() holds only the question of this pass.
    platform::ScriptedResponder responder;
    responder.answer(c.answer);
    platform::setResponderForTests(&responder);
    WriteExchange({Lines(Record{})});
    ASSERT_TRUE(Process());
    ASSERT_EQ(responder.asked().size(), 1u);
    EXPECT_EQ(responder.asked()[0].text, kOtherBirthDate);
    EXPECT_EQ(responder.asked()[0].kind, platform::PromptKind::YesNo);
    std::vector<std::string> births;
    // Only the first ten characters are compared, the date itself, so a time part after it does
    // not matter.
    for (const std::string& b : Patients("BIRTHDT")) births.push_back(b.substr(0, 10));
    EXPECT_EQ(births, c.births);
    // The record's letter is A, yet the row ends with M under both answers: meeting a patient of
    // the same name turns the addition into a change.
    EXPECT_EQ(Patients("FLAG").back(), "M") << "the row updated or added";
    EXPECT_EQ(Patients("DATE_PAT").back().substr(0, 10),
              QDate::currentDate().toString(Qt::ISODate).toStdString());
  }
}

TEST_P(CouplingFiles, AFileStoppedByABadRecordRunsWhatCameBeforeAndIsConsumed) {
  // The record named bad is never written itself. It is copied three times below, and each copy is
  // spoilt in one field only, so each case has one cause.
  Record first, bad, after;
  first.nom = "PREMIER";
  after.nom = "APRES";
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> patients;
  };
  Record x = bad, weight = bad, flag2 = bad;
  x.letter = "X";
  weight.weight = "soixante";
  flag2.flag2 = "1.5";
  std::vector<std::string> cut = Lines(after);
  cut.pop_back();  // the last record lacks its end line
  // The patients expected are those of the records before the bad one. APRES never appears, even
  // where its record is good, because reading stops at the first bad record and does not skip over
  // it.
  const Case cases[] = {
      {"an unknown letter first", {Lines(x), Lines(after)}, {}},
      {"an unknown letter", {Lines(first), Lines(x), Lines(after)}, {"PREMIER"}},
      {"a weight that is no number", {Lines(first), Lines(weight)}, {"PREMIER"}},
      {"a FLAG2 that is no whole number", {Lines(first), Lines(flag2)}, {"PREMIER"}},
      {"a last record of 16 lines", {Lines(first), cut}, {"PREMIER"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(db().execute("DELETE FROM \"Patient\"").ok());
    WriteExchange(c.records);
    // The result follows from what was done before the stop: false when the first record is
    // already bad, true once PREMIER is stored. The file goes in both cases, so it is not tried
    // again.
    EXPECT_EQ(Process(), !c.patients.empty());
    EXPECT_EQ(Patients("NOM"), c.patients);
    EXPECT_FALSE(fs::exists(folder_ / kExchangeFile));
  }
}

TEST_P(CouplingFiles, SelectingANamedPatientMakesItCurrentAndNobodyIsWarnedOf) {
  // Another patient is added first, so that the one sought is not simply the first row of the
  // table.
  add("Patient", {{"NOM", "AUTRE"}, {"PRENOM", "X"}, {"BIRTHDT", QDate(1950, 1, 1)}});
  const int64_t key =
      add("Patient", {{"NOM", "TESTC"}, {"PRENOM", "Prenom"}, {"BIRTHDT", QDate(1970, 3, 15)}});
  Record found, nobody;
  found.letter = "R";
  nobody.letter = "R";
  nobody.prenom = "Inconnu";
  WriteExchange({Lines(found)});
  ASSERT_TRUE(Process());
  // The selection shows in the data module's patient table: its current row is now the one found.
  EXPECT_EQ(data().tPat.value("PK_PAT").asInt64(), key);
  EXPECT_TRUE(responder_.asked().empty());
  WriteExchange({Lines(nobody)});
  // Finding nobody still counts as a record carried out; the user learns of it from the warning
  // alone.
  ASSERT_TRUE(Process());
  ASSERT_EQ(responder_.asked().size(), 1u);
  EXPECT_EQ(responder_.asked()[0].text, "Introuvable : TESTC Inconnu");
  EXPECT_EQ(responder_.asked()[0].icon, platform::PromptIcon::Warning);
  EXPECT_EQ(count("Patient"), 2) << "a selection changes nothing";
}

TEST_P(CouplingFiles, TheQuestionAndTheWarningSpeakTheInterfaceLanguage) {
  struct Case {
    int language;
    const char* question;
    const char* warning;
  };
  const Case cases[] = {
      {12, kOtherBirthDate, "Introuvable : NIEMAND Prenom"},
      {7,
       "Dieser Patient ist bereits mit einem anderen Geburtsdatum angelegt. Wählen Sie JA, um "
       "das Geburtsdatum zu aktualisieren, oder NEIN, um einen neuen Patienten anzulegen.",
       "Nicht gefundenNIEMAND Prenom"},
      {9,
       "This patient already exists with another date of birth. YES to update the date of birth "
       "or NO to create another patient.",
       "Not found : NIEMAND Prenom"},
  };
  add("Patient", {{"NOM", "TESTC"}, {"PRENOM", "Prenom"}, {"BIRTHDT", QDate(1960, 1, 1)}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    config_.Language = c.language;
    platform::ScriptedResponder responder;
    // No adds a patient on each pass, and the birth date changes with the language: 02/01/1990 for
    // 12, 07/01/1990 for 7 and 09/01/1990 for 9. No pass thus meets a row with its own date, which
    // would leave the question unasked.
    responder.answer(platform::Answer::No);
    platform::setResponderForTests(&responder);
    Record same, nobody;
    same.letter = "M";
    same.birth = "0" + std::to_string(c.language % 10) + "/01/1990";  // a new one each time
    nobody.letter = "R";
    nobody.nom = "NIEMAND";
    WriteExchange({Lines(same), Lines(nobody)});
    ASSERT_TRUE(Process());
    // One question and one warning, in the order of the records. The question comes once even on
    // the third pass, when three patients of that name are stored.
    ASSERT_EQ(responder.asked().size(), 2u);
    EXPECT_EQ(responder.asked()[0].text, c.question);
    EXPECT_EQ(responder.asked()[1].text, c.warning);
  }
}

TEST_P(CouplingFiles, DeletingAPatientTakesItsExaminationsMeasurementsAndAssessments) {
  const int64_t kept = add("Patient", {{"NOM", "GARDE"}, {"PRENOM", "Prenom"}});
  const int64_t gone =
      add("Patient", {{"NOM", "TESTC"}, {"PRENOM", "Prenom"}, {"BIRTHDT", QDate(1970, 3, 15)}});
  // Both patients get the same set of rows, so a count of 1 in each table below means that one set
  // went and the other stayed.
  for (const int64_t patient : {kept, gone}) {
    const int64_t exam = add("Examen", {{"FK_PAT", patient}, {"DATE_EXA", QDate(2025, 1, 2)}});
    add("Mesure", {{"FK_EXA", exam}, {"TYPE", "S"}});
    add("Bilan", {{"FK_EXA", exam}});
  }
  Record r;
  r.letter = "S";
  WriteExchange({Lines(r)});
  ASSERT_TRUE(Process());
  EXPECT_THAT(Patients("NOM"), ElementsAre("GARDE"));
  EXPECT_EQ(count("Examen"), 1);
  EXPECT_EQ(count("Mesure"), 1);
  EXPECT_EQ(count("Bilan"), 1);
  EXPECT_TRUE(responder_.asked().empty()) << "no question is asked";
}

TEST_P(CouplingFiles, TheFileIsFoundInAnyCaseButALinkIsNotRead) {
  // The name is in lower case here. The link further down has the exact name, so it is refused for
  // being a link and not for its spelling.
  WriteExchange({Lines(Record{})}, "exchange.txt");
  EXPECT_TRUE(Process());
  EXPECT_EQ(count("Patient"), 1);
  EXPECT_FALSE(fs::exists(folder_ / "exchange.txt"));

  const fs::path outside = config_.ProgramFolder / "elsewhere.txt";
  Record other;
  other.nom = "LIEN";
  std::ofstream(outside, std::ios::binary) << platform::joinCrlf(Lines(other));
  fs::create_symlink(outside, folder_ / kExchangeFile);
  EXPECT_FALSE(Process());
  // Had the link been followed, LIEN would be a second patient.
  EXPECT_EQ(count("Patient"), 1);
  EXPECT_GT(fs::file_size(outside), 0u) << "the file the link names is left whole";
}

class CouplingIni : public CouplingFiles {
 protected:
  // The patientKeys text must end with a line break, or the next section's header would run into
  // its last key. Without medical keys the second section is present but empty.
  void WriteIni(const std::string& patientKeys, const std::string& medical = "") {
    WriteFile(
        kCouplingIniFile,
        platform::utf8ToCp1252("[Patient]\r\nCleUnique=4711\r\nNom=Testc\r\nPrenom=Amélie\r\n" +
                               patientKeys + "[DossierMedical]\r\n" + medical));
  }
};

TEST_P(CouplingIni, OnePatientIsAddedAndTheFileGoes) {
  // The values show the conversions: CleUnique goes to FLAG1, the two address lines are joined
  // with a space, and "##" in the remark becomes a line break. A height of 0 and an empty shoe
  // size give the same defaults as in the exchange file.
  WriteIni(
      "Sexe=1\r\nDateNaissance=19700315\r\nAdr1=1 rue\r\nAdr2=Bat B\r\nCP=69001\r\n"
      "Ville=Lyon\r\nTel1=0102\r\nTel3=0607\r\nEmail=a@example.org\r\n"
      "Remarque=un##deux\r\n",
      "Poids=72.5\r\nTaille=0\r\nPointure=\r\n");
  EXPECT_TRUE(Process());
  EXPECT_THAT(Patients("NOM"), ElementsAre("TESTC"));
  EXPECT_THAT(Patients("PRENOM"), ElementsAre("Amélie"));
  EXPECT_THAT(Patients("FLAG1"), ElementsAre("4711"));
  EXPECT_THAT(Patients("SEXE"), ElementsAre("M"));
  EXPECT_EQ(Patients("BIRTHDT")[0].substr(0, 10), "1970-03-15");
  EXPECT_THAT(Patients("ADRESSE"), ElementsAre("1 rue Bat B"));
  EXPECT_THAT(Patients("TELPRV"), ElementsAre("0102"));
  EXPECT_THAT(Patients("MOBILE"), ElementsAre("0607"));
  EXPECT_THAT(Patients("NOTE"), ElementsAre("un\r\ndeux"));
  EXPECT_FLOAT_EQ(SafeStrToFloat(Patients("POIDS")[0]), 72.5f);
  EXPECT_THAT(Patients("TAILLE"), ElementsAre("160"));
  EXPECT_THAT(Patients("POINTURE"), ElementsAre("38"));
  EXPECT_FALSE(fs::exists(folder_ / kCouplingIniFile));
}

TEST_P(CouplingIni, AWomanIsWrittenInTheLettersOfTheLanguage) {
  // The given value is 2 each time; only language 7 stores it as W.
  for (const auto& [language, letter] : {std::pair{7, "W"}, std::pair{12, "F"}, {9, "F"}}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(db().execute("DELETE FROM \"Patient\"").ok());
    config_.Language = language;
    WriteIni("Sexe=2\r\nDateNaissance=19700315\r\n");
    ASSERT_TRUE(Process());
    EXPECT_THAT(Patients("SEXE"), ElementsAre(letter));
  }
}

TEST_P(CouplingIni, BirthDatesOfEveryShape) {
  // A birth date that does not read does not drop the patient: a fixed date is stored in its
  // place. Which one depends on the fault: seven characters give 1992-02-02, while 19701399, with
  // month 13 and day 99, gives 1993-03-03.
  const std::pair<const char*, const char*> cases[] = {
      {"19700315", "1970-03-15"},  // year, month and day
      {"1970031", "1992-02-02"},   // seven characters
      {"19701399", "1993-03-03"},  // eight that make no date
  };
  for (const auto& [given, stored] : cases) {
    SCOPED_TRACE(given);
    ASSERT_TRUE(db().execute("DELETE FROM \"Patient\"").ok());
    WriteIni(std::string("DateNaissance=") + given + "\r\n");
    ASSERT_TRUE(Process());
    EXPECT_EQ(Patients("BIRTHDT")[0].substr(0, 10), stored);
  }
}

TEST_P(CouplingIni, APatientWhoseNumbersDoNotReadIsDropped) {
  // A number that does not read is treated more strictly than a birth date: the whole patient is
  // left out, and the file is consumed all the same.
  WriteIni("DateNaissance=19700315\r\n", "Poids=lourd\r\n");
  EXPECT_FALSE(Process());
  EXPECT_EQ(count("Patient"), 0);
  EXPECT_FALSE(fs::exists(folder_ / kCouplingIniFile));
}

TEST_P(CouplingFiles, ARecordIsWrittenInTheOutsideProgramsBytes) {
  const int64_t key = add("Patient", {{"NOM", "BÉRAUD"},
                                      {"PRENOM", "Zoé"},
                                      {"BIRTHDT", QDate(1970, 3, 15)},
                                      {"SEXE", "F"},
                                      {"POIDS", "72,5"},
                                      {"NOTE", "ligne un\r\nligne deux"},
                                      {"FLAG2", 12}});
  const int64_t plain = add("Patient", {{"NOM", "SANS"}});
  const fs::path out = folder_ / kExchangeOutFile;
  // The rows were added outside this table object, so it is read again before locate() looks for
  // them.
  data().tPat.refresh();
  ASSERT_TRUE(data().tPat.locate("PK_PAT", db::Value(key)));
  ASSERT_TRUE(WriteCouplingRecord(data(), config_, 'M', out));
  ASSERT_TRUE(data().tPat.locate("PK_PAT", db::Value(plain)));
  // The second call adds to the same file and does not replace the first record. The letter comes
  // from the caller, not from the row's FLAG.
  ASSERT_TRUE(WriteCouplingRecord(data(), config_, 'S', out));

  std::ifstream in(out, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Looked for in the raw bytes, before the conversion below: É must be the single byte C9.
  EXPECT_NE(bytes.find("B\xC9RAUD\r\n"), std::string::npos) << "Windows-1252";
  const std::string lines = platform::cp1252ToUtf8(bytes);
  // Fields without a value still take a line, so both records have 17. For the same reason the
  // line break inside the note becomes a space. The sex F is written as 2, the code the reader
  // takes for a woman.
  EXPECT_EQ(lines,
            "M\r\nBÉRAUD\r\nZoé\r\n15/03/1970\r\n2\r\n72,5\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
            "ligne un ligne deux\r\n12\r\n#\r\n"
            "S\r\nSANS\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n#\r\n");
}

// Runs the tests of each fixture on the database engines; the derived fixture needs a line of its
// own.
INSTANTIATE_PROGRAM_DB_TEST(CouplingFiles);
INSTANTIATE_PROGRAM_DB_TEST(CouplingIni);

}  // namespace
}  // namespace vard99

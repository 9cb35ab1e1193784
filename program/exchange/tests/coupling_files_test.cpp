// The coupling files of outside patient-management programs on the patient table, with
// French number and date formats, on both engines.
#include "exchange/coupling_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <tuple>

#include "platform/date_format.h"
#include "platform/prompt.h"
#include "platform/tests/french_numbers.h"
#include "platform/tests/qt_test_app.h"
#include "platform/text.h"
#include "shell/app_log.h"
#include "shell/number_text.h"
#include "shell/tests/program_db_fixture.h"

namespace vard99 {
namespace {

namespace db = platform::db;
namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Compared with the whole prompt text, so it has to match the program's French wording to the
// letter.
constexpr const char* kOtherBirthDate =
    "Ce patient existe avec une autre date de naissance. OUI pour mettre à jour la date de "
    "naissance ou NON pour créer un autre patient.";

// The defaults make a valid record that adds a patient, so a test sets just the fields it is
// about. The birth date follows the day-first format chosen in SetUp, and sex "2" is stored as
// "F".
struct Record {
  std::string letter = "A", nom = "TESTC", prenom = "Prenom", birth = "15/03/1970", sex = "2";
  std::string weight = "60", height = "170", shoe = "40", flag2 = "0";
  std::string note = "Note";
};

std::vector<std::string> Lines(const Record& r) {
  return {r.letter, r.nom,           r.prenom, r.birth, r.sex,   r.weight,
          r.height, r.shoe,          "1 rue",  "Lyon",  "69001", "0102",
          "0607",   "a@example.org", r.note,   r.flag2, "#"};
}

// Gives each test a database, French number formats, a scripted answerer in place of real prompts
// and a link folder under the program folder. A test writes a coupling file into that folder,
// calls Process, then looks at the patient table, the prompts asked, the log and whether the file
// is still there.
class CouplingFiles : public ProgramDbTest {
 protected:
  void SetUp() override {
    ProgramDbTest::SetUp();
    // A skip or a fatal failure in the base SetUp does not stop this function by itself; without
    // the return the lines below would work on a fixture that is not ready.
    if (IsSkipped() || HasFatalFailure()) return;
    // After the database is made: the layer under it writes numbers in the C locale.
    french_ = std::make_unique<platform::testing::FrenchNumbers>();
    ASSERT_TRUE(french_->ok());
    platform::setResponderForTests(&responder_);
    config_.ShortDateFormat = "dd/mm/yyyy";
    // The format is set in both places, the configuration handed to the calls and the one Config()
    // gives, so that reading and writing dates agree.
    Config().SavedShortDateFormat = "dd/mm/yyyy";
    folder_ = config_.ProgramFolder / "link";
    fs::create_directories(folder_);
    OpenAppLog(config_.ProgramFolder);
  }
  void TearDown() override {
    ProgramDbTest::TearDown();
    // The French formats are dropped after the base class has finished with the database, the
    // reverse of the order in SetUp.
    french_.reset();
    // The responder is a member of the fixture, so the pointer to it must be taken back before the
    // fixture is destroyed.
    platform::setResponderForTests(nullptr);
  }

  // Puts the records one after the other, with CRLF line ends and in Windows-1252. An existing
  // file of that name is replaced, so a loop can call it again for each case.
  void WriteExchange(const std::vector<std::vector<std::string>>& records,
                     const std::string& name = kExchangeFile) {
    std::vector<std::string> all;
    for (const auto& r : records) all.insert(all.end(), r.begin(), r.end());
    WriteFile(name, platform::utf8ToCp1252(platform::joinCrlf(all)));
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
    // statement, so the bytes are on disk before Process runs.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  bool Process() { return ProcessCouplingFiles(data(), config_, folder_); }
  std::string Log() const {
    std::ifstream in(config_.ProgramFolder / kAppLogName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The database refuses every new, changed or deleted patient, or no longer.
  void RefusePatients(bool refuse) {
    // Uses triggers that raise an error before each kind of write, so reads still work while
    // inserts, updates and deletions fail. Both engines give the same message, "database is
    // locked", which lets one test look for it in the log. Call it with true after the test's own
    // rows are added, or those inserts fail too.
    const bool sqlite = GetParam() == db::Engine::Sqlite;
    if (!refuse) {
      // PostgreSQL needs the table's name to drop a trigger, while SQLite does not accept one
      // there.
      for (const char* event : {"INSERT", "UPDATE", "DELETE"})
        ASSERT_OK(db().execute(std::string("DROP TRIGGER \"refuse_") + event + "\"" +
                               (sqlite ? "" : " ON \"Patient\"")));
      return;
    }
    // PostgreSQL triggers call a function, which dropping the triggers leaves behind; OR REPLACE
    // lets it be made again.
    if (!sqlite)
      ASSERT_OK(db().execute("CREATE OR REPLACE FUNCTION refuse_patient() RETURNS trigger "
                             "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'database is locked'; "
                             "END $$"));
    for (const char* event : {"INSERT", "UPDATE", "DELETE"})
      ASSERT_OK(db().execute(
          std::string("CREATE TRIGGER \"refuse_") + event + "\" BEFORE " + event +
          " ON \"Patient\" " +
          (sqlite ? "BEGIN SELECT RAISE(ABORT, 'database is locked'); END"
                  : "FOR EACH ROW EXECUTE FUNCTION refuse_patient()")));
  }
  // Gives one text for each patient, in key order, so that expected lists can follow the order in
  // which the patients were added.
  std::vector<std::string> Patients(const std::string& field) {
    return texts("SELECT \"" + field + "\" FROM \"Patient\" ORDER BY \"PK_PAT\"");
  }

  std::unique_ptr<platform::testing::FrenchNumbers> french_;
  platform::ScriptedResponder responder_;
  fs::path folder_;
};

TEST_P(CouplingFiles, TwoAddRecordsMakeTwoPatientsAndTheFileGoes) {
  // Both records share birth date and sex; the names alone tell them apart. The accent in "Léa"
  // passes through Windows-1252 on its way to the table, and "durand" shows the upper-casing.
  Record lea, max;
  lea.prenom = "Léa";
  max.nom = "durand";
  WriteExchange({Lines(lea), Lines(max)});
  EXPECT_TRUE(Process());
  EXPECT_THAT(Patients("NOM"), ElementsAre("TESTC", "DURAND")) << "family names upper-cased";
  EXPECT_THAT(Patients("PRENOM"), ElementsAre("Léa", "Prenom"));
  EXPECT_THAT(Patients("FLAG"), ElementsAre("A", "A"));
  EXPECT_THAT(Patients("SEXE"), ElementsAre("F", "F"));
  EXPECT_THAT(Patients("TELPRV"), ElementsAre("0102", "0102"));
  EXPECT_THAT(Patients("MOBILE"), ElementsAre("0607", "0607"));
  EXPECT_FALSE(fs::exists(folder_ / kExchangeFile));
  // No prompt is expected: nobody of these names was stored before, so there is nothing to ask.
  EXPECT_TRUE(responder_.asked().empty());
}

TEST_P(CouplingFiles, ANewPatientGivenZerosGetsTheDefaults) {
  Record r;
  // Zero and an empty line are both tried, as each stands for a value not given. The expected 55,
  // 160 and 38 are the program's defaults for weight, height and shoe size.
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
  // Name, first name and birth date equal the defaults of Record, so the records below meet this
  // row and raise no question about the date.
  add("Patient", {{"NOM", "TESTC"},
                  {"PRENOM", "Prenom"},
                  {"BIRTHDT", QDate(1970, 3, 15)},
                  {"POIDS", "64"},
                  {"TAILLE", "171"},
                  {"POINTURE", "41"},
                  {"FLAG", "A"}});
  // The second round runs on the row left by the first, so the stored values have to survive
  // twice. FLAG turning to "M" proves that the record was applied and not simply skipped.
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
  // A full stop and a comma are mixed on purpose: both have to read as the decimal sign. The
  // height 170.6 is rounded to 171, not cut to 170.
  r.weight = "72.5";
  r.shoe = "38,5";
  r.height = "170.6";
  WriteExchange({Lines(r)});
  ASSERT_TRUE(Process());
  const auto weights = Patients("POIDS");
  // Stops here when there is not exactly one row, since the next line takes the first element.
  ASSERT_EQ(weights.size(), 1u);
  // Compared as numbers, because the stored text may use the decimal comma.
  EXPECT_FLOAT_EQ(SafeStrToFloat(weights[0]), 72.5f);
  EXPECT_FLOAT_EQ(SafeStrToFloat(Patients("POINTURE")[0]), 38.5f);
  EXPECT_THAT(Patients("TAILLE"), ElementsAre("171")) << "the height is a whole number";
}

// A file in UTF-8 (with its byte-order mark or without) reads as typed, as does one in
// Windows-1252: never "ZoÃ«".
TEST_P(CouplingFiles, UnicodeOrWindowsLettersAreStoredAsTyped) {
  Record zoe;
  zoe.nom = "Zoë";
  zoe.prenom = "Élodie";
  // The source text is UTF-8, so the first two cases use it as it is and the third converts it.
  const std::string text = platform::joinCrlf(Lines(zoe));
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {{"UTF-8", text},
               {"UTF-8 with its mark", "\xEF\xBB\xBF" + text},
               {"Windows-1252", platform::utf8ToCp1252(text)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty table; otherwise the patient of the case before would be
    // found again.
    ASSERT_OK(db().execute("DELETE FROM \"Patient\""));
    WriteFile(kExchangeFile, c.bytes);
    ASSERT_TRUE(Process());
    EXPECT_THAT(Patients("NOM"), ElementsAre("ZOË"));
    EXPECT_THAT(Patients("PRENOM"), ElementsAre("Élodie"));
  }
}

TEST_P(CouplingFiles, AnotherBirthDateAsksWhetherToUpdateOrToAdd) {
  struct Case {
    platform::Answer answer;
    std::vector<std::string> births;
  };
  // Yes changes the stored row, leaving one patient with the new date; No keeps the 1960 row and
  // adds a second patient with the 1970 date.
  for (const Case& c : {Case{platform::Answer::Yes, {"1970-03-15"}},
                        Case{platform::Answer::No, {"1960-01-01", "1970-03-15"}}}) {
    SCOPED_TRACE(c.births.size());
    ASSERT_TRUE(db().execute("DELETE FROM \"Patient\"").ok());
    add("Patient",
        {{"NOM", "TESTC"}, {"PRENOM", "Prenom"}, {"BIRTHDT", QDate(1960, 1, 1)}, {"FLAG", "A"}});
    // A new responder for each round holds one answer and one list of questions, so the count
    // below concerns this round alone.
    platform::ScriptedResponder responder;
    responder.answer(c.answer);
    platform::setResponderForTests(&responder);
    WriteExchange({Lines(Record{})});
    ASSERT_TRUE(Process());
    ASSERT_EQ(responder.asked().size(), 1u);
    EXPECT_EQ(responder.asked()[0].text, kOtherBirthDate);
    EXPECT_EQ(responder.asked()[0].kind, platform::PromptKind::YesNo);
    std::vector<std::string> births;
    // The first ten characters are the date, "1970-03-15", whatever time of day the engine's text
    // may add.
    for (const std::string& b : Patients("BIRTHDT")) births.push_back(b.substr(0, 10));
    EXPECT_EQ(births, c.births);
    // The last row by key is the updated one after Yes and the added one after No. Its flag is "M"
    // in both cases, although the record's letter was "A".
    EXPECT_EQ(Patients("FLAG").back(), "M") << "the row updated or added";
    EXPECT_EQ(Patients("DATE_PAT").back().substr(0, 10),
              QDate::currentDate().toString(Qt::ISODate).toStdString());
  }
}

TEST_P(CouplingFiles, ThreeAddRecordsStoreThreeWholePatients) {
  Record a, b, c;
  a.nom = "ROUSSEAU";
  b.nom = "LEBLANC";
  // Read day first this is 2 June, as checked below; read month first it would become 6 February.
  b.birth = "02/06/1984";
  c.nom = "MARTIN";
  // A comma in the last record must not disturb the fields around it.
  c.weight = "81,5";
  WriteExchange({Lines(a), Lines(b), Lines(c)});
  ASSERT_TRUE(Process());
  EXPECT_THAT(Patients("NOM"), ElementsAre("ROUSSEAU", "LEBLANC", "MARTIN"));
  EXPECT_THAT(Patients("PRENOM"), ElementsAre("Prenom", "Prenom", "Prenom"));
  EXPECT_THAT(Patients("TAILLE"), ElementsAre("170", "170", "170"));
  EXPECT_THAT(Patients("VILLE"), ElementsAre("Lyon", "Lyon", "Lyon"));
  EXPECT_THAT(Patients("MAIL"), ElementsAre("a@example.org", "a@example.org", "a@example.org"));
  EXPECT_EQ(Patients("BIRTHDT")[1].substr(0, 10), "1984-06-02");
  EXPECT_FALSE(fs::exists(folder_ / kExchangeFile));
}

// A record that does not read is skipped and named in the application log; the records
// after it still run, and the file is consumed.
TEST_P(CouplingFiles, ARecordThatDoesNotReadIsSkippedAndNamedAndTheOthersRun) {
  Record first, bad, after;
  first.nom = "PREMIER";
  after.nom = "APRES";
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> patients;
    std::string logged;
  };
  // Each of these starts as a valid record and gets a single fault, so the reason in the log can
  // come from that fault alone.
  Record x = bad, weight = bad, flag2 = bad, huge = bad;
  x.letter = "X";
  weight.weight = "soixante";
  flag2.flag2 = "1.5";
  // One byte more than the longest line accepted.
  huge.note = std::string(kCouplingLineLimit + 1, 'n');
  std::vector<std::string> cut = Lines(after);
  cut.pop_back();  // the last record lacks its end line
  std::vector<std::string> noNote = Lines(bad);
  // Index 14 is the note. Once it is gone FLAG2 moves up one place and "#" stands where FLAG2 is
  // read, which is why the expected reason is a number and not the end line.
  noNote.erase(noNote.begin() + 14);  // a record of 16 lines in the middle
  std::vector<std::string> noEnd = Lines(bad);
  noEnd.back() = "fin";
  std::vector<std::string> endless = Lines(bad);
  // Reading has to go on at that letter and not after it, or the good record that follows would be
  // lost with this one.
  endless.pop_back();  // the next record's letter comes where its end line should be
  const std::string second = "couplage : EXCHANGE.TXT : enregistrement 2 (ligne 18) ";
  const Case cases[] = {
      {"an unknown letter first",
       {Lines(x), Lines(after)},
       {"APRES"},
       "couplage : EXCHANGE.TXT : enregistrement 1 (ligne 1) illisible (commande) : X TESTC "
       "Prenom, ignoré"},
      {"an unknown letter",
       {Lines(first), Lines(x), Lines(after)},
       {"PREMIER", "APRES"},
       second + "illisible (commande) : X TESTC Prenom, ignoré"},
      {"a weight that is no number",
       {Lines(first), Lines(weight), Lines(after)},
       {"PREMIER", "APRES"},
       second + "illisible (nombre) : A TESTC Prenom, ignoré"},
      {"a FLAG2 that is no whole number",
       {Lines(first), Lines(flag2), Lines(after)},
       {"PREMIER", "APRES"},
       second + "illisible (nombre)"},
      {"a record that lacks a line",
       {Lines(first), noNote, Lines(after)},
       {"PREMIER", "APRES"},
       second + "illisible (nombre)"},
      {"a record whose end line is not #",
       {Lines(first), noEnd, Lines(after)},
       {"PREMIER", "APRES"},
       second + "illisible (ligne de fin)"},
      {"a record missing its end line before a good one",
       {Lines(first), endless, Lines(after)},
       {"PREMIER", "APRES"},
       second + "illisible (ligne de fin)"},
      {"a line past the limit",
       {Lines(first), Lines(huge), Lines(after)},
       {"PREMIER", "APRES"},
       second + "d'une ligne de plus de 1048576 octets"},
      {"a last record of 16 lines", {Lines(first), cut}, {"PREMIER"}, second + "incomplet, ignoré"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(db().execute("DELETE FROM \"Patient\"").ok());
    OpenAppLog(config_.ProgramFolder);
    WriteExchange(c.records);
    // A skipped record does not make the run fail: at least one other record was carried out in
    // each of these cases.
    EXPECT_TRUE(Process());
    EXPECT_EQ(Patients("NOM"), c.patients);
    // The file goes although a record was unreadable; contrast a refused write, which leaves it in
    // place.
    EXPECT_FALSE(fs::exists(folder_ / kExchangeFile));
    EXPECT_THAT(Log(), ::testing::HasSubstr(c.logged));
  }
}

TEST_P(CouplingFiles, EveryKindOfLineEndReads) {
  Record one, two;
  two.nom = "DEUX";
  std::vector<std::string> lines = Lines(one);
  const auto more = Lines(two);
  lines.insert(lines.end(), more.begin(), more.end());
  // A lone carriage return counts as a line end too, and CRLF must not be taken for two.
  for (const char* end : {"\r\n", "\n", "\r"}) {
    // PrintToString shows the control characters as escapes, so a failure names its line end
    // legibly.
    SCOPED_TRACE(::testing::PrintToString(std::string(end)));
    ASSERT_OK(db().execute("DELETE FROM \"Patient\""));
    std::string text;
    for (const auto& l : lines) text += l + end;
    WriteFile(kExchangeFile, text);
    ASSERT_TRUE(Process());
    EXPECT_THAT(Patients("NOM"), ElementsAre("TESTC", "DEUX"));
  }
}

TEST_P(CouplingFiles, AnEmptyFileIsRemovedWithALogLine) {
  WriteFile(kExchangeFile, "");
  // False because no record was carried out, yet the file is removed all the same.
  EXPECT_FALSE(Process());
  EXPECT_FALSE(fs::exists(folder_ / kExchangeFile));
  EXPECT_THAT(Log(), ::testing::HasSubstr("couplage : EXCHANGE.TXT vide, supprimé"));
}

// A database that refuses the writes leaves the file with the records it did not store,
// and says so; the next run, on a database that writes again, stores them.
TEST_P(CouplingFiles, ADatabaseThatRefusesTheWriteLeavesTheFileUnconsumed) {
  Record a, b;
  a.nom = "ROUSSEAU";
  b.nom = "LEBLANC";
  WriteExchange({Lines(a), Lines(b)});
  // Kept to compare byte by byte after the failed run.
  const std::string whole = Read(kExchangeFile);
  RefusePatients(true);
  EXPECT_FALSE(Process());
  EXPECT_EQ(count("Patient"), 0);
  EXPECT_EQ(Read(kExchangeFile), whole) << "nothing stored, nothing consumed";
  // One message for the whole file, with the count of patients in it, rather than one for each
  // record.
  ASSERT_EQ(responder_.asked().size(), 1u);
  EXPECT_EQ(responder_.asked()[0].text,
            "Fichier de couplage EXCHANGE.TXT laissé en place : 2 patient(s) non enregistré(s) !");
  EXPECT_THAT(Log(), ::testing::HasSubstr(
                         "couplage : EXCHANGE.TXT : enregistrement 1 (ROUSSEAU Prenom) : "));
  EXPECT_THAT(Log(), ::testing::HasSubstr("database is locked"));

  // Now both coupling files wait in the folder while the database still refuses.
  WriteFile(kCouplingIniFile, "[Patient]\r\nNom=Testc\r\nPrenom=Amelie\r\n[DossierMedical]\r\n");
  EXPECT_FALSE(Process());
  EXPECT_TRUE(fs::exists(folder_ / kCouplingIniFile)) << "the ini file stays too";

  RefusePatients(false);
  EXPECT_TRUE(Process());
  // The two patients of EXCHANGE.TXT come before the one of the ini file, which shows the order in
  // which the files are taken.
  EXPECT_THAT(Patients("NOM"), ElementsAre("ROUSSEAU", "LEBLANC", "TESTC"));
  EXPECT_FALSE(fs::exists(folder_ / kExchangeFile));
  EXPECT_FALSE(fs::exists(folder_ / kCouplingIniFile));
}

// Refused after the first record: the file keeps the second and third, byte for byte.
TEST_P(CouplingFiles, ARefusalAfterTheFirstRecordKeepsTheOthersInTheFile) {
  // Added before the triggers are set, as the refusal would hit this insert too.
  add("Patient", {{"NOM", "ROUSSEAU"}, {"PRENOM", "Prenom"}, {"BIRTHDT", QDate(1970, 3, 15)}});
  Record select, b, c;
  // A selection just reads, so it succeeds even while writes are refused. It is then done with and
  // leaves the file.
  select.letter = "R";
  select.nom = "ROUSSEAU";
  b.nom = "LEBLANC";
  c.nom = "Bérénice";
  WriteExchange({Lines(select), Lines(b), Lines(c)});
  // The remainder is expected in its original encoding and letter case: "Bérénice" stays as typed
  // in the file, and is upper-cased only when stored.
  const std::string rest =
      platform::utf8ToCp1252(platform::joinCrlf(Lines(b)) + platform::joinCrlf(Lines(c)));
  RefusePatients(true);
  EXPECT_TRUE(Process()) << "the selection ran";
  EXPECT_EQ(Read(kExchangeFile), rest);
  RefusePatients(false);
  EXPECT_TRUE(Process());
  EXPECT_THAT(Patients("NOM"), ElementsAre("ROUSSEAU", "LEBLANC", "BÉRÉNICE"));
}

TEST_P(CouplingFiles, SelectingANamedPatientMakesItCurrentAndNobodyIsWarnedOf) {
  // Another patient stands first, so a table left on its first row would not pass for the right
  // selection.
  add("Patient", {{"NOM", "AUTRE"}, {"PRENOM", "X"}, {"BIRTHDT", QDate(1950, 1, 1)}});
  const int64_t key =
      add("Patient", {{"NOM", "TESTC"}, {"PRENOM", "Prenom"}, {"BIRTHDT", QDate(1970, 3, 15)}});
  Record found, nobody;
  found.letter = "R";
  nobody.letter = "R";
  nobody.prenom = "Inconnu";
  WriteExchange({Lines(found)});
  ASSERT_TRUE(Process());
  EXPECT_EQ(data().tPat.value("PK_PAT").asInt64(), key);
  EXPECT_TRUE(responder_.asked().empty());
  WriteExchange({Lines(nobody)});
  // A name that is not found still counts as a record carried out; the user gets a warning and the
  // run succeeds.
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
    // Answers the question about the birth date; the warning that follows needs no answer set.
    responder.answer(platform::Answer::No);
    platform::setResponderForTests(&responder);
    Record same, nobody;
    same.letter = "M";
    // Languages 12, 7 and 9 give "02/01/1990", "07/01/1990" and "09/01/1990". The answer No adds a
    // patient with that date, so a date used twice could match a stored row and bring no question.
    same.birth = "0" + std::to_string(c.language % 10) + "/01/1990";  // a new one each time
    nobody.letter = "R";
    nobody.nom = "NIEMAND";
    WriteExchange({Lines(same), Lines(nobody)});
    ASSERT_TRUE(Process());
    // The records run in file order, so the question comes first and the warning second.
    ASSERT_EQ(responder.asked().size(), 2u);
    EXPECT_EQ(responder.asked()[0].text, c.question);
    EXPECT_EQ(responder.asked()[1].text, c.warning);
  }
}

TEST_P(CouplingFiles, DeletingAPatientTakesItsExaminationsMeasurementsAndAssessments) {
  const int64_t kept = add("Patient", {{"NOM", "GARDE"}, {"PRENOM", "Prenom"}});
  const int64_t gone =
      add("Patient", {{"NOM", "TESTC"}, {"PRENOM", "Prenom"}, {"BIRTHDT", QDate(1970, 3, 15)}});
  // Both patients get an examination with one measurement and one assessment; the counts of 1
  // below are those of the patient who stays.
  for (const int64_t patient : {kept, gone}) {
    const int64_t exam = add("Examen", {{"FK_PAT", patient}, {"DATE_EXA", QDate(2025, 1, 2)}});
    add("Mesure", {{"FK_EXA", exam}, {"TYPE", "S"}});
    add("Bilan", {{"FK_EXA", exam}});
  }
  Record r;
  // The letter "S" asks for deletion. The record's name, first name and birth date are those of
  // the second patient.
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
  // Lower-case name on purpose: on a file system that tells cases apart, opening the usual name
  // directly would miss it.
  WriteExchange({Lines(Record{})}, "exchange.txt");
  EXPECT_TRUE(Process());
  EXPECT_EQ(count("Patient"), 1);
  EXPECT_FALSE(fs::exists(folder_ / "exchange.txt"));

  const fs::path outside = config_.ProgramFolder / "elsewhere.txt";
  // The linked file holds a valid record, so it would add a patient if it were read; the unchanged
  // count shows that it was not.
  Record other;
  other.nom = "LIEN";
  std::ofstream(outside, std::ios::binary) << platform::joinCrlf(Lines(other));
  // The name is free here because the first part of the test consumed its file.
  fs::create_symlink(outside, folder_ / kExchangeFile);
  EXPECT_FALSE(Process());
  EXPECT_EQ(count("Patient"), 1);
  EXPECT_GT(fs::file_size(outside), 0u) << "the file the link names is left whole";
}

// Adds the ini form of the coupling file to the same fixture. As a class of its own it forms a
// separate test suite, with its own instantiation at the end.
class CouplingIni : public CouplingFiles {
 protected:
  // The first argument lands in [Patient] after the key and the names, the second in
  // [DossierMedical]. Each key has to end with its own CRLF, or the section header would be glued
  // to the last value.
  void WriteIni(const std::string& patientKeys, const std::string& medical = "") {
    WriteFile(
        kCouplingIniFile,
        platform::utf8ToCp1252("[Patient]\r\nCleUnique=4711\r\nNom=Testc\r\nPrenom=Amélie\r\n" +
                               patientKeys + "[DossierMedical]\r\n" + medical));
  }
};

TEST_P(CouplingIni, OnePatientIsAddedAndTheFileGoes) {
  // The expectations below show the rules of this form: the two address lines are joined by a
  // space, "##" becomes a line break, and a zero height and an empty shoe size take the defaults
  // 160 and 38.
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
  for (const auto& [language, letter] : {std::pair{7, "W"}, std::pair{12, "F"}, {9, "F"}}) {
    SCOPED_TRACE(language);
    // The same patient is written each time, so the row of the language before has to go first.
    ASSERT_TRUE(db().execute("DELETE FROM \"Patient\"").ok());
    // Language 7 stores "W" for a woman; 12 and 9 store "F".
    config_.Language = language;
    WriteIni("Sexe=2\r\nDateNaissance=19700315\r\n");
    ASSERT_TRUE(Process());
    EXPECT_THAT(Patients("SEXE"), ElementsAre(letter));
  }
}

TEST_P(CouplingIni, BirthDatesOfEveryShape) {
  // A date that does not read does not refuse the patient but gets a fixed one, and a different
  // one for each kind of fault: "1970031" is a character short, while "19701399" has the right
  // length but a month 13.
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

// Random bytes, and a patient whose name is blank, add no patient; each is logged.
TEST_P(CouplingIni, APatientWithoutANameIsRefusedAndLogged) {
  std::string noise(4096, '\0');
  // The fixed seed gives the same bytes on each run, so a failure can be repeated. The unsigned
  // multiplication wraps around by the rules of the language, and the top byte is taken because
  // the low bits of such a generator repeat after a short cycle.
  uint32_t seed = 84;
  for (char& byte : noise) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<char>(seed >> 24);
  }
  const std::pair<const char*, std::string> cases[] = {
      {"random bytes", noise},
      {"a blank name", "[Patient]\r\nNom=  \r\nPrenom=Amelie\r\n[DossierMedical]\r\n"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    OpenAppLog(config_.ProgramFolder);
    WriteFile(kCouplingIniFile, bytes);
    EXPECT_FALSE(Process());
    EXPECT_EQ(count("Patient"), 0);
    // Such a file would be refused again on each run, so it is removed and not left waiting.
    EXPECT_FALSE(fs::exists(folder_ / kCouplingIniFile));
    EXPECT_THAT(Log(), ::testing::HasSubstr("couplage : COUPLAGE.INI ("));
    EXPECT_THAT(Log(), ::testing::HasSubstr(") : patient sans nom, refusé"));
  }
}

// Past its limit a file is not read at all: it is set aside once under "refused", the
// log says why and the user is told.
TEST_P(CouplingIni, AFilePastItsLimitIsSetAsideOnceAndTheUserTold) {
  // The filler alone is as long as the limit, so with the lines around it the file is past it.
  const std::string big = "[Patient]\r\nNom=Testc\r\nRemarque=" +
                          std::string(kCouplingIniLimit, 'r') +
                          "\r\n[DossierMedical]\r\n";
  WriteFile(kCouplingIniFile, big);
  // Nothing but line ends, one byte too many: the size alone decides, before the content is looked
  // at.
  std::ofstream(folder_ / kExchangeFile, std::ios::binary)
      << std::string(kExchangeFileLimit + 1, '\n');
  EXPECT_FALSE(Process());
  EXPECT_EQ(count("Patient"), 0);
  for (const auto& [name, size, limit] :
       {std::tuple{kCouplingIniFile, big.size(), kCouplingIniLimit},
        std::tuple{kExchangeFile, kExchangeFileLimit + 1, kExchangeFileLimit}}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(fs::exists(folder_ / name));
    // The full size under "refused" shows that the file was moved whole and not cut at the limit.
    EXPECT_EQ(fs::file_size(folder_ / "refused" / name), size);
    EXPECT_THAT(Log(),
                ::testing::HasSubstr("Fichier refusé " + (folder_ / name).string() + " : plus de " +
                                     std::to_string(limit) + " octets ; déplacé dans " +
                                     (folder_ / "refused" / name).string()));
  }
  ASSERT_EQ(responder_.asked().size(), 2u);
  // EXCHANGE.TXT is reported first, in line with the order in which the files are taken; 16777216
  // is 16 times 1024 times 1024.
  EXPECT_EQ(responder_.asked()[0].text,
            "Fichier de couplage EXCHANGE.TXT refusé : plus de 16777216 octets.\n\n"
            "Le fichier a été déplacé dans " +
                (folder_ / "refused").string() + ".");
  // A second run finds nothing left in the folder, so neither the log nor the list of prompts may
  // grow.
  const std::string logged = Log();
  EXPECT_FALSE(Process());
  EXPECT_EQ(Log().size(), logged.size()) << "set aside once";
  EXPECT_EQ(responder_.asked().size(), 2u);
}

// COUPLAGE.INI reads as EXCHANGE.TXT: UTF-8 when valid, else Windows-1252.
TEST_P(CouplingIni, UnicodeOrWindowsLettersAreStoredAsTyped) {
  const std::string text = "[Patient]\r\nNom=Zoë\r\nPrenom=Élodie\r\n[DossierMedical]\r\n";
  const std::pair<const char*, std::string> cases[] = {
      {"UTF-8", text},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + text},
      {"Windows-1252", platform::utf8ToCp1252(text)}};
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    ASSERT_OK(db().execute("DELETE FROM \"Patient\""));
    // Uses WriteFile directly, because WriteIni would convert each case to Windows-1252.
    WriteFile(kCouplingIniFile, bytes);
    ASSERT_TRUE(Process());
    EXPECT_THAT(Patients("NOM"), ElementsAre("ZOË"));
    EXPECT_THAT(Patients("PRENOM"), ElementsAre("Élodie"));
  }
}

TEST_P(CouplingIni, APatientWhoseNumbersDoNotReadIsDropped) {
  // The patient part is valid; the weight, a word instead of a number, is enough to drop the whole
  // patient.
  WriteIni("DateNaissance=19700315\r\n", "Poids=lourd\r\n");
  EXPECT_FALSE(Process());
  EXPECT_EQ(count("Patient"), 0);
  // Bad content consumes the file, unlike a database that refuses the write: trying again could
  // not help.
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
  // A patient with a name and nothing else, to see how missing values are written.
  const int64_t plain = add("Patient", {{"NOM", "SANS"}});
  const fs::path out = folder_ / kExchangeOutFile;
  // Brings the table up to date with the rows just added, so that locate can find them.
  EXPECT_TRUE(data().tPat.refresh().ok());
  ASSERT_TRUE(data().tPat.locate("PK_PAT", db::Value(key)));
  ASSERT_TRUE(WriteCouplingRecord(data(), config_, 'M', out));
  ASSERT_TRUE(data().tPat.locate("PK_PAT", db::Value(plain)));
  // The second call adds to the file left by the first, so both records are compared in one text.
  ASSERT_TRUE(WriteCouplingRecord(data(), config_, 'S', out));

  std::ifstream in(out, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // 0xC9 is É in Windows-1252; in UTF-8 the letter would take two bytes.
  EXPECT_NE(bytes.find("B\xC9RAUD\r\n"), std::string::npos) << "Windows-1252";
  const std::string lines = platform::cp1252ToUtf8(bytes);
  // The line break inside the note becomes a space, because a record's lines are told apart by
  // position. For the same reason a missing value still takes up an empty line, and sex "F" goes
  // back to "2".
  EXPECT_EQ(lines,
            "M\r\nBÉRAUD\r\nZoé\r\n15/03/1970\r\n2\r\n72,5\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
            "ligne un ligne deux\r\n12\r\n#\r\n"
            "S\r\nSANS\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n#\r\n");
}

// The maintenance program's synchronisation writes the same record of a patient, byte for
// byte, with its own kind letter, when both take the system's short date format.
TEST_P(CouplingFiles, HarvelWritesTheSameRecordButForItsKind) {
  // Chosen to bring out differences between the two writers: a lower-case sex, a decimal comma, a
  // note of two lines and a letter that Windows-1252 has but Latin-1 lacks.
  const int64_t key = add("Patient", {{"NOM", "CŒUR"},
                                      {"PRENOM", "Zoé"},
                                      {"BIRTHDT", QDate(1970, 3, 15)},
                                      {"SEXE", "m"},
                                      {"POIDS", "72,5"},
                                      {"ADRESSE", "2 rue Haute"},
                                      {"NOTE", "ligne un\r\nligne deux"},
                                      {"FLAG2", 12},
                                      {"MAIL", "zoe@example.org"}});
  config_.ShortDateFormat = platform::systemShortDateFormat();
  ASSERT_OK(data().tPat.refresh());
  ASSERT_TRUE(data().tPat.locate("PK_PAT", db::Value(key)));
  // Written under another name, since Harvel's own output goes to the usual one in the same
  // folder.
  ASSERT_TRUE(WriteCouplingRecord(data(), config_, 'M', folder_ / "vard99.txt"));

  QTemporaryDir harvelHome;
  ASSERT_TRUE(harvelHome.isValid());
  const fs::path home = harvelHome.path().toStdString();
  // Harvel runs as a separate process with a home folder of its own; the alias written there, and
  // named in Vard.INI, leads it to the database this test filled.
  ASSERT_TRUE(fresh().writeAlias("VARDTEST", home));
  std::ofstream(home / "Vard.INI") << "[Main]\nCreateAlias=0\nNomAlias=VARDTEST\n";
  // Tells Harvel which link folder to write into, here the one the test reads from.
  std::ofstream(home / "registry.ini")
      << "[HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Verlink]\nLinkPath=" << folder_.string()
      << "\n";
  QProcess harvel;
  // A bus of the test's own: Harvel refuses to start beside a program of the user's.
  platform::testing::useTestRuntimeFolder();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VARD_HOME", harvelHome.path());
  // The offscreen platform lets a Qt program run without a display.
  env.insert("QT_QPA_PLATFORM", "offscreen");
  harvel.setProcessEnvironment(env);
  harvel.start(HARVEL_PATH, {"synchro_taldor", "no_ihm"});
  // Half a minute at most, so that a Harvel that hangs fails the test and does not block it.
  ASSERT_TRUE(harvel.waitForFinished(30000));
  ASSERT_EQ(harvel.exitCode(), 0) << harvel.readAllStandardError().toStdString();

  const std::string ours = Read("vard99.txt");
  const std::string harvels = Read(kExchangeOutFile);
  // Makes sure of the letter before the next line cuts it off.
  ASSERT_EQ(ours.substr(0, 3), "M\r\n");
  // Just the first character may differ: "A" from Harvel against the "M" asked for above.
  EXPECT_EQ(harvels, "A" + ours.substr(1));
  // 0x8C is Œ in Windows-1252, so neither writer has fallen back to Latin-1 or UTF-8.
  EXPECT_NE(ours.find("C\x8CUR\r\nZo\xE9\r\n"), std::string::npos) << "Windows-1252";
}

// The tests above are parameterised by engine and run only once their suite is instantiated.
INSTANTIATE_PROGRAM_DB_TEST(CouplingFiles);
// Needs a line of its own: deriving from CouplingFiles does not bring the instantiation along.
INSTANTIATE_PROGRAM_DB_TEST(CouplingIni);

}  // namespace
}  // namespace vard99

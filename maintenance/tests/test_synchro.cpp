// The synchronisation export: one coupling record per patient appended to the link
// folder's "ExchangeOut.txt", the report, SYNCHRO.log, the link folder, the failures.
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <map>

#include "maintenance/tests/harvel_test_fixture.h"
#include "maintenance/tfm_exp.h"
#include "platform/date_format.h"
#include "platform/text.h"

namespace harvel::testing {
namespace {

namespace fs = std::filesystem;

// A run that writes its records ends with this text in LabProg; the failure test requires the
// label to show something else.
constexpr const char* kFinished =
    "Exportation terminée. Lancez Taldor pour terminer la synchronisation.";
// A record is "A", fifteen values and "#", and an empty value still takes a line. That fixed
// length is what lets records() cut the file without looking for the marks.
constexpr int kRecordLines = 17;

// Only text ended by CR LF counts as a line, and a tail without it is dropped: "a\r\nb" gives just
// "a". A text with bare "\n" ends therefore gives no lines at all, which the log check relies on.
std::vector<std::string> splitCrlf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The search resumes two bytes on, past the CR LF, so two line ends in a row yield an empty
  // string. Empty values in a record must survive this way or the later ones would move up.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

class SynchroTest : public HarvelTest {
 protected:
  void SetUp() override {
    HarvelTest::SetUp();
    // A skip or fatal failure in the base SetUp only leaves that function, so it has to be asked
    // for here before the data is opened.
    if (IsSkipped() || HasFatalFailure()) return;
    data = openData();
  }

  // The check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a
  // value.
  int64_t addPatient(const std::map<std::string, Value>& values) {
    const int64_t key = addRow(db(), "Patient", values);
    EXPECT_GT(key, 0);
    return key;
  }
  void setLinkPath(const std::string& folder) {
    writeFile(home() / "registry.ini",
              "[HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Verlink]\nLinkPath=" + folder + "\n");
  }
  // The records of the file, each its lines in UTF-8.
  std::vector<std::vector<std::string>> records(const fs::path& file) {
    // The file holds single-byte text while the expected literals are UTF-8, so it is converted
    // before it is cut and compared.
    const auto lines = splitCrlf(platform::cp1252ToUtf8(readFile(file)));
    std::vector<std::vector<std::string>> out;
    // The bound keeps the end iterator inside the vector. With 40 lines the loop takes records at
    // 0 and 17 and stops, and the remainder of 6 then fails the check below.
    for (std::size_t i = 0; i + kRecordLines <= lines.size(); i += kRecordLines)
      out.emplace_back(lines.begin() + i, lines.begin() + i + kRecordLines);
    EXPECT_EQ(lines.size() % kRecordLines, 0u) << "whole records only";
    return out;
  }
  template <class W>
  W* control(TfmExp& window, const char* name) {
    auto* w = window.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // An empty report comes back as one empty string, not as an empty list, since split keeps empty
  // parts.
  QStringList report(TfmExp& window) {
    return control<QPlainTextEdit>(window, "mErr")->toPlainText().split('\n');
  }

  // Each window is built on this object and is a local of its test, so it is gone before the
  // fixture releases the data.
  std::unique_ptr<TF_Data> data;
};

TEST_P(SynchroTest, ThreePatientsRunTwiceGiveSixRecordsAndTheCountEachTime) {
  for (const char* name : {"ARNAUD", "BLANC", "CARON"}) addPatient({{"NOM", Value(name)}});
  {
    // The block destroys this window before the file and the log are read and before another one
    // is opened.
    TfmExp window(*data);
    for (int run = 0; run < 2; ++run) {
      ASSERT_TRUE(window.btSynchroClick());
      const QStringList lines = report(window);
      // Still two lines after the second run: the report starts afresh each time, while the
      // exchange file grows from 3 records to 6.
      ASSERT_EQ(lines.size(), 2);
      EXPECT_TRUE(lines[0].endsWith(" : Synchronisation avec Taldor")) << lines[0].toStdString();
      EXPECT_TRUE(lines[1].endsWith(" : 3 patients exportés.")) << lines[1].toStdString();
      EXPECT_EQ(control<QLabel>(window, "LabProg")->text(), kFinished);
      // The window is never shown, so isVisible() would be false in any case; isHidden() tells
      // whether the bar itself was hidden.
      EXPECT_TRUE(control<QProgressBar>(window, "Progress")->isHidden());
    }
  }
  const auto written = records(home() / "ExchangeOut.txt");
  ASSERT_EQ(written.size(), 6u);
  std::vector<std::string> names;
  for (const auto& r : written) {
    EXPECT_EQ(r[0], "A");
    EXPECT_EQ(r[16], "#");
    names.push_back(r[1]);
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"ARNAUD", "BLANC", "CARON", "ARNAUD", "BLANC", "CARON"}));
  const std::string logBefore = readFile(home() / "SYNCHRO.log");
  EXPECT_EQ(splitCrlf(logBefore).size(), 0u) << "the log has plain line ends";
  EXPECT_NE(logBefore.find(" : 3 patients exportés.\n"), std::string::npos);
  TfmExp again(*data);
  // Comparing the whole content shows that opening a window only appends: the earlier lines stay
  // as they were.
  EXPECT_EQ(readFile(home() / "SYNCHRO.log"), logBefore + " \n") << "a one-blank line per opening";
  EXPECT_TRUE(prompts.asked().empty());
}

TEST_P(SynchroTest, AClickDuringARunStartsNoSecondRun) {
  addPatient({{"NOM", Value("ARNAUD")}});
  addPatient({{"NOM", Value("BLANC")}});
  TfmExp window(*data);
  auto* button = control<QPushButton>(window, "btSynchro");
  // The click waits in the event queue, and the test itself never turns the loop, so it can only
  // arrive while the run processes events. A second run would leave 4 records instead of 2.
  QTimer::singleShot(0, button, [button] { button->click(); });
  ASSERT_TRUE(window.btSynchroClick());
  EXPECT_EQ(records(home() / "ExchangeOut.txt").size(), 2u);
  EXPECT_TRUE(report(window)[1].endsWith(" : 2 patients exportés."));
}

// One patient and what its record must hold. A line of 0 compares the whole record, its lines
// joined by "|"; any other value picks a single line.
struct RecordCase {
  const char* name;
  std::map<std::string, Value> patient;
  int line;  // 1-based, as the record counts them
  std::string expected;
};

TEST_P(SynchroTest, EachValueIsWrittenAsTheShoeSizeProgramReadsIt) {
  const std::vector<RecordCase> cases = {
      {"SEXE M is 1", {{"NOM", Value("UN")}, {"SEXE", Value("M")}}, 5, "1"},
      {"a lower-case m is 2", {{"NOM", Value("DEUX")}, {"SEXE", Value("m")}}, 5, "2"},
      {"no SEXE is empty", {{"NOM", Value("TROIS")}}, 5, ""},
      {"a note of two lines is one line with a blank",
       {{"NOM", Value("QUATRE")}, {"NOTE", Value("pied plat\r\nà revoir")}},
       15,
       "pied plat à revoir"},
      {"no birth date is an empty line", {{"NOM", Value("CINQ")}}, 4, ""},
      {"a birth date in the system's short date format",
       {{"NOM", Value("SIX")}, {"BIRTHDT", Value(QDate(1970, 3, 15))}},
       4,
       platform::formatDate(QDate(1970, 3, 15), platform::systemShortDateFormat())},
      {"no FLAG2 is an empty line", {{"NOM", Value("SEPT")}}, 16, ""},
      {"FLAG2 as a decimal integer",
       {{"NOM", Value("HUIT")}, {"FLAG2", Value(int64_t{-42})}},
       16,
       "-42"},
      {"the columns in the record's order",
       {{"NOM", Value("NEUF")},
        {"PRENOM", Value("Léa")},
        {"POIDS", Value("61,5")},
        {"TAILLE", Value("168")},
        {"POINTURE", Value("38")},
        {"ADRESSE", Value("2 rue Haute")},
        {"VILLE", Value("Lyon")},
        {"CP", Value("69001")},
        {"TELPRV", Value("0401")},
        {"MOBILE", Value("0601")},
        {"MAIL", Value("lea@example.org")}},
       0,
       "A|NEUF|Léa|||61,5|168|38|2 rue Haute|Lyon|69001|0401|0601|lea@example.org|||#"},
  };
  // All patients go in first, so one export covers every case. NOM must be present and unique in
  // each, as it is the key that leads from a record back to its case.
  for (const auto& c : cases) addPatient(c.patient);
  TfmExp window(*data);
  ASSERT_TRUE(window.btSynchroClick());
  const auto written = records(home() / "ExchangeOut.txt");
  ASSERT_EQ(written.size(), cases.size());
  for (const auto& r : written) {
    EXPECT_EQ(r.size(), 17u);
    const auto c = std::find_if(cases.begin(), cases.end(), [&](const RecordCase& k) {
      return k.patient.at("NOM").asString() == r[1];
    });
    ASSERT_NE(c, cases.end()) << r[1];
    if (c->line > 0) {
      EXPECT_EQ(r[c->line - 1], c->expected) << c->name;
    } else {
      std::string joined;
      for (const auto& line : r) joined += (joined.empty() ? "" : "|") + line;
      EXPECT_EQ(joined, c->expected) << c->name;
    }
  }
}

TEST_P(SynchroTest, TextsAreWrittenInTheSingleByteCharacterSet) {
  addPatient({{"NOM", Value("CŒUR")}, {"PRENOM", Value("Bœuf")}});
  TfmExp window(*data);
  ASSERT_TRUE(window.btSynchroClick());
  const std::string bytes = readFile(home() / "ExchangeOut.txt");
  // The raw bytes are compared, since records() would convert them. The 13 bytes are 3 for "A" and
  // its line end, 6 for the name and its line end, and 4 for the first name; in UTF-8 each
  // ligature would take two bytes.
  EXPECT_EQ(bytes.substr(0, 13), "A\r\nC\x8CUR\r\nB\x9Cuf") << "Windows-1252, CR LF";
}

TEST_P(SynchroTest, TheLinkFolderIsTheLinkToolsOrElseTheProgramFolder) {
  const fs::path linkFolder = home() / "Verlink link";
  fs::create_directories(linkFolder);
  struct Case {
    const char* name;
    std::optional<std::string> linkPath;
    fs::path expected;
  };
  // The order matters: the registry file stays once written, so the case without a key comes
  // first, and the last case leaves the link folder set for the export below.
  for (const Case& c : {Case{"no registry key", std::nullopt, home()},
                        Case{"a folder that is missing", (home() / "gone").string(), home()},
                        Case{"the link tool's folder", linkFolder.string(), linkFolder}}) {
    if (c.linkPath) setLinkPath(*c.linkPath);
    TfmExp window(*data);
    EXPECT_EQ(window.linkFolder(), c.expected) << c.name;
  }
  addPatient({{"NOM", Value("LIEN")}});
  TfmExp window(*data);
  ASSERT_TRUE(window.btSynchroClick());
  EXPECT_EQ(records(linkFolder / "ExchangeOut.txt").size(), 1u);
  EXPECT_FALSE(fs::exists(home() / "ExchangeOut.txt"));
}

TEST_P(SynchroTest, AFileThatCannotBeWrittenStopsTheRunButTheCountIsReported) {
  addPatient({{"NOM", Value("ARNAUD")}});
  addPatient({{"NOM", Value("BLANC")}});
  // Opening a directory for writing fails for any user, whereas file permissions would not stop a
  // test run as root.
  fs::create_directories(home() / "ExchangeOut.txt");  // a folder in the file's place
  TfmExp window(*data);
  EXPECT_FALSE(window.btSynchroClick());
  ASSERT_EQ(prompts.asked().size(), 1u);
  EXPECT_EQ(prompts.asked()[0].icon, platform::PromptIcon::Error);
  EXPECT_NE(prompts.asked()[0].text.find("ExchangeOut.txt"), std::string::npos);
  const QStringList lines = report(window);
  ASSERT_EQ(lines.size(), 2);
  // The count is of records written, not of patients found: two are in the table and the report
  // says 0.
  EXPECT_TRUE(lines[1].endsWith(" : 0 patients exportés.")) << lines[1].toStdString();
  EXPECT_NE(readFile(home() / "SYNCHRO.log").find(" : 0 patients exportés.\n"), std::string::npos);
  EXPECT_NE(control<QLabel>(window, "LabProg")->text(), kFinished);
}

// Run as an installer would: "harvel synchro_taldor no_ihm" writes the file and ends with 0.
TEST_P(SynchroTest, TheCommandLineExportsAndEnds) {
  addPatient({{"NOM", Value("ARNAUD")}});
  addPatient({{"NOM", Value("BLANC")}});
  QProcess harvel;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The child process has its own environment, so this is what points it at the test's folder,
  // where the output is read afterwards.
  env.insert("VARD_HOME", QString::fromStdString(home().string()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  harvel.setProcessEnvironment(env);
  harvel.start(HARVEL_PATH, {"synchro_taldor", "no_ihm"});
  // Exit status and code mean something only once the process has ended, hence the fatal check;
  // the limit is 30 seconds.
  ASSERT_TRUE(harvel.waitForFinished(30000));
  EXPECT_EQ(harvel.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(harvel.exitCode(), 0) << harvel.readAllStandardError().toStdString();
  EXPECT_EQ(records(home() / "ExchangeOut.txt").size(), 2u);
  EXPECT_NE(readFile(home() / "SYNCHRO.log").find(" : 2 patients exportés."), std::string::npos);
}

// Parameterised tests run only for the values they are instantiated with, so the suite needs this
// line to run at all.
HARVEL_BOTH_ENGINES(SynchroTest);

}  // namespace
}  // namespace harvel::testing

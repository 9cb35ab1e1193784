// Every name the sources use by name (a window's class name, a routine, a control, a
// name in a table a loop hands to a look-up, a dynamic property) resolves in the program as
// its start leaves it, among the names its forms and code give, or waits on the list of
// names of windows not built yet; the list holds no window that exists and no line no
// source uses. A misspelled name of each form fails with its file and line.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "shell/app_log.h"
#include "shell/configuration.h"
#include "main_window/program_parts.h"
#include "shell/long_lived_windows.h"
#include "shell/named_controls.h"
#include "shell/tests/started_library/options_fixture.h"
#include "shell/vard_application.h"

namespace vard99::testing {
namespace {

const std::filesystem::path kSourceRoot = VARD_SOURCE_ROOT;
const std::filesystem::path kWaitingList = kSourceRoot / "program/shell/waiting_names.txt";
const std::filesystem::path kMisspelledFixtures =
    kSourceRoot / "program/shell/tests/named_references";
const std::filesystem::path kMisspelledFixture = kMisspelledFixtures / "misspelled_routine.cpp";

struct Reference {
  std::string where;  // file:line
  std::string window;  // "*" when the source does not write it as a name
  std::string kind;    // window, routine, control, property, setproperty; names, declares
  std::string name;
};

// What scripts/named-references gathers from the paths, run in the source root.
std::vector<Reference> Gather(const QStringList& paths) {
  QProcess script;
  script.setWorkingDirectory(QString::fromStdString(kSourceRoot.string()));
  script.start(QString::fromStdString((kSourceRoot / "scripts/named-references").string()), paths);
  EXPECT_TRUE(script.waitForFinished(60000));
  EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
  std::vector<Reference> found;
  std::istringstream lines(script.readAllStandardOutput().toStdString());
  for (std::string line; std::getline(lines, line);) {
    Reference r;
    std::istringstream fields(line);
    std::getline(fields, r.where, '\t');
    std::getline(fields, r.window, '\t');
    std::getline(fields, r.kind, '\t');
    std::getline(fields, r.name, '\t');
    found.push_back(r);
  }
  return found;
}

// The waiting list's lines: (window, name), the name empty for the window itself.
std::vector<std::pair<std::string, std::string>> WaitingList() {
  std::vector<std::pair<std::string, std::string>> lines;
  std::ifstream in(kWaitingList);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string window, name;
    fields >> window >> name;
    lines.emplace_back(window, name);
  }
  return lines;
}

class NamedReferences : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // An installation that asks no login, so that the start goes through to the windows.
    write(kMainSettingsFile, "[Main]\nLanguage=9\nOneShot=0\nCreateAlias=0\n");
    std::filesystem::copy_file(std::filesystem::path(BRANDING_FOLDER) / "vard_podo.png",
                               home_ / "vard_podo.png");
    savedConfig_ = Config();
    Config() = Configuration{};
    LoadConfiguration(Config(), home_);
    app_ = std::make_unique<VardApplication>(Config(), ProgramParts());
    const bool started = app_->StartUp();
    ASSERT_TRUE(started) << "the program started; it said: "
                         << ::testing::PrintToString(messages()) << "; log: " << read(kAppLogName);
  }
  void TearDown() override {
    app_.reset();
    VDExit();
    Config() = savedConfig_;
    OptionsTest::TearDown();
  }

  // What the sources give: object names by form ("*" for names set in code), the other
  // names they write, and the properties declared, set and read by name.
  struct Given {
    std::map<std::string, std::set<std::string>> names;
    std::set<std::string> mentioned, declared, set, read;
  };
  static Given GivenBy(const std::vector<Reference>& references) {
    Given given;
    for (const Reference& r : references) {
      if (r.kind == "names") given.names[r.window].insert(r.name);
      if (r.kind == "mentions") given.mentioned.insert(r.name);
      if (r.kind == "declares") given.declared.insert(r.name);
      if (r.kind == "setproperty") given.set.insert(r.name);
      if (r.kind == "property") given.read.insert(r.name);
    }
    return given;
  }
  static bool IsReference(const Reference& r) {
    return r.kind != "names" && r.kind != "declares" && r.kind != "mentions";
  }

  bool Has(const Reference& r, QWidget* window) const {
    if (window == nullptr) return false;
    if (r.kind == "window") return true;
    if (r.kind == "routine") return HasRoutine(*window, r.name.c_str());
    return window->findChild<QObject*>(QString::fromStdString(r.name)) != nullptr;
  }
  bool AnyWindowHas(const Reference& r) const {
    for (const WindowGroup& group : ProgramParts().windows)
      for (const LongLivedWindow& entry : group.windows)
        if (Has(r, app_->Window(entry.name))) return true;
    return false;
  }
  // A property of Qt's own controls, read or set by name like a dynamic one.
  static bool QtProperty(const std::string& name) {
    for (const QMetaObject* meta :
         {&QWidget::staticMetaObject, &QAbstractButton::staticMetaObject,
          &QLineEdit::staticMetaObject, &QPlainTextEdit::staticMetaObject,
          &QComboBox::staticMetaObject, &QAction::staticMetaObject, &QTimer::staticMetaObject})
      if (meta->indexOfProperty(name.c_str()) >= 0) return true;
    return false;
  }
  bool Resolves(const Reference& r, const Given& given) const {
    if (r.kind == "property" || r.kind == "setproperty") {
      // A dynamic property is set somewhere and read somewhere under the same name.
      return given.declared.count(r.name) || QtProperty(r.name) ||
             (given.set.count(r.name) && given.read.count(r.name));
    }
    const auto gives = [&given, &r](const std::string& form) {
      const auto names = given.names.find(form);
      return names != given.names.end() && names->second.count(r.name) > 0;
    };
    if (r.kind != "control") {
      return r.window == "*" ? AnyWindowHas(r) : Has(r, app_->Window(r.window));
    }
    // A control: named in code, or found in the window the start made, or given by the
    // .ui of a form the start does not make; a form built in code names its controls
    // through tables and helpers, so a name its sources write elsewhere counts for it.
    if (gives("*")) return true;
    if (r.window != "*") {
      if (QWidget* window = app_->Window(r.window)) return Has(r, window) || gives(r.window);
      return gives(r.window) || given.mentioned.count(r.name) > 0;
    }
    if (AnyWindowHas(r) || given.mentioned.count(r.name) > 0) return true;
    return std::any_of(given.names.begin(), given.names.end(),
                       [&r](const auto& form) { return form.second.count(r.name) > 0; });
  }
  // The waiting-list line the reference waits on, or nullptr.
  static const std::pair<std::string, std::string>* WaitsOn(
      const Reference& r, const std::vector<std::pair<std::string, std::string>>& waiting) {
    const std::string name = r.kind == "window" ? "" : r.name;
    for (const auto& line : waiting)
      if ((r.window == "*" || line.first == r.window) && line.second == name) return &line;
    return nullptr;
  }
  // "file:line: Window.name" for each reference of the files starting so that neither
  // resolves nor waits.
  std::vector<std::string> Unresolved(const std::vector<Reference>& references,
                                      std::set<std::pair<std::string, std::string>>* used,
                                      const std::string& files = "") const {
    const auto waiting = WaitingList();
    const Given given = GivenBy(references);
    std::vector<std::string> misses;
    for (const Reference& r : references) {
      if (!IsReference(r) || r.where.rfind(files, 0) != 0) continue;
      if (Resolves(r, given)) continue;
      if (const auto* line = WaitsOn(r, waiting)) {
        if (used != nullptr) used->insert(*line);
        continue;
      }
      misses.push_back(r.where + ": " + r.window + (r.kind == "window" ? "" : "." + r.name));
    }
    return misses;
  }

  std::unique_ptr<VardApplication> app_;
  Configuration savedConfig_;
};

TEST_P(NamedReferences, EveryNameInTheSourcesResolvesOrWaitsForItsWindow) {
  const std::vector<Reference> references = Gather({"program"});
  ASSERT_GT(references.size(), 100u) << "the script found the calls by name";
  // Each form is gathered: tables, other windows' controls, raw look-ups, properties.
  std::set<std::string> kinds;
  for (const Reference& r : references) kinds.insert(r.kind);
  EXPECT_EQ(kinds, (std::set<std::string>{"control", "declares", "mentions", "names", "property",
                                          "routine", "setproperty", "window"}));
  std::set<std::pair<std::string, std::string>> used;
  const std::vector<std::string> misses = Unresolved(references, &used);
  for (const std::string& miss : misses) ADD_FAILURE() << "finds nothing: " << miss;

  // Every window built, the list holds its comments alone.
  ASSERT_TRUE(std::filesystem::exists(kWaitingList));
  const auto waiting = WaitingList();
  for (const auto& line : waiting) {
    EXPECT_EQ(app_->Window(line.first), nullptr) << line.first << " exists: its lines go";
    EXPECT_TRUE(used.count(line)) << line.first << " " << line.second << " waits for no source";
  }
}

TEST_P(NamedReferences, AMisspelledRoutineOfAnExistingWindowFailsNamingFileAndLine) {
  ASSERT_NE(app_->Window("TfmVardMain"), nullptr);
  const std::vector<Reference> references =
      Gather({QString::fromStdString(kMisspelledFixture.string())});
  const std::string file =
      std::filesystem::relative(kMisspelledFixture, kSourceRoot).string();
  EXPECT_EQ(Unresolved(references, nullptr),
            (std::vector<std::string>{file + ":9: TfmVardMain.ShowCurentMeasure"}));
}

// One misspelled name of each form, in sources beside the program's: a routine called by
// name, a name in a table, another window's control through its form's look-up and through
// the helper, a raw findChild, a dynamic property read and one set.
TEST_P(NamedReferences, AMisspelledNameOfEachFormFailsNamingFileAndLine) {
  ASSERT_NE(app_->Window("TfmVardMain"), nullptr);
  const std::string folder =
      std::filesystem::relative(kMisspelledFixtures, kSourceRoot).string() + "/";
  const std::vector<Reference> references =
      Gather({"program", QString::fromStdString(kMisspelledFixtures.string())});
  const std::vector<std::string> expected = {
      folder + "misspelled_control.cpp:15: TfmVideo.videoTme",
      folder + "misspelled_control.cpp:19: TfmGraph.cbTyp",
      folder + "misspelled_find_child.cpp:11: TfmVardMain.PC_PAG",
      folder + "misspelled_property.cpp:9: *.Closng",
      folder + "misspelled_property.cpp:10: *.ZomFactor",
      folder + "misspelled_routine.cpp:9: TfmVardMain.ShowCurentMeasure",
      folder + "misspelled_table.cpp:14: TfmVardMain.B_Rapport_Sav",
  };
  EXPECT_EQ(Unresolved(references, nullptr, folder), expected);
}

TEST_P(NamedReferences, AfterTheStartAMissingWindowIsLoggedAndOneFoundIsNot) {
  OpenAppLog(home_);
  EXPECT_NE(WindowNamed("TfmPizza"), nullptr);
  EXPECT_EQ(WindowNamed("TfmPizzza"), nullptr);
  const std::string log = read(kAppLogName);
  EXPECT_NE(log.find("Name not found: window TfmPizzza\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("TfmPizza\r\n"), std::string::npos) << log;
}

// A window whose type the caller's room may include is taken by type, never by name: the
// script's count of them is 0, and a failure names each line.
TEST(NamedReferencesOfWindows, NoneNamesAWindowWhoseTypeIsReachable) {
  QProcess script;
  script.setWorkingDirectory(QString::fromStdString(kSourceRoot.string()));
  script.start(QString::fromStdString((kSourceRoot / "scripts/named-references").string()),
               {QStringLiteral("--counts"), QStringLiteral("program")});
  ASSERT_TRUE(script.waitForFinished(60000));
  ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
  const std::string counts = script.readAllStandardOutput().toStdString();
  const std::string heading = "by name where the type is reachable\t";
  const size_t at = counts.find(heading);
  ASSERT_NE(at, std::string::npos) << counts;
  EXPECT_EQ(counts.substr(at + heading.size(), 2), "0\n") << counts.substr(at);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, NamedReferences, ::testing::Values(platform::db::Engine::Sqlite),
                         ::platform::db::testing::engineTestName);

}  // namespace
}  // namespace vard99::testing

// Every name the sources give to the calls by name (a window's class name, a routine, a
// control) resolves in the program as its start leaves it, or waits on the list of names
// of windows not built yet; the list holds no window that exists and no line no source
// uses.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <fstream>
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
const std::filesystem::path kMisspelledFixture =
    kSourceRoot / "program/shell/tests/named_references/misspelled_routine.cpp";

struct Reference {
  std::string where;  // file:line
  std::string window;  // "*" when the source does not write it as a name
  std::string kind;    // window, routine or control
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

  bool Has(const Reference& r, QWidget* window) const {
    if (window == nullptr) return false;
    if (r.kind == "window") return true;
    if (r.kind == "routine") return HasRoutine(*window, r.name.c_str());
    return window->findChild<QObject*>(QString::fromStdString(r.name)) != nullptr;
  }
  bool Resolves(const Reference& r) const {
    if (r.window != "*") return Has(r, app_->Window(r.window));
    for (const WindowGroup& group : ProgramParts().windows)
      for (const LongLivedWindow& entry : group.windows)
        if (Has(r, app_->Window(entry.name))) return true;
    return false;
  }
  // The waiting-list line the reference waits on, or nullptr.
  static const std::pair<std::string, std::string>* WaitsOn(
      const Reference& r, const std::vector<std::pair<std::string, std::string>>& waiting) {
    const std::string name = r.kind == "window" ? "" : r.name;
    for (const auto& line : waiting)
      if ((r.window == "*" || line.first == r.window) && line.second == name) return &line;
    return nullptr;
  }
  // "file:line: Window.name" for each reference that neither resolves nor waits.
  std::vector<std::string> Unresolved(const std::vector<Reference>& references,
                                      std::set<std::pair<std::string, std::string>>* used) const {
    const auto waiting = WaitingList();
    std::vector<std::string> misses;
    for (const Reference& r : references) {
      if (Resolves(r)) continue;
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

TEST_P(NamedReferences, AfterTheStartAMissingWindowIsLoggedAndOneFoundIsNot) {
  OpenAppLog(home_);
  EXPECT_NE(WindowNamed("TfmPizza"), nullptr);
  EXPECT_EQ(WindowNamed("TfmPizzza"), nullptr);
  const std::string log = read(kAppLogName);
  EXPECT_NE(log.find("Name not found: window TfmPizzza\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("TfmPizza\r\n"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Sqlite, NamedReferences, ::testing::Values(platform::db::Engine::Sqlite),
                         ::platform::db::testing::engineTestName);

}  // namespace
}  // namespace vard99::testing

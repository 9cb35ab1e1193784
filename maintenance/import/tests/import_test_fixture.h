// The wizards' tests: Harvel's test database on each engine, a source folder written by
// the test, the wizard driven through its buttons, and the live rows read back.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>

#include "maintenance/import/tests/earlier_source.h"
#include "maintenance/import/tfm_import_wizard.h"
#include "maintenance/run_files.h"
#include "maintenance/tests/harvel_test_fixture.h"

namespace harvel::testing {

using LiveRow = std::map<std::string, Value>;

// The wizard W whose process is killed (SIGKILL) before its top-level record `at`, or,
// with `at` the number of records, before the end of its run and its commit; never
// with a negative `at`.
template <class W>
class KilledAt : public W {
 public:
  template <class... Args>
  explicit KilledAt(int at, Args&&... args) : W(std::forward<Args>(args)...), at_(at) {}

 protected:
  void importTopLevel(int index) override {
    if (index == at_) ::raise(SIGKILL);
    W::importTopLevel(index);
  }
  void endOfRun() override {
    if (at_ >= this->topLevelCount()) ::raise(SIGKILL);
    W::endOfRun();
  }

 private:
  int at_;
};

class ImportTest : public HarvelTest {
 protected:
  void SetUp() override {
    HarvelTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    data = openData();
    // The grid lists the users by name; the tests choose the first.
    userKey = addRow(db(), "Users", {{"NOM", Value("AAA PRATICIEN")}});
    ASSERT_GT(userKey, 0);
  }

  template <class W>
  static W* control(QWidget& window, const char* name) {
    auto* w = window.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static QString page(QWidget& window) {
    return control<QStackedWidget>(window, "Pages")->currentWidget()->objectName();
  }
  static void click(QWidget& window, const char* button) {
    control<QPushButton>(window, button)->click();
  }
  static QString report(QWidget& window) {
    return control<QTextEdit>(window, "reReport")->toPlainText();
  }

  // The pages of a run as a user goes through them; false when a page refused.
  static bool run(TfmImportWizard& wizard, const std::filesystem::path& folder) {
    wizard.setSourceFolder(folder);
    click(wizard, "btNextIntro");
    if (page(wizard) != "pgUser") return false;
    click(wizard, "btNextUser");
    if (page(wizard) != "pgImport") return false;
    click(wizard, "btNextImport");
    return page(wizard) == "pgProcess" && control<QPushButton>(wizard, "btClose")->isEnabled();
  }

  // The pages of a run, with the user page when the wizard has one.
  static bool runThrough(TfmImportWizard& wizard, const std::filesystem::path& folder) {
    wizard.setSourceFolder(folder);
    click(wizard, "btNextIntro");
    if (page(wizard) == "pgUser") click(wizard, "btNextUser");
    if (page(wizard) != "pgImport") return false;
    click(wizard, "btNextImport");
    return page(wizard) == "pgProcess" && control<QPushButton>(wizard, "btClose")->isEnabled();
  }

  // The rows of a live table in key order, each as field -> value.
  std::vector<LiveRow> rows(const char* table, const char* key) {
    platform::db::ResultSet result;
    EXPECT_TRUE(db().query(std::string("SELECT * FROM \"") + table + "\" ORDER BY \"" + key + "\"",
                           {}, &result)
                    .ok());
    std::vector<LiveRow> out;
    for (const auto& r : result.rows) {
      LiveRow row;
      for (size_t c = 0; c < result.columns.size(); ++c) row[result.columns[c]] = r[c];
      out.push_back(std::move(row));
    }
    return out;
  }

  // The texts of IMPORT.log's lines, without date and time; a blank line as " ".
  std::vector<std::string> logTexts() {
    std::vector<std::string> texts;
    std::istringstream log(readFile(home() / TfmImportWizard::kLogName));
    for (std::string line; std::getline(log, line);) {
      const auto colon = line.find(" : ");
      texts.push_back(colon == std::string::npos ? line : line.substr(colon + 3));
    }
    return texts;
  }

  // Makes a live patient; its key.
  int64_t livePatient(const char* nom, const char* prenom, QDate birth, int classe = 1) {
    return addRow(db(), "Patient",
                  {{"NOM", Value(nom)},
                   {"PRENOM", Value(prenom)},
                   {"BIRTHDT", Value(birth)},
                   {"CLASSE", Value(classe)}});
  }

  // Refuses the appends of `table` whose `field` is `value`, with `message`.
  void refuseAppends(const char* table, const char* field, const char* value, const char* message) {
    if (GetParam() == Engine::Sqlite) {
      ASSERT_OK(db().execute(std::string("CREATE TRIGGER refuse BEFORE INSERT ON \"") + table +
                             "\" WHEN NEW.\"" + field + "\" = '" + value +
                             "' BEGIN SELECT RAISE(ABORT, '" + message + "'); END"));
      return;
    }
    ASSERT_OK(db().execute(std::string("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql "
                                       "AS $$ BEGIN IF NEW.\"") +
                           field + "\" = '" + value + "' THEN RAISE EXCEPTION '" + message +
                           "'; END IF; RETURN NEW; END $$"));
    ASSERT_OK(db().execute(std::string("CREATE TRIGGER refuse BEFORE INSERT ON \"") + table +
                           "\" FOR EACH ROW EXECUTE FUNCTION refuse()"));
  }

  // A wizard on a data module, killed at `at` (see KilledAt).
  using KilledWizard = std::function<std::unique_ptr<TfmImportWizard>(TF_Data&, int at)>;

  // Runs the wizard in a child process of its own, on a connection of its own, killed
  // at `at`: true when the child died of that kill.
  bool runKilled(const KilledWizard& make, int at, const std::filesystem::path& folder) {
    const pid_t child = ::fork();
    if (child == 0) {
      TF_Data own(home());
      if (!own.DataModuleCreate()) ::_exit(2);
      auto wizard = make(own, at);
      runThrough(*wizard, folder);
      ::_exit(3);  // the kill did not come
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  // The rows of the tables an import writes, counted.
  std::map<std::string, int64_t> liveCounts() {
    std::map<std::string, int64_t> counts;
    for (const char* table :
         {"Patient", "Examen", "Bilan", "Mesure", "Data", "Posturo", "Docs", "Users", "Pathologie",
          "Jeu", "Norme", "Prescripteur", "Profession"}) {
      if (!db().tableExists(table)) continue;
      platform::db::ResultSet result;
      EXPECT_TRUE(
          db().query(std::string("SELECT COUNT(*) FROM \"") + table + "\"", {}, &result).ok());
      counts[table] = result.rows.empty() ? -1 : result.rows[0][0].asInt64();
    }
    return counts;
  }
  // The files under the live data folder, relative, sorted.
  std::vector<std::string> liveFiles() {
    std::vector<std::string> names;
    std::error_code ec;
    const std::filesystem::path root = data->dataFolder();
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); ++it)
      if (!it->is_directory())
        names.push_back(std::filesystem::relative(it->path(), root).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The run killed at ten points spread over its `records` top-level records, the last
  // before its commit: after each, the database and the files as before the first, and
  // the next start's recovery leaves no run folder. Then the run to its end: what it
  // stored is returned as the counts it added, every patient new to it.
  std::map<std::string, int64_t> killedTenTimesThenRun(const KilledWizard& make, int records,
                                                       const std::filesystem::path& folder) {
    const auto before = liveCounts();
    const auto filesBefore = liveFiles();
    const std::filesystem::path runFolder = data->dataFolder() / RunFiles::kFolderName;
    for (int point = 0; point < 10; ++point) {
      const int at = point * records / 9;
      SCOPED_TRACE("killed before record " + std::to_string(at));
      EXPECT_TRUE(runKilled(make, at, folder));
      EXPECT_EQ(liveCounts(), before);
      RunFiles::Recover(data->dataFolder());  // as Harvel's next start
      EXPECT_FALSE(std::filesystem::exists(runFolder));
      EXPECT_EQ(liveFiles(), filesBefore);
    }
    auto wizard = make(*data, -1);
    EXPECT_TRUE(runThrough(*wizard, folder));
    EXPECT_EQ(wizard->counters().existingPatients, 0) << "no patient of a killed run";
    EXPECT_FALSE(std::filesystem::exists(runFolder));
    auto added = liveCounts();
    for (auto& [table, count] : added) count -= before.at(table);
    return added;
  }

  std::unique_ptr<TF_Data> data;
  int64_t userKey = 0;
};

// The wizards over a source folder of an earlier product, written by the test under
// the product's name in the home folder.
class EarlierImportTest : public ImportTest {
 protected:
  explicit EarlierImportTest(const char* product) : product_(product) {}
  std::filesystem::path source() const { return home() / product_ / "BASE"; }
  void write(const EarlierSource& s) {
    std::string error;
    ASSERT_TRUE(writeEarlierSource(source(), s, &error)) << error;
  }

 private:
  const char* product_;
};

}  // namespace harvel::testing

// The wizards' tests: Harvel's test database on each engine, a source folder written by
// the test, the wizard driven through its buttons, and the live rows read back.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>

#include "maintenance/import/tests/earlier_source.h"
#include "maintenance/import/tfm_import_wizard.h"
#include "maintenance/tests/harvel_test_fixture.h"

namespace harvel::testing {

using LiveRow = std::map<std::string, Value>;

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

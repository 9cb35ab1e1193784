// A database of the first schema, a row in every table, brought to the current level:
// it ends up as a new installation would be, with its rows kept.
#include <dlfcn.h>
#include <gmock/gmock.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

#include "maintenance/schema/schema.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"
#include "platform/db/table.h"

namespace harvel::testing {
namespace {

using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::IndexDef;
using platform::db::Table;
using platform::db::TableDef;
using ::testing::ElementsAreArray;

// Two different dates, so that a value landing in the wrong table's renamed column would show.
const QDate kRegistered(2001, 2, 3);
const QDate kExamined(2002, 3, 4);

// The cases by name come before those by type. The lower-case user name lets the test see the
// upgrade turn it into upper case, and the two DATE columns are later read back as DATE_PAT and
// DATE_EXA.
Value sampleValue(const std::string& table, const FieldDef& f) {
  if (f.name == "DATE") return table == "Patient" ? kRegistered : kExamined;
  if (table == "User" && f.name == "NOM") return "dupont";
  switch (f.type) {
    case FieldType::Alpha:
    case FieldType::Memo:
      // One letter fits a text column of any width; for Patient it is "P", which the test of the
      // kept rows expects.
      return table.substr(0, 1);
    case FieldType::Long:
    case FieldType::Short:
      return 7;
    case FieldType::Number:
      return 1.5;
    case FieldType::Blob:
      return platform::db::Bytes{1, 2, 3};
    case FieldType::Logical:
      return true;
    case FieldType::Date:
      return QDate(2000, 1, 1);
    case FieldType::Time:
      return QTime(10, 30);
    case FieldType::AutoInc:
      break;
  }
  return {};
}

// The library's check, as the main program runs it at start, on the library loaded
// the way the program loads it: its host folder is a temporary one.
int checkDbVersion(const schema::TestDatabase& database) {
  // Static, so the folder and the library are set up once and shared by later calls. The variable
  // is set before dlopen, so that code run while the library loads already sees it.
  static QTemporaryDir home;
  static void* library = [] {
    setenv("VARD_HOME", home.path().toStdString().c_str(), 1);
    return dlopen(VARDBOX_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  }();
  // The codes -100 and -101 tell a failed set-up, such as a library that does not load, from an
  // answer of the check itself.
  if (!library) return -100;
  using Check = int32_t (*)(const char*, bool, int32_t);
  const auto check = reinterpret_cast<Check>(dlsym(library, "VDCheckDBVersion"));
  static int aliases = 0;
  // A new alias for each call, UPGRADED1, then UPGRADED2, keeps one database from being looked up
  // under another's entry.
  const std::string alias = "UPGRADED" + std::to_string(++aliases);
  if (!check || !database.writeAlias(alias, home.path().toStdString())) return -101;
  return check(alias.c_str(), false, 31);
}

class FirstSchemaTest : public UpgradeTest {
 protected:
  void SetUp() override {
    UpgradeTest::SetUp();
    // A skip in the base class only returns from its own SetUp, so without this line the rest
    // would run with no database prepared.
    if (IsSkipped()) return;
    make(90);
    for (const TableDef& def : schema::tablesAtLevel(90)) {
      // The Version rows steer the upgrade, so a made-up one must not be added.
      if (def.name == "Version") continue;
      Table t(db());
      ASSERT_OK(t.open(def.name));
      ASSERT_OK(t.append());
      for (const FieldDef& f : def.fields)
        if (f.type != FieldType::AutoInc) ASSERT_OK(t.setValue(f.name, sampleValue(def.name, f)));
      ASSERT_OK(t.post());
    }
    // The Version rows are put in order first, then the steps run. The log test relies on this
    // order when it expects the two Version lines at the front.
    ASSERT_OK(upgrade().MajTableVersion());
    ASSERT_EQ(upgrade().MiseAJour(), SchemaUpgrade::kDone) << upgrade().lastError();
  }

  // Reads the row the table stands on after opening, which suits tables holding just the row from
  // SetUp. Users ends up with two and is searched by name instead.
  Value valueOf(const std::string& table, const std::string& field) {
    Table t(db());
    EXPECT_TRUE(t.open(table).ok()) << table;
    return t.value(field);
  }
};

TEST_P(FirstSchemaTest, EveryTableIsAsInANewDatabase) {
  for (const TableDef& want : schema::tables()) {
    const auto got = db().describeTable(want.name);
    ASSERT_TRUE(got) << want.name;
    EXPECT_EQ(got->name, want.name);
    // Equal counts together with the lookup by name rule out both missing and leftover columns,
    // while their order is not compared.
    ASSERT_EQ(got->fields.size(), want.fields.size()) << want.name;
    for (const FieldDef& w : want.fields) {
      const FieldDef* g = got->field(w.name);
      ASSERT_NE(g, nullptr) << want.name << "." << w.name;
      EXPECT_EQ(g->type, w.type) << want.name << "." << w.name;
      if (w.type == FieldType::Alpha) {
        EXPECT_EQ(g->width, w.width) << want.name << "." << w.name;
      }
    }
    ASSERT_EQ(got->indexes.size(), want.indexes.size()) << want.name;
    for (const IndexDef& w : want.indexes) {
      const auto it = std::find_if(got->indexes.begin(), got->indexes.end(),
                                   [&](const IndexDef& g) { return g.name == w.name; });
      ASSERT_NE(it, got->indexes.end()) << want.name << " " << w.name;
      EXPECT_EQ(it->fields, w.fields) << w.name;
      EXPECT_EQ(it->unique, w.unique) << w.name;
      // Case only matters for text, so the flag is compared only when the index starts with an
      // Alpha column.
      if (got->field(w.fields.front())->type == FieldType::Alpha) {
        EXPECT_EQ(it->caseInsensitive, w.caseInsensitive) << w.name;
      }
    }
  }
}

TEST_P(FirstSchemaTest, TheRowsAreKeptAndGivenTheirNewValues) {
  EXPECT_EQ(valueOf("Patient", "DATE_PAT").asDate(), kRegistered);
  EXPECT_EQ(valueOf("Examen", "DATE_EXA").asDate(), kExamined);
  EXPECT_EQ(valueOf("Patient", "NOM").asString(), "P");
  EXPECT_EQ(valueOf("Data", "Data").asBytes(), (platform::db::Bytes{1, 2, 3}));
  // Null is tested apart, so that a column added but never filled cannot pass for a stored 0.
  EXPECT_FALSE(valueOf("Data", "Zipped").isNull());
  EXPECT_EQ(valueOf("Data", "Zipped").asInt(), 0);
  EXPECT_FALSE(valueOf("Type", "PRESSIONS").isNull());
  EXPECT_FALSE(valueOf("Type", "PRESSIONS").asBool());

  Table users(db());
  ASSERT_OK(users.open("Users"));
  // The row from SetUp plus the ADMIN row that the upgrade adds. They differ in expiry: a fixed
  // day in 2050 for ADMIN, 90 days from the fixture's today for DUPONT.
  ASSERT_EQ(users.recordCount(), 2);
  ASSERT_TRUE(users.locate("NOM", Value("ADMIN")));
  EXPECT_EQ(users.field("EXPIRE_DATE").asDate(), QDate(2050, 1, 1));
  ASSERT_TRUE(users.locate("NOM", Value("DUPONT"))) << "names in upper case";
  EXPECT_EQ(users.field("EXPIRE_DATE").asDate(), kToday.addDays(90));

  for (const double v : versions()) EXPECT_DOUBLE_EQ(v, 3.1);
  EXPECT_EQ(schema::schemaLevel(db()), schema::kCurrentLevel);
  EXPECT_EQ(checkDbVersion(database()), 1);
}

TEST_P(FirstSchemaTest, EveryStepIsLoggedInOrder) {
  // The order follows the step table, from V1 to V3.0, and within a step the order in which it
  // handles its tables.
  const std::vector<std::string> want = {
      "Patient - V1",   "Examen - V1",    "Patient - V2",   "Clefs - V2",     "Data - V2",
      "Examen - V2",    "Mesure - V2",    "Posturo - V2",   "Type - V2",      "Users - V2",
      "Posturo - V2.1", "Jeu - V2.1",     "Users - V2.3",   "Ville - V2.3",   "Type - V2.4",
      "Patient - V2.5", "Mesure - V2.5",  "Users - V2.8",   "Docs - V2.9",    "Docs - V3.0",
      "Patient - V3.0"};
  EXPECT_THAT(stepLines(), ElementsAreArray(want));
  EXPECT_EQ(lines().front(), kPrefix + "Version - V2");
  EXPECT_EQ(lines()[1], kPrefix + "Version - V2.8");
}

TEST_P(FirstSchemaTest, ASecondRunChangesNothing) {
  const auto before = db().describeTable("Patient");
  lines().clear();
  // Sets the rows back to level 90, below the lowest threshold of 100, so all nine steps run again
  // on tables that already have their changes.
  setAllVersions(0.9);
  ASSERT_EQ(upgrade().MiseAJour(), SchemaUpgrade::kDone) << upgrade().lastError();
  EXPECT_EQ(db().describeTable("Patient")->fields.size(), before->fields.size());
  Table users(db());
  ASSERT_OK(users.open("Users"));
  // Still two: running the steps again must not add a second ADMIN.
  EXPECT_EQ(users.recordCount(), 2);
}

INSTANTIATE_ON_BOTH_ENGINES(FirstSchemaTest);

}  // namespace
}  // namespace harvel::testing

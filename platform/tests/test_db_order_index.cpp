// Reading a set in the order of its index takes no sort on either engine: on PostgreSQL
// every index gets a companion in the cursor's order, which enforces nothing, hides from
// the table's description and goes with its index.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/tests/db_test_fixture.h"

namespace platform::db::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

// People, unique by name, first name and birth date whatever the letter case; and
// looked up by town.
TableDef personDef() {
  // No key fields are named: the AutoInc ID serves as the key, and the cursor's order ends with
  // it. One index is unique and case-blind on three fields, the other is neither, so the tests
  // cover both kinds.
  return {"Person",
          {{"ID", FieldType::AutoInc},
           {"NOM", FieldType::Alpha, 30},
           {"PRENOM", FieldType::Alpha, 30},
           {"BIRTHDT", FieldType::Date},
           {"TOWN", FieldType::Long}},
          {},
          {{"Person_Existant", {"NOM", "PRENOM", "BIRTHDT"}, true, true},
           {"TOWN", {"TOWN"}, false, false}}};
}

// The indexes are seen from two sides. storedIndexes() asks the engine's own catalogue, where
// companions appear, while describeTable() gives the program's view, where they must not. plan()
// then shows whether they serve their purpose, that is, whether the engine still has to sort.
class DbOrderIndexTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_OK(db().createTable(personDef()));
  }
  bool postgres() const { return GetParam() == Engine::Postgres; }

  // The stored indexes of Person, as the engine lists them.
  std::vector<std::string> storedIndexes() {
    ResultSet rs;
    // Both queries leave out what the engine makes by itself for the key: PostgreSQL's by its
    // name, SQLite's by origin, where 'c' marks indexes made with CREATE INDEX.
    const Status s =
        postgres() ? db().query(
                         "SELECT indexname FROM pg_indexes WHERE schemaname = "
                         "current_schema() AND tablename = 'Person' AND indexname <> "
                         "'Person_pkey'",
                         {}, &rs)
                   : db().query("SELECT name FROM pragma_index_list('Person') WHERE origin = 'c'",
                                {}, &rs);
    EXPECT_TRUE(s.ok()) << s.message();
    std::vector<std::string> out;
    for (const auto& r : rs.rows) out.push_back(r[0].asString());
    return out;
  }

  // The engine's plan for reading the keys of Person in the order the cursor reads them
  // on the index `fields` (case-blind text fields), with a sequential read ruled out so
  // that a small table shows what a large one does.
  std::string plan(const std::vector<std::string>& fields, bool caseBlind) {
    std::string sql = "SELECT \"ID\" FROM \"Person\" ORDER BY ";
    // For NOM and BIRTHDT, case-blind, this gives "NOM" COLLATE vard_ci NULLS FIRST, "BIRTHDT"
    // NULLS FIRST, "ID". The date takes no collation, as only text can have one. NULLS FIRST has
    // to be spelled out because PostgreSQL puts nulls last in ascending order, and an index in
    // another order would not spare the sort.
    for (const auto& f : fields)
      sql += "\"" + f + "\"" + (caseBlind && f != "BIRTHDT" ? " COLLATE vard_ci" : "") +
             " NULLS FIRST, ";
    // The key settles ties between equal fields, so that the order of the rows is fully
    // determined.
    sql += "\"ID\"";
    ResultSet rs;
    if (postgres()) EXPECT_OK(db().execute("SET enable_seqscan = off"));
    const Status s = db().query((postgres() ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + sql, {}, &rs);
    // The setting belongs to the session and would bend later plans on this connection, so it is
    // reset before the query's status is looked at.
    if (postgres()) EXPECT_OK(db().execute("RESET enable_seqscan"));
    EXPECT_TRUE(s.ok()) << s.message();
    std::string text;
    // The last column holds the readable step on both engines: PostgreSQL returns a single column,
    // SQLite puts its detail text after three numbers.
    for (const auto& r : rs.rows) text += r.back().asString() + "\n";
    return text;
  }

  // Each step runs only if the one before succeeded, so the caller receives the first failure,
  // such as the KeyViolation of a twin.
  void addPerson(const char* nom, const char* prenom, Status* status) {
    Table t(db());
    *status = t.open("Person");
    if (*status) *status = t.append();
    if (*status) *status = t.setValue("NOM", Value(nom));
    if (*status) *status = t.setValue("PRENOM", Value(prenom));
    // Empty dates would never be twins.
    if (*status) *status = t.field("BIRTHDT").setDate(QDate(1970, 1, 2));
    if (*status) *status = t.post();
  }

  // Drops "Person.TOWN.order" but keeps "Person.TOWN", which leaves the table as it was before
  // companions existed. On SQLite no name matches and nothing happens.
  void dropCompanions() {
    for (const auto& name : storedIndexes())
      if (name.find(".order") != std::string::npos)
        ASSERT_OK(db().execute("DROP INDEX \"" + name + "\""));
  }
};

TEST_P(DbOrderIndexTest, EveryIndexGivesTheCursorsOrderWithoutASort) {
  for (const auto& [fields, caseBlind] : std::vector<std::pair<std::vector<std::string>, bool>>{
           {{"NOM", "PRENOM", "BIRTHDT"}, true}, {{"TOWN"}, false}}) {
    const std::string p = plan(fields, caseBlind);
    EXPECT_THAT(p, Not(HasSubstr("Sort"))) << p;         // PostgreSQL
    EXPECT_THAT(p, Not(HasSubstr("TEMP B-TREE"))) << p;  // SQLite
  }
  if (postgres())
    EXPECT_THAT(storedIndexes(),
                UnorderedElementsAre("Person.Person_Existant", "Person.Person_Existant.order",
                                     "Person.TOWN", "Person.TOWN.order"));
  else
    EXPECT_THAT(storedIndexes(), UnorderedElementsAre("Person.Person_Existant", "Person.TOWN"));
  const auto def = db().describeTable("Person");
  ASSERT_TRUE(def);
  // Two indexes are described on either engine, even where four are stored.
  ASSERT_EQ(def->indexes.size(), 2u);
  EXPECT_THAT(db().indexesLackingOrder("Person"), IsEmpty());
}

TEST_P(DbOrderIndexTest, AUniqueIndexStaysUniqueOnItsOwnFields) {
  Status s;
  addPerson("Durand", "Paul", &s);
  ASSERT_OK(s);
  // Differs from the first person in letter case only. The ID must have no part in the uniqueness:
  // with it among the unique fields, no two rows would ever collide.
  addPerson("DURAND", "paul", &s);
  EXPECT_EQ(s.code(), ErrorCode::KeyViolation) << s.message();
  addPerson("Durand", "Pierre", &s);
  EXPECT_OK(s);
  Table t(db());
  ASSERT_OK(t.open("Person", "Person_Existant"));
  EXPECT_THAT(column(t, "PRENOM"), ElementsAre("Paul", "Pierre"));
}

TEST_P(DbOrderIndexTest, DroppingAnIndexDropsItsCompanion) {
  // dropIndex() takes the index's own name, while the engine stores it with the table's name in
  // front. The pair belonging to TOWN has to survive this first drop.
  ASSERT_OK(db().dropIndex("Person", "Person_Existant"));
  const std::vector<std::string> town =
      postgres() ? std::vector<std::string>{"Person.TOWN", "Person.TOWN.order"}
                 : std::vector<std::string>{"Person.TOWN"};
  EXPECT_THAT(storedIndexes(), UnorderedElementsAreArray(town));
  ASSERT_OK(db().dropIndex("Person", "TOWN"));
  EXPECT_THAT(storedIndexes(), IsEmpty());
}

TEST_P(DbOrderIndexTest, AnOlderDatabaseGetsTheMissingCompanionsOnce) {
  dropCompanions();
  if (postgres()) {
    // The counter-check: without companions PostgreSQL does sort, so the absence of "Sort"
    // elsewhere really is their doing.
    EXPECT_THAT(plan({"NOM", "PRENOM", "BIRTHDT"}, true), HasSubstr("Sort"));
  }
  // Asked before the companions are added, since afterwards the list is empty. It is sorted by
  // name so that the checks below can go by position.
  auto lacking = db().indexesLackingOrder("Person");
  std::sort(lacking.begin(), lacking.end(),
            [](const IndexDef& a, const IndexDef& b) { return a.name < b.name; });
  // Starts at -1 so that the 0 expected on SQLite must have been written by the call.
  int added = -1;
  ASSERT_OK(db().addOrderIndexes("Person", &added));
  if (postgres()) {
    ASSERT_EQ(lacking.size(), 2u);
    EXPECT_EQ(lacking[0].name, "Person_Existant");
    EXPECT_TRUE(lacking[0].unique);
    EXPECT_TRUE(lacking[0].caseInsensitive);
    EXPECT_EQ(lacking[1].name, "TOWN");
    EXPECT_EQ(added, 2);
  } else {
    EXPECT_THAT(lacking, IsEmpty());
    EXPECT_EQ(added, 0);
  }
  EXPECT_THAT(plan({"NOM", "PRENOM", "BIRTHDT"}, true), Not(HasSubstr("Sort")));
  EXPECT_THAT(db().indexesLackingOrder("Person"), IsEmpty());
  // A second run finds nothing missing and reports 0, so repeating the call does no harm.
  ASSERT_OK(db().addOrderIndexes("Person", &added));
  EXPECT_EQ(added, 0);
  EXPECT_EQ(db().describeTable("Person")->indexes.size(), 2u);
  EXPECT_EQ(db().addOrderIndexes("Nobody").code(), ErrorCode::NoSuchTable);
}

TEST_P(DbOrderIndexTest, ATableWithoutKeyHasNoCompanion) {
  // Neither key fields nor an AutoInc field: there is no key with which a companion could end its
  // order.
  ASSERT_OK(db().createTable({"Loose",
                              {{"A", FieldType::Long}, {"B", FieldType::Long}},
                              {},
                              {{"A", {"A"}, false, false}}}));
  EXPECT_THAT(db().indexesLackingOrder("Loose"), IsEmpty());
  ResultSet rs;
  ASSERT_OK(db().query(postgres() ? "SELECT count(*) FROM pg_indexes WHERE schemaname = "
                                    "current_schema() AND tablename = 'Loose'"
                                  : "SELECT count(*) FROM pragma_index_list('Loose')",
                       {}, &rs));
  // Just the index A. Without a primary key the engine adds no index of its own, so the count
  // needs no filter here.
  EXPECT_EQ(rs.rows[0][0].asInt(), 1);
}

INSTANTIATE_ON_BOTH_ENGINES(DbOrderIndexTest);

}  // namespace
}  // namespace platform::db::testing

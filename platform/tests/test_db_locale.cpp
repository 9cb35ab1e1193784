// Stored numbers under a decimal-comma LC_NUMERIC, as a Qt program gets on a French
// machine: what goes to the engines and what comes back must not follow the locale.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "maintenance/schema/schema.h"
#include "platform/tests/db_test_fixture.h"
#include "platform/tests/french_numbers.h"

namespace platform::db {
namespace {

using testing::DbTest;

// Numbers are bound, stored and read back while french_ keeps the decimal comma in force, and are
// compared exactly. That member is built with the fixture, so the locale is already set when
// SetUp() runs and holds until the test object is destroyed. The plain test at the end checks the
// text conversions alone, without a database, and therefore sets up the locale for itself.
class DbLocaleTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Skipped and not passed: under a decimal point these tests would succeed without proving
    // anything.
    if (!french_.ok()) GTEST_SKIP() << "no fr_FR locale here, and localedef could not make one";
  }

 private:
  ::platform::testing::FrenchNumbers french_;
};

TEST_P(DbLocaleTest, DoublesGoAndComeBackExactly) {
  ASSERT_OK(db().createTable(
      {"Num", {{"ID", FieldType::Long}, {"X", FieldType::Number}}, {"ID"}, {}}));
  // Values that a careless conversion would spoil: 0.1 + 0.2 needs seventeen digits
  // (0.30000000000000004), the largest double rounded to fifteen digits overflows, and the last
  // but two lies at the very bottom of the range.
  const std::vector<double> values = {3.1,
                                      0.1 + 0.2,
                                      -2.5,
                                      1e-300,
                                      1.7976931348623157e308,
                                      DBL_MIN,
                                      std::numeric_limits<double>::denorm_min(),
                                      123456789.125,
                                      7.62};
  for (size_t i = 0; i < values.size(); ++i) {
    // The position in the list serves as ID, so that ORDER BY "ID" brings the rows back in step
    // with values.
    ASSERT_OK(db().execute("INSERT INTO \"Num\" (\"ID\", \"X\") VALUES (?, ?)",
                           {static_cast<int64_t>(i), values[i]}));
  }
  ResultSet rs;
  ASSERT_OK(db().query("SELECT \"X\" FROM \"Num\" ORDER BY \"ID\"", {}, &rs));
  ASSERT_EQ(rs.rows.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(rs.rows[i][0].asDouble(), values[i]) << values[i];

  // A bound double compares on the server as the same number.
  ASSERT_OK(db().query("SELECT \"ID\" FROM \"Num\" WHERE \"X\" = ?", {0.1 + 0.2}, &rs));
  ASSERT_EQ(rs.rows.size(), 1u);
  // 0.1 + 0.2 stands at position 1. A parameter shortened to 0.3 is another double and would find
  // no row.
  EXPECT_EQ(rs.rows[0][0].asInt64(), 1);
}

TEST_P(DbLocaleTest, ANumberWrittenAsTextKeepsItsPoint) {
  ASSERT_OK(db().createTable(
      {"Txt", {{"ID", FieldType::Long}, {"S", FieldType::Alpha, 30}}, {"ID"}, {}}));
  // The inner Value turns 3.1 into text in the program and the outer one binds that text, so here
  // it is our own conversion that is stored, not the engine's.
  ASSERT_OK(db().execute("INSERT INTO \"Txt\" (\"ID\", \"S\") VALUES (?, ?)",
                         {int64_t{1}, Value(Value(3.1).asString())}));
  ResultSet rs;
  ASSERT_OK(db().query("SELECT \"S\" FROM \"Txt\"", {}, &rs));
  ASSERT_EQ(rs.rows.size(), 1u);
  EXPECT_EQ(rs.rows[0][0].asString(), "3.1");
  // The way back: a parser following the locale would stop at the point and give 3.
  EXPECT_EQ(rs.rows[0][0].asDouble(), 3.1);
}

TEST_P(DbLocaleTest, ANewInstallationIsCreatedAtTheCurrentLevel) {
  std::string why;
  // Builds a whole schema under the comma, so a number written or parsed by the locale on the way
  // can show up as a failed creation or a wrong level.
  const auto fresh = schema::TestDatabase::create(GetParam(), true, &why);
  ASSERT_TRUE(fresh) << why;
  EXPECT_EQ(schema::schemaLevel(fresh->db()), schema::kCurrentLevel);
}

INSTANTIATE_ON_BOTH_ENGINES(DbLocaleTest);

TEST(DbValueLocaleTest, TextOfADoubleIgnoresTheLocale) {
  ::platform::testing::FrenchNumbers french;
  if (!french.ok()) GTEST_SKIP() << "no fr_FR locale here, and localedef could not make one";
  struct Case {
    double v;
    const char* text;
  };
  // Fifteen significant digits, as these texts always had.
  const std::vector<Case> cases = {{3.1, "3.1"},         {0.1 + 0.2, "0.3"},
                                   {-2.5, "-2.5"},       {1e-300, "1e-300"},
                                   {123456.75, "123456.75"}, {1e20, "1e+20"}};
  // The text is shorter than the number: 0.1 + 0.2 reads "0.3", although the same double has to
  // survive storage exactly. Text from asString() is thus no substitute for binding the double
  // itself.
  for (const Case& c : cases) EXPECT_EQ(Value(c.v).asString(), c.text) << c.v;
  EXPECT_EQ(Value("3.25").asDouble(), 3.25);
}

}  // namespace
}  // namespace platform::db

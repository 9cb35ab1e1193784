// Values, names and aliases of the database layer; no database needed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/db/db.h"
#include "platform/tests/temp_folder_test.h"

namespace platform::db {
namespace {

// The columns are independent of one another: the text True is true as a boolean yet 0 as a
// number, and a date gives text only. Halves go to the even neighbour, so 2.5 reads as the integer
// 2 and 3.5 as 4. The text 1,5 is first read as 1.5 with its comma as the decimal sign, and then
// rounds to 2.
TEST(DbValueTest, ReadsConvertAsTheOldFieldsDid) {
  struct Case {
    const char* what;
    Value v;
    int64_t i;
    double d;
    std::string s;
    bool b;
  };
  const std::vector<Case> cases = {
      {"null", Value(), 0, 0.0, "", false},
      {"integer", Value(42), 42, 42.0, "42", true},
      {"half rounds to even", Value(2.5), 2, 2.5, "2.5", true},
      {"other half", Value(3.5), 4, 3.5, "3.5", true},
      {"text number", Value(" 7 "), 7, 7.0, " 7 ", true},
      {"comma decimal", Value("1,5"), 2, 1.5, "1,5", true},
      {"text not a number", Value("abc"), 0, 0.0, "abc", false},
      {"true text", Value("True"), 0, 0.0, "True", true},
      {"boolean", Value(true), 1, 1.0, "True", true},
      {"date", Value(QDate(2024, 2, 29)), 0, 0.0, "2024-02-29", false},
      {"time", Value(QTime(8, 5, 0)), 0, 0.0, "08:05:00", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.v.asInt64(), c.i) << c.what;
    EXPECT_EQ(c.v.asDouble(), c.d) << c.what;
    EXPECT_EQ(c.v.asString(), c.s) << c.what;
    EXPECT_EQ(c.v.asBool(), c.b) << c.what;
  }
  EXPECT_EQ(Value("2024-02-29").asDate(), QDate(2024, 2, 29));
  // QTime holds milliseconds, so the six decimals .123456 come back as 123.
  EXPECT_EQ(Value("12:30:00.123456").asTime(), QTime(12, 30, 0, 123));
  EXPECT_EQ(Value("hi").asBytes(), (Bytes{'h', 'i'}));
}

TEST(DbValueTest, StoredDateAndTimeTextsReadAsQtsParserReadsThem) {
  // The plain texts SQLite keeps are read without Qt's parser: the same dates and times,
  // and the same invalid ones, as the parser gives.
  const char* const dates[] = {"2024-02-29", "2023-02-29", "2024-13-01",  "0999-01-31",
                               "2024-1-310", "2024-01-3a", " 2024-01-31", "2024-01-31 "};
  // Qt's parser is the reference here, and two invalid dates compare equal, so 2023-02-29 passes
  // only if both sides refuse it. 2024-1-310 is ten characters long like a proper date, which a
  // check of the length alone would let through.
  for (const char* text : dates)
    EXPECT_EQ(Value(text).asDate(), QDate::fromString(QString(text).trimmed(), Qt::ISODate))
        << text;
  const char* const times[] = {"08:30:00", "23:59:59", "24:00:00",  "12:60:00",
                               "8:30:000", "08:3a:00", " 08:30:00", "08:30:00 "};
  // 8:30:000 has the eight characters of HH:mm:ss but its colons stand elsewhere, so the positions
  // count as well as the length.
  for (const char* text : times)
    EXPECT_EQ(Value(text).asTime(), QTime::fromString(QString(text).trimmed(), "HH:mm:ss")) << text;
  // Fixed results for one time and one date: the loops above would also pass if both sides were
  // invalid.
  EXPECT_EQ(Value("08:30:00").asTime(), QTime(8, 30));
  EXPECT_EQ(Value("2024-02-29").asDate(), QDate(2024, 2, 29));
}

TEST(DbValueTest, BytesInPlaceAreTheValuesOwnWithoutACopy) {
  const Value blob(Bytes{1, 2, 3});
  // The span owns nothing and points into blob, so it may be used only while blob lives.
  const std::span<const uint8_t> view = blob.bytesInPlace();
  ASSERT_EQ(view.size(), 3u);
  EXPECT_EQ(view.data(), blob.bytesInPlace().data()) << "the same bytes each time";
  EXPECT_EQ(Bytes(view.begin(), view.end()), blob.asBytes());
  const Value text("hi");
  // begin() and end() come from two separate calls, which form a range only because both calls
  // point at the same bytes.
  EXPECT_EQ(Bytes(text.bytesInPlace().begin(), text.bytesInPlace().end()), text.asBytes());
  // A value that is neither bytes nor text has nothing to point at and gives an empty span, not
  // its text form.
  for (const Value& other : {Value(), Value(7), Value(2.5), Value(true), Value(QDate(2024, 1, 1))})
    EXPECT_TRUE(other.bytesInPlace().empty());
}

TEST(DbNameTest, OnlyPlainIdentifiersAreNames) {
  for (const char* ok : {"Patient", "Patient_Existant", "Utilisateur existant", "_x", "I1"})
    EXPECT_TRUE(isIdentifier(ok)) << ok;
  // One blank between two words is accepted above, but a blank at either end or two in a row is
  // not. Quotes, semicolons and dots are refused, and so is a letter outside ASCII.
  for (const char* bad :
       {"", "1abc", "a\"b", "a;b", "a.b", "a--", " a", "a ", "a  b", "É", "a'b", "a\tb"})
    EXPECT_FALSE(isIdentifier(bad)) << bad;
  // Every letter is allowed, but 64 are too many. PostgreSQL by default keeps only 63 bytes of a
  // name.
  EXPECT_FALSE(isIdentifier(std::string(64, 'a')));
}

class DbAliasTest : public platform::testing::TempFolderTest {};

TEST_F(DbAliasTest, AliasesComeFromTheirSectionsWithoutPassword) {
  writeBytes(dir() / "aliases.ini",
             "[VARD]\nDriver=SQLITE\nPath=/srv/vard/DATA\n"
             "[Cabinet]\nDriver=postgresql\nHost=db.local\nPort=5433\nDatabase=vard\n"
             "User=podo\nPassword=never-read\n"
             "[Broken]\nDriver=PARADOX\n");
  // Aliases are asked for here in another case than their section headers, and the driver name is
  // also matched whatever its case. Path is a folder, with the database file vard.sqlite inside
  // it.
  const auto sqlite = findAlias("vard", dir());
  ASSERT_TRUE(sqlite);
  EXPECT_EQ(sqlite->engine, Engine::Sqlite);
  EXPECT_EQ(sqlite->sqliteFile(), std::filesystem::path("/srv/vard/DATA/vard.sqlite"));
  const auto pg = findAlias("CABINET", dir());
  ASSERT_TRUE(pg);
  EXPECT_EQ(pg->engine, Engine::Postgres);
  EXPECT_EQ(pg->host, "db.local");
  EXPECT_EQ(pg->port, 5433);
  EXPECT_EQ(pg->database, "vard");
  EXPECT_EQ(pg->user, "podo");
  // A driver that is not known gives no alias, just as a missing section does. aliasNames() still
  // lists Broken, so a listed name can fail to be found.
  EXPECT_FALSE(findAlias("Broken", dir()));
  EXPECT_FALSE(findAlias("Missing", dir()));
  EXPECT_THAT(aliasNames(dir()), ::testing::ElementsAre("VARD", "Cabinet", "Broken"));
}

TEST_F(DbAliasTest, AWrittenAliasReadsBackAndHoldsNoPassword) {
  Alias a;
  a.name = "CABINET";
  a.engine = Engine::Postgres;
  a.host = "127.0.0.1";
  a.port = 6000;
  a.database = "vard";
  a.user = "podo";
  ASSERT_TRUE(writeAlias(a, dir()));
  a.port = 6001;  // rewriting replaces the section
  ASSERT_TRUE(writeAlias(a, dir()));
  const auto back = findAlias("CABINET", dir());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->port, 6001);
  EXPECT_EQ(back->user, "podo");
  const std::string text = readBytes(dir() / "aliases.ini");
  // The first letter is left out of the search so that both Password and password would be caught.
  EXPECT_EQ(text.find("assword"), std::string::npos);
  // The first port must be gone from the text: reading back 6001 alone would not show that the old
  // section was removed.
  EXPECT_EQ(text.find("6000"), std::string::npos);
}

}  // namespace
}  // namespace platform::db

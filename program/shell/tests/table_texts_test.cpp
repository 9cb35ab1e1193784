// Texts from the reference tables, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <QComboBox>
#include <memory>

#include "maintenance/schema/test_database.h"
#include "platform/db/table.h"
#include "platform/tests/qt_test_app.h"
#include "shell/number_text.h"
#include "shell/table_texts.h"

namespace vard99 {
namespace {

using platform::db::Engine;
using platform::db::Table;
using platform::db::Value;

// Checks the texts built from reference tables: the names that fill a combo box, and the sentence
// describing a situation from its digit code and a stimulation row. Each test gets its own
// database, writes its rows through add() and then hands the function under test a separate table
// cursor. When no database can be created for an engine, the test is skipped with the reason.
class TableTexts : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    platform::testing::qtApp();
    std::string whyNot;
    database_ = schema::TestDatabase::create(GetParam(), true, &whyNot);
    if (!database_) GTEST_SKIP() << whyNot;
  }
  // Rows go in through a table of its own, so the caller's cursor is not moved; nothing is stored
  // until post().
  void add(const char* tableName, const std::vector<std::pair<const char*, Value>>& fields) {
    Table table(database_->db());
    ASSERT_TRUE(table.open(tableName).ok());
    ASSERT_TRUE(table.append().ok());
    for (const auto& [name, value] : fields) ASSERT_TRUE(table.setValue(name, value).ok());
    ASSERT_TRUE(table.post().ok());
  }

  std::unique_ptr<schema::TestDatabase> database_;
};

TEST_P(TableTexts, AListGetsTheNamesOfEveryRowAndAClosedTableStaysClosed) {
  add("Prof", {{"Nom", Value("Podologue")}});
  add("Prof", {{"Nom", Value("Kinésithérapeute")}});
  QComboBox list;
  // An entry from before must disappear: the count below would be 3 if the names were merely
  // appended.
  list.addItem("old");
  Table prof(database_->db());
  FillComboWithNames(list, prof, "Prof");
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.itemText(0), "Podologue");
  EXPECT_EQ(list.itemText(1), "Kinésithérapeute");
  EXPECT_FALSE(prof.isOpen());
}

TEST_P(TableTexts, TheSituationNamesTheEyesAndTheStimulationsUsed) {
  add("Stimulation", {{"Nom1", Value("Mousse")}, {"Nom2", Value("Cale")}});
  add("Stimulation", {{"Nom1", Value("Lunettes")}, {"Nom3", Value("Occlusion")}});
  Table stimulation(database_->db());
  ASSERT_TRUE(stimulation.open("Stimulation").ok());
  EXPECT_TRUE(stimulation.last().ok());
  // The key is read back and not assumed to be 2. The cursor then returns to the first row, so
  // finding the second is left to the function.
  const int32_t second = stimulation.field("PK_STIMU").asInt();
  EXPECT_TRUE(stimulation.first().ok());

  EXPECT_EQ(StimulationText("1000000", second, stimulation), "Yeux Fermés");
  EXPECT_EQ(StimulationText("0100000", second, stimulation),
            "Yeux Ouverts\rAvec pour stimulation : Lunettes");
  // The first digit gives the eyes, the next three select Nom1 to Nom3. In "2101000" the 2 means
  // closed, then 1, 0, 1 take Lunettes, skip Nom2 and take Occlusion.
  EXPECT_EQ(StimulationText("2101000", second, stimulation),
            "Yeux Fermés\rAvec pour stimulation : Lunettes Occlusion");
  EXPECT_EQ(StimulationText("0110000", 9999, stimulation),
            "Yeux Ouverts\rAvec pour stimulation : Mousse Cale")
      << "an unknown key reads the first row";
  EXPECT_EQ(stimulation.recNo(), 1) << "left on the last row";
  // A code of the wrong length gives an empty text, while a letter among the digits throws.
  EXPECT_EQ(StimulationText("010000", second, stimulation), "") << "six characters";
  EXPECT_THROW(StimulationText("01x0000", second, stimulation), ConvertError);
}

INSTANTIATE_TEST_SUITE_P(Engines, TableTexts, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const auto& info) { return schema::engineName(info.param); });

}  // namespace
}  // namespace vard99

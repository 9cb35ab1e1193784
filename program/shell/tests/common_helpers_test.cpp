// The shared helpers: numbers typed in text fields, dates, ages and unit texts.
#include <gtest/gtest.h>

#include "program_home.h"
#include "shell/app_log.h"
#include "shell/configuration.h"
#include "shell/date_text.h"
#include "shell/number_text.h"
#include "shell/unit_labels.h"

namespace vard99 {
namespace {

// The separator passed in is only a preference: comma and point are both read as the decimal sign
// whichever is given. Blank text counts as 0 rather than as an error, and spaces around a number
// are ignored.
TEST(SafeStrToFloat, ReadsWhatTheUserMeant) {
  const struct {
    const char* text;
    char separator;
    float value;
  } cases[] = {
      {"12,5", '.', 12.5f},  // the other separator is taken for the decimal one
      {"12.5", '.', 12.5f},  {"12,5", ',', 12.5f}, {"12.5", ',', 12.5f},
      {"-3", '.', -3.0f},    {"  ", '.', 0.0f},    {"", '.', 0.0f},
      {" 42 ", '.', 42.0f},  {"1e3", '.', 1000.0f}, {"007", '.', 7.0f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(SafeStrToFloat(c.text, c.separator), c.value)
        << "'" << c.text << "' with '" << c.separator << "'";
  }
}

// A second separator or any trailing letters make the whole text fail; the number in front, such
// as 70 in "70kg", is not used.
TEST(SafeStrToFloat, TextThatStaysNoNumberIsAnErrorForTheCaller) {
  for (const char* text : {"12.5.3", "abc", "70kg", "1,2,3x"}) {
    EXPECT_THROW(SafeStrToFloat(text, '.'), ConvertError) << text;
  }
}

// The month is accepted as "mm" or "MM". Doubled letters pad with a zero and single ones do not,
// so 7 March is "07.03" with "dd.MM" but "3/7" with "M/d". A two-digit year 04 is read as 2004.
TEST(DateText, FormatsAndParsesWithTheLettersOfTheFormat) {
  const QDate christmas(2004, 12, 25), spring(2004, 3, 7);
  EXPECT_EQ(FormatDate(christmas, "dd/mm/yyyy"), "25/12/2004");
  EXPECT_EQ(FormatDate(spring, "M/d/yyyy"), "3/7/2004");
  EXPECT_EQ(FormatDate(spring, "dd.MM.yy"), "07.03.04");
  EXPECT_EQ(ParseDate("25/12/2004", "dd/mm/yyyy"), christmas);
  EXPECT_EQ(ParseDate("3/7/2004", "M/d/yyyy"), spring);
  EXPECT_EQ(ParseDate("07.03.04", "dd.MM.yy"), spring);
  // An impossible day must give no date, not roll over into March.
  EXPECT_FALSE(ParseDate("31/02/2004", "dd/mm/yyyy")) << "no such day";
  EXPECT_FALSE(ParseDate("25-12-2004", "dd/mm/yyyy")) << "another separator";
  EXPECT_FALSE(ParseDate("", "dd/mm/yyyy"));
}

TEST(DateText, AgeCountsWholeYearsFromTheBirthday) {
  const QDate birth(1980, 6, 15);
  EXPECT_EQ(AgeInYears(birth, QDate(2020, 6, 15)), 40) << "on the birthday";
  EXPECT_EQ(AgeInYears(birth, QDate(2020, 6, 14)), 39) << "the day before";
  EXPECT_EQ(AgeInYears(birth, QDate(2020, 5, 20)), 39) << "an earlier month";
}

// The input is always day, month, year; the format decides the order, the separator and the widths
// of the result. With "M/d/yyyy", "05/03/2004" becomes "3/5/2004".
TEST(DateText, AFlexibleDateIsRebuiltInTheSystemOrderAndWidths) {
  const struct {
    const char* format;
    const char* rebuilt;
  } cases[] = {{"M/d/yyyy", "12/25/2004"},
               {"mm/dd/yyyy", "12/25/2004"},
               {"dd/mm/yy", "25/12/04"},
               {"yyyy-mm-dd", "2004-12-25"}};
  for (const auto& c : cases) {
    EXPECT_EQ(RebuildDateText("25/12/2004", c.format), c.rebuilt) << c.format;
    // StrToDateFlexible has no format parameter: it takes the format from the shared
    // configuration, which must therefore be set before each call.
    Config().SavedShortDateFormat = c.format;
    QDate date;
    EXPECT_EQ(StrToDateFlexible("25/12/2004", date), 1) << c.format;
    EXPECT_EQ(date, QDate(2004, 12, 25)) << c.format;
  }
  EXPECT_EQ(RebuildDateText("05/03/2004", "M/d/yyyy"), "3/5/2004") << "no leading zeros";
}

TEST(DateText, AFlexibleDateFailsWithoutSeparatorOrOnNonsense) {
  testing::ProgramHome home;
  // The log is opened in the test's own folder first, so that the error line can be read back from
  // there.
  OpenAppLog(home.folder());
  QDate date;
  // This format holds no separator to split the date by, so the call returns -1 and logs the
  // reason.
  Config().SavedShortDateFormat = "yyyymmdd";
  EXPECT_EQ(StrToDateFlexible("25/12/2004", date), -1);
  EXPECT_EQ(home.read("_appli.log"),
            "erreur : date separator n'est pas dans la date à traiter\r\n");
  Config().SavedShortDateFormat = "dd/mm/yyyy";
  EXPECT_EQ(StrToDateFlexible("45/12/2004", date), -1);
}

// The regional setting gives the order, but not its separators or widths: "dd.MM.yyyy" becomes
// "dd/mm/yyyy". The year-first case expects the same text as ShortDate in the settings file.
// Without a regional value the format already in the configuration stays, even though the file
// names one.
TEST(DateText, TheProgramFormatFollowsTheRegionalSettingOrTheSettingsFile) {
  const struct {
    const char* regional;  // nullptr: no such value
    const char* expected;
  } cases[] = {{"M/d/yyyy", "mm/dd/yyyy"},
               {"dd.MM.yyyy", "dd/mm/yyyy"},
               {"yyyy-MM-dd", "yyyy.mm.dd"},
               {nullptr, "kept"}};
  for (const auto& c : cases) {
    testing::ProgramHome home;
    home.write("kostra.ini", "[Main]\nShortDate=yyyy.mm.dd\n");
    if (c.regional != nullptr) {
      home.write("registry.ini", std::string("[HKEY_CURRENT_USER\\Control Panel\\International]\n"
                                             "sShortDate=") +
                                     c.regional + "\n");
    }
    Configuration config;
    config.ProgramFolder = home.folder();
    config.SettingsFileName = "kostra.ini";
    config.ShortDateFormat = "kept";
    ReadShortDateFormat(config);
    EXPECT_EQ(config.ShortDateFormat, c.expected) << (c.regional ? c.regional : "none");
  }
}

// The first number picks the pressure unit and the second the measurement system, independently of
// each other. System 2 mixes units: pounds and inches for the patient, but mm/s for speed.
TEST(UnitLabels, FollowThePressureUnitAndTheMeasurementSystem) {
  const UnitLabels metric = UnitLabelsFor(1, 0);
  EXPECT_EQ(metric.Pressure, "KPa");
  EXPECT_EQ(metric.Surface, "cm²");
  EXPECT_EQ(metric.Weight, "kg");
  EXPECT_EQ(metric.Height, "cm");
  EXPECT_EQ(metric.InverseLength, "1/mm");
  const UnitLabels imperial = UnitLabelsFor(0, 1);
  EXPECT_EQ(imperial.Pressure, "g/cm²");
  EXPECT_EQ(imperial.Length, "in");
  EXPECT_EQ(imperial.Height, "ft");
  EXPECT_EQ(imperial.Spectrum, "x10in");
  const UnitLabels pounds = UnitLabelsFor(2, 2);
  EXPECT_EQ(pounds.Pressure, "N/cm²");
  EXPECT_EQ(pounds.Weight, "lb");
  EXPECT_EQ(pounds.Height, "in");
  EXPECT_EQ(pounds.Speed, "mm/s");
  // Numbers outside the known ones: pressure falls back to the text of unit 0, while the labels of
  // the measurement system checked here stay empty.
  const UnitLabels other = UnitLabelsFor(7, 5);
  EXPECT_EQ(other.Pressure, "g/cm²");
  EXPECT_TRUE(other.Surface.isEmpty());
  EXPECT_TRUE(other.InverseLength.isEmpty());
}

}  // namespace
}  // namespace vard99

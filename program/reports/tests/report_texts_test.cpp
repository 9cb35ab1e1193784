// The texts the report handlers print.
#include "reports/report_texts.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "reports/report_sources.h"
#include "shell/branding.h"
#include "shell/shoe_size_text.h"

namespace vard99 {
namespace {

// Checks the small functions that turn stored values into printed text, mostly through tables of
// an input and the exact text expected. The functions are called directly, without a report or a
// database. Values that depend on the day or the language are pinned: the age test passes its own
// "today", and the test of numbers and dates sets the French locale for its duration. Missing
// values mostly print as an empty text, while the footer of another edition is a single space.
TEST(ReportTexts, FooterNamesTheMakerOnlyInEditionZero) {
  EXPECT_EQ(FooterText(0), MakerFooterText());
  EXPECT_FALSE(MakerFooterText().trimmed().isEmpty());
  EXPECT_EQ(FooterText(2), " ");
  EXPECT_EQ(FooterText(22), " ");
}

// Each line break of the stored address, a carriage return with a line feed, becomes one space; a
// text without breaks is unchanged.
TEST(ReportTexts, AddressPrintsOnOneLine) {
  EXPECT_EQ(AddressOnOneLine("12 rue des Lilas\r\nBât. B\r\n75011 Paris"),
            "12 rue des Lilas Bât. B 75011 Paris");
  EXPECT_EQ(AddressOnOneLine("une ligne"), "une ligne");
}

// The age is the difference of the years alone. A child born on 31 December 2023 counts as "1 ans"
// on 10 May 2024, and the plural stays. The date 1 January 1900 stands for an unknown birth date
// and prints nothing, not 124 years.
TEST(ReportTexts, ListAgeCountsYearsWithoutTheBirthday) {
  const QDate today(2024, 5, 10);
  const struct {
    const char* what;
    std::optional<QDate> birth;
    const char* text;
  } cases[] = {
      {"turns 40 tomorrow", QDate(1984, 5, 11), "40 ans"},
      {"born on the last day of last year", QDate(2023, 12, 31), "1 ans"},
      {"born 3 years ago", QDate(2021, 5, 10), "3 ans"},
      {"no birth date", std::nullopt, ""},
      {"the placeholder of an unknown date", QDate(1900, 1, 1), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ListAgeText(c.birth, today), c.text) << c.what;
}

TEST(ReportTexts, SexUnitsReferencesAndPages) {
  EXPECT_EQ(SexText("M"), "Masculin");
  EXPECT_EQ(SexText("F"), "Féminin");
  EXPECT_EQ(SexText(""), "") << "nothing recorded prints nothing";
  EXPECT_EQ(SexText(" "), "");
  EXPECT_EQ(WithUnit("72", "kg"), "72 kg");
  // Number 0 means that no one is referred to, so the name passed with it is dropped.
  EXPECT_EQ(ReferenceName(0, "Dr Martin"), "");
  EXPECT_EQ(ReferenceName(4, "Dr Martin"), "Dr Martin");
  EXPECT_EQ(PageText(3), "Page 3");
}

// Every value printed as the screen shows it: dates in the user's format, the shoe size as
// the number it is, durations and frequencies with their units, nothing where nothing is.
TEST(ReportTexts, PrintedValuesAsTheScreenShowsThem) {
  // A default-constructed QLocale is a copy of the current default, kept here to be put back at
  // the end.
  const QLocale was;
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  // The texts are computed while this table is built, so the French locale has to be set before
  // it: it gives the decimal comma in "1,25 s". Durations come in milliseconds, so 1250 prints as
  // 1,25 s and 51200 as 51,2 s. A text is rewritten as a date only if all of it is a valid date:
  // "1975-13-45" has no such month and stays as it is.
  const struct {
    const char* what;
    QString printed;
    QString expected;
  } cases[] = {
      {"an ISO date from a list statement",
       ValueText(platform::db::Value(std::string("1975-03-12")), "dd/mm/yyyy"), "12/03/1975"},
      {"an ISO date with a zero time",
       ValueText(platform::db::Value(std::string("1975-03-12 00:00:00")), "dd/mm/yyyy"),
       "12/03/1975"},
      {"a date value", ValueText(platform::db::Value(QDate(1975, 3, 12)), "dd/mm/yyyy"),
       "12/03/1975"},
      {"in the month-first format",
       ValueText(platform::db::Value(std::string("1975-03-12")), "mm/dd/yyyy"), "03/12/1975"},
      {"a text that is no date",
       ValueText(platform::db::Value(std::string("1975-13-45")), "dd/mm/yyyy"), "1975-13-45"},
      {"a note holding a date and more",
       ValueText(platform::db::Value(std::string("1975-03-12 vu")), "dd/mm/yyyy"), "1975-03-12 vu"},
      {"nothing", ValueText(platform::db::Value(), "dd/mm/yyyy"), ""},
      {"a size typed without its half", ShoeSizeText("38, "), "38"},
      {"as stored trimmed", ShoeSizeText("38,"), "38"},
      {"a half size", ShoeSizeText("38,5"), "38,5"},
      {"an older point", ShoeSizeText("38.5"), "38,5"},
      {"the empty mask", ShoeSizeText("  , "), ""},
      {"nothing recorded", ShoeSizeText(""), ""},
      {"a static has no duration", DurationText(MeasureKind::Static, 0), ""},
      {"nor frequency", FrequencyText(MeasureKind::Static, 0), ""},
      {"a dynamic's duration", DurationText(MeasureKind::Dynamic, 1250), "1,25 s"},
      {"a dynamic's frequency", FrequencyText(MeasureKind::Dynamic, 100), "100 Hz"},
      {"a posture's duration", DurationText(MeasureKind::Posture, 51200), "51,2 s"},
      {"no sex recorded", SexText(""), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.printed, c.expected) << c.what;
  // The checks above are EXPECTs, which do not leave the test, so this line is reached even when
  // one fails.
  QLocale::setDefault(was);
}

// Only kind 'C' prints the line; a posture with a filter still prints nothing. When both filters
// are given the low one is named, and with neither the filter part is left out.
TEST(ReportTexts, TheReferenceLineOfACoupledMeasurement) {
  const struct {
    char kind;
    const char *low, *high, *line;
  } cases[] = {
      {'C', "PB", "", "Référentiel : Centre du Polygone - Filtrage : PB"},
      {'C', "", "PH", "Référentiel : Centre du Polygone - Filtrage : PH"},
      {'C', "PB", "PH", "Référentiel : Centre du Polygone - Filtrage : PB"},
      {'C', "", "", "Référentiel : Centre du Polygone"},
      {'P', "PB", "", ""},
      {'S', "", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(
        ReferenceLine(KindFromStored(std::string(1, c.kind)), "Centre du Polygone", c.low, c.high),
        c.line)
        << c.kind << c.low << c.high;
}

}  // namespace
}  // namespace vard99

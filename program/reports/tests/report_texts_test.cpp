// The texts the report handlers print.
#include "reports/report_texts.h"

#include <gtest/gtest.h>

#include "shell/branding.h"

namespace vard99 {
namespace {

TEST(ReportTexts, FooterNamesTheMakerOnlyInEditionZero) {
  EXPECT_EQ(FooterText(0), MakerFooterText());
  EXPECT_FALSE(MakerFooterText().trimmed().isEmpty());
  EXPECT_EQ(FooterText(2), " ");
  EXPECT_EQ(FooterText(22), " ");
}

TEST(ReportTexts, AddressPrintsOnOneLine) {
  EXPECT_EQ(AddressOnOneLine("12 rue des Lilas\r\nBât. B\r\n75011 Paris"),
            "12 rue des Lilas Bât. B 75011 Paris");
  EXPECT_EQ(AddressOnOneLine("une ligne"), "une ligne");
}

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
  EXPECT_EQ(SexText(""), "Féminin");
  EXPECT_EQ(WithUnit("72", "kg"), "72 kg");
  EXPECT_EQ(ReferenceName(0, "Dr Martin"), "");
  EXPECT_EQ(ReferenceName(4, "Dr Martin"), "Dr Martin");
  EXPECT_EQ(PageText(3), "Page 3");
}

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

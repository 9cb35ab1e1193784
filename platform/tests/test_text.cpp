/*
 * Checks number rounding and formatting, the conversions between Windows-1252 and UTF-8, and the
 * small text helpers, mostly by running tables of inputs and expected results through one
 * function. Bad input is part of the contract: a format that does not fit gives an empty text, and
 * a character that cannot be converted gives '?'. The expected numbers with a point rely on the
 * process having '.' as its decimal separator, while one test switches to French numbers for its
 * own length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/tests/french_numbers.h"
#include "platform/text.h"

namespace platform {
namespace {

TEST(RoundHalfEven, RoundsHalvesToTheEvenNeighbour) {
  struct Case {
    double value;
    int64_t rounded;
  };
  // Halves that a double holds exactly show the rule: 2.5 goes down to 2 and 3.5 up to 4. Near
  // 1e15 doubles lie 0.125 apart, so 1e15 + 0.5 is still a true half and goes to the even number
  // below.
  const Case cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {0.5, 0},
      {1.5, 2},
      {-0.5, 0},
      {2.4999, 2},
      {2.5001, 3},
      {-2.6, -3},
      {1e15 + 0.5, 1000000000000000},
  };
  for (const Case& c : cases) EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
}

TEST(RoundHalfEven, ValuesOutsideTheRangeGiveItsBoundsAndNanGivesZero) {
  // Converting a double beyond the range of int64_t is undefined in C++, so roundHalfEven compares
  // with 2^63 before it casts.
  EXPECT_EQ(roundHalfEven(1e300), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(roundHalfEven(-1e300), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(roundHalfEven(std::nan("")), 0);
}

TEST(FormatNumber, FormatsOneFloatingNumberLikePrintf) {
  struct Case {
    const char* format;
    double value;
    const char* text;
  };
  // The parser splits each format around its conversion and undoes "%%" in the text on both sides.
  // "%.1f%% Surface" becomes the conversion "%.1f" and the suffix "% Surface".
  const Case cases[] = {
      {"%5.0f", 12.4, "   12"},
      {"%.2f", 7.2, "7.20"},
      {"%.02f", 7.256, "7.26"},
      {"%3.1f", 2.25, "2.2"},  // 2.25 is exact: its half goes to even
      {"%-6.1f|", 3.0, "3.0   |"},
      {"%.0f ms", 1234.0, "1234 ms"},
      {"%.01f %%", 25.0, "25.0 %"},
      {"%.1f%% Surface", 12.5, "12.5% Surface"},
      {"%e", 1234.5, "1.234500e+03"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatNumber(c.format, c.value), c.text) << c.format;
}

TEST(FormatNumber, FixedWithoutPrecisionGivesTwoDecimals) {
  // The parser adds ".2" to an f without a precision, so "%fs" prints with "%.2f" and keeps "s" as
  // its suffix.
  EXPECT_EQ(formatNumber("%f", 7.2), "7.20");
  EXPECT_EQ(formatNumber("%fs", 1.5), "1.50s");
}

TEST(FormatNumber, FormatsOneInteger) {
  struct Case {
    const char* format;
    int64_t value;
    const char* text;
  };
  // The formatter puts "ll" before the conversion letter, so "%d" runs as "%lld" and 9000000000,
  // too large for 32 bits, comes out whole.
  const Case cases[] = {
      {"%d", 42, "42"},
      {"%dHz", 50, "50Hz"},
      {"%02d", 5, "05"},
      {"%.2d", 7, "07"},
      {"%5d|", -12, "  -12|"},
      {"%x", 255, "ff"},
      {"%d", 9000000000, "9000000000"},
      {"%5.1f", 3, "  3.0"},  // an integer takes a floating conversion
  };
  for (const Case& c : cases) EXPECT_EQ(formatNumber(c.format, c.value), c.text) << c.format;
  EXPECT_EQ(formatNumber("%d", 7), "7");  // a plain int literal
}

TEST(FormatNumber, AFormatThatIsNotOneNumericConversionGivesAnEmptyText) {
  // These must be refused before snprintf sees them: "%s" or "%n" would take the number for a
  // pointer, and '*' would read an argument that was not passed. 1000 and 999 exceed the limit of
  // 512 for a width or precision. "%1$d" fails at the '$', which is no conversion letter.
  const char* formats[] = {"",    "no conversion", "%s",     "%n",  "%d %d", "%.2f%.2f",
                           "%*d", "%.*f",          "%ld",    "%Lf", "%",     "%5",
                           "%'d", "%1000f",        "%.999f", "%c",  "%p",    "%1$d"};
  for (const char* format : formats) {
    EXPECT_EQ(formatNumber(format, 1.5), "") << format;
    EXPECT_EQ(formatNumber(format, int64_t{15}), "") << format;
  }
  EXPECT_EQ(formatNumber(nullptr, 1.5), "");
  EXPECT_EQ(formatNumber("%d", 1.5), "");  // a double does not take an integer conversion
}

TEST(FormatNumber, UsesTheSystemSeparatorOrAForcedPoint) {
  testing::FrenchNumbers french;
  if (!french.ok()) GTEST_SKIP() << "no French locale on this machine";
  EXPECT_EQ(systemDecimalSeparator(), ',');
  EXPECT_EQ(formatNumber("%.2f", 7.2), "7,20");
  EXPECT_EQ(formatNumber("%2.1f", 8.5, DecimalSeparator::System), "8,5");
  EXPECT_EQ(formatNumber("%.2f", 7.2, DecimalSeparator::Dot), "7.20");
  EXPECT_EQ(formatNumber("%5.1f", int64_t{3}), "  3,0");
  // Only the number's separator changes, not a comma of the text around it.
  EXPECT_EQ(formatNumber("%.1f, %%", 1.5, DecimalSeparator::Dot), "1.5, %");
}

TEST(FormatNumber, TheCLocaleHasAPoint) {
  // With no user separator set, the answer comes from localeconv, which gives '.' in the C locale.
  EXPECT_EQ(systemDecimalSeparator(), '.');
  EXPECT_EQ(formatNumber("%.1f", 0.5), "0.5");
}

TEST(Cp1252, ConvertsBothWays) {
  struct Case {
    const char* cp1252;
    const char* utf8;
  };
  // The five bytes without a character become the control codes of the same number: 0x81 turns
  // into C2 81 and back into 0x81, so a text survives the round trip unchanged.
  const Case cases[] = {
      {"plain text", "plain text"},
      {"H\xE9l\xE8ne", "H\xC3\xA9l\xC3\xA8ne"},                              // Hélène
      {"\x80 5", "\xE2\x82\xAC 5"},                                          // euro sign
      {"c\x9Cur", "c\xC5\x93ur"},                                            // cœur
      {"\xC9", "\xC3\x89"},                                                  // É
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // no characters
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp1252ToUtf8(c.cp1252), c.utf8) << c.cp1252;
    EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
  }
}

TEST(Cp1252, UnmappableCharactersAndBrokenUtf8BecomeQuestionMarks) {
  // A valid but unmappable character is skipped as a whole, so six bytes give two question marks,
  // not six.
  EXPECT_EQ(utf8ToCp1252("\xE6\x97\xA5\xE6\x9C\xAC."), "??.");  // two CJK characters
  // The literal is split because a hex escape takes every hex digit that follows, and 'b' is one.
  EXPECT_EQ(utf8ToCp1252("a\xFF"
                         "b"),
            "a?b");
  // C3 announces two bytes but only one is left, so it counts as a single broken byte.
  EXPECT_EQ(utf8ToCp1252("end\xC3"), "end?");  // cut in the middle of a character
}

TEST(Utf8, TellsValidTextFromOtherBytes) {
  struct Case {
    const char* text;
    bool valid;
  };
  // The bad rows fail at different checks. C0 and FF are no lead bytes, and E9 promises three
  // bytes where one is left. E0 80 AF decodes to 0x2F, below the 0x800 that three bytes must
  // reach, ED A0 80 to the surrogate 0xD800, and F4 90 80 80 to 0x110000.
  const Case cases[] = {
      {"", true},
      {"ascii", true},
      {"\xC3\xA9t\xC3\xA9", true},  // été
      {"\xF0\x9D\x84\x9E", true},   // a four-byte character
      {"caf\xE9", false},           // Windows-1252
      {"\xC3", false},              // cut short
      {"\xC0\xAF", false},          // overlong
      {"\xE0\x80\xAF", false},      // overlong in three bytes
      {"\xED\xA0\x80", false},      // UTF-16 surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\xFF", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.text;
}

TEST(EqualsNoCase, IgnoresLetterCaseOnly) {
  EXPECT_TRUE(equalsNoCase("Vardbox.ini", "VARDBOX.INI"));
  // Both texts are valid UTF-8 with letters beyond ASCII, so they are compared as Unicode and É
  // equals é.
  EXPECT_TRUE(
      equalsNoCase("\xC3\x89"
                   "cole",
                   "\xC3\xA9"
                   "COLE"));  // École, éCOLE
  EXPECT_FALSE(equalsNoCase("Main", "Mains"));
  EXPECT_FALSE(equalsNoCase("Main", "Maim"));
  // Bytes that are not UTF-8 are not all the same character.
  EXPECT_FALSE(equalsNoCase("caf\xE9", "caf\xE8"));
  // A lone E9 is not UTF-8, so only the ASCII letters are folded and that byte must match exactly.
  EXPECT_TRUE(equalsNoCase("CAF\xE9", "caf\xE9"));
}

TEST(Trimmed, TakesTheBlanksOrAllWhiteSpaceFromBothEnds) {
  struct Case {
    const char* text;
    const char* blanks;
    const char* expected;
  };
  // When nothing but blanks is found, there is no first character to keep and the result is empty.
  const Case cases[] = {
      {" \t12,5\t ", kBlanks, "12,5"},
      {"12,5\r\n", kBlanks, "12,5\r\n"},  // a line end is no blank
      {"\r\n 165 \n", kWhiteSpace, "165"},
      {"  a  b  ", kBlanks, "a  b"},       // blanks inside stay
      {" \t ", kBlanks, ""},
      {"", kWhiteSpace, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(trimmed(c.text, c.blanks), c.expected) << c.text;
}

TEST(JoinCrlf, EndsEveryLineWithCrlf) {
  // An empty line still gets its CRLF, and so does the last line. No lines at all give an empty
  // text, without a stray line end.
  EXPECT_EQ(joinCrlf({"a", "", "b"}), "a\r\n\r\nb\r\n");
  EXPECT_EQ(joinCrlf({}), "");
}

}  // namespace
}  // namespace platform

// The masked edits of the patient page: what an untouched field reads, what a typed or
// stored value becomes, and the dates they take and give back.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/tests/qt_test_app.h"
#include "shell/masked_edit.h"
#include "shell/masked_text.h"

namespace vard99 {
namespace {

using Kind = MaskedEdit::Kind;

TEST(MaskedEdit, EachFieldReadsItsEmptyMaskUntilSomethingIsTyped) {
  platform::testing::qtApp();
  struct Case {
    Kind kind;
    const char* empty;
    const char* typed;
    const char* reads;
  };
  const Case cases[] = {{Kind::ShoeSize, "  , ", "425", "42,5"},
                        {Kind::ShoeSize, "  , ", "38", "38, "},
                        {Kind::Height, "   ", "175", "175"},
                        {Kind::Height, "   ", "9", "9  "},
                        {Kind::Date, "  /  /    ", "04051980", "04/05/1980"}};
  for (const Case& c : cases) {
    MaskedEdit edit(c.kind);
    EXPECT_EQ(edit.maskedText(), c.empty);
    EXPECT_TRUE(edit.isEmptyMask());
    QTest::keyClicks(&edit, c.typed);
    EXPECT_EQ(edit.maskedText(), c.reads) << c.typed;
    EXPECT_FALSE(edit.isEmptyMask());
  }
}

TEST(MaskedEdit, TextFieldsKeepTheStoredTextWithItsBlanks) {
  platform::testing::qtApp();
  MaskedEdit size(Kind::ShoeSize);
  size.setValue(QStringLiteral("38, "));
  EXPECT_EQ(size.value().toString(), "38, ");
  size.setValue(QVariant());
  EXPECT_EQ(size.value().toString(), "  , ");
}

TEST(MaskedEdit, ADateFieldGivesADateNothingOrTheTextThatIsNoDate) {
  platform::testing::qtApp();
  MaskedEdit dayFirst(Kind::Date, nullptr, "dd/mm/yyyy");
  dayFirst.setValue(QDate(1980, 5, 4));
  EXPECT_EQ(dayFirst.maskedText(), "04/05/1980");
  EXPECT_EQ(dayFirst.value().toDate(), QDate(1980, 5, 4));
  MaskedEdit monthFirst(Kind::Date, nullptr, "M/d/yyyy");
  monthFirst.setValue(QDate(1980, 5, 4));
  EXPECT_EQ(monthFirst.maskedText(), "05/04/1980");
  EXPECT_EQ(monthFirst.date(), QDate(1980, 5, 4));

  dayFirst.setValue(QVariant());  // a row without a birth date
  EXPECT_TRUE(dayFirst.isEmptyMask());
  EXPECT_TRUE(dayFirst.value().isNull());
  dayFirst.setText(QStringLiteral("31/02/1980"));
  EXPECT_FALSE(dayFirst.date().has_value());
  EXPECT_EQ(dayFirst.value().toString(), "31/02/1980");
}

// The masked edits of the record pages come from their forms with a blank character of
// their own: the records hold a plain blank in its place.
TEST(MaskedText, AnyMaskedEditReadsWithPlainBlanks) {
  platform::testing::qtApp();
  struct Case {
    const char* mask;
    const char* typed;
    const char* reads;
    bool empty;
  };
  const Case cases[] = {{"99,9;_", "", "  , ", true},
                        {"99,9;_", "38", "38, ", false},
                        {"999; ", "17", "17 ", false},
                        {"99/99/9999;_", "", "  /  /    ", true},
                        {"", " 42 ", " 42 ", false},  // no mask: the text as it is
                        {"", "  ", "  ", true}};
  for (const Case& c : cases) {
    QLineEdit edit;
    edit.setInputMask(QString::fromLatin1(c.mask));
    QTest::keyClicks(&edit, c.typed);
    EXPECT_EQ(MaskedText(edit).toStdString(), c.reads) << c.mask << " " << c.typed;
    EXPECT_EQ(IsEmptyMaskText(edit), c.empty) << c.mask << " " << c.typed;
  }
}

}  // namespace
}  // namespace vard99

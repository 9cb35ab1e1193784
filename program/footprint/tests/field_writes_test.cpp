// The value formats the views run and the field writes that leave an unchanged field
// alone.
#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include "shell/field_text.h"
#include "shell/value_format.h"
#include "platform/tests/qt_test_app.h"

namespace vard99::testing {
namespace {

// A format that is not accepted shows the plain value, 12.5. Width and precision may have two
// digits but not three, a point needs digits after it, and text around the conversion is refused.
// The %n case matters most: printf would write to memory through an argument that was never
// passed.
TEST(ValueFormat, OnlyASingleFixedPointConversionRuns) {
  struct Case {
    const char* format;
    const char* shown;
  } const cases[] = {
      {"%5.0f", "   12"},  {"%.1f", "12.5"},
      {"%f", "12.500000"}, {"%12.34f", "12.5000000000000000000000000000000000"},
      {"%.01f", "12.5"},   {"%s", "12.5"},
      {"%5.0f%n", "12.5"}, {"%123f", "12.5"},
      {"%.123f", "12.5"},  {"%5.f", "12.5"},
      {"%d", "12.5"},      {"", "12.5"},
      {"5.0f", "12.5"},    {"%5.0fx", "12.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatValue(c.format, 12.5), c.shown) << c.format;
}

TEST(ValueFormat, AValueThatRoundsToZeroShowsNoSign) {
  struct Case {
    const char* format;
    double value;
    const char* shown;
  } const cases[] = {
      {"%.1f", -0.04, "0.0"}, {"%5.1f", -0.04, "  0.0"}, {"%5.0f", -0.3, "    0"},
      {"%.1f", -0.06, "-0.1"}, {"%.2f", -0.0, "0.00"},   {"%.1f", -12.5, "-12.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatValue(c.format, c.value), c.shown) << c.value;
}

// Counts the events a field receives.
class EventCount : public QObject {
 public:
  int styleChanges = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::StyleChange) ++styleChanges;
    // False lets the event go on to the field, so counting does not change what the field does.
    return false;
  }
};

TEST(FieldWrites, AnEqualTextOrStyleLeavesTheFieldAlone) {
  // Qt needs its application object before the first widget is made.
  platform::testing::qtApp();
  QLineEdit field;
  SetFieldText(&field, QStringLiteral("12"));
  // Setting a text moves the cursor to the end, so a cursor still at 0 shows that the second call
  // wrote nothing.
  field.setCursorPosition(0);
  SetFieldText(&field, QStringLiteral("12"));
  EXPECT_EQ(field.cursorPosition(), 0);  // not written again
  SetFieldText(&field, QStringLiteral("13"));
  EXPECT_EQ(field.text(), QStringLiteral("13"));

  QLabel label;
  EventCount count;
  label.installEventFilter(&count);
  SetFieldStyle(&label, QStringLiteral("color: red"));
  label.ensurePolished();  // as a shown field is: a new style then repolishes it
  // Taken as a base because one new style may send more than one event.
  const int once = count.styleChanges;
  EXPECT_GT(once, 0);
  SetFieldStyle(&label, QStringLiteral("color: red"));
  EXPECT_EQ(count.styleChanges, once);
  SetFieldStyle(&label, QStringLiteral("color: black"));
  EXPECT_GT(count.styleChanges, once);
  EXPECT_EQ(label.styleSheet(), QStringLiteral("color: black"));

  // The signs < and > must come through unchanged, not as markup.
  SetFieldToolTip(&label, QStringLiteral("(1.00 > 2.00 < 3.00)"));
  EXPECT_EQ(label.toolTip(), QStringLiteral("(1.00 > 2.00 < 3.00)"));
}

// The premise of drawing number fields without shaping: with every font the form style
// gives, values as the library formats print them look exactly as they do shaped.
TEST(FieldWrites, NumbersLookTheSameWithoutShaping) {
  platform::testing::qtApp();
  // Draws one field off screen; two calls that differ only in `numbers` must give the same pixels.
  const auto picture = [](const QString& family, int size, const QString& text, bool numbers) {
    QLineEdit field;
    field.resize(90, 20);
    QFont font = field.font();
    font.setFamily(family);
    font.setPointSize(size);
    field.setFont(font);
    field.setFrame(false);
    field.setReadOnly(true);
    field.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Comes after setFont, which would replace the font that carries the strategy.
    if (numbers) ShowNumbersOnly(&field);
    // The mask singles out one flag, so other strategy bits do not matter.
    EXPECT_EQ(field.font().styleStrategy() & QFont::PreferNoShaping,
              numbers ? QFont::PreferNoShaping : 0);
    field.setText(text);
    return field.grab().toImage();
  };
  const char* const values[] = {"  125", "12.5", "-0.75", "1047", "  0", "#", "11.1", "97.4"};
  for (const char* family : {"Arial", "Tahoma", "Verdana"}) {
    for (int size : {9, 10}) {
      for (const char* value : values) {
        const QString text = QString::fromLatin1(value);
        EXPECT_TRUE(picture(family, size, text, false) == picture(family, size, text, true))
            << family << " " << size << " '" << value << "'";
      }
    }
  }
}

}  // namespace
}  // namespace vard99::testing

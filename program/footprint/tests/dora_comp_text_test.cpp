// The texts of the podography comparison: one foot's rows and the clipboard's text.
#include "footprint/dora_comp_text.h"

#include <gtest/gtest.h>

#include <QFile>

namespace vard99 {
namespace {

// The three rows are the fore part, the rear part and the whole foot; the weight enters only the
// last cell of the third.
TEST(DoraCompText, APartsThrustIsRoundedAndTheWholeFootAddsThePartsBeforeRounding) {
  struct Case {
    const char* what;
    TRepartResult fore, rear;
    float weight;
    std::array<QStringList, 3> rows;
  };
  // Second case: 2.5 and 0.5 are shown as 2 and 0, but their sum before rounding is 3, so the foot
  // shows 3. Its load is 80 x 3 / 100 = 2.4, shown as 2 and padded to five characters. In the
  // first case 70 x 50 / 100 gives 35.
  const Case cases[] = {
      {"thrusts 37.6 and 12.4 give 38, 12 and a whole foot of 50",
       {40.3f, 37.6f, 75.2f},
       {13.5f, 12.4f, 24.8f},
       70,
       {QStringList{"40.3", "38", "75"}, {"13.5", "12", "25"}, {"53.8", "50", "   35"}}},
      {"halves go to the even number",
       {10, 2.5f, 3.5f},
       {10, 0.5f, 96.5f},
       80,
       {QStringList{"10.0", "2", "4"}, {"10.0", "0", "96"}, {"20.0", "3", "    2"}}},
      {"an unreadable weight gives a load of 0",
       {10, 30, 60},
       {10, 20, 40},
       0,
       {QStringList{"10.0", "30", "60"}, {"10.0", "20", "40"}, {"20.0", "50", "    0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DoraFootRows(c.fore, c.rear, c.weight, "%3.1f"), c.rows);
  }
}

TEST(DoraCompText, TheClipboardTextIsTheFixtureOfTwoStatics) {
  // Two measurements fill the first two of four places; the empty labels stand for unused ones.
  const std::array<QString, 4> labels{"MARTIN Lea - 14/03/2026 - 09:30:05 - S",
                                      "MARTIN Lea - 14/03/2026 - 09:31:10 - S", "", ""};
  const std::array<QString, 4> situations{};
  const QStringList parts{"Surface (cm²)", "Poussée (%)", "Répartition (%)"};
  const QStringList feet{"Surface (cm²)", "Poussée (%)", "Poids (kg)"};
  // One table is a row of titles followed by a row for each measurement.
  const auto table = [](const char* title, const QStringList& titles, const QStringList& one,
                        const QStringList& two) {
    return DoraCompTable{title, {titles, one, two}};
  };
  const std::vector<DoraCompTable> tables{
      table("GLOBAL", {"Surface (cm²)", "P.Max. (kPa)", "P.Moy. (kPa)"}, {"210.5", "95", "31"},
            {"198.0", "88", "30"}),
      table("PIED GAUCHE AVANT", parts, {"60.3", "30", "58"}, {"58.0", "28", "55"}),
      table("PIED GAUCHE ARRIERE", parts, {"44.0", "22", "42"}, {"45.5", "23", "45"}),
      table("PIED GAUCHE", feet, {"104.3", "52", "   36"}, {"103.5", "51", "   36"}),
      table("PIED DROIT AVANT", parts, {"57.5", "27", "56"}, {"52.0", "26", "53"}),
      table("PIED DROIT ARRIERE", parts, {"48.7", "21", "44"}, {"42.5", "23", "47"}),
      table("PIED DROIT", feet, {"106.2", "48", "   34"}, {"94.5", "49", "   34"}),
  };
  // Opened without QIODevice::Text, so the line ends arrive as they are stored.
  QFile fixture(
      (QString(VARD_SOURCE_ROOT) + "/program/footprint/tests/dora_comp_two_statics.txt"));
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  const QString expected = QString::fromUtf8(fixture.readAll());
  const QString text = DoraCompText(labels, situations, tables);
  EXPECT_EQ(text, expected);
  // Checked apart from the comparison, which would also pass if the fixture and the text both held
  // carriage returns.
  EXPECT_FALSE(text.contains('\r')) << "lines end with a line feed alone";
}

}  // namespace
}  // namespace vard99

/*
 * Turns a foot's two part results into rows of ready strings, and separately joins tables of such
 * strings into one tab-separated text, adding only numbering, tabs and line ends.
 */
#include "footprint/dora_comp_text.h"

#include <cmath>

#include "shell/value_format.h"

namespace vard99 {

namespace {

// Under the default rounding mode halves go to the even number: 12.5 gives "12", 13.5 gives "14".
QString Rounded(float value) {
  return QString::number(static_cast<int>(std::nearbyint(value)));
}

QString Formatted(const std::string& format, double value) {
  return QString::fromStdString(FormatValue(format, value));
}

}  // namespace

std::array<QStringList, 3> DoraFootRows(const TRepartResult& fore, const TRepartResult& rear,
                                        float weight, const std::string& surfaceFormat) {
  const float thrust = fore.LoadShare + rear.LoadShare;
  // The last cell of the third row is a load, not a share: weight 70 at thrust 50 gives 70 * 50 *
  // 0.01 = 35.
  return {QStringList{Formatted(surfaceFormat, fore.Surface), Rounded(fore.LoadShare),
                      Rounded(fore.PartShare)},
          QStringList{Formatted(surfaceFormat, rear.Surface), Rounded(rear.LoadShare),
                      Rounded(rear.PartShare)},
          QStringList{Formatted(surfaceFormat, fore.Surface + rear.Surface), Rounded(thrust),
                      Formatted("%5.0f", weight * thrust * 0.01)}};
}

QString DoraCompText(const std::array<QString, 4>& labels, const std::array<QString, 4>& situations,
                     const std::vector<DoraCompTable>& tables) {
  QString text;
  for (int n = 1; n <= 4; ++n)
    text += QString::number(n) + '\t' + labels[n - 1] + "\t\t" + situations[n - 1] + '\n';
  text += '\n';
  for (const DoraCompTable& table : tables) {
    text += table.title + '\n';
    for (size_t r = 0; r < table.rows.size(); ++r) {
      // Row 0 gets no number but keeps the tab, so its titles stay above the cells of the numbered
      // rows.
      if (r > 0) text += QString::number(r);
      text += '\t';
      for (const QString& cell : table.rows[r]) text += cell + '\t';
      text += '\n';
    }
    text += "\n\n";
  }
  return text;
}

}  // namespace vard99

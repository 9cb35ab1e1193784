#include "footprint/spacio_temp_rows.h"

namespace vard99::walkway {

namespace {

// The angle's pair: the library gives it in hundredths of a degree.
constexpr int kAngleParameter = 8;
constexpr int kParameters = kSpacioValues / 2;
// The durations stand in rows 1 to 6, the lengths and the angle after an empty row.
constexpr int kFirstLength = 6;

QString CellText(int parameter, int32_t value) {
  if (value <= 0) return {};
  if (parameter == kAngleParameter) return QString::asprintf("%3.2f", value / 100.0);
  return QString::number(value);
}

}  // namespace

const std::array<QString, kSpacioRows>& SpacioRowTitles() {
  static const std::array<QString, kSpacioRows> titles = {
      QString(),
      QString(" Durée du Pas (ms)"),
      QString(" Durée du Cycle (ms)"),
      QString(" Durée du Simple Appui (ms)"),
      QString(" Durée du Double Appui (ms)"),
      QString(" Durée du Balancement (ms)"),
      QString(" Durée de l'Enjambée (ms)"),
      QString(),
      QString(" Longueur du Pas (mm)"),
      QString(" Longueur du Cycle (mm)"),
      QString::fromUtf8(" Angle (°)")};
  return titles;
}

std::vector<SpacioCell> SpacioCells(const std::vector<int32_t>& values) {
  std::vector<SpacioCell> cells;
  if (values.size() < static_cast<std::size_t>(kSpacioValues)) return cells;
  for (int i = 0; i < kParameters; ++i) {
    const int row = i < kFirstLength ? i + 1 : i + 2;
    cells.push_back({row, CellText(i, values[static_cast<std::size_t>(2 * i)]),
                     CellText(i, values[static_cast<std::size_t>(2 * i + 1)])});
  }
  return cells;
}

}  // namespace vard99::walkway

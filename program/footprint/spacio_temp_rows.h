// The spatio-temporal table of a walk: its row titles and the texts of its cells from
// the library's eighteen summary values (nine pairs, left then right).
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace vard99::walkway {

inline constexpr int kSpacioRows = 11;
inline constexpr int kSpacioValues = 18;

// Column 0 of every row: each title after one blank; rows 0 and 7 have none.
const std::array<QString, kSpacioRows>& SpacioRowTitles();

struct SpacioCell {
  int row;
  QString left, right;
};

// The nine parameters' rows and texts; none when fewer than eighteen values came.
// A value of 0 or less shows nothing; the angle (the last pair) is in hundredths.
std::vector<SpacioCell> SpacioCells(const std::vector<int32_t>& values);

}  // namespace vard99::walkway

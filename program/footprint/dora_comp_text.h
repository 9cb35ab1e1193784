// The texts of the podography comparison: one foot's rows of its tables, and the whole
// comparison as the clipboard takes it.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <string>
#include <vector>

#include "vardbox.h"

namespace vard99 {

struct DoraCompTable {
  QString title;
  std::vector<QStringList> rows;  // row 0 the column titles, then one row per slot
};

// The forefoot, rearfoot and whole-foot rows of one foot: surfaces in the surface format,
// thrust and distribution rounded to whole numbers, the load of `weight` in "%5.0f".
std::array<QStringList, 3> DoraFootRows(const TRepartResult& fore, const TRepartResult& rear,
                                        float weight, const std::string& surfaceFormat);

// The four slots' captions and situations, then each table under its title, cells
// tab-separated, lines ending with a line feed alone.
QString DoraCompText(const std::array<QString, 4>& labels, const std::array<QString, 4>& situations,
                     const std::vector<DoraCompTable>& tables);

}  // namespace vard99

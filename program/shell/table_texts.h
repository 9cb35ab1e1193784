// Texts taken from tables: a field of the current row, the names of a list, and the
// situation and stimulation of a posture measurement.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

class QComboBox;

namespace platform::db {
class Table;
}

namespace vard99 {

// The field `field` of the table's current row as text, without the white space (line
// ends too) that typed or imported values may carry around it.
std::string TextOf(platform::db::Table& table, const char* field);

// Fills `list` with the field NOM of every row of `table`, in table order. A closed
// table is opened as `tableName` for the time of the filling.
void FillComboWithNames(QComboBox& list, platform::db::Table& table, std::string_view tableName);

// The eyes (first character of the 7-character situation: a digit other than 0 for
// closed eyes) and the stimulations named by its last six characters ("1" for each
// used), from the row `stimulationKey` of the open table Stimulation (its first row when
// there is none). Empty unless the situation has 7 characters; a character that is not
// a digit throws ConvertError. The table is left on its last row.
QString StimulationText(const std::string& situation, int32_t stimulationKey,
                        platform::db::Table& stimulation);

}  // namespace vard99

// What the letter editor fills in at the caret: the merge fields of the current patient,
// examination, correspondent and measurement, and the practice header.
#pragma once

#include <QString>

class QTextCursor;

namespace vard99 {

struct Configuration;
class TF_Data;

// The field numbers of the field tree; 0 marks a group, 14 the practice header.
inline constexpr int kPracticeHeaderField = 14;

// The text of field 1 to 13 from the data module's current rows; empty for another number.
QString MergeFieldText(int field, TF_Data& data, const Configuration& config);
// The practice's name, address (one line), telephone, mail and web site, each on a line
// of its own, centred at the start of the letter.
void InsertPracticeHeader(QTextCursor& cursor, TF_Data& data);

}  // namespace vard99

/*
 * Translates field types to and from Paradox's numbers, and turns field lengths into positions
 * within a record. The two type mappings are not exact inverses: several Paradox types fold into
 * one of ours, so a currency field read as Number maps back to a plain number.
 */
#include "platform/paradox/field_layout.h"

#include <algorithm>

#include "platform/paradox/px_library.h"

namespace platform::paradox {

using platform::db::FieldDef;
using platform::db::FieldType;

int fieldLength(const FieldDef& f) {
  switch (f.type) {
    case FieldType::AutoInc:
    case FieldType::Long:
    case FieldType::Date:
    case FieldType::Time: return 4;
    case FieldType::Short: return 2;
    case FieldType::Number: return 8;
    case FieldType::Logical: return 1;
    // An Alpha field without a positive width takes the default one.
    case FieldType::Alpha: return f.width > 0 ? f.width : platform::db::kDefaultAlphaWidth;
    case FieldType::Memo: return std::max(f.width, 1) + 10;
    case FieldType::Blob: return 10;
  }
  return 0;
}

int paradoxType(FieldType t) {
  switch (t) {
    case FieldType::AutoInc: return pxfAutoInc;
    case FieldType::Long: return pxfLong;
    case FieldType::Short: return pxfShort;
    case FieldType::Number: return pxfNumber;
    case FieldType::Alpha: return pxfAlpha;
    case FieldType::Memo: return pxfMemoBLOb;
    case FieldType::Blob: return pxfBLOb;
    case FieldType::Logical: return pxfLogical;
    case FieldType::Date: return pxfDate;
    case FieldType::Time: return pxfTime;
  }
  return pxfLong;
}

// On false, *to is left as it was.
bool fieldTypeOf(int pxType, FieldType* to) {
  switch (pxType) {
    case pxfAutoInc: *to = FieldType::AutoInc; return true;
    case pxfLong: *to = FieldType::Long; return true;
    case pxfShort: *to = FieldType::Short; return true;
    case pxfNumber:
    case pxfCurrency: *to = FieldType::Number; return true;
    case pxfAlpha: *to = FieldType::Alpha; return true;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb: *to = FieldType::Memo; return true;
    case pxfBLOb:
    case pxfOLE:
    case pxfGraphic: *to = FieldType::Blob; return true;
    case pxfLogical: *to = FieldType::Logical; return true;
    case pxfDate:
    // A timestamp counts as a Date here although it is stored differently, so a reader of the
    // bytes must still look at the Paradox type.
    case pxfTimestamp: *to = FieldType::Date; return true;
    case pxfTime: *to = FieldType::Time; return true;
    default: return false;
  }
}

// Fields follow one another without padding: lengths 4, 20 and 8 give offsets 0, 4 and 24.
std::vector<FieldSlot> layoutOf(const std::vector<int>& lengths) {
  std::vector<FieldSlot> slots;
  int at = 0;
  for (int len : lengths) {
    slots.push_back({at, len});
    at += len;
  }
  return slots;
}

}  // namespace platform::paradox

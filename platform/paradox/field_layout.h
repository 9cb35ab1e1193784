// Where each field lies in a Paradox record and how our field types map to Paradox's.
#pragma once

#include <vector>

#include "platform/db/table_def.h"

namespace platform::paradox {

struct FieldSlot {
  int offset = 0;
  int length = 0;
};

// Record bytes of a field: Alpha its width, Memo its width (at least 1) plus the
// 10-byte reference, Blob the reference alone.
int fieldLength(const platform::db::FieldDef& f);
int paradoxType(platform::db::FieldType t);
// Our type for a Paradox type; nullopt-like false when the type has no counterpart.
bool fieldTypeOf(int pxType, platform::db::FieldType* to);
std::vector<FieldSlot> layoutOf(const std::vector<int>& lengths);

// Paradox counts days from 1 January of year 1 (day 1).
inline constexpr long long kParadoxDayZero = 1721425;

}  // namespace platform::paradox

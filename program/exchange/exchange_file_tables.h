// The seven tables of a patient exchange file (".VDI") as they lie in its Paradox files.
#pragma once

#include <string>

#include "platform/db/table_def.h"

namespace vard99 {

inline constexpr const char* kTmpPat = "TmpPat";
inline constexpr const char* kTmpExa = "TmpExa";
inline constexpr const char* kTmpBilan = "TmpBilan";
inline constexpr const char* kTmpDocs = "TmpDocs";
inline constexpr const char* kTmpMes = "TmpMes";
inline constexpr const char* kTmpData = "TmpData";
inline constexpr const char* kTmpPosturo = "TmpPosturo";

// The fields of a scratch table, with the part of each memo held in the record (the
// patient's notes 240 bytes, every other memo 50).
const platform::db::TableDef& ExchangeTableDef(const std::string& name);

// "TYPE" of a Docs row whose file lies in the letters folder; other types lie in the
// attached-documents folder.
inline constexpr int kLetterDocument = 1;

}  // namespace vard99

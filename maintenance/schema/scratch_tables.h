// Scratch tables: the step store of the measurement engine and the seven tables of a
// patient exchange file. They live in local SQLite files of the workstation even when
// the main database is PostgreSQL.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/status.h"
#include "platform/db/table_def.h"

namespace schema {

inline constexpr const char* kTmpStepTable = "TmpStep";
// ID_Acq (key), NbImages, Pied (1 left, 2 right), Data (the images, never compressed).
const platform::db::TableDef& tmpStepDef();
// Creates TmpStep in the SQLite file (the file is created when missing); an existing
// TmpStep is kept.
platform::db::Status createTmpStep(const std::filesystem::path& sqliteFile);

// TmpPat, TmpExa, TmpBilan, TmpDocs, TmpMes, TmpData and TmpPosturo: the fields of the
// live table each copies, in the order of the exchange file.
const std::vector<platform::db::TableDef>& exchangeTables();
// Creates the exchange tables that are missing in the open database.
platform::db::Status createExchangeTables(platform::db::Database& db);

}  // namespace schema

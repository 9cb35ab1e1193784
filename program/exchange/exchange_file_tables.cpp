/*
 * Builds the definitions of the exchange file's scratch tables from the schema's list, with memo
 * widths of their own, and hands them out by name.
 */
#include "exchange/exchange_file_tables.h"

#include <map>

#include "maintenance/schema/scratch_tables.h"

namespace vard99 {

namespace {

constexpr int kPatientNoteInRecord = 240;
constexpr int kOtherMemoInRecord = 50;

std::map<std::string, platform::db::TableDef> MakeDefs() {
  std::map<std::string, platform::db::TableDef> defs;
  for (platform::db::TableDef def : schema::exchangeTables()) {
    for (auto& f : def.fields)
      if (f.type == platform::db::FieldType::Memo)
        f.width = def.name == kTmpPat ? kPatientNoteInRecord : kOtherMemoInRecord;
    defs.emplace(def.name, std::move(def));
  }
  return defs;
}

}  // namespace

const platform::db::TableDef& ExchangeTableDef(const std::string& name) {
  // Built on the first call and kept, so the returned references stay valid; a name not in the
  // list makes at() throw std::out_of_range.
  static const std::map<std::string, platform::db::TableDef> defs = MakeDefs();
  return defs.at(name);
}

}  // namespace vard99

// Writes a table: records through pxlib, memos and blobs through our .MB writer.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/paradox/blob_file.h"
#include "platform/paradox/field_layout.h"
#include "platform/paradox/paradox_table.h"
#include "platform/paradox/px_library.h"

namespace platform::paradox {

using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::TableDef;
using platform::db::Value;

namespace {

constexpr double kMsPerDay = 86400000.0;

bool named(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The Paradox type and record bytes of a field, the options' types first.
int pxTypeOf(const FieldDef& f, const WriteOptions& options) {
  if (f.type == FieldType::Date && named(options.timestamps, f.name)) return pxfTimestamp;
  if (f.type == FieldType::Blob && named(options.graphics, f.name)) return pxfGraphic;
  return paradoxType(f.type);
}
int lengthOf(const FieldDef& f, const WriteOptions& options) {
  return pxTypeOf(f, options) == pxfTimestamp ? 8 : fieldLength(f);
}

// pxlib keeps the field array it is given and frees it with free(): it must come from
// the heap, names included.
pxfield_t* pxFields(const std::vector<FieldDef>& fields, size_t count,
                    const WriteOptions& options) {
  auto* f = static_cast<pxfield_t*>(std::calloc(count, sizeof(pxfield_t)));
  for (size_t i = 0; i < count; ++i) {
    f[i].px_fname = strdup(toCodePage(fields[i].name, options.codePage).c_str());
    f[i].px_ftype = static_cast<char>(pxTypeOf(fields[i], options));
    f[i].px_flen = lengthOf(fields[i], options);
  }
  return f;
}

bool putValue(pxdoc_t* doc, const FieldDef& def, int pxType, uint8_t* at, int length,
              const Value& v, BlobFileWriter& blobs, int codePage) {
  char* p = reinterpret_cast<char*>(at);
  if (v.isNull()) {
    if (def.type == FieldType::Memo || def.type == FieldType::Blob)
      putBlobField(at, length, {}, {});
    return true;  // all zero bytes: empty
  }
  if (pxType == pxfTimestamp) {
    if (v.asDate().isValid())
      PX_put_data_double(
          doc, p, 8, static_cast<double>(v.asDate().toJulianDay() - kParadoxDayZero) * kMsPerDay);
    return true;
  }
  switch (def.type) {
    case FieldType::AutoInc:
    case FieldType::Long: PX_put_data_long(doc, p, 4, v.asInt()); return true;
    case FieldType::Short:
      PX_put_data_short(doc, p, 2, static_cast<short>(v.asInt()));
      return true;
    case FieldType::Number: PX_put_data_double(doc, p, 8, v.asDouble()); return true;
    case FieldType::Logical: at[0] = v.asBool() ? 0x81 : 0x80; return true;
    case FieldType::Date:
      if (v.asDate().isValid())
        PX_put_data_long(doc, p, 4, static_cast<int>(v.asDate().toJulianDay() - kParadoxDayZero));
      return true;
    case FieldType::Time:
      if (v.asTime().isValid()) PX_put_data_long(doc, p, 4, v.asTime().msecsSinceStartOfDay());
      return true;
    case FieldType::Alpha: {
      const std::string s = toCodePage(v.asString(), codePage);
      std::memcpy(at, s.data(), std::min(s.size(), static_cast<size_t>(length)));
      return true;
    }
    case FieldType::Memo:
    case FieldType::Blob: {
      std::vector<uint8_t> bytes;
      if (def.type == FieldType::Memo) {
        const std::string s = toCodePage(v.asString(), codePage);
        bytes.assign(s.begin(), s.end());
      } else {
        bytes = v.asBytes();
      }
      BlobRef ref{0, static_cast<uint32_t>(bytes.size()), 0};
      if (static_cast<int>(bytes.size()) > length - 10) {
        const auto added = blobs.add(bytes);
        if (!added) return false;
        ref = *added;
      }
      putBlobField(at, length, bytes, ref);
      return true;
    }
  }
  return true;
}

bool writePrimaryIndex(pxdoc_t* table, const TableDef& def, const std::filesystem::path& file,
                       const WriteOptions& options) {
  PxDoc index;
  pxfield_t* key = pxFields(def.fields, 1, options);
  if (PX_create_file(index.doc, key, 1, file.c_str(), pxfFileTypPrimIndex) < 0) return false;
  index.open = true;
  // An empty table keeps an index file without entries.
  return PX_get_num_records(table) == 0 || PX_write_primary_index(table, index.doc) >= 0;
}

}  // namespace

bool writeTable(const std::filesystem::path& folder, const TableDef& def,
                const std::vector<Row>& rows, std::string* error, const WriteOptions& options) {
  auto fail = [&](const std::string& why) {
    if (error) *error = def.name + ": " + why;
    return false;
  };
  if (def.fields.empty() || def.fields.front().type != FieldType::AutoInc)
    return fail("the first field is not the key");
  bootPxlib();
  const std::filesystem::path dbFile = folder / (def.name + ".DB");
  const std::filesystem::path mbFile = folder / (def.name + ".MB");
  std::vector<int> lengths;
  std::vector<int> pxTypes;
  for (const FieldDef& f : def.fields) {
    lengths.push_back(lengthOf(f, options));
    pxTypes.push_back(pxTypeOf(f, options));
  }
  const std::vector<FieldSlot> layout = layoutOf(lengths);
  const int recordSize = layout.back().offset + layout.back().length;

  BlobFileWriter blobs;
  if (!blobs.open(mbFile)) return fail("cannot create " + mbFile.string());
  int lastKey = 0;
  {
    PxDoc table;
    pxfield_t* fields = pxFields(def.fields, def.fields.size(), options);
    if (PX_create_file(table.doc, fields, static_cast<int>(def.fields.size()), dbFile.c_str(),
                       pxfFileTypIndexDB) < 0)
      return fail("cannot create " + dbFile.string());
    table.open = true;
    PX_set_parameter(table.doc, "tablename", def.name.c_str());
    PX_set_value(table.doc, "numprimkeys", 1);
    PX_set_value(table.doc, "codepage", static_cast<float>(options.codePage));
    std::vector<uint8_t> record(static_cast<size_t>(recordSize));
    for (const Row& row : rows) {
      std::fill(record.begin(), record.end(), 0);
      for (size_t i = 0; i < def.fields.size() && i < row.size(); ++i)
        if (!putValue(table.doc, def.fields[i], pxTypes[i],
                      &record[static_cast<size_t>(layout[i].offset)], layout[i].length, row[i],
                      blobs, options.codePage))
          return fail("cannot write the memo and blob file");
      if (PX_put_record(table.doc, reinterpret_cast<char*>(record.data())) < 0)
        return fail("cannot write a record");
      lastKey = std::max(lastKey, row.empty() ? 0 : row[0].asInt());
    }
    PX_set_value(table.doc, "autoinc", static_cast<float>(lastKey));
    if (!writePrimaryIndex(table.doc, def, folder / (def.name + ".PX"), options))
      return fail("cannot write the primary index");
  }
  if (!blobs.close()) return fail("cannot write " + mbFile.string());
  return true;
}

}  // namespace platform::paradox

// Reads a table: records and their layout through pxlib, memos and blobs from the .MB.
#include <algorithm>

#include "platform/files.h"
#include "platform/paradox/blob_file.h"
#include "platform/paradox/field_layout.h"
#include "platform/paradox/paradox_table.h"
#include "platform/paradox/px_library.h"
#include "platform/paradox/table_check.h"
#include "platform/text.h"

namespace platform::paradox {

using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::Value;

namespace {

constexpr double kMsPerDay = 86400000.0;

// Borrowed pointers, valid while readTable runs; blobs is null when no .MB could be opened.
struct Source {
  pxdoc_t* doc;
  const BlobFileReader* blobs;
  int codePage;
};

// Returns an empty Value for an empty field. Only a memo or blob whose bytes cannot be had clears
// *ok; it is never set to true here, so the caller must do that first.
Value readValue(const Source& src, const FieldDef& def, int pxType, uint8_t* at, int length,
                bool* ok) {
  pxdoc_t* doc = src.doc;
  char* p = reinterpret_cast<char*>(at);
  // A field of zero bytes is empty, whatever its type.
  if (std::all_of(at, at + length, [](uint8_t b) { return b == 0; })) return {};
  // Must come before the switch: def.type says Date for a timestamp, and that case would read it
  // as a long. The value is a double in milliseconds, and the time of day is dropped: 129600000 ms
  // is 1.5 days and gives day 1.
  if (pxType == pxfTimestamp) {
    double ms = 0;
    if (PX_get_data_double(doc, p, length, &ms) <= 0) return {};
    return QDate::fromJulianDay(static_cast<qint64>(ms / kMsPerDay) + kParadoxDayZero);
  }
  switch (def.type) {
    case FieldType::AutoInc:
    case FieldType::Long:
    case FieldType::Date:
    case FieldType::Time: {
      long v = 0;
      // A result of zero or less from pxlib becomes an empty value and does not fail the table.
      if (PX_get_data_long(doc, p, length, &v) <= 0) return {};
      // Shifts Paradox's day count to Julian days: day 1 becomes 1721426, which is 1 January of
      // year 1.
      if (def.type == FieldType::Date) return QDate::fromJulianDay(v + kParadoxDayZero);
      if (def.type == FieldType::Time) return QTime::fromMSecsSinceStartOfDay(static_cast<int>(v));
      return static_cast<int64_t>(v);
    }
    case FieldType::Short: {
      short v = 0;
      if (PX_get_data_short(doc, p, length, &v) <= 0) return {};
      return static_cast<int>(v);
    }
    case FieldType::Number: {
      double v = 0;
      if (PX_get_data_double(doc, p, length, &v) <= 0) return {};
      return v;
    }
    case FieldType::Logical:
      if (at[0] == 0) return {};
      // The top bit only tells a stored false from an empty field: 0x80 is false, 0x81 is true, 0
      // is empty.
      return (at[0] & 0x7F) != 0;
    case FieldType::Alpha: {
      // The text ends at the first zero byte, or fills the whole field when there is none.
      const auto end = std::find(at, at + length, uint8_t{0});
      if (end == at) return {};
      return fromCodePage(std::string(at, end), src.codePage);
    }
    case FieldType::Memo:
    case FieldType::Blob: {
      // The length in the reference decides, so leftover bytes in the leader do not make a value.
      if (blobRefOf(at, length).length == 0) return {};
      std::optional<std::vector<uint8_t>> bytes;
      // Without a .MB, values short enough for the leader can still be read from the record; a
      // longer one leaves bytes unset.
      if (src.blobs) bytes = src.blobs->value(at, length);
      else if (blobRefOf(at, length).length <= static_cast<uint32_t>(std::max(length - 10, 0)))
        bytes = std::vector<uint8_t>(at, at + blobRefOf(at, length).length);
      if (!bytes) {
        *ok = false;
        return {};
      }
      if (def.type == FieldType::Memo)
        return fromCodePage(std::string(bytes->begin(), bytes->end()), src.codePage);
      return std::move(*bytes);
    }
  }
  return {};
}

}  // namespace

// Ignores case, and the first match wins when names repeat.
int Table::fieldIndex(const std::string& name) const {
  for (size_t i = 0; i < def.fields.size(); ++i)
    if (equalsNoCase(def.fields[i].name, name)) return static_cast<int>(i);
  return -1;
}

// An absent field and a row shorter than the definition both give an empty Value, so callers
// cannot tell them from an empty field.
Value Table::value(const Row& row, const std::string& name) const {
  const int i = fieldIndex(name);
  return i < 0 || static_cast<size_t>(i) >= row.size() ? Value{} : row[static_cast<size_t>(i)];
}

// Gives the whole table or nothing: a failure at any record discards the rows read so far. The
// file's shape is checked first, then pxlib opens it, and its field count, record size and record
// count must agree with that shape. The reason goes to *error, which may be null.
std::optional<Table> readTable(const std::filesystem::path& dbFile, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Table> {
    if (error) *error = dbFile.filename().string() + ": " + why;
    return std::nullopt;
  };
  auto damaged = [&](const std::string& why) -> std::optional<Table> {
    if (error) *error = "Table " + dbFile.filename().string() + " endommagée : " + why;
    return std::nullopt;
  };
  std::string why;
  const std::optional<TableShape> shape = checkTableFile(dbFile, &why);
  if (!shape) return damaged(why);
  PxDoc px;
  if (!px.doc || PX_open_file(px.doc, dbFile.c_str()) < 0)
    return fail("not a Paradox table" +
                (px.lastMessage.empty() ? "" : " (" + px.lastMessage + ")"));
  px.open = true;
  pxdoc_t* doc = px.doc;

  Table table;
  table.def.name = dbFile.stem().string();
  // Read before the fields because their names are converted with it. When the file gives none,
  // the table keeps its initial code page.
  float codePage = 0;
  if (PX_get_value(doc, "codepage", &codePage) == 0 && codePage > 0)
    table.codePage = static_cast<int>(codePage);
  std::vector<int> lengths, pxTypes;
  const int count = PX_get_num_fields(doc);
  if (count != shape->fieldCount) return damaged("champs lus différents de l'en-tête");
  for (int i = 0; i < count; ++i) {
    const pxfield_t* f = PX_get_field(doc, i);
    FieldType type{};
    if (!f || !fieldTypeOf(static_cast<unsigned char>(f->px_ftype), &type))
      return fail("a field of an unknown type");
    // Checked before the width is derived from it: a memo field of 25 bytes has a width of 15 once
    // the reference is taken off.
    const FieldLengths allowed = allowedLengths(static_cast<unsigned char>(f->px_ftype));
    if (f->px_flen < allowed.least || f->px_flen > allowed.most)
      return damaged("champ " + std::to_string(i + 1) + " d'une longueur invalide pour son type");
    const int width = type == FieldType::Alpha ? f->px_flen
                      : type == FieldType::Memo ? f->px_flen - 10
                                                : 0;
    table.def.fields.push_back({fromCodePage(f->px_fname ? f->px_fname : "", table.codePage),
                                type, width});
    lengths.push_back(f->px_flen);
    pxTypes.push_back(static_cast<unsigned char>(f->px_ftype));
  }
  const std::vector<FieldSlot> layout = layoutOf(lengths);
  // The last field must end within the record, because readValue gets pointers into a buffer of
  // exactly this size.
  const int recordSize = PX_get_recordsize(doc);
  if (layout.empty() || recordSize != shape->recordSize ||
      layout.back().offset + layout.back().length > recordSize)
    return fail("a record layout that does not add up");

  BlobFileReader blobs;
  // Looked for beside the table in any case. Its absence is no error yet: the read fails only when
  // a value needs it.
  const auto mb = findFileNoCase(dbFile.parent_path(), dbFile.stem().string() + ".MB");
  const bool hasBlobs = mb && blobs.open(*mb);

  const Source src{doc, hasBlobs ? &blobs : nullptr, table.codePage};
  // One buffer serves all records and is overwritten by the next read.
  std::vector<uint8_t> record(static_cast<size_t>(recordSize));
  const int records = PX_get_num_records(doc);
  // The sign is tested first, as a negative count would turn into a huge one in the cast.
  if (records < 0 || static_cast<uint32_t>(records) != shape->records)
    return damaged("nombre d'enregistrements lu différent de l'en-tête");
  // The check bounded the count by what the file's blocks hold.
  table.rows.reserve(static_cast<size_t>(records));
  for (int r = 0; r < records; ++r) {
    if (!PX_get_record(doc, r, reinterpret_cast<char*>(record.data())))
      return fail("a record that cannot be read");
    Row row;
    row.reserve(layout.size());
    // Reset for each record and looked at once the whole row is read.
    bool ok = true;
    for (size_t i = 0; i < layout.size(); ++i)
      row.push_back(readValue(src, table.def.fields[i], pxTypes[i],
                              &record[static_cast<size_t>(layout[i].offset)], layout[i].length,
                              &ok));
    if (!ok) return fail("a memo or blob missing from its file");
    table.rows.push_back(std::move(row));
  }
  return table;
}

std::optional<std::filesystem::path> tableFile(const std::filesystem::path& folder,
                                               const std::string& name) {
  return findFileNoCase(folder, name + ".DB");
}

// Finds the table by name in the folder, then reads it; a missing table gets its own message,
// apart from those of a file that cannot be read.
std::optional<Table> readTableOf(const std::filesystem::path& folder, const std::string& name,
                                 std::string* error) {
  const auto file = tableFile(folder, name);
  if (!file) {
    if (error) *error = name + ".DB: no such table in " + folder.string();
    return std::nullopt;
  }
  return readTable(*file, error);
}

}  // namespace platform::paradox

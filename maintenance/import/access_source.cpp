/*
 * Reads the user tables of an Access file into memory through mdbtools. The library writes each
 * fetched row as text into buffers bound beforehand, and valueOf turns that text into a typed
 * value by the column's type. The two small holder structs release the library's objects on each
 * way out. The result is complete or null: one unreadable table gives up the whole file.
 */
#include "maintenance/import/access_source.h"

#include <mdbtools.h>

#include <QString>
#include <cstring>

namespace harvel {

using platform::db::Value;

namespace {

// A memo of up to this many bytes comes whole.
constexpr size_t kBindSize = 1 << 20;
constexpr const char* kDateFormat = "%Y-%m-%d %H:%M:%S";

// Declared before the tables are read, so the handle is closed after their definitions are freed.
struct MdbFile {
  MdbHandle* handle = nullptr;
  ~MdbFile() {
    if (handle) mdb_close(handle);
  }
};

struct TableDef {
  MdbTableDef* def = nullptr;
  ~TableDef() {
    if (def) mdb_free_tabledef(def);
  }
};

double number(const char* text) {
  // The library prints numbers in the process's locale: either separator is taken.
  return QString::fromUtf8(text).replace(',', '.').toDouble();
}

// A length of zero gives an empty Value, whatever the type. Dates have no case of their own and
// stay text in the form of kDateFormat.
Value valueOf(int type, const char* text, int length) {
  if (length <= 0) return {};
  switch (type) {
    case MDB_BOOL:
      return Value(std::strcmp(text, "0") != 0);
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
      return Value(static_cast<int64_t>(QString::fromUtf8(text).toLongLong()));
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_MONEY:
    case MDB_NUMERIC:
      return Value(number(text));
    default:
      return Value(std::string(text));
  }
}

bool readTable(MdbCatalogEntry* entry, RowsSource& source, std::string* error) {
  TableDef table{mdb_read_table(entry)};
  if (!table.def || !mdb_read_columns(table.def) || !mdb_rewind_table(table.def)) {
    *error = std::string("Table illisible : ") + entry->object_name;
    return false;
  }
  const unsigned count = table.def->num_cols;
  std::vector<std::string> names;
  std::vector<int> types;
  // One buffer of 1 MiB per column, so a table of 50 columns needs 50 MiB while it is read.
  std::vector<std::vector<char>> buffers(count, std::vector<char>(kBindSize));
  std::vector<int> lengths(count, 0);
  for (unsigned c = 0; c < count; ++c) {
    auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table.def->columns, c));
    names.emplace_back(column->name);
    types.push_back(column->col_type);
    // Columns are numbered from 1 here. The library keeps these pointers for the fetches, so
    // buffers and lengths must not be resized after this.
    mdb_bind_column(table.def, static_cast<int>(c + 1), buffers[c].data(), &lengths[c]);
  }
  RowsTable& rows = source.addTable(entry->object_name, names);
  while (mdb_fetch_row(table.def)) {
    std::vector<Value> row;
    // The values are copied out now, because the next fetch overwrites the same buffers.
    for (unsigned c = 0; c < count; ++c)
      row.push_back(valueOf(types[c], buffers[c].data(), lengths[c]));
    rows.addRow(std::move(row));
  }
  return true;
}

}  // namespace

std::unique_ptr<RowsSource> readAccessFile(const std::filesystem::path& file, std::string* error) {
  MdbFile mdb{mdb_open(file.c_str(), MDB_NOFLAGS)};
  if (!mdb.handle || !mdb_read_catalog(mdb.handle, MDB_TABLE)) {
    *error = "Fichier Access illisible : " + file.string();
    return nullptr;
  }
  // These three settings come before any table is read: valueOf relies on booleans written as
  // numbers, and the bind size must match the buffers in readTable.
  mdb_set_date_fmt(mdb.handle, kDateFormat);
  mdb_set_boolean_fmt_numbers(mdb.handle);
  mdb_set_bind_size(mdb.handle, kBindSize);
  auto source = std::make_unique<RowsSource>();
  for (unsigned i = 0; i < mdb.handle->num_catalog; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb.handle->catalog, i));
    // Skips the system tables that Access keeps for itself.
    if (!mdb_is_user_table(entry)) continue;
    if (!readTable(entry, *source, error)) return nullptr;
  }
  return source;
}

}  // namespace harvel

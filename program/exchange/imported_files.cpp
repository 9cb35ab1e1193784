/*
 * Hashes a file's bytes and keeps the digests in a keyed table. The table name is resolved anew on
 * each call, and a missing table means something different to each function: the check answers
 * false, the recording fails with NoSuchTable, and the ensure step creates it.
 * EnsureImportedFilesTable must therefore have succeeded before a digest is recorded.
 */
#include "exchange/imported_files.h"

#include <QCryptographicHash>
#include <QDate>
#include <QFile>

namespace vard99 {

namespace fs = std::filesystem;
using platform::db::Database;
using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::Status;
using platform::db::Value;

namespace {

// SHA-256 gives 32 bytes, written as two hexadecimal digits each: 64 characters.
constexpr int kDigestWidth = 64;
constexpr int kFileNameWidth = 255;

platform::db::TableDef ImportedFilesDef() {
  return {kImportedFilesTable,
          {FieldDef{"EMPREINTE", FieldType::Alpha, kDigestWidth},
           FieldDef{"FICHIER", FieldType::Alpha, kFileNameWidth},
           FieldDef{"DATE_IMPORT", FieldType::Date, 0}},
          {"EMPREINTE"},
          {}};
}

}  // namespace

std::optional<std::string> FileDigest(const fs::path& file) {
  QFile in(QString::fromStdString(file.string()));
  if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  // Reads the device to its end; a read error gives nullopt rather than the digest of a partial
  // file.
  if (!hash.addData(&in)) return std::nullopt;
  return hash.result().toHex().toStdString();
}

Status EnsureImportedFilesTable(Database& db) {
  if (!db.resolveTableName(kImportedFilesTable).empty()) return {};
  return db.createTable(ImportedFilesDef());
}

// Three answers: test for nullopt before using the value, or a failed query passes for a file
// already stored.
std::optional<bool> IsImportedFile(Database& db, const std::string& digest) {
  const std::string table = db.resolveTableName(kImportedFilesTable);
  if (table.empty()) return false;
  platform::db::ResultSet rs;
  if (!db.query("SELECT 1 FROM " + Database::quote(table) + " WHERE \"EMPREINTE\" = ?",
                {Value(digest)}, &rs))
    return std::nullopt;
  return !rs.rows.empty();
}

Status RecordImportedFile(Database& db, const std::string& digest, const std::string& fileName) {
  const std::string table = db.resolveTableName(kImportedFilesTable);
  if (table.empty())
    return Status(platform::db::ErrorCode::NoSuchTable,
                  "no table " + std::string(kImportedFilesTable));
  // The name is cut as a QString, so the width counts UTF-16 units, not UTF-8 bytes.
  return db.execute(
      "INSERT INTO " + Database::quote(table) +
          " (\"EMPREINTE\", \"FICHIER\", \"DATE_IMPORT\") VALUES (?, ?, ?)",
      {Value(digest), Value(QString::fromStdString(fileName).left(kFileNameWidth).toStdString()),
       Value(QDate::currentDate())});
}

}  // namespace vard99

/*
 * Gathers one patient and the chosen examinations from the live database into in-memory scratch
 * tables, writes these as Paradox tables in a temporary folder, and packs them into one archive
 * with the videos and documents they name. Each copied row gets a new key, counted from 1 in its
 * table, and the links between the tables are rewritten to the new keys; a row must therefore be
 * added before the rows that point to it. Query errors collect in one string that is tested once
 * the gathering is done, so a failed read leaves no archive.
 */
#include "exchange/exchange_export.h"

#include <QTemporaryDir>
#include <map>

#include "exchange/exchange_file_tables.h"
#include "platform/paradox/paradox_table.h"
#include "platform/text.h"
#include "shell/measure_kind.h"

namespace vard99 {

namespace {

namespace fs = std::filesystem;
using platform::db::Database;
using platform::db::ResultSet;
using platform::db::Value;
using platform::paradox::Row;

// The live rows of `table` whose `field` equals `key`, in key order.
ResultSet RowsWhere(Database& db, const char* table, const char* field, int64_t key,
                    const char* order, std::string* error) {
  ResultSet rs;
  const std::string sql = "SELECT * FROM " + Database::quote(table) + " WHERE " +
                          Database::quote(field) + " = ? ORDER BY " + Database::quote(order);
  const auto s = db.query(sql, {Value(key)}, &rs);
  // Only the first failure is kept. The caller gets the result set as it stands and goes on, so
  // `error` must be tested before the rows are put to use.
  if (!s && error->empty()) *error = std::string(table) + ": " + s.message();
  return rs;
}

// The name is compared without regard to case; a column that is absent gives a null value, not an
// error.
Value ColumnOf(const ResultSet& rs, const std::vector<Value>& row, const std::string& name) {
  for (size_t i = 0; i < rs.columns.size() && i < row.size(); ++i)
    if (platform::equalsNoCase(rs.columns[i], name)) return row[i];
  return {};
}

// The rows of `table` whose key is named by a measurement of the examination through
// `keyOfMeasure` (an expression on the measurement "m"): one statement for them all.
ResultSet RowsOfMeasures(Database& db, const char* table, const std::string& keyOfMeasure,
                         int64_t examKey, std::string* error) {
  // The rows come in no set order; callers look them up by key. An acquisition shared by several
  // measurements appears here once.
  ResultSet rs;
  const std::string sql = "SELECT * FROM " + Database::quote(table) + " WHERE " +
                          Database::quote("ID_Acq") + " IN (SELECT " + keyOfMeasure +
                          " FROM \"Mesure\" m WHERE m.\"FK_EXA\" = ?)";
  const auto s = db.query(sql, {Value(examKey)}, &rs);
  if (!s && error->empty()) *error = std::string(table) + ": " + s.message();
  return rs;
}

// The pointer leads into `rs` and holds only as long as that result set does. A null key matches
// nothing.
const std::vector<Value>* RowWithKey(const ResultSet& rs, const char* key, const Value& value) {
  if (value.isNull()) return nullptr;
  for (const auto& r : rs.rows)
    if (ColumnOf(rs, r, key).asInt64() == value.asInt64()) return &r;
  return nullptr;
}

// A scratch table filled in order, each row keyed by its own counter.
struct Scratch {
  // Refers to the definition held by ExchangeTableDef, which lives until the program ends.
  const platform::db::TableDef& def;
  std::vector<Row> rows;

  explicit Scratch(const char* name) : def(ExchangeTableDef(name)) {}
  // A copy of a live row by field name; the scratch key first. Returns that key.
  int64_t add(const ResultSet& rs, const std::vector<Value>& live,
              const std::map<std::string, Value>& replaced = {}) {
    // The key is the row's place counted from 1, so rows must never be removed or reordered once a
    // key has been handed out.
    const int64_t key = static_cast<int64_t>(rows.size()) + 1;
    Row row{Value(key)};
    for (size_t i = 1; i < def.fields.size(); ++i) {
      // Field 0 is the key, already set, so the loop starts at 1. Names in `replaced` must be
      // spelled exactly as in the definition, since this lookup minds case while ColumnOf does
      // not; a misspelt one would let the live key through.
      const auto r = replaced.find(def.fields[i].name);
      row.push_back(r != replaced.end() ? r->second : ColumnOf(rs, live, def.fields[i].name));
    }
    rows.push_back(std::move(row));
    return key;
  }
};

// A media or document file named by a row goes into the file only under a bare name.
void AddNamedFile(const fs::path& folder, const std::string& name, std::vector<fs::path>* files) {
  if (!platform::archive::isBareName(name)) return;
  std::error_code ec;
  if (fs::is_regular_file(folder / name, ec)) files->push_back(folder / name);
}

}  // namespace

ExchangeExportOutcome WriteExchangeFile(Database& db, const ExchangeExport& what,
                                        const ExchangeFolders& folders,
                                        const platform::archive::Progress& progress) {
  ExchangeExportOutcome out;
  std::string& error = out.error;
  Scratch pat(kTmpPat), exa(kTmpExa), bilan(kTmpBilan), docs(kTmpDocs), mes(kTmpMes),
      data(kTmpData), posturo(kTmpPosturo);
  std::vector<fs::path> attached;  // videos and documents, after the tables

  const ResultSet patient = RowsWhere(db, "Patient", "PK_PAT", what.patientKey, "PK_PAT", &error);
  if (patient.rows.empty()) {
    // A failed query also gives no rows; its own message is kept in preference to this one.
    if (error.empty()) error = "no patient " + std::to_string(what.patientKey);
    return out;
  }
  const int64_t patKey = pat.add(patient, patient.rows[0]);
  out.nom = ColumnOf(patient, patient.rows[0], "NOM").asString();
  out.prenom = ColumnOf(patient, patient.rows[0], "PRENOM").asString();

  for (int64_t examKey : what.examKeys) {
    const ResultSet exam = RowsWhere(db, "Examen", "PK_EXA", examKey, "PK_EXA", &error);
    // An examination that is not found is left out without an error, and out.exams does not count
    // it.
    if (exam.rows.empty()) continue;
    const Value livePatient = ColumnOf(exam, exam.rows[0], "FK_PAT");
    const int64_t exaKey = exa.add(
        exam, exam.rows[0], {{"FK_PAT", what.keepPatientKey ? livePatient : Value(patKey)}});
    ++out.exams;

    const ResultSet assessment = RowsWhere(db, "Bilan", "FK_EXA", examKey, "PK_BIL", &error);
    // Only the assessment with the lowest PK_BIL goes into the file.
    if (!assessment.rows.empty()) bilan.add(assessment, assessment.rows[0], {{"FK_EXA", exaKey}});

    const ResultSet documents = RowsWhere(db, "Docs", "FK_EXA", examKey, "PK_COURRIER", &error);
    for (const auto& d : documents.rows) {
      const std::string name = ColumnOf(documents, d, "NOM").asString();
      // The row is exported even when its file is missing or its name is not bare; only the file
      // is then left out.
      docs.add(documents, d, {{"FK_EXA", exaKey}});
      AddNamedFile(ColumnOf(documents, d, "TYPE").asInt() == kLetterDocument ? folders.mails
                                                                             : folders.attached,
                   name, &attached);
    }

    const ResultSet measures = RowsWhere(db, "Mesure", "FK_EXA", examKey, "PK_MES", &error);
    const ResultSet acquisitions = RowsOfMeasures(db, "Data", "m.\"FK_DAT\"", examKey, &error);
    // A posture row is reached in two steps: the measurement's FK_DAT names the Data row, whose VP
    // names the Posturo row.
    const ResultSet postures = RowsOfMeasures(
        db, "Posturo",
        "(SELECT d.\"VP\" FROM \"Data\" d WHERE d.\"ID_Acq\" = m.\"FK_DAT\")", examKey, &error);
    for (const auto& m : measures.rows) {
      const MeasureKind kind = KindFromStored(ColumnOf(measures, m, "TYPE").asString());
      // Skips the whole measurement: its row, its videos and its place in out.measures.
      if (kind == MeasureKind::Imported) continue;  // no acquisition row of its own
      // Stays null when the acquisition is not found; the measurement is still exported, with an
      // empty FK_DAT.
      Value dataKey;
      const auto* acq = RowWithKey(acquisitions, "ID_Acq", ColumnOf(measures, m, "FK_DAT"));
      if (acq != nullptr) {
        std::map<std::string, Value> replaced;
        // For this kind VP is a key into Posturo, so it must follow the row to its scratch key, or
        // become null when that row is missing. For the other kinds VP is copied as it is.
        if (kind == MeasureKind::Coupled) {
          const auto* post = RowWithKey(postures, "ID_Acq", ColumnOf(acquisitions, *acq, "VP"));
          replaced["VP"] = post == nullptr ? Value() : Value(posturo.add(postures, *post));
        }
        // Two measurements naming the same acquisition each get a copy of it under its own key.
        dataKey = data.add(acquisitions, *acq, replaced);
      }
      mes.add(measures, m, {{"FK_EXA", exaKey}, {"FK_DAT", dataKey}});
      for (const char* video : {"VIDEO_LEFT", "VIDEO_RIGHT"})
        AddNamedFile(folders.movies, ColumnOf(measures, m, video).asString(), &attached);
      ++out.measures;
    }
  }
  if (!error.empty()) return out;

  // The tables are written into a private folder of their own, never the data folder.
  QTemporaryDir scratchFolder;
  // QTemporaryDir deletes the folder when it goes out of scope, so the archive has to be written
  // before this function returns.
  if (!scratchFolder.isValid()) {
    error = "no private folder for the scratch tables";
    return out;
  }
  const fs::path folder = scratchFolder.path().toStdString();
  std::vector<fs::path> files;
  for (const Scratch* t : {&pat, &exa, &bilan, &docs, &mes, &data, &posturo}) {
    if (!platform::paradox::writeTable(folder, t->def, t->rows, &error)) return out;
    // Three files for each of the seven tables, so 21 entries come before the first video or
    // document.
    for (const char* ext : {".DB", ".PX", ".MB"}) files.push_back(folder / (t->def.name + ext));
  }
  files.insert(files.end(), attached.begin(), attached.end());
  out.files = platform::archive::writeArchive(what.destination, files, progress, &error);
  return out;
}

}  // namespace vard99

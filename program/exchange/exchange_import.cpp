/*
 * Unpacks an exchange archive into a temporary folder, loads its Paradox tables into memory and
 * appends their rows to the live database in one transaction. The file's keys for examinations,
 * acquisitions and postures serve to find related rows, while the keys returned by the inserts
 * link the new ones. Videos and documents are copied to a staging area and move to their final
 * folders after the commit. A failed check throws a Failure, caught in ReadExchangeFile, which
 * discards the staged copies. ImportLinkFile wraps the same path and decides what becomes of the
 * source file.
 */
#include "exchange/exchange_import.h"

#include <QTemporaryDir>
#include <map>
#include <memory>

#include "exchange/exchange_file_tables.h"
#include "exchange/import_staging.h"
#include "exchange/imported_files.h"
#include "exchange/refused_files.h"
#include "platform/db/field_values.h"
#include "platform/db/table.h"
#include "platform/files.h"
#include "platform/paradox/paradox_table.h"
#include "shell/app_log.h"
#include "shell/date_text.h"
#include "shell/measure_kind.h"

namespace vard99 {

namespace {

namespace fs = std::filesystem;
using platform::db::Database;
using platform::db::Status;
using platform::db::Table;
using platform::db::Value;
using platform::paradox::Row;
using ScratchTable = platform::paradox::Table;

constexpr const char* kPointureQuestion =
    "La POINTURE du patient est obligatoire. Merci de renseigner ce champ.";
constexpr const char* kTailleQuestion =
    "La TAILLE du patient est obligatoire. Merci de renseigner ce champ.";

// Thrown to leave an import from any depth. ReadExchangeFile catches this type alone and turns
// `why` into the outcome's error.
struct Failure {
  std::string why;
};

void Check(const Status& s, const char* what) {
  if (!s) throw Failure{std::string(what) + ": " + s.message()};
}

// One live table appended to during the import: one statement per row, its key
// returned, values converted and cut to the table's fields as its cursor would.
class Appender {
 public:
  // Keeps the `name` pointer without copying the text, so the text must outlive the object; the
  // callers pass string literals. The definition is read once, and its AutoInc field becomes the
  // key that add() returns.
  Appender(Database& db, const char* name) : db_(db), name_(name) {
    const auto def = db.describeTable(name);
    if (!def) throw Failure{std::string("no table ") + name};
    def_ = *def;
    for (const auto& f : def_.fields)
      if (f.type == platform::db::FieldType::AutoInc) key_ = f.name;
  }
  // Appends a row of these values (fields the table lacks are left out); its key.
  int64_t add(const std::vector<std::pair<std::string, Value>>& values) {
    std::string cols, marks;
    std::vector<Value> params;
    for (const auto& [field, value] : values) {
      const platform::db::FieldDef* f = def_.field(field);
      // A null is left out of the statement, so the column takes the table's default, and callers
      // can offer optional values without testing them.
      if (f == nullptr || value.isNull()) continue;
      Status s;
      Value stored = platform::db::toFieldValue(*f, value, &s);
      Check(s, name_);
      if (stored.isNull()) continue;
      cols += (cols.empty() ? "" : ", ") + Database::quote(f->name);
      marks += marks.empty() ? "?" : ", ?";
      params.push_back(std::move(stored));
    }
    const std::string sql = "INSERT INTO " + Database::quote(def_.name) +
                            (cols.empty() ? " DEFAULT VALUES" : " (" + cols + ") VALUES (" + marks + ")") +
                            " RETURNING " + Database::quote(key_);
    platform::db::ResultSet rs;
    Check(db_.query(sql, params, &rs), name_);
    if (rs.rows.empty() || rs.rows[0].empty()) throw Failure{std::string(name_) + ": no key"};
    return rs.rows[0][0].asInt64();
  }

 private:
  Database& db_;
  const char* name_;
  platform::db::TableDef def_;
  std::string key_;
};

// The folder must stay on disk until the examinations are written, since documents and videos are
// copied out of it. A table the file lacks has no entry, and find() then gives null.
struct Unpacked {
  fs::path folder;
  std::map<std::string, ScratchTable> tables;

  const ScratchTable* find(const char* name) const {
    const auto t = tables.find(name);
    return t == tables.end() ? nullptr : &t->second;
  }
};

void ReadTables(Unpacked& u, bool folderMode) {
  for (const char* name : {kTmpPat, kTmpExa, kTmpBilan, kTmpDocs, kTmpMes, kTmpData, kTmpPosturo}) {
    const auto file = platform::findFileNoCase(u.folder, std::string(name) + ".DB");
    // These compare pointers, not text, which holds because `name` is copied from the same
    // constants. An optional table that is absent is skipped, but one that is present and cannot
    // be read fails the import.
    const bool needed = name == kTmpExa || name == kTmpMes || name == kTmpData ||
                        (name == kTmpPat && !folderMode);
    if (!file) {
      if (needed) throw Failure{std::string("no table ") + name};
      continue;
    }
    std::string error;
    auto table = platform::paradox::readTable(*file, &error);
    if (!table) throw Failure{error};
    u.tables.emplace(name, std::move(*table));
  }
}

// The rows of a scratch table whose `field` equals `key`.
std::vector<const Row*> RowsWith(const ScratchTable* t, const char* field, const Value& key) {
  // The pointers lead into the table's own rows and hold while it is unchanged. An absent optional
  // table gives an empty list, so callers may pass find()'s result directly.
  std::vector<const Row*> rows;
  if (!t) return rows;
  for (const Row& r : t->rows)
    if (t->value(r, field).asInt64() == key.asInt64()) rows.push_back(&r);
  return rows;
}

// The file's value of a field when the file has it, else `otherwise`.
Value Or(const ScratchTable& t, const Row& r, const char* field, const Value& otherwise) {
  // The choice rests on the column, not on the row: a null in a column the file has stays null,
  // unlike with NonEmptyOr.
  return t.hasField(field) ? t.value(r, field) : otherwise;
}

struct LivePatient {
  int64_t key = 0;
  Value taille, pointure, classe;
};

// Writes the rows of one file. Wizard mode needs the order askPatient, writePatient, writeExams,
// as each leaves what the next uses: the match and the answers, then patientKey_. Folder mode
// calls writeExams alone.
class Import {
 public:
  Import(Database& db, const Unpacked& u, const ExchangeImportSettings& s,
         ExchangeImportOutcome& out, ImportStaging& staging)
      : db_(db), u_(u), s_(s), out_(out), staging_(staging) {}

  // Wizard mode: the file's patient, matched on NOM, PRENOM and BIRTHDT. The questions
  // for a missing shoe size or height come before anything is written.
  void askPatient() {
    const ScratchTable& pat = *u_.find(kTmpPat);
    // writePatient and writeExams take front() of this table without a test of their own and rely
    // on this one.
    if (pat.rows.empty()) throw Failure{"no patient in the file"};
    const Row& p = pat.rows.front();
    out_.nom = pat.value(p, "NOM").asString();
    out_.prenom = pat.value(p, "PRENOM").asString();
    Table live(db_);
    Check(live.open("Patient", "Patient_Existant"), "Patient");
    // For a known patient the database's shoe size and height decide whether to ask; the file's
    // values count only for a new one.
    if (live.findKey({pat.value(p, "NOM"), pat.value(p, "PRENOM"), pat.value(p, "BIRTHDT")})) {
      existing_ = live.field("PK_PAT").asInt64();
      pointure_ = live.field("POINTURE").asString();
      taille_ = live.field("TAILLE").asString();
    } else {
      pointure_ = pat.value(p, "POINTURE").asString();
      taille_ = pat.value(p, "TAILLE").asString();
    }
    askMissing(pointure_, kPointureQuestion, &pointureAnswered_);
    askMissing(taille_, kTailleQuestion, &tailleAnswered_);
  }

  // An existing patient keeps the stored row and receives at most the answers given in askPatient;
  // the file's patient fields do not overwrite it.
  void writePatient() {
    const ScratchTable& pat = *u_.find(kTmpPat);
    const Row& p = pat.rows.front();
    int64_t key = existing_;
    if (key == 0) {
      // Without a CLASSE column the class comes from the age: above adultAge gives 1, otherwise 0.
      // With the default of 14, a patient aged 14 gets 0 and one aged 15 gets 1.
      Value classe;
      if (pat.hasField("CLASSE")) classe = pat.value(p, "CLASSE");
      else
        classe = AgeInYears(pat.value(p, "BIRTHDT").asDate(), QDate::currentDate()) > s_.adultAge ? 1 : 0;
      std::vector<std::pair<std::string, Value>> v = {
          {"DATE_PAT", Or(pat, p, "DATE_PAT", pat.value(p, "DATE"))},
          {"CLASSE", classe},
          {"FLAG", pat.value(p, "FLAG")},
          {"FK_USE", Value(s_.userKey)}};
      for (const char* f : {"NOM", "PRENOM", "BIRTHDT", "BIRTHPLACE", "SEXE", "ADRESSE", "CP",
                            "VILLE", "TELOFF", "TELPRV", "NOTE", "POINTURE", "POIDS", "TAILLE",
                            "FLAG1", "FLAG2"})
        v.emplace_back(f, pat.value(p, f));
      if (pat.hasField("LIMIT_H"))
        for (const char* f : {"LIMIT_H", "LIMIT_B", "LIMIT_G", "LIMIT_D"}) v.emplace_back(f, pat.value(p, f));
      if (pat.hasField("MOBILE"))
        for (const char* f : {"MOBILE", "MAIL"}) v.emplace_back(f, pat.value(p, f));
      key = Appender(db_, "Patient").add(v);
    }
    if (pointureAnswered_ || tailleAnswered_) {
      Table live(db_);
      Check(live.open("Patient"), "Patient");
      // The match was made before the transaction began, so another workstation may have removed
      // the row since.
      if (!live.findKey({Value(key)})) throw Failure{"the patient row went away"};
      Check(live.edit(), "Patient");
      if (pointureAnswered_) Check(live.setValue("POINTURE", pointure_), "Patient");
      if (tailleAnswered_) Check(live.setValue("TAILLE", taille_), "Patient");
      Check(live.post(), "Patient");
    }
    patientKey_ = key;
  }

  void writeExams() {
    const ScratchTable& exa = *u_.find(kTmpExa);
    const ScratchTable* pat = u_.find(kTmpPat);
    for (const Row& e : exa.rows) {
      // In wizard mode only the examinations of the file's first patient go in. If that row has
      // PK_PAT 3, an examination with FK_PAT 4 is passed over.
      if (!s_.folderMode && pat && exa.value(e, "FK_PAT").asInt64() !=
                                       pat->value(pat->rows.front(), "PK_PAT").asInt64())
        continue;
      // Read from the database after writePatient, so a height or shoe size just answered also
      // fills examinations that lack one. In folder mode the lookup also proves that the carried
      // key names a patient.
      const LivePatient patient =
          livePatient(s_.folderMode ? exa.value(e, "FK_PAT").asInt64() : patientKey_);
      writeExam(exa, e, patient);
    }
  }

 private:
  // Leaves the value alone when it is filled in or no `ask` was supplied. A cancelled question
  // does not stop the import: `answered` stays false and writePatient leaves the field as it is.
  void askMissing(std::string& value, const char* question, bool* answered) {
    if (!value.empty() || !s_.ask) return;
    if (const auto a = s_.ask(question)) {
      value = *a;
      *answered = true;
    }
  }

  LivePatient livePatient(int64_t key) {
    platform::db::ResultSet rs;
    Check(db_.query("SELECT \"PK_PAT\", \"TAILLE\", \"POINTURE\", \"CLASSE\" FROM \"Patient\" "
                    "WHERE \"PK_PAT\" = ?",
                    {Value(key)}, &rs),
          "Patient");
    if (rs.rows.empty()) throw Failure{"no patient " + std::to_string(key) + " for an examination"};
    return {key, rs.rows[0][1], rs.rows[0][2], rs.rows[0][3]};
  }

  static Value NonEmptyOr(const Value& v, const Value& otherwise) {
    return v.isNull() || v.asString().empty() ? otherwise : v;
  }

  void writeExam(const ScratchTable& exa, const Row& e, const LivePatient& patient) {
    // The order matters: v[1] is read back below as the examination's height, so TAILLE must stay
    // second.
    std::vector<std::pair<std::string, Value>> v = {
        {"DATE_EXA", Or(exa, e, "DATE_EXA", exa.value(e, "DATE"))},
        {"TAILLE", NonEmptyOr(exa.value(e, "TAILLE"), patient.taille)},
        {"POINTURE", NonEmptyOr(exa.value(e, "POINTURE"), patient.pointure)},
        {"CLASSE", Or(exa, e, "CLASSE", patient.classe)},
        {"FK_USE", Value(s_.userKey)},
        {"FK_PAT", Value(patient.key)}};
    for (const char* f : {"INTITULE", "POIDS", "PRESCDT", "PRESC", "NOTE", "FLAG1", "FLAG2", "VP"})
      v.emplace_back(f, exa.value(e, f));
    const int64_t examKey = exams_.add(v);
    const Value tailleOfExam = v[1].second;
    const Value scratchKey = exa.value(e, "PK_EXA");

    if (const ScratchTable* bilan = u_.find(kTmpBilan)) {
      const auto rows = RowsWith(bilan, "FK_EXA", scratchKey);
      if (!rows.empty()) {
        std::vector<std::pair<std::string, Value>> b;
        // Only the first matching assessment is taken. Its fields are copied by position from the
        // third on, then FK_EXA is added with the new key. The file's own FK_EXA therefore has to
        // be among the first two fields, or the INSERT would name the column twice.
        for (size_t i = 2; i < bilan->def.fields.size(); ++i)
          b.emplace_back(bilan->def.fields[i].name, (*rows.front())[i]);
        b.emplace_back("FK_EXA", Value(examKey));
        assessments_.add(b);
      }
    }
    if (const ScratchTable* docs = u_.find(kTmpDocs)) {
      for (const Row* d : RowsWith(docs, "FK_EXA", scratchKey)) {
        const int type = docs->value(*d, "TYPE").asInt();
        std::string name = docs->value(*d, "NOM").asString();
        const std::string named = name;
        const int copiedDocument = CopyDocument(u_.folder, s_, type, name, staging_);
        // Nothing to copy, or no such file in the exchange file: no document row. A copy
        // that fails fails the patient's import, never a document dropped in silence.
        if (copiedDocument == -1 || copiedDocument == -2) continue;
        if (copiedDocument != 1) throw Failure{"document \"" + named + "\" not copied"};
        // After an interrupted import, ClearStagingLeftovers searches CHEMIN for the staged file's
        // target path. The path stored here has to be spelled exactly like that target, or the
        // document is taken for uncommitted and not placed.
        const fs::path folder = type == kLetterDocument ? s_.folders.mails : s_.folders.attached;
        documents_.add({{"DATE_COURRIER", docs->value(*d, "DATE_COURRIER")},
                        {"FK_PAT", Value(patient.key)},
                        {"FK_EXA", Value(examKey)},
                        {"NOM", Value(name)},
                        {"TYPE", Value(type)},
                        {"CHEMIN", Value((folder / name).string())}});
      }
    }
    const ScratchTable& mes = *u_.find(kTmpMes);
    for (const Row* m : RowsWith(&mes, "FK_EXA", scratchKey)) {
      if (KindFromStored(mes.value(*m, "TYPE").asString()) == MeasureKind::Imported) continue;
      writeMeasure(mes, *m, examKey, tailleOfExam);
    }
    ++out_.exams;
  }

  // Works from the innermost row outwards, posture, acquisition, measurement, because each may
  // store the key of the one before it.
  void writeMeasure(const ScratchTable& mes, const Row& m, int64_t examKey, const Value& taille) {
    std::vector<std::pair<std::string, Value>> v = {{"FK_EXA", Value(examKey)},
                                                    {"FK_USE", Value(s_.userKey)}};
    for (const char* f : {"HEURE", "NOTE", "TYPE", "NBIMAGE", "DUREE", "FREQUENCE", "DIAGONALE"})
      v.emplace_back(f, mes.value(m, f));
    if (mes.hasField("FLAG1"))
      for (const char* f : {"FLAG1", "FLAG2"}) v.emplace_back(f, mes.value(m, f));
    for (const char* f : {"VIDEO_LEFT", "VIDEO_RIGHT"}) {
      std::string name = mes.value(m, f).asString();
      // A copy that fails leaves `name` empty, and the measurement then goes in without that
      // video.
      if (mes.hasField("VIDEO_LEFT"))
        CopyMediaFile(u_.folder, s_, name, staging_);
      else name.clear();
      v.emplace_back(f, Value(name));
    }
    if (mes.hasField("POST_SEQ")) v.emplace_back("POST_SEQ", mes.value(m, "POST_SEQ"));

    const bool coupled = KindFromStored(mes.value(m, "TYPE").asString()) == MeasureKind::Coupled;
    const ScratchTable& data = *u_.find(kTmpData);
    const auto acq = RowsWith(&data, "ID_Acq", mes.value(m, "FK_DAT"));
    Value dataKey;
    if (!acq.empty()) {
      const Row& d = *acq.front();
      Value vp = data.value(d, "VP");
      // For a coupled measurement VP holds the key of a posture row and must be translated. If the
      // file has VP 7, the TmpPosturo row with ID_Acq 7 is appended and, should that return 52, VP
      // becomes 52; with no such row it is null. For other kinds VP is copied unchanged.
      if (coupled) {
        vp = Value();
        const auto post = RowsWith(u_.find(kTmpPosturo), "ID_Acq", data.value(d, "VP"));
        if (!post.empty()) vp = Value(writePosture(*u_.find(kTmpPosturo), *post.front(), taille));
      }
      std::vector<std::pair<std::string, Value>> a = {
          {"VP", vp}, {"Zipped", Or(data, d, "Zipped", Value(0))}};
      for (const char* f : {"TypeAcq", "NbImages", "Frequence", "DimImage", "ID_Pla", "Poids", "Data"})
        a.emplace_back(f, data.value(d, f));
      if (data.hasField("I1"))
        for (const char* f : {"I1", "I2", "I3", "I4", "I5", "I6", "I7", "I8"})
          a.emplace_back(f, data.value(d, f));
      dataKey = Value(acquisitions_.add(a));
    }
    // Null when no acquisition matched; the Appender then leaves FK_DAT out and the measurement is
    // still stored.
    v.emplace_back("FK_DAT", dataKey);
    measures_.add(v);
    ++out_.measures;
  }

  int64_t writePosture(const ScratchTable& post, const Row& p, const Value& taille) {
    std::vector<std::pair<std::string, Value>> v;
    for (const char* f : {"TypeAcq", "ID_Pla", "CodeType", "Frequence", "Duree", "TypePatient",
                          "Situation", "Data", "Pointure"})
      v.emplace_back(f, post.value(p, f));
    // The height falls back in steps: the posture's own, then the examination's, which may itself
    // come from the patient.
    Value t = post.value(p, "Taille");
    if (t.isNull() || t.asString().empty()) t = taille;
    v.emplace_back("Taille", t);
    return postures_.add(v);
  }

  Database& db_;
  const Unpacked& u_;
  const ExchangeImportSettings& s_;
  ExchangeImportOutcome& out_;
  ImportStaging& staging_;
  // A zero in existing_ means that no patient matched, and makes writePatient append one.
  int64_t existing_ = 0, patientKey_ = 0;
  std::string pointure_, taille_;
  bool pointureAnswered_ = false, tailleAnswered_ = false;
  // Must stay declared after db_, which they use while being constructed. A live table that does
  // not exist throws here, before the user is asked anything.
  Appender exams_{db_, "Examen"}, assessments_{db_, "Bilan"}, documents_{db_, "Docs"},
      measures_{db_, "Mesure"}, acquisitions_{db_, "Data"}, postures_{db_, "Posturo"};
};

void Reached(const ExchangeImportSettings& s, ImportStep step) {
  if (s.reached) s.reached(step);
}

}  // namespace

ExchangeImportOutcome ReadExchangeFile(Database& db, const fs::path& file,
                                       const ExchangeImportSettings& settings,
                                       const platform::archive::Progress& progress) {
  ExchangeImportOutcome out;
  std::error_code ec;
  fs::create_directories(settings.unpackRoot, ec);
  QTemporaryDir unpack(QString::fromStdString((settings.unpackRoot / "vdi-XXXXXX").string()));
  QTemporaryDir stage(QString::fromStdString(
      (settings.unpackRoot / (std::string(kStagingPrefix) + "XXXXXX")).string()));
  if (!unpack.isValid() || !stage.isValid()) {
    out.error = "no unpack folder under " + settings.unpackRoot.string();
    return out;
  }
  Unpacked u;
  u.folder = unpack.path().toStdString();
  if (platform::archive::extractArchive(file, u.folder, progress, nullptr, &out.error,
                                        {kLargestExchangeEntry, kExchangeKeepFree,
                                         kLargestExchangeUnpack, kLargestExchangeRatio}) < 0)
    return out;
  ImportStaging staging(stage.path().toStdString());
  try {
    ReadTables(u, settings.folderMode);
    Import import(db, u, settings, out, staging);
    // The questions come before the transaction opens, so it is not held open while the user
    // answers.
    if (!settings.folderMode) import.askPatient();
    if (!settings.linkDigest.empty()) Check(EnsureImportedFilesTable(db), kImportedFilesTable);
    platform::db::Transaction t(db);
    Check(t.status(), "transaction");
    if (!settings.linkDigest.empty()) {
      // Tested again inside the transaction because ImportLinkFile's own test ran before the
      // unpacking. A lookup without an answer fails the import rather than risk storing the rows
      // twice.
      const auto known = IsImportedFile(db, settings.linkDigest);
      if (!known) throw Failure{std::string("no reading of ") + kImportedFilesTable};
      if (*known) {
        out.alreadyImported = true;
        throw Failure{"already imported"};
      }
    }
    if (!settings.folderMode) import.writePatient();
    import.writeExams();
    // The digest is recorded in the same transaction as the rows, so neither is committed without
    // the other.
    if (!settings.linkDigest.empty()) {
      const auto recorded = RecordImportedFile(db, settings.linkDigest, file.filename().string());
      // Another workstation stored the same file since the check above.
      if (recorded.code() == platform::db::ErrorCode::KeyViolation) out.alreadyImported = true;
      Check(recorded, kImportedFilesTable);
    }
    Reached(settings, ImportStep::Written);
    Check(t.commit(), "commit");
    out.ok = true;
  } catch (const Failure& f) {
    out.error = f.why;
  }
  // A file that did not go in leaves none of its copies behind.
  if (!out.ok) {
    staging.discard();
    out.exams = out.measures = 0;
    return out;
  }
  // From here the import counts as done: a file that cannot be moved changes neither `ok` nor the
  // error.
  Reached(settings, ImportStep::Committed);
  // A file that cannot be placed stays staged: the next start places it.
  if (staging.place([&] { Reached(settings, ImportStep::Placing); }) > 0)
    stage.setAutoRemove(false);
  Reached(settings, ImportStep::Placed);
  return out;
}

ExchangeImportOutcome ImportLinkFile(Database& db, const fs::path& file,
                                     ExchangeImportSettings settings,
                                     const platform::archive::Progress& progress) {
  ExchangeImportOutcome out;
  const auto digest = FileDigest(file);
  // An unreadable file stays where it is and is not moved to the refused folder.
  if (!digest) {
    out.error = "unreadable";
    return out;
  }
  settings.folderMode = true;
  settings.linkDigest = *digest;
  // Saves unpacking a file already recorded. A lookup without an answer counts as not known here;
  // ReadExchangeFile, which first makes sure the table exists, then decides.
  const auto known = IsImportedFile(db, *digest);
  if (known && *known)
    out.alreadyImported = true;
  else
    out = ReadExchangeFile(db, file, settings, progress);
  std::error_code ec;
  // Set by the test above or by ReadExchangeFile, which reports a duplicate as a failure. Here it
  // becomes a success, since the data is already in the database.
  if (out.alreadyImported) {
    WriteAppLog("Fichier " + file.string() + " déjà importé : supprimé");
    fs::remove(file, ec);
    out.ok = true;
    out.error.clear();
  } else if (out.ok) {
    // An error on removal is ignored: if the file is handed in again, its digest is recognised and
    // removal is tried once more.
    fs::remove(file, ec);
  } else if (const auto moved = MoveToRefused(file, out.error)) {
    out.refusedTo = *moved;
  }
  return out;
}

}  // namespace vard99

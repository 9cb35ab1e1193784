// The rows a merge appends: each source row copied field by field into the live table,
// with its references looked up by name or appended first.
#include <QString>
#include <functional>

#include "maintenance/calcul_age.h"
#include "maintenance/copie_medias.h"
#include "maintenance/import/import_lines.h"
#include "maintenance/import/live_table.h"
#include "maintenance/import/merge_fields.h"
#include "maintenance/import/tfm_db_import.h"
#include "maintenance/run_files.h"
#include "maintenance/tf_data.h"
#include "platform/db/table.h"
#include "platform/files.h"
#include "ui_tfm_db_import_counts.h"

namespace fs = std::filesystem;

namespace harvel {

using platform::db::Status;
using platform::db::Table;
using platform::db::Value;

namespace {

// Appends a row filled by `fill`, posted whole or cancelled.
Status appendWith(Table& table, const std::function<Status()>& fill) {
  // `fill` runs only once the append has succeeded. If a step fails and the table is still not in
  // Browse, the pending row is cancelled here, so that it is not left open for the next row.
  Status s = table.append();
  if (s.ok()) s = table.postOrCancel(fill());
  if (!s.ok() && table.state() != Table::State::Browse) table.cancel();
  return s;
}

// Copies the fields of a source row the source has, under the same names.
Status copyFields(Table& live, const SourceTable& source, int row,
                  std::initializer_list<const char*> fields) {
  // A field the source lacks is skipped, which lets one list serve sources of different levels.
  // The first failed write ends the loop, and its status lets the caller cancel the row.
  for (const char* field : fields)
    if (source.hasField(field))
      if (Status s = live.setValue(field, source.value(row, field)); !s.ok()) return s;
  return {};
}

// Key 0 stands for no reference: the field is left unwritten and the status is a success. The
// lookups below can therefore return 0 without costing the row that would have pointed to them.
Status setKey(Table& live, const char* field, int64_t key) {
  return key != 0 ? live.setValue(field, Value(key)) : Status();
}

// Goes through QString because the text is UTF-8: an accented letter takes several bytes and could
// not be raised byte by byte.
std::string upper(const std::string& s) {
  return QString::fromStdString(s).toUpper().toStdString();
}

// normOf joins each of these with "_Min", "_Max" and "_Moy", so ten quantities give thirty
// columns, "SURF_Min" being the first.
const char* const kNormValues[] = {"SURF", "LONG",   "XMoy",    "YMoy",  "LFS",
                                   "VFY",  "VarVit", "ROMBERG", "AN02X", "AN02Y"};

}  // namespace

// Writes one patient and fills `live` with the new key, class, user and name under which the
// patient's examinations, exercises and documents are then appended. On failure `live` is left
// untouched and false is returned, so the caller must not use it.
bool TfmDbImport::ImportPatient(int row, LivePatient* live) {
  // The references first: each is a row of its own, posted apart.
  const int64_t user = userOf(tImpPat->value(row, "FK_USE").asInt64());
  const int64_t profession = professionOf(tImpPat->value(row, "FK_PRO").asInt64());
  // Without a CLASSE column the class comes from the age: 1 strictly above the adult age,
  // otherwise 0. With an adult age of 15, a patient aged 15 gets 0 and one aged 16 gets 1.
  const int64_t classe =
      tImpPat->hasField("CLASSE")
          ? tImpPat->value(row, "CLASSE").asInt64()
          : (CalculAge(tImpPat->value(row, "BIRTHDT").asDate()) > data_.adultAge() ? 1 : 0);
  const Status s = appendWith(*tPat, [&] {
    Status w = tPat->setValues({{"FLAG", Value("A")},
                                {"DATE_PAT", valueOrOlder(*tImpPat, row, "DATE_PAT", "DATE")},
                                {"CLASSE", Value(classe)},
                                {"FK_USE", Value(user)}});
    if (w.ok())
      w = copyFields(
          *tPat, *tImpPat, row,
          {"NOM", "PRENOM", "BIRTHDT", "BIRTHPLACE", "SEXE", "ADRESSE", "CP", "VILLE", "TELOFF",
           "TELPRV", "NOTE", "POINTURE", "POIDS", "TAILLE", "DOSSIER", "FLAG1", "FLAG2"});
    // LIMIT_B and the others came with LIMIT_H, MOBILE with MAIL.
    if (w.ok() && tImpPat->hasField("LIMIT_H"))
      w = copyFields(*tPat, *tImpPat, row, {"LIMIT_H", "LIMIT_B", "LIMIT_G", "LIMIT_D"});
    if (w.ok() && tImpPat->hasField("MAIL"))
      w = copyFields(*tPat, *tImpPat, row, {"MAIL", "MOBILE"});
    if (w.ok()) w = setKey(*tPat, "FK_PRO", profession);
    return w;
  });
  if (!s.ok()) {
    reportFailure(kErreurPatient,
                  textOf(*tImpPat, row, "NOM") + " " + textOf(*tImpPat, row, "PRENOM"),
                  s.message());
    return false;
  }
  *live = {tPat->lastInsertId(), classe, user, textOf(*tImpPat, row, "NOM")};
  countPatient();
  return true;
}

// Resolves a source user to a live key by name, since the same key may name another user here, and
// remembers the result in `userKey_`. A later patient whose user is missing or nameless takes that
// remembered key, so the order of the patients matters. A failed append sets it back to 0.
int64_t TfmDbImport::userOf(int64_t sourceUser) {
  const int r = rowOf(tImpUser, "PK_USE", sourceUser);
  const std::string name = r < 0 ? "" : textOf(*tImpUser, r, "NOM");
  // Without a name, the user found or appended last.
  if (name.empty()) return userKey_;
  // Names are kept in upper case: "x" finds the "X" an earlier patient brought.
  // A hash goes as the source has it; anything else is a password kept as typed, cleared
  // as the upgrade clears them: the login has such an account choose a new password.
  const std::string password = tImpUser->hasField("PASS_WD") ? textOf(*tImpUser, r, "PASS_WD") : "";
  // rfind from position 0 tests only the start of the text. An empty password is not plain, so it
  // is not counted among the cleared ones.
  const bool plain = !password.empty() && password.rfind(kPasswordHashMarker, 0) != 0;
  // The name is tried as written, then in upper case. A successful findKey also leaves tUsers on
  // the row found, which the lines below read and edit.
  if (tUsers->findKey({Value(name)}) || tUsers->findKey({Value(upper(name))})) {
    userKey_ = tUsers->value("PK_USE").asInt64();
    // The account of a new practice (ADMIN) has no password yet: it takes the one the
    // moved practice's user had. A password already chosen here is never replaced.
    if (!password.empty() && !plain && tUsers->value("PASS_WD").asString().empty()) {
      // If the edit fails, its own status goes through postOrCancel and is reported. The user's
      // key is returned all the same: a password that could not be carried over does not cost the
      // patient its user.
      const Status s = tUsers->postOrCancel(
          tUsers->edit() ? copyFields(*tUsers, *tImpUser, r, {"PASS_WD", "EXPIRE_DATE"})
                         : tUsers->lastStatus());
      if (!s.ok()) reportFailure(kAjoutUtilisateur, name, s.message());
    }
    return userKey_;
  }
  const Status s = appendWith(*tUsers, [&] {
    Status w = tUsers->setValue("NOM", Value(upper(name)));
    if (w.ok()) w = copyFields(*tUsers, *tImpUser, r, {"PASS_WD", "EXPIRE_DATE"});
    // copyFields has just put the plain text into the pending row; this must come after it and
    // before the post, so that the row is posted with an empty password.
    if (w.ok() && plain) w = tUsers->setValue("PASS_WD", Value());
    return w;
  });
  if (!s.ok()) {
    reportFailure(kAjoutUtilisateur, name, s.message());
    userKey_ = 0;
    return userKey_;
  }
  userKey_ = tUsers->lastInsertId();
  if (plain) ++clearedPasswords_;
  countOther(&ImportCounters::users, counts_->labUser);
  return userKey_;
}

// pathologyOf, prescriberOf and normOf follow the same path: source key to source row, row to
// name, name to live row, appended when none bears that name. A name shared by many patients is
// thus appended once and found afterwards. 0 means no reference, either because the source gives
// no name or because the append failed and was reported.
int64_t TfmDbImport::professionOf(int64_t sourceProfession) {
  const int r = rowOf(tImpProf, "PK_PRO", sourceProfession);
  const std::string name = r < 0 ? "" : textOf(*tImpProf, r, "Nom");
  if (name.empty()) return 0;
  if (tProf->findKey({Value(name)})) return tProf->value("PK_PRO").asInt64();
  const Status s = appendWith(*tProf, [&] { return tProf->setValue("Nom", Value(name)); });
  if (!s.ok()) {
    reportFailure(kAjoutProfession, name, s.message());
    return 0;
  }
  countOther(&ImportCounters::professions, counts_->labProf);
  return tProf->lastInsertId();
}

int64_t TfmDbImport::pathologyOf(int64_t sourcePathology) {
  const int r = rowOf(tImpPath, "PK_PTH", sourcePathology);
  const std::string name = r < 0 ? "" : textOf(*tImpPath, r, "NOM");
  if (name.empty()) return 0;
  if (tPath->findKey({Value(name)})) return tPath->value("PK_PTH").asInt64();
  const Status s = appendWith(*tPath, [&] { return tPath->setValue("NOM", Value(name)); });
  if (!s.ok()) {
    reportFailure(kAjoutPathologie, name, s.message());
    return 0;
  }
  countOther(&ImportCounters::pathologies, counts_->labPath);
  return tPath->lastInsertId();
}

int64_t TfmDbImport::prescriberOf(int64_t sourcePrescriber) {
  const int r = rowOf(tImpPres, "PK_PRE", sourcePrescriber);
  if (r < 0) return 0;
  const std::string nom = textOf(*tImpPres, r, "NOM");
  const std::string prenom = textOf(*tImpPres, r, "PRENOM");
  // One of the two names may be missing, but a row with neither cannot be told from another and
  // counts as no prescriber.
  if (nom.empty() && prenom.empty()) return 0;
  // Surname and first name must both match, so two prescribers sharing a surname stay apart. On a
  // match the live address and telephone are kept; the source's are copied only for a new row.
  if (tPres->findKey({Value(nom), Value(prenom)})) return tPres->value("PK_PRE").asInt64();
  const Status s = appendWith(*tPres, [&] {
    return copyFields(*tPres, *tImpPres, r,
                      {"NOM", "PRENOM", "ADRESSE", "CP", "VILLE", "TEL", "IDENT"});
  });
  if (!s.ok()) {
    reportFailure(kAjoutPrescripteur, nom, s.message());
    return 0;
  }
  countOther(&ImportCounters::prescribers, counts_->labPres);
  return tPres->lastInsertId();
}

int64_t TfmDbImport::normOf(int64_t sourceNorm) {
  const int r = rowOf(tImpNorme, "PK_NORME", sourceNorm);
  const std::string name = r < 0 ? "" : textOf(*tImpNorme, r, "NOM");
  if (name.empty()) return 0;
  // A norm already here under that name is used with its live limits, even where the source's
  // differ. Only a new norm takes the source's values.
  if (tNorme->findKey({Value(name)})) return tNorme->value("PK_NORME").asInt64();
  const Status s = appendWith(*tNorme, [&] {
    Status w = tNorme->setValue("NOM", Value(name));
    for (const char* quantity : kNormValues)
      for (const char* suffix : {"_Min", "_Max", "_Moy"}) {
        const std::string field = std::string(quantity) + suffix;
        if (w.ok()) w = tNorme->setValue(field, tImpNorme->value(r, field));
      }
    return w;
  });
  if (!s.ok()) {
    reportFailure(kAjoutNorme, name, s.message());
    return 0;
  }
  countOther(&ImportCounters::norms, counts_->labNorme);
  return tNorme->lastInsertId();
}

// Appends one examination under a patient already written. Its new key goes out through `examKey`,
// set only on success, because measurements and documents must point to the live row and not to
// the source's number. The user written is the patient's; the source examination's own FK_USE is
// not read.
bool TfmDbImport::ImportExamen(int row, const LivePatient& patient, int64_t* examKey) {
  const std::string id = textOf(*tImpExa, row, "PK_EXA");
  // Both references are settled before the examination's row is opened. If one cannot be appended,
  // its key is 0 and the examination is still written, without that field.
  const int64_t pathology = pathologyOf(tImpExa->value(row, "FK_PTH").asInt64());
  const int64_t prescriber = prescriberOf(tImpExa->value(row, "FK_PRE").asInt64());
  const Status s = appendWith(*tExa, [&] {
    Status w =
        tExa->setValues({{"FK_PAT", Value(patient.key)},
                         {"DATE_EXA", valueOrOlder(*tImpExa, row, "DATE_EXA", "DATE")},
                         {"FK_USE", Value(patient.user)},
                         {"CLASSE", tImpExa->hasField("CLASSE") ? tImpExa->value(row, "CLASSE")
                                                                : Value(patient.classe)}});
    if (w.ok())
      w = copyFields(*tExa, *tImpExa, row,
                     {"INTITULE", "POIDS", "TAILLE", "POINTURE", "PRESCDT", "PRESC", "NOTE",
                      "FichierDataDos", "FLAG1", "FLAG2", "VP"});
    if (w.ok()) w = setKey(*tExa, "FK_PTH", pathology);
    if (w.ok()) w = setKey(*tExa, "FK_PRE", prescriber);
    return w;
  });
  if (!s.ok()) {
    reportFailure(kErreurExamen, id, s.message());
    return false;
  }
  *examKey = tExa->lastInsertId();
  // This has to follow the post, since it needs the live key. A failure in it is reported there
  // and does not undo the examination, which is counted anyway.
  copyBilan(tImpExa->value(row, "PK_EXA").asInt64(), *examKey);
  countExamination();
  return true;
}

// An examination without a clinical row in the source is an ordinary case and returns without a
// report.
void TfmDbImport::copyBilan(int64_t sourceExam, int64_t examKey) {
  const int r = rowOf(tImpBilan, "FK_EXA", sourceExam);
  if (r < 0) return;
  // By name: a source of another level holds its columns in other places.
  const Status s = appendWith(*tBilan, [&] {
    Status w = tBilan->setValue("FK_EXA", Value(examKey));
    // The live definition drives the loop, so a column known only to the source is dropped and one
    // known only here stays as the append left it.
    for (const auto& field : tBilan->definition().fields) {
      if (!w.ok()) break;
      // The two keys are skipped: FK_EXA already holds the live examination, and the source's
      // PK_BIL would bring a number that may belong to another row here.
      if (field.name == "PK_BIL" || field.name == "FK_EXA" || !tImpBilan->hasField(field.name))
        continue;
      w = tBilan->setValue(field.name, tImpBilan->value(r, field.name));
    }
    return w;
  });
  if (!s.ok()) reportFailure(kAjoutExamenClinique, textOf(*tImpBilan, r, "PK_BIL"), s.message());
}

// Writes the rows a measurement points to before the measurement itself: the posturo row for types
// C and W, then the acquisition for types other than W, then the video files, then the Mesure row.
// A failure to find or write one of these rows is reported and ends this measurement only.
void TfmDbImport::ImportMesure(int row, int64_t examKey, int64_t user) {
  const std::string id = textOf(*tImpMes, row, "PK_MES");
  const std::string type = textOf(*tImpMes, row, "TYPE");
  const int64_t sourceDat = tImpMes->value(row, "FK_DAT").asInt64();
  const bool posture = type == "C" || type == "W";
  const int dataRow = type == "W" ? -1 : acquisitionRow(*tImpData, sourceDat);
  // The two posture types reach their posturo row differently. For type C with FK_DAT 12, the
  // acquisition 12 is found first and its VP, say 7, is the ID_Acq to look for; for type W the 12
  // is itself the ID_Acq.
  int postRow = -1;
  if (type == "C" && dataRow >= 0)
    postRow = rowOf(tImpPosturo, "ID_Acq", tImpData->value(dataRow, "VP").asInt64());
  else if (type == "W")
    postRow = rowOf(tImpPosturo, "ID_Acq", sourceDat);
  // For type W a `dataRow` of -1 is expected and no error. Other types need their acquisition, and
  // type C needs both rows.
  if ((type != "W" && dataRow < 0) || (posture && postRow < 0)) {
    reportNoAcquisition(id);
    return;
  }
  int64_t postKey = 0;
  if (posture) {
    // Posted ahead of the rest because its new key is needed further down: as the acquisition's VP
    // for type C, as the measurement's FK_DAT for type W.
    const Status s = appendWith(*tPosturo, [&] {
      return copyFields(*tPosturo, *tImpPosturo, postRow,
                        {"TypeAcq", "ID_Pla", "CodeType", "Frequence", "Duree", "TypePatient",
                         "Situation", "Data", "Pointure", "TAILLE"});
    });
    if (!s.ok()) {
      reportFailure(kErreurMesure, id, s.message());
      return;
    }
    postKey = tPosturo->lastInsertId();
  }
  if (posture) {
    // The norm and the stimulation by their names: the source's keys name other rows here.
    const int64_t norm = normOf(tImpPosturo->value(postRow, "FK_Norm").asInt64());
    const int64_t stimulation = stimulationOf(tImpPosturo->value(postRow, "FK_STIMU").asInt64());
    if (norm != 0 || stimulation != 0) {
      // The edit relies on tPosturo still standing on the row just posted. `s` follows the edit
      // and then the post, `w` the field writes, so a post is tried only on a row that was really
      // opened.
      Status s = tPosturo->edit();
      Status w = s;
      if (w.ok()) w = setKey(*tPosturo, "FK_Norm", norm);
      if (w.ok()) w = setKey(*tPosturo, "FK_STIMU", stimulation);
      if (s.ok()) s = tPosturo->postOrCancel(w);
      if (!s.ok()) {
        if (tPosturo->state() != Table::State::Browse) tPosturo->cancel();
        reportFailure(kErreurMesure, id, s.message());
        return;
      }
    }
  }
  int64_t dataKey = 0;
  if (type != "W") {
    // For type C the source's VP is a key into the source's posturo rows and must be replaced by
    // the live one. For the other types it is copied unchanged.
    const Value vp = type == "C" ? Value(postKey) : tImpData->value(dataRow, "VP");
    const Value zipped =
        tImpData->hasField("Zipped") ? tImpData->value(dataRow, "Zipped") : Value(0);
    dataKey = ImportAcquisition(*tData, *tImpData, dataRow, vp, zipped, id);
    // 0 means the acquisition was not written; going on would give the measurement an FK_DAT that
    // leads nowhere.
    if (dataKey == 0) return;
  }
  std::string left, right;
  // Without `videos_` both names stay empty and the video fields are not written. With it, the
  // fields further down are filled from these variables after the copy, not from the source row
  // again.
  if (videos_) {
    left = textOf(*tImpMes, row, "Video_Left");
    right = textOf(*tImpMes, row, "Video_Right");
    const auto movies = platform::findFileNoCase(mediaRoot(), "movies");
    std::vector<fs::path> links;
    data_.CopieMedias(*movies / "", platform::resolveNoCase(data_.dataFolder(), "Movies") / "",
                      left, right, &links);
    for (const fs::path& link : links) report(link.string() + kLienIgnore);
  }
  const Status s = appendWith(*tMes, [&] {
    // FK_DAT holds two kinds of key, the posturo row's for type W and the acquisition's for the
    // others. TYPE, copied below, tells which one a reader has.
    Status w = tMes->setValues({{"FK_EXA", Value(examKey)},
                                {"FK_USE", Value(user)},
                                {"FK_DAT", Value(type == "W" ? postKey : dataKey)}});
    if (w.ok())
      w = copyFields(*tMes, *tImpMes, row,
                     {"HEURE", "NOTE", "TYPE", "NBIMAGE", "DUREE", "FREQUENCE", "DIAGONALE",
                      "FLAG1", "FLAG2", "Post_Seq"});
    if (w.ok() && !left.empty()) w = tMes->setValue("VIDEO_LEFT", Value(left));
    if (w.ok() && !right.empty()) w = tMes->setValue("VIDEO_RIGHT", Value(right));
    return w;
  });
  if (!s.ok()) {
    reportFailure(kErreurMesure, id, s.message());
    return;
  }
  countMeasurement();
}

// An exercise points only to its patient and user, whose live keys `patient` already holds, so
// nothing has to be looked up first.
void TfmDbImport::ImportJeu(int row, const LivePatient& patient) {
  const Status s = appendWith(*tJeu, [&] {
    Status w = tJeu->setValues({{"FK_PAT", Value(patient.key)}, {"FK_USE", Value(patient.user)}});
    if (w.ok())
      w = copyFields(
          *tJeu, *tImpJeu, row,
          {"DATE_JEU", "TIME", "TYPE", "NIVEAU", "SCORE", "NOTE", "Flag", "SURFACE", "ID_Pla"});
    return w;
  });
  if (!s.ok()) {
    reportFailure(kErreurExercice, textOf(*tImpJeu, row, "PK_JEU"), s.message());
    return;
  }
  countOther(&ImportCounters::exercises, counts_->labJeu);
}

// Copies the file first and appends its row second, so that no row is posted for a file that could
// not be copied. `examKeys` leads from the source's examination keys to the live ones.
void TfmDbImport::ImportDocument(int row, const LivePatient& patient,
                                 const std::map<int64_t, int64_t>& examKeys) {
  const std::string nom = textOf(*tImpDocs, row, "NOM");
  // TYPE 1 means "Mails" and any other value "Attached". The same subfolder name serves for both
  // the source and the destination.
  const char* subfolder = tImpDocs->value(row, "TYPE").asInt() == 1 ? "Mails" : "Attached";
  const fs::path destination =
      platform::resolveNoCase(platform::resolveNoCase(data_.dataFolder(), "Documents"), subfolder);
  std::error_code ec;
  // A name that is no bare file name would reach outside the two folders.
  std::optional<fs::path> from;
  if (!nom.empty() && isPlainFileName(nom)) {
    const auto documents = platform::findFileNoCase(mediaRoot(), "Documents");
    const auto folder = documents ? platform::findFileNoCase(*documents, subfolder) : std::nullopt;
    if (folder) from = platform::findFileNoCase(*folder, nom);
  }
  std::string name = nom;
  RunFiles* run = data_.runFiles;
  // With a RunFiles the question goes to it, because the copy is then written where stage() points
  // and not straight to the destination. Without one the disk is asked; symlink_status looks at
  // the link itself, so a link whose target is gone still counts as taken.
  const auto taken = [&](const fs::path& target) {
    return run ? run->taken(target) : fs::exists(fs::symlink_status(target, ec));
  };
  // An existing file is not overwritten: if "Lettre.PDF" is taken, "Lettre_1.pdf" is tried, then
  // "Lettre_2.pdf". The extension is lowered only when the name has to change.
  if (from && taken(destination / name)) {
    const fs::path asPath(nom);
    const std::string base = asPath.stem().string();
    const std::string extension =
        QString::fromStdString(asPath.extension().string()).toLower().toStdString();
    for (int n = 1; taken(destination / name); ++n)
      name = base + "_" + std::to_string(n) + extension;
  }
  bool isLink = false;
  // `isLink` can become true only after `from` was found, since the copy is not tried otherwise;
  // that is what makes reading `from` valid in the report. A name refused above ends here as a
  // file not found.
  if (!from ||
      !copyRegularFile(*from, run ? run->stage(destination / name) : destination / name, &isLink)) {
    if (run) run->drop(destination / name);
    report((isLink ? from->string() : nom) + (isLink ? kLienIgnore : kFichierIntrouvable));
    return;
  }
  // Its own examination when this run appended it; never another patient's.
  const auto exam = examKeys.find(tImpDocs->value(row, "FK_EXA").asInt64());
  // CHEMIN and NOM take the name chosen above, which may differ from the source's, and CHEMIN
  // gives the final place even when the copy is staged. A document whose examination is not in the
  // map is still attached to the patient, without FK_EXA.
  const Status s = appendWith(*tDocs, [&] {
    Status w = tDocs->setValues({{"FK_PAT", Value(patient.key)},
                                 {"CHEMIN", Value((destination / name).string())},
                                 {"NOM", Value(name)}});
    if (w.ok() && exam != examKeys.end()) w = tDocs->setValue("FK_EXA", Value(exam->second));
    if (w.ok()) w = copyFields(*tDocs, *tImpDocs, row, {"DATE_COURRIER", "TYPE"});
    return w;
  });
  if (!s.ok()) {
    // The copy goes with its row.
    if (run)
      run->drop(destination / name);
    else
      fs::remove(destination / name, ec);
    reportFailure(kErreurDocument, nom, s.message());
  }
}

void TfmDbImport::ImportCabinet() {
  ImportPracticeRecord(*tClefs, *tImpClefs, [this](int first) {
    // WEB answers for LOGO and MAIL too: a source without it leaves all three live fields
    // unwritten, and that counts as success.
    if (!tImpClefs->hasField("WEB")) return Status();
    return tClefs->setValues({{"Web", tImpClefs->value(first, "WEB")},
                              {"Logo", tImpClefs->value(first, "LOGO")},
                              {"Mail", tImpClefs->value(first, "MAIL")}});
  });
}

void TfmDbImport::ImportProtocole(int row) {
  // Each norm key through the source norm's name to the live norm: the source's keys
  // name other norms here, or none.
  int64_t norms[4] = {0, 0, 0, 0};
  // FK_NORM_1 answers for all four columns; without it the keys stay 0 and setKey writes none of
  // them. normOf may append norms, so this is done before the protocol's own row is opened.
  const bool withNorms = tImpType->hasField("FK_NORM_1");
  if (withNorms)
    for (int i = 0; i < 4; ++i)
      norms[i] = normOf(tImpType->value(row, "FK_NORM_" + std::to_string(i + 1)).asInt64());
  const Status s = appendWith(*tType, [&] {
    Status w =
        copyFields(*tType, *tImpType, row,
                   {"CODE", "FREQ", "NB_MESURES", "MES_1", "MES_2", "MES_3", "MES_4", "PRESSIONS"});
    // Read through textOf instead of copyFields, so the live field is given a text however the
    // source holds it.
    if (w.ok()) w = tType->setValue("DUREE", Value(textOf(*tImpType, row, "DUREE")));
    // The temporary string lives until the whole call has ended, so the pointer from c_str() stays
    // valid while setKey uses it.
    for (int i = 0; i < 4 && w.ok(); ++i)
      w = setKey(*tType, ("FK_NORM_" + std::to_string(i + 1)).c_str(), norms[i]);
    return w;
  });
  if (!s.ok()) {
    reportFailure(kErreurProtocole, textOf(*tImpType, row, "CODE"), s.message());
    return;
  }
  countOther(&ImportCounters::protocols, counts_->labType);
}

}  // namespace harvel

// A single workstation's practice (its SQLite file, documents and films) moved whole by the
// merge into the practice database of each engine: every table compared row for row, the
// keys read as what they name, every blob byte for byte.
#include <QCheckBox>
#include <QCryptographicHash>
#include <algorithm>
#include <functional>
#include <set>

#include "maintenance/import/tests/import_test_fixture.h"
#include "maintenance/import/tfm_db_import.h"
#include "maintenance/schema/create_database.h"
#include "maintenance/schema/schema.h"

namespace harvel::testing {
namespace {

namespace fs = std::filesystem;
namespace db = platform::db;
using Row = std::map<std::string, Value>;

// Stored and compared purely as text: the tests check that this exact string arrives, and nothing
// verifies a password against it.
constexpr const char* kHash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaGhhc2hoYXNo";

// A value as comparable text; a blob by its size and a digest of all its bytes.
std::string textOfValue(const Value& v) {
  if (v.kind() == Value::Kind::Bytes) {
    const Bytes b = v.asBytes();
    // The view borrows the bytes of `b` without copying, so `b` has to stay alive as a named local
    // until the digest is computed. The digest also keeps a failed comparison readable, as whole
    // images would otherwise be printed.
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())),
        QCryptographicHash::Sha256);
    return "blob:" + std::to_string(b.size()) + ":" + digest.toHex().toStdString();
  }
  return v.asString();
}

// Every row of a table as the layer types them.
std::vector<Row> tableRows(db::Database& base, const std::string& table) {
  // A failed open is recorded as a test failure naming the table, without stopping the caller. The
  // walk ends at the end of the table or at the first step that does not succeed.
  db::Table t(base);
  std::vector<Row> out;
  EXPECT_TRUE(t.open(table).ok()) << table;
  for (auto s = t.first(); s && !t.eof(); s = t.next()) {
    // Keyed by the field name exactly as the table spells it, so lookups such as `r.at("Fk_pat")`
    // are case-sensitive. Being a sorted map, it also makes the text built from a row independent
    // of column order.
    Row row;
    for (int f = 0; f < t.fieldCount(); ++f) row[t.field(f).name()] = t.field(f).value();
    out.push_back(std::move(row));
  }
  return out;
}

// One database's rows described without their keys: a link reads as what it names.
class Described {
 public:
  // Names are read once, here, so an instance must be built after its database holds its final
  // rows. The order of the calls matters because names nest: Patient comes before Examen, whose
  // name contains the patient's; Norme and Stimulation before Posturo; Posturo before Data; Examen
  // before Mesure.
  explicit Described(db::Database& base) : base_(base) {
    // The tables named by others first, each by what tells its rows apart.
    named("Users", "PK_USE", {"NOM"});
    named("Prof", "PK_PRO", {"Nom"});
    named("Path", "PK_PTH", {"NOM"});
    named("Pres", "PK_PRE", {"NOM", "PRENOM"});
    named("Norme", "PK_NORME", {"NOM"});
    named("Stimulation", "PK_STIMU", {"Nom1", "Nom2"});
    named("Patient", "PK_PAT", {"NOM", "PRENOM", "BIRTHDT"});
    named("Examen", "PK_EXA", {"FK_PAT", "DATE_EXA", "INTITULE"});
    // With no naming fields given, the whole described row, blob digest included, becomes the
    // name. A measurement linked to an acquisition with one altered byte therefore reads
    // differently too.
    named("Posturo", "ID_Acq", {});
    named("Data", "ID_Acq", {});
    named("Mesure", "PK_MES", {"FK_EXA", "HEURE", "TYPE"});
  }

  // The rows of `table`, each as its fields but the key and the `left` ones.
  std::multiset<std::string> rows(const std::string& table,
                                  const std::set<std::string>& left = {}) {
    // A multiset ignores the order in which rows were appended but still counts duplicates, so a
    // row that arrived twice does not compare equal to one that arrived once.
    std::multiset<std::string> out;
    for (const Row& r : tableRows(base_, table)) out.insert(describe(table, r, left));
    return out;
  }

 private:
  // What the link `field` of `table` names, or nothing for a plain field.
  std::string linkedTable(const std::string& table, const std::string& field) {
    // The tables spell their links in different cases, such as `Fk_pat` in rdv and `FK_Norm` in
    // Posturo, so the name is folded to upper case before matching.
    const std::string f = QString::fromStdString(field).toUpper().toStdString();
    if (f == "FK_USE") return "Users";
    if (f == "FK_PAT") return "Patient";
    if (f == "FK_EXA") return "Examen";
    if (f == "FK_PRO") return "Prof";
    if (f == "FK_PTH") return "Path";
    if (f == "FK_PRE") return "Pres";
    if (f == "FK_STIMU") return "Stimulation";
    // The prefix form covers the numbered links of a protocol, such as `FK_NORM_1`.
    if (f == "FK_NORM" || f.rfind("FK_NORM_", 0) == 0) return "Norme";
    if (f == "FK_MES") return "Mesure";
    // These two links do not carry their target's name, so they are recognised only within their
    // own table.
    if (table == "Data" && f == "VP") return "Posturo";
    if (table == "Mesure" && f == "FK_DAT") return "Data";
    return {};
  }
  // Builds "field=value;" pairs in field-name order. A link to patient BERNARD becomes
  // "FK_PAT=(BERNARD|Léa|...|);" whatever number the key has, which lets two databases with
  // different numbering compare equal.
  std::string describe(const std::string& table, const Row& r, const std::set<std::string>& left) {
    std::string text;
    for (const auto& [field, value] : r) {
      // For a table that the constructor did not name, `keys_[table]` is an empty string that
      // matches no field, so that table's own key stays in the text and is compared as a plain
      // value.
      if (left.count(field) || field == keys_[table]) continue;
      std::string shown = textOfValue(value);
      const std::string linked = linkedTable(table, field);
      // A balance measurement names its posture row.
      const std::string target =
          table == "Mesure" && field == "FK_DAT" && r.at("TYPE").asString() == "W" ? "Posturo"
                                                                                   : linked;
      // Zero and null mean "no link" and are shown as plain values: the appointment without a
      // patient reads "Fk_pat=0;".
      if (!target.empty() && !value.isNull() && value.asInt64() != 0) {
        const auto& names = names_[target];
        const auto found = names.find(value.asInt64());
        // A link to a row that does not exist gets a fixed marker instead of its number, so a
        // target lost in the move differs from the named one in the source.
        shown = found == names.end() ? "<dangling>" : "(" + found->second + ")";
      }
      text += field + "=" + shown + ";";
    }
    return text;
  }
  // Fills `names_` for one table, using the names already gathered for the tables it links to.
  void named(const std::string& table, const std::string& key, const std::vector<std::string>& by) {
    // Set before the rows are read, because `describe` needs the key's name to leave it out of the
    // text.
    keys_[table] = key;
    for (const Row& r : tableRows(base_, table)) {
      std::string name;
      if (by.empty()) {
        name = describe(table, r, {});
      } else {
        for (const auto& field : by) {
          const std::string linked = linkedTable(table, field);
          const Value& v = r.at(field);
          // Each part ends with a bar, so that "AB" followed by "C" cannot read the same as "A"
          // followed by "BC".
          name += (linked.empty() ? textOfValue(v) : "(" + names_[linked][v.asInt64()] + ")") + "|";
        }
      }
      names_[table][r.at(key).asInt64()] = name;
    }
  }

  // Only a reference is kept, and `rows` reads the database afresh on each call, so the database
  // must outlive this object and stay open.
  db::Database& base_;
  // The key field of each named table.
  std::map<std::string, std::string> keys_;
  // For each table, the readable name of a row by its key.
  std::map<std::string, std::map<int64_t, std::string>> names_;
};

// Holds the source side of a move, while the inherited fixture supplies the live side through
// `data` and `db()`. A test calls `writePractice`, then `move`, and then looks at the live tables;
// it runs on the engine given as its parameter.
class PracticeMove : public ImportTest {
 protected:
  // The folder handed to the wizard as its source; the database file, Documents and Movies sit
  // side by side in it.
  fs::path practice() const { return home() / "poste1" / "DATA"; }

  // A practice of two patients holding a row of every table and a measurement of every kind.
  void writePractice() {
    // The folders have to exist first, since the database file and the films and letters are
    // written into them.
    fs::create_directories(practice() / "Documents" / "Attached");
    fs::create_directories(practice() / "Documents" / "Mails");
    fs::create_directories(practice() / "Movies");
    ASSERT_OK(schema::createSqliteDatabase(practice() / "vard.sqlite"));
    ASSERT_OK(source_.openSqlite(practice() / "vard.sqlite"));
    db::Database& s = source_;
    // `addRow` returns the key of the new row, and the rows below use these keys as links, so a
    // table is filled before those that refer to it.
    const int64_t user = addRow(s, "Users",
                                {{"NOM", Value("DR MOREAU")},
                                 {"PASS_WD", Value(kHash)},
                                 {"EXPIRE_DATE", Value(QDate(2030, 1, 1))}});
    // No other row refers to this user, nor to the profession Marin below, so they arrive only if
    // the lists are moved whole rather than by following links. This user also has no password,
    // which the password test relies on.
    addRow(s, "Users", {{"NOM", Value("REMPLACANT")}});
    const int64_t prof = addRow(s, "Prof", {{"Nom", Value("Danseuse")}});
    addRow(s, "Prof", {{"Nom", Value("Marin")}});
    const int64_t path = addRow(s, "Path", {{"NOM", Value("Hallux valgus")}});
    const int64_t pres = addRow(s, "Pres",
                                {{"NOM", Value("DURAND")},
                                 {"PRENOM", Value("Anne")},
                                 {"VILLE", Value("Lyon")},
                                 {"IDENT", Value("10101")}});
    const int64_t norm =
        addRow(s, "Norme",
               {{"NOM", Value("Adulte")}, {"SURF_Min", Value(1.5)}, {"AN02Y_Moy", Value(9.25)}});
    const int64_t stimu =
        addRow(s, "Stimulation", {{"Nom1", Value("Yeux fermés")}, {"Nom2", Value("Mousse")}});
    addRow(s, "Type",
           {{"CODE", Value("ROMBERG")},
            {"DUREE", Value("30")},
            {"FREQ", Value(40)},
            {"NB_MESURES", Value(2)},
            {"MES_1", Value("YO")},
            {"FK_NORM_1", Value(norm)},
            {"PRESSIONS", Value(true)}});
    addRow(s, "Clefs",
           {{"Nom", Value("Cabinet du Parc")},
            {"Adresse", Value("1 rue Haute")},
            {"Tel", Value("0102030405")},
            {"Mail", Value("cabinet@parc.fr")},
            {"Web", Value("parc.fr")},
            {"Logo", Value("logo.bmp")}});
    addRow(s, "BilanParam", {{"TYPE", Value(1)}, {"COTE", Value(1)}, {"NOM", Value("Creux")}});
    addRow(s, "Ville", {{"CP", Value("69001")}, {"NOM_Ville", Value("Lyon")}});
    addRow(s, "RefValue", {{"Type", Value(0)}, {"MinVal", Value(0.5)}, {"MaxVal", Value(8.0)}});
    addRow(s, "ParamJeu", {{"Nom", Value("Niveau")}, {"Valeur", Value("3")}});
    // Plate 99 is the one that the measurement of kind T refers to. `linkedTable` does not follow
    // `ID_Pla`, so the number itself has to survive the move.
    addRow(s, "Plates",
           {{"ID_Pla", Value(99)},
            {"Name", Value("Atelier")},
            {"ValMax", Value(255)},
            {"NbCapX", Value(48)},
            {"NbCapY", Value(48)},
            {"DimCapX", Value(8.5)},
            {"DimCapY", Value(8.5)}});
    // The two patients differ in name, birth year, image data, film and letter, so attaching
    // something to the wrong one changes the described rows.
    for (int p = 0; p < 2; ++p) {
      const int64_t patient = addRow(s, "Patient",
                                     {{"NOM", Value(p ? "MARTIN" : "BERNARD")},
                                      {"PRENOM", Value("Léa")},
                                      {"BIRTHDT", Value(QDate(1970 + p, 5, 4))},
                                      {"DATE_PAT", Value(QDate(2020, 1, 2))},
                                      {"FK_USE", Value(user)},
                                      {"FK_PRO", Value(prof)},
                                      {"SEXE", Value("F")},
                                      {"ADRESSE", Value("2 place Bellecour")},
                                      {"CP", Value("69001")},
                                      {"VILLE", Value("Lyon")},
                                      {"NOTE", Value("Semelles en 2019")},
                                      {"POIDS", Value("61")},
                                      {"TAILLE", Value("165")},
                                      {"POINTURE", Value("38,5")},
                                      {"CLASSE", Value(1)},
                                      {"FLAG", Value("V")},
                                      {"MAIL", Value("lea@mail.fr")}});
      // Date and title are the same for both patients, so only the patient link tells the two
      // examinations apart.
      const int64_t exam = addRow(s, "Examen",
                                  {{"FK_PAT", Value(patient)},
                                   {"FK_USE", Value(user)},
                                   {"DATE_EXA", Value(QDate(2024, 3, 9))},
                                   {"INTITULE", Value("Bilan postural")},
                                   {"POIDS", Value("62")},
                                   {"FK_PTH", Value(path)},
                                   {"FK_PRE", Value(pres)},
                                   {"PRESCDT", Value(QDate(2024, 3, 1))},
                                   {"CLASSE", Value(1)},
                                   {"FLAG1", Value(2)}});
      addRow(s, "Bilan",
             {{"FK_EXA", Value(exam)},
              {"INTERRO", Value("Douleur au talon")},
              {"PIED_G", Value("Creux")},
              {"POINTURE", Value(38)},
              {"CHAUSS_SPORT", Value(true)}});
      // Numbers the kinds from 0 for S to 5 for W. It sets the hour, from 9:00 to 9:05, so that
      // each measurement of an examination has its own name, and it also varies the acquisition
      // type and the image data.
      int minute = 0;
      for (const char* kind : {"S", "D", "P", "C", "T", "W"}) {
        const std::string k = kind;
        int64_t posture = 0;
        // C and W have a Posturo row. For C, a Data row is added as well and points to it through
        // `VP`; for W the measurement refers to the Posturo row directly; S, D, P and T have a
        // Data row alone.
        if (k == "C" || k == "W")
          posture = addRow(s, "Posturo",
                           {{"TypeAcq", Value(k == "C" ? 4 : 6)},
                            {"CodeType", Value("ROMBERG")},
                            {"Frequence", Value(40)},
                            {"Data", Value(pressureImages(2, 64 + p))},
                            {"FK_Norm", Value(norm)},
                            {"FK_STIMU", Value(stimu)},
                            {"Taille", Value("165")}});
        // For W this stays the Posturo key, which is why `describe` reads `FK_DAT` of that kind
        // against Posturo; the other kinds replace it with the key of their Data row.
        int64_t acquisition = posture;
        if (k != "W") {
          Row data = {{"TypeAcq", Value(minute)},
                      {"NbImages", Value(3)},
                      {"Frequence", Value(50)},
                      {"DimImage", Value(2304)},
                      {"ID_Pla", Value(k == "T" ? 99 : 1)},
                      {"Poids", Value(61.5)},
                      {"Data", Value(pressureImages(3, 2304 + minute + p))},
                      {"I1", Value(7)},
                      {"Zipped", Value(0)}};
          if (k == "C") data["VP"] = Value(posture);
          acquisition = addRow(s, "Data", data);
        }
        Row mesure = {{"FK_EXA", Value(exam)},
                      {"FK_USE", Value(user)},
                      {"FK_DAT", Value(acquisition)},
                      {"TYPE", Value(kind)},
                      {"HEURE", Value(QTime(9, minute))},
                      {"NBIMAGE", Value(3)},
                      {"DUREE", Value(1.25)},
                      {"FREQUENCE", Value(50.0)},
                      {"NOTE", Value("note " + k)},
                      {"DIAGONALE", Value(k == "D")}};
        if (k == "D") {
          // The film's name is part of its content, so the film can still be recognised after the
          // move has given the file another name.
          const std::string film = "film" + std::to_string(p) + ".avi";
          mesure["VIDEO_LEFT"] = Value(film);
          writeFile(practice() / "Movies" / film, "RIFF film " + film);
        }
        addRow(s, "Mesure", mesure);
        ++minute;
      }
      // Both patients play on the same date at the same time, so only the patient key keeps the
      // second exercise from passing for a copy of the first.
      addRow(s, "Jeu",
             {{"FK_PAT", Value(patient)},
              {"FK_USE", Value(user)},
              {"DATE_JEU", Value("09/03/24")},
              {"TIME", Value("10:00:00")},
              {"SURFACE", Value(pressureImages(1, 100 + p))},
              {"ID_Pla", Value(1)}});
      const std::string letter = "lettre" + std::to_string(p) + ".rtf";
      writeFile(practice() / "Documents" / "Mails" / letter, "{\\rtf1 Cher confrère}");
      // The stored path is the full one inside the source practice, so it has to be rewritten for
      // the letter to be found from the live practice.
      addRow(s, "Docs",
             {{"FK_PAT", Value(patient)},
              {"FK_EXA", Value(exam)},
              {"DATE_COURRIER", Value("09/03/2024")},
              {"TYPE", Value(1)},
              {"NOM", Value(letter)},
              {"CHEMIN", Value((practice() / "Documents" / "Mails" / letter).string())}});
      addRow(s, "rdv",
             {{"Fk_pat", Value(patient)},
              {"Fk_use", Value(user)},
              {"Date_rdv", Value(QDate(2026, 12, 21))},
              {"Heure_rdv", Value(QTime(9 + p, 30))},
              {"Duree", Value(30)},
              {"Lieu", Value(1)},
              {"Objet", Value(2)},
              {"Statut", Value(0)},
              {"Note", Value("Contrôle")}});
    }
    // An appointment held for no patient.
    addRow(s, "rdv",
           {{"Fk_pat", Value(0)},
            {"Fk_use", Value(user)},
            {"Date_rdv", Value(QDate(2026, 12, 22))},
            {"Heure_rdv", Value(QTime(12, 0))},
            {"Duree", Value(60)},
            {"Note", Value("Réunion")}});
  }

  // Runs the wizard from folder to report, with a new window each time, so a second call inherits
  // no state from the first. False means that it stopped on another page or did not finish.
  bool move() {
    TfmDbImport wizard(*data);
    wizard.setSourceFolder(practice());
    click(wizard, "btNextIntro");
    if (page(wizard) != "pgImport") return false;
    // The practice's details and the protocols are brought in only on request, and the first test
    // compares those tables too.
    control<QCheckBox>(wizard, "cbCabinet")->setChecked(true);
    control<QCheckBox>(wizard, "cbProtocoles")->setChecked(true);
    click(wizard, "btNextImport");
    told_ = report(wizard).toStdString();
    return page(wizard) == "pgProcess" && control<QPushButton>(wizard, "btClose")->isEnabled();
  }

  // Stays open during the move, so the source rows can still be read afterwards for comparison.
  db::Database source_;
  // The report of the last run that got as far as importing, shown when an expectation fails.
  std::string told_;
};

// Walks the tables of the current schema level instead of a fixed list, so a table added to the
// schema is compared without a change here. Fields that the move alters on purpose are left out of
// that comparison and checked one by one after it.
TEST_P(PracticeMove, EveryTableAndBlobOfThePracticeArrivesAsItWas) {
  writePractice();
  ASSERT_TRUE(move()) << told_;
  // Both are built after the move, as the names are gathered in the constructor.
  Described before(source_), after(db());
  // Patients arrive marked as added by a merge; documents are where this practice keeps
  // them; films take the next free name of this practice.
  const std::map<std::string, std::set<std::string>> changed = {
      {"Patient", {"FLAG"}}, {"Docs", {"CHEMIN"}}, {"Mesure", {"VIDEO_LEFT"}}};
  for (const auto& def : schema::tablesAtLevel(schema::kCurrentLevel)) {
    SCOPED_TRACE(def.name);
    const auto left = changed.count(def.name) ? changed.at(def.name) : std::set<std::string>{};
    std::multiset<std::string> arrived = after.rows(def.name, left);
    // The user the test's live database had before.
    if (def.name == "Users") {
      const auto fixture = std::find_if(arrived.begin(), arrived.end(), [](const std::string& r) {
        return r.find("AAA PRATICIEN") != std::string::npos;
      });
      // Erasing the end iterator would be undefined, so the test stops here when the row is
      // absent. Erasing by iterator removes that single entry and leaves equal ones in place.
      ASSERT_NE(fixture, arrived.end());
      arrived.erase(fixture);
    }
    EXPECT_EQ(arrived, before.rows(def.name, left)) << told_;
  }
  // The source patients carry "V", so "A" can only come from the move.
  for (const Row& p : tableRows(db(), "Patient")) EXPECT_EQ(p.at("FLAG").asString(), "A");
  for (const Row& d : tableRows(db(), "Docs")) {
    // Reading through the stored path shows that the row and the copied file agree, not merely
    // that a file was copied.
    const fs::path file = d.at("CHEMIN").asString();
    EXPECT_EQ(file.parent_path(), data->dataFolder() / "Documents" / "Mails");
    EXPECT_EQ(readFile(file), "{\\rtf1 Cher confrère}");
  }
  // Contents are collected rather than names, as the names may change. If both measurements
  // pointed to the same film, the set would hold one entry and the comparison would fail.
  std::set<std::string> films;
  for (const Row& m : tableRows(db(), "Mesure"))
    if (!m.at("VIDEO_LEFT").isNull())
      films.insert(readFile(data->dataFolder() / "Movies" / m.at("VIDEO_LEFT").asString()));
  EXPECT_EQ(films, (std::set<std::string>{"RIFF film film0.avi", "RIFF film film1.avi"}));
  // One appointment for each of the two patients and the one held for no patient.
  EXPECT_NE(told_.find("Rendez-vous importés : 3"), std::string::npos) << told_;
}

TEST_P(PracticeMove, AUserWithoutAPasswordHereTakesTheMovedOnesAndAChosenOneStays) {
  writePractice();
  // The new practice's accounts: one with no password yet, one already chosen.
  addRow(db(), "Users", {{"NOM", Value("DR MOREAU")}});
  // One character longer than the common hash, so the two can be told apart. The source account of
  // that name has no password, so the chosen one must not be replaced by an empty one.
  const std::string chosen = std::string(kHash) + "x";
  addRow(db(), "Users", {{"NOM", Value("REMPLACANT")}, {"PASS_WD", Value(chosen)}});
  ASSERT_TRUE(move()) << told_;
  std::map<std::string, std::string> passwords;
  for (const Row& u : tableRows(db(), "Users"))
    passwords[u.at("NOM").asString()] = u.at("PASS_WD").asString();
  EXPECT_EQ(passwords["DR MOREAU"], kHash);
  EXPECT_EQ(passwords["REMPLACANT"], chosen);
}

// Compares row counts after the first and the second run. The tables counted are patients,
// appointments and the shared lists; examinations and measurements are not among them.
TEST_P(PracticeMove, MovedTwiceEachRowArrivesOnce) {
  writePractice();
  ASSERT_TRUE(move()) << told_;
  const auto count = [&](const char* table) { return tableRows(db(), table).size(); };
  std::map<std::string, size_t> once;
  for (const char* t : {"Patient", "rdv", "Users", "Prof", "BilanParam", "Ville", "Stimulation",
                        "RefValue", "ParamJeu", "Plates", "Norme", "Type"})
    once[t] = count(t);
  ASSERT_TRUE(move()) << told_;
  for (const auto& [table, n] : once) EXPECT_EQ(count(table.c_str()), n) << table;
  // The report is that of the second run, which has to name the appointments already present.
  EXPECT_NE(told_.find("Rendez-vous existant"), std::string::npos) << told_;
}

TEST_P(PracticeMove, TheLiveDatabaseItselfIsNoSource) {
  // Only with SQLite does the live data folder hold a practice file that could be picked as a
  // source.
  if (GetParam() != Engine::Sqlite) GTEST_SKIP() << "the live database is a server's";
  TfmDbImport wizard(*data);
  wizard.setSourceFolder(data->DB.alias().dataFolder);
  EXPECT_FALSE(control<QPushButton>(wizard, "btNextIntro")->isEnabled());
}

// Parameterised tests run only once instantiated with values; here the parameter is the engine of
// the live database.
HARVEL_BOTH_ENGINES(PracticeMove);

}  // namespace
}  // namespace harvel::testing

// The merge of another database of this system: sources of level 1 and 310 written from
// the same rows, users by name, the measurement kinds with their acquisition, posture
// and norm rows, the assessment by field name, exercises, documents and their files,
// the practice record and the protocols, and the optional tables.
#include <algorithm>
#include <QCheckBox>

#include "maintenance/calcul_age.h"
#include "maintenance/import/tests/import_test_fixture.h"
#include "maintenance/import/tests/merge_source.h"
#include "maintenance/import/tfm_db_import.h"

namespace harvel::testing {
namespace {

namespace fs = std::filesystem;

// Drives the merge wizard through its pages against a source database written to disk, then
// compares the live tables, the copied files, the report and the log with what the source held.
// Each test starts from onePatient(), changes the rows it is about, and writes them before the
// wizard opens the folder. Source foreign keys are row places counted from 1, while live keys are
// given by the live database, so most checks follow a link from row to row instead of expecting a
// fixed number. A loop over several cases clears what the last case left wherever that would
// disturb the next.
const QDate kAdultBirth(1970, 5, 4);

// One patient of user "x" with one examination holding a coupled ("C"), a balance
// ("W") and a static ("S") measurement; the balance row names the norm "N1"; one
// protocol judged against "N1".
MergeSource onePatient() {
  MergeSource s;
  // The name is lower case and the password is plain text on purpose: the merge stores the name as
  // "X" and clears the password, and several tests rely on both.
  s.rows["Users"] = {{{"NOM", Value("x")}, {"PASS_WD", Value("secret")}}};
  s.rows["Prof"] = {{{"Nom", Value("Danseuse")}}};
  s.rows["Path"] = {{{"NOM", Value("Hallux valgus")}}};
  s.rows["Pres"] = {
      {{"NOM", Value("DURAND")}, {"PRENOM", Value("Anne")}, {"VILLE", Value("Lyon")}}};
  s.rows["Patient"] = {{{"NOM", Value("MARTIN")},
                        {"PRENOM", Value("Paul")},
                        {"BIRTHDT", Value(kAdultBirth)},
                        {"DATE_PAT", Value(QDate(2001, 2, 3))},
                        {"CLASSE", Value(0)},
                        {"FK_USE", Value(1)},
                        {"FK_PRO", Value(1)},
                        {"VILLE", Value("Lyon")}}};
  s.rows["Examen"] = {{{"FK_PAT", Value(1)},
                       {"DATE_EXA", Value(QDate(2004, 3, 9))},
                       {"INTITULE", Value("Bilan postural")},
                       {"FK_PTH", Value(1)},
                       {"FK_PRE", Value(1)}}};
  // FK_DAT means a different table by TYPE. For "C" and "S" it is a Data key, for "W" a Posturo
  // key. So "C" leads to Data 1, whose VP 1 leads to Posturo 1; "W" leads straight to Posturo 2;
  // "S" leads to Data 2. The value 2 thus appears twice with two meanings.
  s.rows["Mesure"] = {
      {{"FK_EXA", Value(1)}, {"TYPE", Value("C")}, {"FK_DAT", Value(1)}, {"NBIMAGE", Value(3)}},
      {{"FK_EXA", Value(1)}, {"TYPE", Value("W")}, {"FK_DAT", Value(2)}, {"NBIMAGE", Value(0)}},
      {{"FK_EXA", Value(1)}, {"TYPE", Value("S")}, {"FK_DAT", Value(2)}, {"NBIMAGE", Value(1)}}};
  // The VP of the first row is a link to Posturo 1 and has to be replaced by the live key. The VP
  // of the second belongs to a static measurement, is no link, and has to arrive as 77; no Posturo
  // row 77 exists here, so mixing up the two cases shows.
  s.rows["Data"] = {{{"TypeAcq", Value(5)},
                     {"NbImages", Value(3)},
                     {"DimImage", Value(2304)},
                     {"Data", Value(pressureImages(3, 2304))},
                     {"VP", Value(1)},
                     {"Zipped", Value(1)}},
                    {{"TypeAcq", Value(0)},
                     {"NbImages", Value(1)},
                     {"DimImage", Value(2304)},
                     {"Data", Value(pressureImages(1, 2304))},
                     {"VP", Value(77)}}};
  s.rows["Posturo"] = {{{"CodeType", Value("COUPLE")}, {"Frequence", Value(40)}},
                       {{"CodeType", Value("ROMBERG")}, {"FK_Norm", Value(1)}}};
  // Both numbers have an exact binary form, so the tests can compare the copied doubles with
  // EXPECT_EQ and need no tolerance.
  s.rows["Norme"] = {{{"NOM", Value("N1")}, {"SURF_Min", Value(1.5)}, {"AN02Y_Moy", Value(9.25)}}};
  s.rows["Type"] = {{{"CODE", Value("P1")}, {"DUREE", Value("30")}, {"FK_NORM_1", Value(1)}}};
  s.rows["Clefs"] = {{{"Nom", Value("Cabinet Source")}, {"Web", Value("www.source.fr")}}};
  return s;
}

// Holds the steps the tests share. The order is write(), then open() or runAll() on a fresh
// wizard, then the checks. The tests that tick an option between the pages call open() and click
// on by themselves, because runAll() leaves no room for it.
class DbImportTest : public ImportTest {
 protected:
  fs::path source() const { return home() / "autre" / "BASE"; }
  // Media folders such as "movies" and "Documents" are siblings of the BASE folder, not inside it.
  // Removing source() therefore leaves them in place; a test that wants them gone removes "autre"
  // itself.
  fs::path sourceMedia(const char* name) const { return home() / "autre" / name; }
  fs::path liveDocuments(const char* sub) const { return data->dataFolder() / "Documents" / sub; }
  // A failed ASSERT in this helper leaves only the helper: the failure is recorded, but the
  // calling test goes on to its next line.
  void write(const MergeSource& s) {
    std::string error;
    ASSERT_TRUE(writeMergeSource(source(), s, &error)) << error;
  }
  // The first two pages; false when the source was refused.
  bool open(TfmDbImport& wizard) {
    // The folder has to be set before the click, since leaving the first page is what opens the
    // source. Reaching pgImport is the sign that it was accepted.
    wizard.setSourceFolder(source());
    click(wizard, "btNextIntro");
    return page(wizard) == "pgImport";
  }
  bool runAll(TfmDbImport& wizard) {
    if (!open(wizard)) return false;
    click(wizard, "btNextImport");
    // The enabled Close button is taken as the end of the run, so what a test reads after a true
    // result is the finished state, not one in the middle of the merge.
    return page(wizard) == "pgProcess" && control<QPushButton>(wizard, "btClose")->isEnabled();
  }
  // Compares the text exactly, case included, and returns the first match. 0 stands for "no such
  // row", so a test that compares two results should first know that the row is there.
  int64_t keyOf(const char* table, const char* key, const char* field, const char* value) {
    for (const auto& r : rows(table, key))
      if (r.at(field).asString() == value) return r.at(key).asInt64();
    return 0;
  }
};

TEST_P(DbImportTest, SourcesOfLevelOneAndOfTheCurrentLevel) {
  struct Case {
    int level;
    int patientClasse;  // copied at 310 (0), from the age at level 1 (an adult: 1)
    const char* usersFile;
  };
  // The same rows are written twice, and only the level differs. The source says CLASSE 0 both
  // times: level 310 keeps that 0, while level 1 gives 1, worked out from the birth date.
  for (const Case c : {Case{1, 1, "User.DB"}, Case{310, 0, "Users.DB"}}) {
    SCOPED_TRACE(c.level);
    // The two levels name their user file differently, so without this the User.DB of the first
    // pass would still lie beside the Users.DB of the second.
    fs::remove_all(source());
    MergeSource s = onePatient();
    s.level = c.level;
    write(s);
    // Makes sure the writer really produced the layout of this level; otherwise both passes could
    // test the same one unnoticed.
    ASSERT_TRUE(fs::exists(source() / c.usersFile));
    // Without this the second pass would find MARTIN Paul as an existing patient and the CLASSE of
    // the first pass would be checked again.
    ASSERT_OK(db().execute("DELETE FROM \"Patient\""));
    TfmDbImport wizard(*data);
    ASSERT_TRUE(runAll(wizard)) << report(wizard).toStdString();
    const auto patients = rows("Patient", "PK_PAT");
    ASSERT_EQ(patients.size(), 1u) << report(wizard).toStdString();
    EXPECT_EQ(patients[0].at("DATE_PAT").asDate(), QDate(2001, 2, 3));
    EXPECT_EQ(patients[0].at("CLASSE").asInt(), c.patientClasse);
    EXPECT_EQ(patients[0].at("FLAG").asString(), "A");
    EXPECT_EQ(patients[0].at("VILLE").asString(), "Lyon");
    const auto exams = rows("Examen", "PK_EXA");
    // Examen is not emptied between the passes, so the second pass sees the examination of the
    // first as well. The checks take the last row, the one just appended.
    ASSERT_FALSE(exams.empty());
    EXPECT_EQ(exams.back().at("DATE_EXA").asDate(), QDate(2004, 3, 9));
    EXPECT_EQ(exams.back().at("CLASSE").asInt(), c.patientClasse) << "the patient's CLASSE";
    EXPECT_EQ(exams.back().at("FK_PAT").asInt64(), patients[0].at("PK_PAT").asInt64());
  }
  // Guards the premise of the level 1 case: CLASSE 1 is only right while the birth date gives an
  // age above the configured adult age.
  EXPECT_EQ(CalculAge(kAdultBirth) > data->adultAge(), true);
}

TEST_P(DbImportTest, TwoPatientsOfUserXMakeOneUserX) {
  MergeSource s = onePatient();
  // The second patient names the same source user, so the merge has to resolve user 1 twice and
  // append it once.
  s.rows["Patient"].push_back(
      {{"NOM", Value("BLANC")}, {"PRENOM", Value("Eve")}, {"FK_USE", Value(1)}});
  write(s);
  const size_t usersBefore = rows("Users", "PK_USE").size();
  TfmDbImport wizard(*data);
  ASSERT_TRUE(runAll(wizard));
  // Looked up in capitals: the source has "x", the live table gets "X".
  const int64_t x = keyOf("Users", "PK_USE", "NOM", "X");
  ASSERT_GT(x, 0);
  EXPECT_EQ(rows("Users", "PK_USE").size(), usersBefore + 1);
  EXPECT_EQ(wizard.counters().users, 1);
  // The page labels have to agree with the counters; the profession and the prescriber are also
  // counted once, though two patients came in.
  EXPECT_EQ(control<QLabel>(wizard, "labUser")->text(), "1");
  EXPECT_EQ(control<QLabel>(wizard, "labProf")->text(), "1");
  EXPECT_EQ(control<QLabel>(wizard, "labPres")->text(), "1");
  for (const auto& p : rows("Patient", "PK_PAT")) EXPECT_EQ(p.at("FK_USE").asInt64(), x);
  for (const auto& m : rows("Mesure", "PK_MES")) EXPECT_EQ(m.at("FK_USE").asInt64(), x);
  // A password kept as typed is cleared, as the upgrade clears them, and counted; the
  // login has such an account choose anew.
  EXPECT_EQ(rows("Users", "PK_USE").back().at("PASS_WD").asString(), "");
  // The cleared password must also be told in the log, with the number of accounts concerned, here
  // 1.
  const auto log = logTexts();
  EXPECT_NE(std::find(log.begin(), log.end(), "Users - mots de passe en clair effacés : 1"),
            log.end())
      << readFile(home() / TfmImportWizard::kLogName);
}

// A hash goes as the source has it: the same account logs in with the same password.
TEST_P(DbImportTest, AMergedPasswordHashIsKept) {
  MergeSource s = onePatient();
  const std::string hash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA";
  // Replaces the plain "secret" of onePatient(), so the only difference from the test above is the
  // form of the password.
  s.rows["Users"][0]["PASS_WD"] = Value(hash);
  write(s);
  TfmDbImport wizard(*data);
  ASSERT_TRUE(runAll(wizard));
  EXPECT_EQ(rows("Users", "PK_USE").back().at("PASS_WD").asString(), hash);
  // A kept hash must not be counted among the cleared passwords, so the notice has to be missing
  // altogether.
  EXPECT_FALSE(report(wizard).contains("mots de passe"));
}

TEST_P(DbImportTest, MeasurementKindsWithTheirAcquisitionPostureAndNormRows) {
  // Users is not among the tables emptied below. The source user is therefore appended in the
  // first pass only and found by name in the second, which is why the expected report differs
  // between the two.
  for (const bool normKnown : {true, false}) {
    SCOPED_TRACE(normKnown ? "N1 known" : "N1 unknown");
    for (const char* table : {"Mesure", "Data", "Posturo", "Norme", "Examen", "Patient"})
      ASSERT_OK(db().execute(std::string("DELETE FROM \"") + table + "\""));
    // A norm first, so that the live keys are not the source's.
    addRow(db(), "Norme", {{"NOM", Value("AUTRE")}});
    // Added after "AUTRE", so its key is not the 1 the source uses. Copying FK_Norm unchanged
    // would then miss this row. 0 means that the merge has to append the norm itself.
    const int64_t liveN1 = normKnown ? addRow(db(), "Norme", {{"NOM", Value("N1")}}) : 0;
    fs::remove_all(source());
    write(onePatient());
    TfmDbImport wizard(*data);
    ASSERT_TRUE(runAll(wizard)) << report(wizard).toStdString();
    // Nothing told but, when its user comes in (the first pass), the source user's
    // password kept as typed, cleared.
    EXPECT_EQ(report(wizard).toStdString(),
              normKnown ? "Users - mots de passe en clair effacés : 1" : "");
    const auto mesures = rows("Mesure", "PK_MES");
    const auto datas = rows("Data", "ID_Acq");
    const auto postures = rows("Posturo", "ID_Acq");
    ASSERT_EQ(mesures.size(), 3u);
    // Three measurements give two Data rows, from "C" and "S", and two Posturo rows, from "C" and
    // "W". Only "C" needs both.
    ASSERT_EQ(datas.size(), 2u) << "no Data row for W";
    ASSERT_EQ(postures.size(), 2u);
    // C: Posturo, Data whose VP is that key, Mesure on the Data key.
    EXPECT_EQ(postures[0].at("CodeType").asString(), "COUPLE");
    // VP is checked against the live posture key, not against the source's 1: the Posturo row has
    // to be stored first, so that its new key is known when the Data row is written.
    EXPECT_EQ(datas[0].at("VP").asInt64(), postures[0].at("ID_Acq").asInt64());
    EXPECT_EQ(mesures[0].at("FK_DAT").asInt64(), datas[0].at("ID_Acq").asInt64());
    EXPECT_TRUE(postures[0].at("FK_Norm").isNull() || postures[0].at("FK_Norm").asInt64() == 0);
    // W: Mesure on the Posturo key, the norm by name.
    EXPECT_EQ(mesures[1].at("FK_DAT").asInt64(), postures[1].at("ID_Acq").asInt64());
    // Read after the run, so it gives the live norm in the first pass and the appended one in the
    // second; the posture row must point to it in both.
    const int64_t n1 = keyOf("Norme", "PK_NORME", "NOM", "N1");
    EXPECT_EQ(postures[1].at("FK_Norm").asInt64(), n1);
    if (normKnown) {
      EXPECT_EQ(n1, liveN1);
      EXPECT_EQ(wizard.counters().norms, 0);
    } else {
      EXPECT_EQ(wizard.counters().norms, 1);
      const auto norm = rows("Norme", "PK_NORME").back();
      // An appended norm brings its values along, not just its name. A norm found by name is not
      // counted, as the branch above checks.
      EXPECT_EQ(norm.at("SURF_Min").asDouble(), 1.5);
      EXPECT_EQ(norm.at("AN02Y_Moy").asDouble(), 9.25);
    }
    // S: Data with the source VP, Mesure on it.
    EXPECT_EQ(datas[1].at("VP").asInt64(), 77);
    EXPECT_EQ(mesures[2].at("FK_DAT").asInt64(), datas[1].at("ID_Acq").asInt64());
  }
}

TEST_P(DbImportTest, ImagesAndZippedAsTheSourceHasThem) {
  struct Case {
    int level;
    int zipped;  // Zipped came at level 200: before it, 0
  };
  // onePatient() asks for Zipped 1 in both cases. At level 1 the column does not exist yet, so the
  // live row has to end up with 0.
  for (const Case c : {Case{310, 1}, Case{1, 0}}) {
    SCOPED_TRACE(c.level);
    for (const char* table : {"Mesure", "Data", "Posturo", "Examen", "Patient"})
      ASSERT_OK(db().execute(std::string("DELETE FROM \"") + table + "\""));
    fs::remove_all(source());
    MergeSource s = onePatient();
    s.level = c.level;
    write(s);
    TfmDbImport wizard(*data);
    ASSERT_TRUE(runAll(wizard));
    const auto datas = rows("Data", "ID_Acq");
    ASSERT_EQ(datas.size(), 2u) << report(wizard).toStdString();
    // The image bytes must be equal at both levels; the merge neither packs nor unpacks them,
    // whatever the flag says.
    EXPECT_EQ(datas[0].at("Data").asBytes(), pressureImages(3, 2304));
    EXPECT_EQ(datas[0].at("Zipped").asInt(), c.zipped);
  }
}

TEST_P(DbImportTest, AProtocolsNormKeyNamesTheLiveNormOfItsName) {
  // Takes a key before the merge appends "N1", so that the live key of "N1" differs from the
  // source's 1 and the last norm check means something.
  addRow(db(), "Norme", {{"NOM", Value("AUTRE")}});
  write(onePatient());
  TfmDbImport wizard(*data);
  ASSERT_TRUE(open(wizard));
  // Protocols come in only on request, so the box is ticked after the source is open and before
  // the import starts.
  control<QCheckBox>(wizard, "cbProtocoles")->setChecked(true);
  click(wizard, "btNextImport");
  const auto types = rows("Type", "PK_TYPE");
  ASSERT_EQ(types.size(), 1u) << report(wizard).toStdString();
  EXPECT_EQ(types[0].at("CODE").asString(), "P1");
  EXPECT_EQ(types[0].at("DUREE").asString(), "30");
  EXPECT_EQ(types[0].at("FK_NORM_1").asInt64(), keyOf("Norme", "PK_NORME", "NOM", "N1"));
  // Without this line a plain copy of the source key could pass unnoticed if "N1" happened to get
  // key 1 here too.
  EXPECT_NE(types[0].at("FK_NORM_1").asInt64(), 1);
  // The source gives no second norm; the link may be stored as null or as 0, and both count as
  // none.
  EXPECT_TRUE(types[0].at("FK_NORM_2").isNull() || types[0].at("FK_NORM_2").asInt64() == 0);
  EXPECT_EQ(wizard.counters().protocols, 1);
}

TEST_P(DbImportTest, TheAssessmentIsCopiedByFieldName) {
  MergeSource s = onePatient();
  // Has the source table list its fields in reverse, so a copy that went by position would put the
  // values into the wrong columns.
  s.reversed = {"Bilan"};
  // Text, number and boolean fields are mixed so that each kind of value is seen to survive the
  // copy.
  s.rows["Bilan"] = {{{"FK_EXA", Value(1)},
                      {"INTERRO", Value("Douleurs")},
                      {"PIED_G", Value("creux")},
                      {"GENOU_Q", Value("valgum")},
                      {"POINTURE", Value(41)},
                      {"USURE_AI_G", Value(true)}}};
  write(s);
  TfmDbImport wizard(*data);
  ASSERT_TRUE(runAll(wizard));
  const auto bilans = rows("Bilan", "PK_BIL");
  ASSERT_EQ(bilans.size(), 1u) << report(wizard).toStdString();
  EXPECT_EQ(bilans[0].at("FK_EXA").asInt64(), rows("Examen", "PK_EXA")[0].at("PK_EXA").asInt64());
  EXPECT_EQ(bilans[0].at("INTERRO").asString(), "Douleurs");
  EXPECT_EQ(bilans[0].at("PIED_G").asString(), "creux");
  EXPECT_EQ(bilans[0].at("GENOU_Q").asString(), "valgum");
  EXPECT_EQ(bilans[0].at("POINTURE").asInt(), 41);
  EXPECT_TRUE(bilans[0].at("USURE_AI_G").asBool());
}

TEST_P(DbImportTest, AnExerciseAlreadyThereIsToldNotAppended) {
  // Same name, first name and birth date as the source patient, so the merge attaches the source's
  // exercises to this row instead of appending a patient.
  const int64_t live = livePatient("MARTIN", "Paul", kAdultBirth);
  addRow(db(), "Jeu",
         {{"FK_PAT", Value(live)}, {"DATE_JEU", Value("12/01/2005")}, {"TIME", Value("10:00:00")}});
  MergeSource s = onePatient();
  // The first row repeats the date and time of the live exercise and has to be reported. The
  // second is a day later, so it is new and has to be appended.
  s.rows["Jeu"] = {
      {{"FK_PAT", Value(1)}, {"DATE_JEU", Value("12/01/2005")}, {"TIME", Value("10:00:00")}},
      {{"FK_PAT", Value(1)},
       {"DATE_JEU", Value("13/01/2005")},
       {"TIME", Value("11:00:00")},
       {"SCORE", Value("87")}}};
  write(s);
  TfmDbImport wizard(*data);
  ASSERT_TRUE(runAll(wizard));
  EXPECT_NE(report(wizard).toStdString().find("MARTIN 12/01/2005 10:00:00 : Exercice existant"),
            std::string::npos)
      << report(wizard).toStdString();
  const auto jeux = rows("Jeu", "PK_JEU");
  // One live row plus one new one; the repeated exercise would have made three.
  ASSERT_EQ(jeux.size(), 2u);
  EXPECT_EQ(jeux[1].at("SCORE").asString(), "87");
  EXPECT_EQ(jeux[1].at("FK_PAT").asInt64(), live);
  EXPECT_EQ(wizard.counters().exercises, 1);
}

TEST_P(DbImportTest, DocumentsTakeAFreeNameAndOnlyBareNamesAreRead) {
  MergeSource s = onePatient();
  // The three rows cover a file that exists, one that does not, and a name that climbs out of its
  // folder. TYPE selects the subfolder: 1 is Mails, 2 is Attached.
  s.rows["Docs"] = {{{"FK_PAT", Value(1)},
                     {"NOM", Value("lettre.PDF")},
                     {"TYPE", Value(1)},
                     {"FK_EXA", Value(1)}},
                    {{"FK_PAT", Value(1)}, {"NOM", Value("absent.pdf")}, {"TYPE", Value(2)}},
                    {{"FK_PAT", Value(1)}, {"NOM", Value("../x.pdf")}, {"TYPE", Value(1)}}};
  write(s);
  fs::create_directories(sourceMedia("Documents") / "Mails");
  fs::create_directories(sourceMedia("Documents") / "Attached");
  writeFile(sourceMedia("Documents") / "Mails" / "lettre.PDF", "courrier");
  // "../x.pdf" from Mails would be Documents/x.pdf.
  writeFile(sourceMedia("Documents") / "x.pdf", "hors dossier");
  TfmDbImport wizard(*data);
  fs::create_directories(liveDocuments("Mails"));
  // Occupies the name the merge would like to use. The copy has to become lettre_1.pdf, with the
  // extension in lower case, and this file has to keep its content.
  writeFile(liveDocuments("Mails") / "lettre.PDF", "déjà là");
  ASSERT_TRUE(runAll(wizard));
  const auto docs = rows("Docs", "PK_COURRIER");
  ASSERT_EQ(docs.size(), 1u) << report(wizard).toStdString();
  EXPECT_EQ(docs[0].at("NOM").asString(), "lettre_1.pdf");
  // CHEMIN holds the full path of the copy in the live folder, so it has to follow the new name as
  // well.
  EXPECT_EQ(docs[0].at("CHEMIN").asString(), (liveDocuments("Mails") / "lettre_1.pdf").string());
  EXPECT_EQ(docs[0].at("FK_EXA").asInt64(), rows("Examen", "PK_EXA")[0].at("PK_EXA").asInt64());
  EXPECT_EQ(readFile(liveDocuments("Mails") / "lettre_1.pdf"), "courrier");
  EXPECT_EQ(readFile(liveDocuments("Mails") / "lettre.PDF"), "déjà là");
  const std::string told = report(wizard).toStdString();
  EXPECT_NE(told.find("absent.pdf : Fichier introuvable !"), std::string::npos) << told;
  EXPECT_NE(told.find("../x.pdf : Fichier introuvable !"), std::string::npos) << told;
  // Looks in both places where the file could have landed: the one the climbing name leads to, and
  // Mails under its last part alone.
  EXPECT_FALSE(fs::exists(data->dataFolder() / "Documents" / "x.pdf"));
  EXPECT_FALSE(fs::exists(liveDocuments("Mails") / "x.pdf"));
}

// A merge is all or nothing: killed at ten points, nothing of it stays, not even a copied
// file; run again to its end it stores each source row once.
TEST_P(DbImportTest, AMergeKilledAnywhereStoresNothingAndThenEachRowOnce) {
  constexpr int kPatients = 12;
  MergeSource s = onePatient();
  s.rows["Patient"].clear();
  s.rows["Examen"].clear();
  s.rows["Mesure"].clear();
  s.rows["Docs"].clear();
  fs::create_directories(sourceMedia("Documents") / "Mails");
  writeFile(sourceMedia("Documents") / "Mails" / "lettre.rtf", "courrier");
  // Counts from 1 because p also serves as the source key: patient p owns examination p, and the
  // rows below refer to both by that number. It is the day of the month too, which is valid for 1
  // to 12.
  for (int p = 1; p <= kPatients; ++p) {
    s.rows["Patient"].push_back({{"NOM", Value("PATIENT" + std::to_string(p))},
                                 {"PRENOM", Value("Paul")},
                                 {"BIRTHDT", Value(kAdultBirth)},
                                 {"FK_USE", Value(1)}});
    s.rows["Examen"].push_back({{"FK_PAT", Value(p)}, {"DATE_EXA", Value(QDate(2004, 3, p))}});
    // All the measurements share the source's Data row 2, yet the merge stores an acquisition for
    // each, hence the twelve Data rows expected below.
    s.rows["Mesure"].push_back(
        {{"FK_EXA", Value(p)}, {"TYPE", Value("S")}, {"FK_DAT", Value(2)}, {"NBIMAGE", Value(1)}});
    // Every document names the same source file, so each copy needs a free name of its own and the
    // run ends with twelve files.
    s.rows["Docs"].push_back({{"FK_PAT", Value(p)},
                              {"FK_EXA", Value(p)},
                              {"NOM", Value("lettre.rtf")},
                              {"TYPE", Value(1)}});
  }
  write(s);
  // The lambda builds a wizard that stops at the given point, and the helper returns how many rows
  // each table gained once the merge has run to its end.
  const auto added = killedTenTimesThenRun(
      [](TF_Data& d, int at) { return std::make_unique<KilledAt<TfmDbImport>>(at, d); }, kPatients,
      source());
  EXPECT_EQ(added.at("Patient"), kPatients);
  EXPECT_EQ(added.at("Examen"), kPatients);
  EXPECT_EQ(added.at("Mesure"), kPatients);
  EXPECT_EQ(added.at("Data"), kPatients) << "no acquisition row without its measurement";
  EXPECT_EQ(added.at("Docs"), kPatients);
  EXPECT_EQ(added.at("Users"), 1);
  size_t letters = 0;
  for (const auto& entry : fs::directory_iterator(liveDocuments("Mails"))) {
    (void)entry;
    ++letters;
  }
  // A copy left behind by a killed run would make more than twelve files, and one overwritten by
  // another would make fewer.
  EXPECT_EQ(letters, static_cast<size_t>(kPatients));
  for (const auto& doc : rows("Docs", "PK_COURRIER"))
    EXPECT_EQ(readFile(doc.at("CHEMIN").asString()), "courrier");
}

// A document row the database refuses leaves no copied file; a source document that is
// a link is not followed, and IMPORT.log names it.
TEST_P(DbImportTest, ARefusedDocumentLeavesNoFileAndALinkIsNotFollowed) {
  MergeSource s = onePatient();
  // All three are TYPE 2 and so come from Attached. The good one is last, which shows that the
  // merge goes on after the refused row and the link.
  s.rows["Docs"] = {
      {{"FK_PAT", Value(1)},
       {"NOM", Value("refuse.pdf")},
       {"TYPE", Value(2)},
       {"FK_EXA", Value(1)}},
      {{"FK_PAT", Value(1)}, {"NOM", Value("lien.pdf")}, {"TYPE", Value(2)}, {"FK_EXA", Value(1)}},
      {{"FK_PAT", Value(1)},
       {"NOM", Value("garde.pdf")},
       {"TYPE", Value(2)},
       {"FK_EXA", Value(1)}}};
  write(s);
  const fs::path attached = sourceMedia("Documents") / "Attached";
  fs::create_directories(attached);
  writeFile(attached / "refuse.pdf", "refusé");
  writeFile(attached / "garde.pdf", "gardé");
  writeFile(home() / "secret.txt", "hors de la source");
  // The link has a bare name and a readable target, so only a check of the file's kind can stop
  // it; the target lies outside the source folder.
  fs::create_symlink(home() / "secret.txt", attached / "lien.pdf");
  // Makes the database refuse just this one row. The message has to turn up in the log, as the
  // last check verifies.
  refuseAppends("Docs", "NOM", "refuse.pdf", "document refusé");
  TfmDbImport wizard(*data);
  ASSERT_TRUE(runAll(wizard));
  const auto docs = rows("Docs", "PK_COURRIER");
  ASSERT_EQ(docs.size(), 1u) << report(wizard).toStdString();
  EXPECT_EQ(docs[0].at("NOM").asString(), "garde.pdf");
  EXPECT_EQ(readFile(liveDocuments("Attached") / "garde.pdf"), "gardé");
  EXPECT_FALSE(fs::exists(liveDocuments("Attached") / "refuse.pdf"))
      << "the copy went with its row";
  EXPECT_FALSE(fs::exists(liveDocuments("Attached") / "lien.pdf"));
  const std::string log = readFile(home() / TfmImportWizard::kLogName);
  EXPECT_NE(log.find((attached / "lien.pdf").string() + " : Lien symbolique ignoré"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("document refusé"), std::string::npos) << log;
}

TEST_P(DbImportTest, ADocumentOfAPatientWithoutExaminationsHasNoExamination) {
  MergeSource s = onePatient();
  // Becomes source patient 2 and has no examination.
  s.rows["Patient"].push_back({{"NOM", Value("SEUL")}, {"PRENOM", Value("Lou")}});
  // The row claims examination 1, which belongs to patient 1. The merge has to drop that link but
  // still store the document for patient 2.
  s.rows["Docs"] = {
      {{"FK_PAT", Value(2)}, {"NOM", Value("a.pdf")}, {"TYPE", Value(1)}, {"FK_EXA", Value(1)}}};
  write(s);
  fs::create_directories(sourceMedia("Documents") / "Mails");
  writeFile(sourceMedia("Documents") / "Mails" / "a.pdf", "a");
  TfmDbImport wizard(*data);
  ASSERT_TRUE(runAll(wizard));
  const auto docs = rows("Docs", "PK_COURRIER");
  ASSERT_EQ(docs.size(), 1u) << report(wizard).toStdString();
  EXPECT_TRUE(docs[0].at("FK_EXA").isNull() || docs[0].at("FK_EXA").asInt64() == 0)
      << "never another patient's examination";
  EXPECT_EQ(docs[0].at("FK_PAT").asInt64(), keyOf("Patient", "PK_PAT", "NOM", "SEUL"));
}

TEST_P(DbImportTest, AnExistingPatientsNewExaminationsCarryItsOwnUser) {
  // A user other than the source's "x", so it shows whose user the new rows take.
  const int64_t own = addRow(db(), "Users", {{"NOM", Value("PROPRE")}});
  const int64_t live = addRow(db(), "Patient",
                              {{"NOM", Value("MARTIN")},
                               {"PRENOM", Value("Paul")},
                               {"BIRTHDT", Value(kAdultBirth)},
                               {"FK_USE", Value(own)}});
  MergeSource s = onePatient();
  write(s);
  TfmDbImport wizard(*data);
  ASSERT_TRUE(runAll(wizard));
  EXPECT_NE(report(wizard).toStdString().find("MARTIN Paul : Patient existant"), std::string::npos);
  const auto exams = rows("Examen", "PK_EXA");
  ASSERT_EQ(exams.size(), 1u);
  EXPECT_EQ(exams[0].at("FK_PAT").asInt64(), live);
  EXPECT_EQ(exams[0].at("FK_USE").asInt64(), own);
  // The measurements follow the live patient's user as well; the source user must not slip in
  // through them.
  for (const auto& m : rows("Mesure", "PK_MES")) EXPECT_EQ(m.at("FK_USE").asInt64(), own);
  EXPECT_EQ(wizard.counters().existingPatients, 1);
}

TEST_P(DbImportTest, ThePracticeRecordAndTheProtocolsWhenTicked) {
  addRow(db(), "Clefs", {{"Nom", Value("Cabinet Live")}});
  // Lower case on purpose: the source's "P1" has to be recognised as the same protocol.
  addRow(db(), "Type", {{"CODE", Value("p1")}});
  MergeSource s = onePatient();
  s.rows["Type"].push_back({{"CODE", Value("P2")}, {"DUREE", Value("20")}});
  write(s);
  TfmDbImport wizard(*data);
  ASSERT_TRUE(open(wizard));
  control<QCheckBox>(wizard, "cbCabinet")->setChecked(true);
  control<QCheckBox>(wizard, "cbProtocoles")->setChecked(true);
  click(wizard, "btNextImport");
  const auto clefs = rows("Clefs", "Nom");
  // The practice record is replaced, not added to: one row before and one after, now with the
  // source's values.
  ASSERT_EQ(clefs.size(), 1u);
  EXPECT_EQ(clefs[0].at("Nom").asString(), "Cabinet Source");
  EXPECT_EQ(clefs[0].at("Web").asString(), "www.source.fr");
  EXPECT_NE(report(wizard).toStdString().find("P1 : Protocole existant"), std::string::npos)
      << report(wizard).toStdString();
  const auto types = rows("Type", "PK_TYPE");
  // The live "p1" plus the new "P2"; the known protocol is reported and left out.
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(types[1].at("CODE").asString(), "P2");
}

TEST_P(DbImportTest, WithoutTheOptionalTablesTheirCountsHideAndTheRunGoesOn) {
  MergeSource s = onePatient();
  s.absent = {"Posturo", "Norme", "Bilan", "Docs", "Jeu", "Type"};
  // Keeps the first measurement only and turns it into a static one, which needs just a Data row.
  // Kinds "C" and "W" would need the missing Posturo table.
  s.rows["Mesure"].resize(1);
  s.rows["Mesure"][0]["TYPE"] = Value("S");
  write(s);
  TfmDbImport wizard(*data);
  ASSERT_TRUE(open(wizard));
  // isVisibleTo() tells whether a control would show if the wizard did, so the check does not
  // depend on a window being open on screen.
  for (const char* hidden : {"dbCountType", "dbCountJeu", "dbCountNorme", "cbProtocoles"})
    EXPECT_FALSE(control<QWidget>(wizard, hidden)->isVisibleTo(&wizard)) << hidden;
  for (const char* shown : {"dbCountPath", "dbCountPres", "dbCountProf", "dbCountUser"})
    EXPECT_TRUE(control<QWidget>(wizard, shown)->isVisibleTo(&wizard)) << shown;
  // These counts describe the source and stand on the page before anything is imported.
  EXPECT_EQ(control<QLabel>(wizard, "dbCountUser")->text(), "1");
  EXPECT_EQ(control<QLabel>(wizard, "dbCountPat")->text(), "1");
  click(wizard, "btNextImport");
  EXPECT_EQ(rows("Mesure", "PK_MES").size(), 1u) << report(wizard).toStdString();
  EXPECT_EQ(wizard.counters().patients, 1);
}

TEST_P(DbImportTest, NoticesOfMissingVideoAndDocumentFolders) {
  struct Case {
    const char* name;
    bool movies, documents;
  };
  const Case cases[] = {{"both there", true, true},
                        {"movies missing", false, true},
                        {"Documents missing", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the media folders together with the database, since they lie beside it; the folders
    // of the previous case would otherwise hide a notice.
    fs::remove_all(home() / "autre");
    MergeSource s = onePatient();
    s.rows["Docs"] = {};
    write(s);
    if (c.movies) fs::create_directories(sourceMedia("movies"));
    if (c.documents) fs::create_directories(sourceMedia("Documents"));
    TfmDbImport wizard(*data);
    ASSERT_TRUE(open(wizard));
    EXPECT_EQ(control<QLabel>(wizard, "lbNotice")->isVisibleTo(&wizard), !c.movies);
    // The text is set whether or not the notice shows, so it is checked in every case.
    EXPECT_EQ(control<QLabel>(wizard, "lbNotice")->text(), "Les vidéos ne seront pas importées !");
    EXPECT_EQ(control<QLabel>(wizard, "lbNoticeDocs")->isVisibleTo(&wizard), !c.documents);
    EXPECT_EQ(control<QLabel>(wizard, "lbNoticeDocs")->text(),
              "Les courriers ne seront pas importés !");
    // One warning picture serves both notices, so it shows as soon as either folder is missing.
    EXPECT_EQ(control<QLabel>(wizard, "imgWarning")->isVisibleTo(&wizard),
              !c.movies || !c.documents);
  }
}

TEST_P(DbImportTest, ASecondRunFindsEveryPatientButAppendsTheExaminationsAgain) {
  write(onePatient());
  for (int run = 1; run <= 2; ++run) {
    TfmDbImport wizard(*data);
    ASSERT_TRUE(runAll(wizard));
    // 0 on the first run and 1 on the second: each run has its own wizard, whose counters start
    // afresh.
    EXPECT_EQ(wizard.counters().existingPatients, run - 1);
    EXPECT_EQ(wizard.counters().users, run == 1 ? 1 : 0);
  }
  EXPECT_EQ(rows("Patient", "PK_PAT").size(), 1u);
  // Examinations are not compared with the live ones, so a second run doubles them, from 1 to 2,
  // and their measurements from 3 to 6.
  EXPECT_EQ(rows("Examen", "PK_EXA").size(), 2u);
  EXPECT_EQ(rows("Mesure", "PK_MES").size(), 6u);
  EXPECT_EQ(rows("Path", "PK_PTH").size(), 1u) << "found by name the second time";
  const auto log = logTexts();
  EXPECT_NE(std::find(log.begin(), log.end(), "MARTIN Paul : Patient existant"), log.end());
}

TEST_P(DbImportTest, ARefusedUserLeavesItsPatientWithoutUser) {
  // The refusal is set on "X", the name as it is stored, while the message looked for below has
  // the source's "x".
  refuseAppends("Users", "NOM", "X", "utilisateur refusé");
  write(onePatient());
  TfmDbImport wizard(*data);
  ASSERT_TRUE(runAll(wizard));
  EXPECT_NE(report(wizard).toStdString().find("Ajout de l'utilisateur : x\n"), std::string::npos)
      << report(wizard).toStdString();
  const auto patients = rows("Patient", "PK_PAT");
  ASSERT_EQ(patients.size(), 1u);
  EXPECT_TRUE(patients[0].at("FK_USE").isNull() || patients[0].at("FK_USE").asInt64() == 0);
  // A missing user does not stop the patient's data: all three measurements still come in.
  EXPECT_EQ(rows("Mesure", "PK_MES").size(), 3u);
}

TEST_P(DbImportTest, AFailedPatientSkipsItsDependantsEachReported) {
  refuseAppends("Patient", "NOM", "MARTIN", "patient refusé");
  MergeSource s = onePatient();
  // An exercise hangs on the patient directly, not through an examination, so its failure has to
  // be reported on its own.
  s.rows["Jeu"] = {{{"FK_PAT", Value(1)}, {"DATE_JEU", Value("12/01/2005")}}};
  write(s);
  TfmDbImport wizard(*data);
  ASSERT_TRUE(runAll(wizard));
  const std::string told = report(wizard).toStdString();
  EXPECT_NE(told.find("Erreur à l'importation du patient : MARTIN Paul"), std::string::npos)
      << told;
  // The number in the message is the source key of the examination, and the line after it gives
  // the reason.
  EXPECT_NE(told.find("Erreur à l'importation de l'examen : 1\nPatient non importé"),
            std::string::npos)
      << told;
  EXPECT_NE(told.find("Erreur à l'importation de l'exercice : 1"), std::string::npos) << told;
  // Mesure is checked although no message for it is looked for: with its examination skipped, it
  // must not appear either.
  for (const char* table : {"Patient", "Examen", "Mesure", "Jeu"})
    EXPECT_TRUE(rows(table, table == std::string("Jeu") ? "PK_JEU" : "FK_USE").empty()) << table;
}

TEST_P(DbImportTest, VideosOnlyUnderBareNamesFromTheMoviesFolder) {
  MergeSource s = onePatient();
  // Index 2 is the static measurement. Its left video has a bare name; the right one points
  // outside the movies folder, where a real file waits.
  s.rows["Mesure"][2]["VIDEO_LEFT"] = Value("gauche.avi");
  s.rows["Mesure"][2]["VIDEO_RIGHT"] = Value("../droite.avi");
  write(s);
  fs::create_directories(sourceMedia("movies"));
  writeFile(sourceMedia("movies") / "gauche.avi", "LEFT");
  writeFile(home() / "autre" / "droite.avi", "hors dossier");
  // Appends to the existing settings so that they stay in force, and does so before the wizard is
  // built. With LastIndex 4, the first copied video becomes media4.avi.
  writeFile(home() / "Vard.INI", readFile(home() / "Vard.INI") + "[Video]\nLastIndex=4\n");
  TfmDbImport wizard(*data);
  ASSERT_TRUE(runAll(wizard));
  const auto m = rows("Mesure", "PK_MES");
  ASSERT_EQ(m.size(), 3u) << report(wizard).toStdString();
  EXPECT_EQ(m[2].at("VIDEO_LEFT").asString(), "media4.avi");
  EXPECT_EQ(m[2].at("VIDEO_RIGHT").asString(), "") << "not a bare file name";
  EXPECT_EQ(readFile(data->dataFolder() / "Movies" / "media4.avi"), "LEFT");
  // Exactly one file in the live folder: the rejected video was not copied under some other name.
  EXPECT_EQ(std::distance(fs::directory_iterator(data->dataFolder() / "Movies"),
                          fs::directory_iterator()),
            1);
}

// Tests written with TEST_P run only for parameters given to their suite, and this line supplies
// them; a test added above needs nothing more.
HARVEL_BOTH_ENGINES(DbImportTest);

}  // namespace
}  // namespace harvel::testing

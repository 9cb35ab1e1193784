// The patient exchange file: what the export writes and what the import makes of it.
#include "exchange/tests/exchange_file_fixture.h"

namespace vard99::testing {
namespace {

using platform::db::ResultSet;

// Every TEST_P below runs once for each database parameter. Most of them export from the fixture's
// own database and import the file again, either into that database or into a second one.
class ExchangeRoundTrip : public ExchangeFileTest {
 protected:
  // Runs a query without parameters. A failed query is only recorded, because ASSERT_* cannot be
  // used in a function that returns a value, and the rows then come back empty. That is why
  // callers assert the row count before they index into the result.
  std::vector<std::vector<Value>> Rows(platform::db::Database& d, const std::string& sql) {
    ResultSet rs;
    const auto s = d.query(sql, {}, &rs);
    EXPECT_TRUE(s.ok()) << s.message();
    return rs.rows;
  }
};

TEST_P(ExchangeRoundTrip, AFreshInstallationGetsThePatientWithEverythingButTheWalkwaySteps) {
  AddPatient();
  const fs::path file = home_ / "Dupré_Hélène.VDI";
  const auto out = Export({exam1_, exam2_}, file);
  ASSERT_GT(out.files, 0) << out.error;
  EXPECT_EQ(out.exams, 2);
  EXPECT_EQ(out.measures, 4);

  // Three media and document names plus seven tables of three files each, so 24 entries; TmpPat,
  // for example, gives TmpPat.DB, TmpPat.PX and TmpPat.MB.
  std::vector<std::string> expected = {"lettre.RTF", "media2.avi", "radio.pdf"};
  for (const char* t : {"TmpPat", "TmpExa", "TmpBilan", "TmpDocs", "TmpMes", "TmpData", "TmpPosturo"})
    for (const char* ext : {".DB", ".PX", ".MB"}) expected.push_back(std::string(t) + ext);
  // The comparison is element by element, so the order counts. Sorting is by byte value, which
  // puts the upper-case Tmp names before lettre.RTF.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(EntriesOf(file), expected) << "bare names: the tables, the video, the documents";

  std::string why;
  // The second installation uses the same database parameter as the first. It has to outlive d,
  // which is only a reference into it.
  auto other = schema::TestDatabase::create(GetParam(), true, &why);
  ASSERT_TRUE(other) << why;
  const fs::path there = other->folder() / "there";
  // The counter at 9 decides the new name of the imported video: media2.avi of the file becomes
  // media9.avi here, and the counter moves on to 10.
  WriteFile(there / "kostra.ini", "[Video]\nLastIndex=9\n");
  platform::db::Database& d = other->db();
  // A posture row already there: the coupled measurement's posture row gets a new key.
  { platform::db::Table t(d); ASSERT_TRUE(t.open("Posturo").ok()); ASSERT_TRUE(t.append().ok()); ASSERT_TRUE(t.post().ok()); }

  const auto in = ReadExchangeFile(d, file, ImportSettings(there), {});
  ASSERT_TRUE(in.ok) << in.error;
  EXPECT_EQ(in.nom, "Dupré");
  EXPECT_EQ(in.exams, 2);
  EXPECT_EQ(in.measures, 4);
  // Nothing is asked, since this patient comes with both a shoe size and a height; the test with
  // neither is further down.
  EXPECT_TRUE(questions_.empty());

  // The checks below address columns by position, so a change to this list shifts their indices.
  const auto pat = Rows(d, "SELECT \"PK_PAT\", \"NOM\", \"PRENOM\", \"BIRTHDT\", \"NOTE\", \"FK_USE\" FROM \"Patient\" WHERE \"NOM\" = 'Dupré'");
  ASSERT_EQ(pat.size(), 1u);
  EXPECT_EQ(pat[0][2].asString(), "Hélène");
  EXPECT_EQ(pat[0][3].asDate(), QDate(1970, 5, 17));
  EXPECT_EQ(pat[0][4].asString(), std::string(400, 'n'));
  EXPECT_EQ(pat[0][5].asInt(), 2) << "the importing user";

  // Ordering by key makes exams[0] the first examination exported, provided the import inserts
  // them in the order of the export.
  const auto exams = Rows(d, "SELECT \"PK_EXA\", \"INTITULE\", \"FK_PAT\", \"FK_PRE\", \"TAILLE\" FROM \"Examen\" ORDER BY \"PK_EXA\"");
  ASSERT_EQ(exams.size(), 2u);
  EXPECT_EQ(exams[0][1].asString(), "Bilan");
  // Links are compared with keys read back from this database and not with the exporter's, because
  // the import gives out keys of its own.
  EXPECT_EQ(exams[0][2].asInt64(), pat[0][0].asInt64());
  EXPECT_TRUE(exams[0][3].isNull()) << "the correspondent is not taken over";
  EXPECT_EQ(exams[0][4].asString(), "165") << "an empty height comes from the patient";

  const auto bilan = Rows(d, "SELECT \"FK_EXA\", \"PIED_G\", \"DETAIL\", \"CHAUSS_SPORT\" FROM \"Bilan\"");
  ASSERT_EQ(bilan.size(), 1u);
  EXPECT_EQ(bilan[0][0].asInt64(), exams[0][0].asInt64());
  EXPECT_EQ(bilan[0][2].asString(), "détail");
  EXPECT_TRUE(bilan[0][3].asBool());

  // The inner join also checks FK_DAT: a measurement whose data row was missing would drop out of
  // the result and the count of 4 would fail.
  const auto mes = Rows(d, "SELECT m.\"TYPE\", m.\"FK_EXA\", m.\"VIDEO_LEFT\", d.\"Data\", d.\"Zipped\", d.\"VP\", d.\"I3\" "
                           "FROM \"Mesure\" m JOIN \"Data\" d ON d.\"ID_Acq\" = m.\"FK_DAT\" ORDER BY m.\"PK_MES\"");
  ASSERT_EQ(mes.size(), 4u) << "no walkway step";
  EXPECT_EQ(mes[0][0].asString(), "S");
  EXPECT_EQ(mes[0][2].asString(), "media9.avi");
  EXPECT_EQ(ReadFile(there / "Movies" / "media9.avi"), "RIFF video");
  EXPECT_EQ(mes[0][3].asBytes(), staticImages_);
  // The compressed block has to arrive byte for byte together with its flag. Either one changed
  // alone would make the data unreadable.
  EXPECT_EQ(mes[1][3].asBytes(), zipped_);
  EXPECT_EQ(mes[1][4].asInt(), 1) << "Zipped kept";
  EXPECT_EQ(mes[1][6].asInt(), 7);
  EXPECT_EQ(mes[2][0].asString(), "C");
  // The condition on Data leaves out the blank posture row appended before the import.
  const auto post = Rows(d, "SELECT \"ID_Acq\", \"Data\", \"Taille\", \"FK_Norm\" FROM \"Posturo\" WHERE \"Data\" IS NOT NULL");
  ASSERT_EQ(post.size(), 1u);
  // For a coupled measurement VP holds the key of its posture row. The blank row already occupies
  // key 1, so the imported row needs another key, and VP has to follow it.
  EXPECT_EQ(mes[2][5].asInt64(), post[0][0].asInt64()) << "coupled VP re-keyed";
  EXPECT_NE(post[0][0].asInt64(), 1);
  EXPECT_EQ(post[0][1].asBytes(), samples_);
  EXPECT_EQ(post[0][2].asString(), "165") << "an empty height comes from the examination";
  EXPECT_TRUE(post[0][3].isNull());
  // The last measurement belongs to the second examination, which shows that each measurement is
  // linked through its own examination and not simply to the first one.
  EXPECT_EQ(mes[3][1].asInt64(), exams[1][0].asInt64());

  const auto docs = Rows(d, "SELECT \"NOM\", \"TYPE\", \"FK_PAT\", \"CHEMIN\" FROM \"Docs\" ORDER BY \"PK_COURRIER\"");
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(docs[0][0].asString(), "lettre.RTF");
  // CHEMIN holds the full path inside the importing installation. The letter goes to Mails, the
  // other document to Attached.
  EXPECT_EQ(docs[0][3].asString(), (there / "Mails" / "lettre.RTF").string());
  EXPECT_EQ(ReadFile(there / "Attached" / "radio.pdf"), "%PDF radio");
  EXPECT_EQ(platform::IniFile(there / "kostra.ini").readInteger("Video", "LastIndex", 0), 10);
  EXPECT_TRUE(FilesUnder(there / "data.bak").empty()) << "the unpack folder is removed";
}

TEST_P(ExchangeRoundTrip, OneExaminationKeepsThePatientKeyItWasGivenOrLinksToTheFilesPatient) {
  AddPatient();
  // Without the keep flag the examination is linked to key 1, the patient row of the file itself;
  // with it, FK_PAT stays the key used in the exporting database.
  const struct {
    bool keep;
    int64_t fkPat;
  } cases[] = {{false, 1}, {true, patient_}};
  for (const auto& c : cases) {
    // Both rounds write to the same path, so the second export meets the archive of the first.
    const fs::path file = home_ / "one.VDI";
    ASSERT_GT(Export({exam2_}, file, c.keep).files, 0);
    QTemporaryDir dir;
    ASSERT_GT(platform::archive::extractArchive(file, dir.path().toStdString(), {}, nullptr, nullptr), 0);
    // The table is read straight from the unpacked archive, so the check sees what the export
    // wrote and does not depend on the import.
    const auto exa = platform::paradox::readTable(fs::path(dir.path().toStdString()) / "TmpExa.DB", nullptr);
    ASSERT_TRUE(exa);
    ASSERT_EQ(exa->rows.size(), 1u) << "the second export holds its own rows only";
    EXPECT_EQ(exa->value(exa->rows[0], "FK_PAT").asInt64(), c.fkPat) << c.keep;
    EXPECT_EQ(exa->value(exa->rows[0], "INTITULE").asString(), "Suivi");
  }
}

TEST_P(ExchangeRoundTrip, AnExistingPatientKeepsItsRowAndGetsTheExaminations) {
  AddPatient();
  const fs::path file = home_ / "x.VDI";
  // The export has to come before the update: the file keeps the old spelling and address while
  // the database moves on to the new ones.
  ASSERT_GT(Export({exam2_}, file).files, 0);
  // The same patient, spelt in other letter case, already holds another address.
  ASSERT_OK(db().execute("UPDATE \"Patient\" SET \"NOM\" = 'DUPRÉ', \"PRENOM\" = 'hélène', \"ADRESSE\" = 'ici'"));
  const int64_t before = count("Patient");
  const auto in = ReadExchangeFile(db(), file, ImportSettings(home_ / "here"), {});
  ASSERT_TRUE(in.ok) << in.error;
  EXPECT_EQ(count("Patient"), before);
  // The address set after the export survives, so the row found was not overwritten with the
  // values of the file.
  EXPECT_EQ(texts("SELECT \"ADRESSE\" FROM \"Patient\" WHERE \"NOM\" = 'DUPRÉ'"), std::vector<std::string>{"ici"});
  // Two examinations from AddPatient plus the imported one. The second examination is stored again
  // although it is already there.
  EXPECT_EQ(count("Examen"), 3);
}

TEST_P(ExchangeRoundTrip, AMissingShoeSizeOrHeightIsAskedBeforeWriting) {
  // Neither POINTURE nor TAILLE is given, which is what triggers the two questions.
  patient_ = add("Patient", {{"NOM", "Morel"}, {"PRENOM", "Luc"}});
  exam1_ = add("Examen", {{"FK_PAT", patient_}, {"INTITULE", "x"}});
  const fs::path file = home_ / "x.VDI";
  ASSERT_GT(Export({exam1_}, file).files, 0);
  // With both tables emptied the import has to create the patient instead of finding the existing
  // one.
  ASSERT_OK(db().execute("DELETE FROM \"Examen\""));
  ASSERT_OK(db().execute("DELETE FROM \"Patient\""));
  // An empty answer list stands for a user who cancels both questions. The import still succeeds
  // and the two fields stay empty.
  const struct {
    const char* what;
    std::vector<std::string> answers;
    std::string pointure, taille;
  } cases[] = {{"both cancelled", {}, "", ""}, {"both answered", {"41", "180"}, "41", "180"}};
  for (const auto& c : cases) {
    answers_ = c.answers;
    // The fixture collects questions across imports, so the list is cleared to compare those of
    // this round alone.
    questions_.clear();
    ASSERT_TRUE(ReadExchangeFile(db(), file, ImportSettings(home_ / "here"), {}).ok) << c.what;
    // Both questions are expected in both rounds, shoe size first: cancelling the first does not
    // suppress the second.
    EXPECT_EQ(questions_, (std::vector<std::string>{
                              "La POINTURE du patient est obligatoire. Merci de renseigner ce champ.",
                              "La TAILLE du patient est obligatoire. Merci de renseigner ce champ."}))
        << c.what;
    EXPECT_EQ(texts("SELECT \"POINTURE\" FROM \"Patient\""), std::vector<std::string>{c.pointure}) << c.what;
    EXPECT_EQ(texts("SELECT \"TAILLE\" FROM \"Patient\""), std::vector<std::string>{c.taille}) << c.what;
    // The patient is removed again, otherwise the next round would find the one stored by this
    // round.
    ASSERT_OK(db().execute("DELETE FROM \"Examen\""));
    ASSERT_OK(db().execute("DELETE FROM \"Patient\""));
  }
}

// A row of a table of the exchange file: the values named, the other fields empty.
platform::paradox::Row row(const platform::db::TableDef& def, std::map<std::string, Value> v) {
  platform::paradox::Row r;
  // Values are placed in the field order of the definition. A name in v that the definition lacks
  // is dropped without notice, so a misspelt field shows up only as an empty value.
  for (const auto& f : def.fields) r.push_back(v.count(f.name) ? v[f.name] : Value());
  return r;
}

TEST_P(ExchangeRoundTrip, AFileWithoutAssessmentsDocumentsOrPostureTablesImports) {
  const auto& pat = ExchangeTableDef(kTmpPat);
  const auto& exa = ExchangeTableDef(kTmpExa);
  const auto& mes = ExchangeTableDef(kTmpMes);
  const auto& data = ExchangeTableDef(kTmpData);
  const fs::path file = home_ / "old.VDI";
  // Only four tables are packed; TmpBilan, TmpDocs and TmpPosturo are absent from the archive
  // altogether, not merely empty.
  WriteRawFile(file, {{pat, {row(pat, {{"PK_PAT", 1}, {"NOM", "Ancien"}, {"POINTURE", "40"}, {"TAILLE", "170"}})}},
                      {exa, {row(exa, {{"PK_EXA", 1}, {"FK_PAT", 1}, {"INTITULE", "e"}})}},
                      {mes, {row(mes, {{"PK_MES", 1}, {"FK_EXA", 1}, {"TYPE", "S"}, {"FK_DAT", 1}})}},
                      {data, {row(data, {{"ID_Acq", 1}, {"Data", Images(1, 2304, 9)}})}}});
  const auto in = ReadExchangeFile(db(), file, ImportSettings(home_ / "here"), {});
  ASSERT_TRUE(in.ok) << in.error;
  EXPECT_EQ(in.measures, 1);
  EXPECT_EQ(count("Bilan"), 0);
  EXPECT_EQ(count("Docs"), 0);
}

TEST_P(ExchangeRoundTrip, AnEntryOutsideTheUnpackFolderFailsTheImportAndWritesNothing) {
  AddPatient();
  const fs::path good = home_ / "good.VDI";
  ASSERT_GT(Export({exam1_}, good).files, 0);
  // The patient is already stored, so the counts are compared with this snapshot and not with
  // zero.
  const auto tablesBefore = std::vector<int64_t>{count("Patient"), count("Examen"), count("Mesure"), count("Data")};
  const fs::path here = home_ / "here";
  const auto filesBefore = FilesUnder(home_);
  const struct {
    const char* what;
    std::string name;
    bool link;
  } cases[] = {{"a parent folder", "../kostra.ini", false},
               {"an absolute name", (home_ / "kostra.ini").string(), false},
               {"a link", "kostra.ini", true}};
  for (const auto& c : cases) {
    const fs::path bad = home_ / "bad.VDI";
    // Each round starts from the intact export, because closing the archive below writes the extra
    // entry into bad.VDI itself.
    fs::copy_file(good, bad, fs::copy_options::overwrite_existing);
    int err = 0;
    zip_t* z = zip_open(bad.c_str(), 0, &err);
    ASSERT_TRUE(z);
    // libzip reads the buffer only when the archive is closed, so the text has to live until then;
    // the last argument 0 of zip_source_buffer tells it not to free the memory. The size minus one
    // leaves out the terminating zero.
    static const char kText[] = "[Video]\nLastIndex=666\n";
    const zip_int64_t i = zip_file_add(z, c.name.c_str(), zip_source_buffer(z, kText, sizeof kText - 1, 0), 0);
    ASSERT_GE(i, 0);
    // On Unix the file mode sits in the upper 16 bits of the external attributes. 0120777 is the
    // symbolic link type 0120000 with permissions 0777, so shifted by 16 it gives 0xA1FF0000.
    if (c.link) zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, 0120777u << 16);
    // The entry reaches the disk only with this close, so the import has to come after it.
    ASSERT_EQ(zip_close(z), 0);

    const auto in = ReadExchangeFile(db(), bad, ImportSettings(here / "sub"), {});
    EXPECT_FALSE(in.ok) << c.what;
    EXPECT_EQ((std::vector<int64_t>{count("Patient"), count("Examen"), count("Mesure"), count("Data")}), tablesBefore) << c.what;
    // bad.VDI was not there when filesBefore was taken, so it has to go before the folders are
    // listed again.
    fs::remove(bad);
    auto after = FilesUnder(home_);
    // Names starting with here/sub, the import's own folder, are left out of the comparison:
    // here/sub/data.bak is ignored while here/kostra.ini still counts.
    after.erase(std::remove_if(after.begin(), after.end(), [](const std::string& n) { return n.rfind("here/sub", 0) == 0; }), after.end());
    EXPECT_EQ(after, filesBefore) << c.what;
    // The added entry carries 666; the value 4 shows that the settings file beside the import's
    // folder was not replaced.
    EXPECT_EQ(platform::IniFile(here / "kostra.ini").readInteger("Video", "LastIndex", 0), 4) << c.what;
  }
}

TEST_P(ExchangeRoundTrip, AFailureAfterTheSecondMeasurementLeavesDatabaseAndFoldersAsBefore) {
  // The third measurement carries a count the live table cannot hold.
  auto mesDef = ExchangeTableDef(kTmpMes);
  // mesDef is a copy, so only this file gets NBIMAGE as text. The ten characters have room for
  // "beaucoup", while the "1" of the first two rows can still be converted.
  for (auto& f : mesDef.fields)
    if (f.name == "NBIMAGE") f = {"NBIMAGE", platform::db::FieldType::Alpha, 10};
  const auto& pat = ExchangeTableDef(kTmpPat);
  const auto& exa = ExchangeTableDef(kTmpExa);
  const auto& data = ExchangeTableDef(kTmpData);
  QTemporaryDir media;
  // The first measurement names this video, so the failing import also involves a media file and
  // the check on Movies at the end has something to catch.
  const fs::path video = fs::path(media.path().toStdString()) / "v.avi";
  WriteFile(video, "RIFF");
  const fs::path file = home_ / "broken.VDI";
  WriteRawFile(file,
               {{pat, {row(pat, {{"PK_PAT", 1}, {"NOM", "Neuf"}, {"POINTURE", "40"}, {"TAILLE", "170"}})}},
                {exa, {row(exa, {{"PK_EXA", 1}, {"FK_PAT", 1}})}},
                {mesDef, {row(mesDef, {{"PK_MES", 1}, {"FK_EXA", 1}, {"TYPE", "S"}, {"FK_DAT", 1}, {"NBIMAGE", "1"}, {"VIDEO_LEFT", "v.avi"}}),
                          row(mesDef, {{"PK_MES", 2}, {"FK_EXA", 1}, {"TYPE", "S"}, {"FK_DAT", 1}, {"NBIMAGE", "1"}}),
                          row(mesDef, {{"PK_MES", 3}, {"FK_EXA", 1}, {"TYPE", "S"}, {"FK_DAT", 1}, {"NBIMAGE", "beaucoup"}})}},
                {data, {row(data, {{"ID_Acq", 1}, {"Data", Images(1, 2304, 9)}})}}},
               {video});
  const auto filesBefore = FilesUnder(home_ / "here");
  const auto in = ReadExchangeFile(db(), file, ImportSettings(home_ / "here"), {});
  ASSERT_FALSE(in.ok);
  // Patient and examination are undone too, not just the measurement that failed: the import is
  // stored whole or not at all.
  EXPECT_EQ(count("Patient"), 0);
  EXPECT_EQ(count("Examen"), 0);
  EXPECT_EQ(count("Mesure"), 0);
  EXPECT_EQ(count("Data"), 0);
  auto after = FilesUnder(home_ / "here");
  // FilesUnder lists folders as well as files, which is why two empty folders raise the count by
  // 2.
  EXPECT_EQ(after.size(), filesBefore.size() + 2) << "the movies folder and the unpack root remain, empty";
  EXPECT_TRUE(FilesUnder(home_ / "here" / "Movies").empty());
}

TEST_P(ExchangeRoundTrip, FolderModeLinksToThePatientKeyOfTheFileAndRefusesAnUnknownOne) {
  AddPatient();
  const fs::path file = home_ / "x.VDI";
  // Exported with the keep flag, so FK_PAT in the file is the key of the live patient, which
  // folder mode looks up.
  ASSERT_GT(Export({exam2_}, file, true).files, 0);
  auto s = ImportSettings(home_ / "here");
  s.folderMode = true;
  const int64_t exams = count("Examen"), patients = count("Patient");
  ASSERT_TRUE(ReadExchangeFile(db(), file, s, {}).ok);
  EXPECT_EQ(count("Examen"), exams + 1);
  EXPECT_EQ(count("Patient"), patients);
  // The highest key comes first, so front() is the examination just imported.
  EXPECT_EQ(texts("SELECT \"FK_PAT\" FROM \"Examen\" ORDER BY \"PK_EXA\" DESC").front(),
            std::to_string(patient_));

  // The same file is imported again, now that the key it carries no longer leads to a patient.
  ASSERT_OK(db().execute("DELETE FROM \"Patient\" WHERE \"PK_PAT\" = ?", {Value(patient_)}));
  const auto in = ReadExchangeFile(db(), file, s, {});
  EXPECT_FALSE(in.ok);
  EXPECT_EQ(count("Examen"), exams + 1) << "no orphan examination";
}

// A patient of 200 examinations, each with its letter "lettre.rtf", imported twice: every
// document is kept under a free name, none dropped after the 256th.
TEST_P(ExchangeRoundTrip, EveryDocumentIsKeptHoweverManyShareItsName) {
  const auto& pat = ExchangeTableDef(kTmpPat);
  const auto& exa = ExchangeTableDef(kTmpExa);
  const auto& docs = ExchangeTableDef(kTmpDocs);
  const auto& mes = ExchangeTableDef(kTmpMes);
  const auto& data = ExchangeTableDef(kTmpData);
  // One run stays below 256 documents; the second, from 201 to 400, crosses that number.
  constexpr int kExams = 200;
  std::vector<platform::paradox::Row> exams, letters;
  for (int e = 1; e <= kExams; ++e) {
    exams.push_back(
        row(exa, {{"PK_EXA", e}, {"FK_PAT", 1}, {"INTITULE", "Bilan " + std::to_string(e)}}));
    // All 200 rows name the same document, and the archive holds it once, so a single entry has to
    // yield 200 separate copies.
    letters.push_back(row(
        docs,
        {{"PK_COURRIER", e}, {"FK_EXA", e}, {"FK_PAT", 1}, {"TYPE", 1}, {"NOM", "lettre.rtf"}}));
  }
  QTemporaryDir media;
  const fs::path letter = fs::path(media.path().toStdString()) / "lettre.rtf";
  WriteFile(letter, "{\\rtf lettre}");
  const fs::path file = home_ / "letters.VDI";
  WriteRawFile(
      file,
      {{pat,
        {row(pat, {{"PK_PAT", 1}, {"NOM", "Lettres"}, {"POINTURE", "40"}, {"TAILLE", "170"}})}},
       {exa, exams},
       {docs, letters},
       {mes, {}},
       {data, {}}},
      {letter});
  for (int run = 0; run < 2; ++run) {
    const auto in = ReadExchangeFile(db(), file, ImportSettings(home_ / "here"), {});
    ASSERT_TRUE(in.ok) << in.error;
  }
  EXPECT_EQ(count("Docs"), 2 * kExams);
  const auto files = FilesUnder(home_ / "here" / "Mails");
  EXPECT_EQ(files.size(), static_cast<size_t>(2 * kExams));
  // Each row names a file of its own.
  const auto paths = texts("SELECT DISTINCT \"CHEMIN\" FROM \"Docs\"");
  // Two rows sharing one file would bring the distinct paths below 400, even if the number of rows
  // were right.
  EXPECT_EQ(paths.size(), static_cast<size_t>(2 * kExams));
  for (const std::string& path : paths) EXPECT_TRUE(fs::is_regular_file(path)) << path;

  // A letter that cannot be copied (a file stands where the letters folder goes) fails
  // the patient's import: nothing of it is stored.
  const auto before = count("Examen");
  // The letters already copied are moved away and kept, which frees the name Mails for an ordinary
  // file.
  fs::rename(home_ / "here" / "Mails", home_ / "here" / "Mails.kept");
  WriteFile(home_ / "here" / "Mails", "not a folder");
  const auto in = ReadExchangeFile(db(), file, ImportSettings(home_ / "here"), {});
  EXPECT_FALSE(in.ok);
  // The message has to name the document that could not be copied.
  EXPECT_NE(in.error.find("lettre.rtf"), std::string::npos) << in.error;
  EXPECT_EQ(count("Examen"), before);
  EXPECT_EQ(count("Docs"), 2 * kExams);
}

// Supplies the values GetParam() returns; without an instantiation none of the TEST_P bodies above
// would run.
INSTANTIATE_PROGRAM_DB_TEST(ExchangeRoundTrip);

}  // namespace
}  // namespace vard99::testing

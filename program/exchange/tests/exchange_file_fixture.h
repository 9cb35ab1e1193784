// Exchange-file tests: a patient with examinations on the test's database, the folders of
// an installation in its home folder, and a second installation to import into.
#pragma once

#include <zip.h>

#include <algorithm>
#include <fstream>

#include "exchange/exchange_export.h"
#include "exchange/exchange_file_tables.h"
#include "exchange/exchange_import.h"
#include "platform/ini.h"
#include "platform/paradox/paradox_table.h"
#include "platform/prompt.h"
#include "shell/tests/program_db_fixture.h"

namespace vard99::testing {

namespace fs = std::filesystem;
using platform::db::Bytes;
using platform::db::Value;

// Repeatable filler: byte i is (i * 7 + seed) % 251, so seed 1 starts 1, 8, 15 and wraps from 246
// to 2 at i = 36. Different small seeds give different blobs, so a mix-up between measurements
// shows in a comparison. The product count * size is computed as int and has to fit in one.
inline Bytes Images(int count, int size, int seed) {
  Bytes b(static_cast<size_t>(count * size));
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>((i * 7 + static_cast<size_t>(seed)) % 251);
  return b;
}

// Creates missing parent folders and replaces an existing file. The stream is a temporary, closed
// at the end of the statement, so the bytes can be read back as soon as this returns.
inline void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// Reads in binary mode, so line ends and zero bytes arrive unchanged. A file that cannot be opened
// reads as an empty string.
inline std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names an archive holds, sorted.
inline std::vector<std::string> EntriesOf(const fs::path& archive) {
  std::vector<std::string> names;
  int err = 0;
  zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &err);
  // An archive that cannot be opened gives the same empty list as one without entries.
  if (!z) return names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
    names.emplace_back(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
  // Closes the archive without writing anything back to it.
  zip_discard(z);
  std::sort(names.begin(), names.end());
  return names;
}

// A test normally calls AddPatient, then Export, then reads the file with ImportSettings for some
// root folder. The root chosen decides which installation receives the files: "here" is the one
// the export reads from, another name acts as a second one. The images and keys stored by
// AddPatient stay in members, so that tests can compare them with what was imported.
class ExchangeFileTest : public ProgramDbTest {
 protected:
  void SetUp() override {
    ProgramDbTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked before the database folder is used.
    if (IsSkipped() || HasFatalFailure()) return;
    home_ = fresh().folder();
    folders_ = Folders(home_ / "here");
    // Only this installation gets a settings file; a test importing under another root writes its
    // own if it needs one.
    WriteFile(home_ / "here" / "kostra.ini", "[Video]\nLastIndex=4\n");
  }
  void TearDown() override {
    // Removes a responder that a test may have set, so that it does not answer prompts in the next
    // test.
    platform::setResponderForTests(nullptr);
    ProgramDbTest::TearDown();
  }

  static ExchangeFolders Folders(const fs::path& root) {
    // The order is movies, mails, attached. All three are paths, so swapping two would still
    // compile and send files to the wrong folder.
    return {root / "Movies", root / "Mails", root / "Attached"};
  }

  // A patient with two examinations: the first with a static, a dynamic (its images
  // compressed), a coupled and a walkway-step measurement, a video, an assessment and two
  // documents; the second with one static measurement.
  void AddPatient() {
    patient_ = add("Patient", {{"NOM", "Dupré"}, {"PRENOM", "Hélène"}, {"BIRTHDT", QDate(1970, 5, 17)},
                               {"POINTURE", "38"}, {"TAILLE", "165"}, {"CLASSE", 1}, {"NOTE", std::string(400, 'n')}});
    exam1_ = add("Examen", {{"FK_PAT", patient_}, {"DATE_EXA", QDate(2026, 3, 2)}, {"INTITULE", "Bilan"},
                            {"FK_PRE", 3}, {"TAILLE", ""}, {"FLAG2", 0}});
    exam2_ = add("Examen", {{"FK_PAT", patient_}, {"DATE_EXA", QDate(2026, 4, 2)}, {"INTITULE", "Suivi"}});
    add("Bilan", {{"FK_EXA", exam1_}, {"PIED_G", "creux"}, {"DETAIL", "détail"}, {"CHAUSS_SPORT", true}});
    WriteFile(folders_.mails / "lettre.RTF", "{\\rtf lettre}");
    WriteFile(folders_.attached / "radio.pdf", "%PDF radio");
    // TYPE selects the folder: 1 is the letter written to mails above, 2 is the file written to
    // attached.
    add("Docs", {{"FK_EXA", exam1_}, {"FK_PAT", patient_}, {"TYPE", 1}, {"NOM", "lettre.RTF"}});
    add("Docs", {{"FK_EXA", exam1_}, {"FK_PAT", patient_}, {"TYPE", 2}, {"NOM", "radio.pdf"}});
    // The name has to match VIDEO_LEFT of the static measurement below.
    WriteFile(folders_.movies / "media2.avi", "RIFF video");

    staticImages_ = Images(1, 2304, 1);
    const int64_t d1 = add("Data", {{"TypeAcq", 1}, {"NbImages", 1}, {"DimImage", 2304}, {"Data", staticImages_}, {"Zipped", 0}, {"VP", 0}});
    add("Mesure", {{"FK_EXA", exam1_}, {"TYPE", "S"}, {"FK_DAT", d1}, {"NBIMAGE", 1}, {"VIDEO_LEFT", "media2.avi"}});
    zipped_ = Images(1, 900, 2);  // stands for a zlib stream: copied byte for byte
    // Zipped is 1, so the blob need not be NbImages * DimImage long: it has 900 bytes where 100 *
    // 2304 would be 230400. The unzipped static row above has exactly 1 * 2304.
    const int64_t d2 = add("Data", {{"TypeAcq", 2}, {"NbImages", 100}, {"DimImage", 2304}, {"Data", zipped_}, {"Zipped", 1}, {"I3", 7}});
    add("Mesure", {{"FK_EXA", exam1_}, {"TYPE", "D"}, {"FK_DAT", d2}, {"NBIMAGE", 100}});
    samples_ = Images(200, 32, 3);
    const int64_t p = add("Posturo", {{"TypeAcq", 5}, {"Data", samples_}, {"Taille", ""}, {"FK_Norm", 4}});
    add("Posturo", {{"TypeAcq", 9}});  // shifts the keys of the importing database
    // VP holds the key of the Posturo row p, so the coupled measurement reaches its samples
    // through its Data row. The import has to translate this key as well.
    const int64_t d3 = add("Data", {{"TypeAcq", 3}, {"NbImages", 10}, {"DimImage", 2304}, {"Data", Images(10, 2304, 4)}, {"VP", p}});
    add("Mesure", {{"FK_EXA", exam1_}, {"TYPE", "C"}, {"FK_DAT", d3}});
    // For type W, FK_DAT is a Posturo key and not a Data key. It is the same row p that the
    // coupled measurement uses, so one row is shared by two measurements.
    add("Mesure", {{"FK_EXA", exam1_}, {"TYPE", "W"}, {"FK_DAT", p}});
    const int64_t d4 = add("Data", {{"TypeAcq", 1}, {"NbImages", 1}, {"DimImage", 2304}, {"Data", Images(1, 2304, 5)}});
    add("Mesure", {{"FK_EXA", exam2_}, {"TYPE", "S"}, {"FK_DAT", d4}});
  }

  ExchangeExportOutcome Export(const std::vector<int64_t>& exams, const fs::path& file,
                               bool keepPatientKey = false) {
    return WriteExchangeFile(db(), {patient_, exams, keepPatientKey, file}, folders_, {});
  }

  ExchangeImportSettings ImportSettings(const fs::path& root) {
    ExchangeImportSettings s;
    s.userKey = 2;
    s.folders = Folders(root);
    s.settingsFile = root / "kostra.ini";
    s.unpackRoot = root / "data.bak";
    // Answers come from answers_ in order, and each is used once; with none left the reply is
    // nullopt. With answers_ = {"a"}, the first question gets "a" and the second nullopt, and both
    // are in questions_. The lambda captures this, so the settings must not outlive the fixture.
    s.ask = [this](const std::string& q) -> std::optional<std::string> {
      questions_.push_back(q);
      if (answers_.empty()) return std::nullopt;
      std::string a = answers_.front();
      answers_.erase(answers_.begin());
      return a;
    };
    return s;
  }

  // The files of a folder tree, relative, sorted: what an import left behind.
  static std::vector<std::string> FilesUnder(const fs::path& root) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a missing root yields the end iterator and so an empty list instead of
    // an exception. Folders are listed as well as files.
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it)
      names.push_back(fs::relative(it->path(), root).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // An exchange file made of the given tables, as another installation could write it.
  static void WriteRawFile(const fs::path& file, const std::vector<std::pair<platform::db::TableDef, std::vector<platform::paradox::Row>>>& tables,
                           const std::vector<fs::path>& extra = {}) {
    // The tables are written here and packed before the folder is deleted on return.
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    std::vector<fs::path> files;
    for (const auto& [def, rows] : tables) {
      // A failed ASSERT leaves only this function, and the calling test goes on unless it checks
      // HasFatalFailure.
      ASSERT_TRUE(platform::paradox::writeTable(folder, def, rows, nullptr)) << def.name;
      // Three files are listed for each table, so two tables give six entries before the extra
      // ones.
      for (const char* ext : {".DB", ".PX", ".MB"}) files.push_back(folder / (def.name + ext));
    }
    files.insert(files.end(), extra.begin(), extra.end());
    ASSERT_GT(platform::archive::writeArchive(file, files, {}, nullptr), 0);
  }

  fs::path home_;
  ExchangeFolders folders_;
  // Zero until AddPatient has run; Export passes patient_ as it stands.
  int64_t patient_ = 0, exam1_ = 0, exam2_ = 0;
  Bytes staticImages_, zipped_, samples_;
  std::vector<std::string> questions_, answers_;
};

}  // namespace vard99::testing

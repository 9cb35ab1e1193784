// The files of the outside posture program from coupled recordings of the simulated
// plates, and the program started on them, on both engines.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "exchange/outside_programs.h"
#include "platform/ini.h"
#include "posture/tests/started_library/calculs_fixture.h"
#include "reports/tfm_xl_exp.h"
#include "shell/configuration.h"

namespace vard99::testing {
namespace {

namespace fs = std::filesystem;

// Checks the files handed to the outside posture program and the way that program is started.
// LoadTwo fills two slots with coupled recordings and creates the dialog, Show chooses which slots
// it exports, and the tests then read back the ini file and the sample files. Bytes opens files in
// binary mode so that line ends and Windows-1252 characters reach the assertions unchanged.
// Launches go to a recorder installed in SetUp, so no program is really run.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PatientFiles : public CalculsTest {
 protected:
  void SetUp() override {
    CalculsTest::SetUp();
    // The recorder captures the fixture and reports success. It has to be removed in TearDown, as
    // it would otherwise point to a destroyed fixture.
    SetLauncherForTests([this](const OutsideLaunch& launch) {
      launches_.push_back(launch);
      return true;
    });
  }
  void TearDown() override {
    SetLauncherForTests(nullptr);
    CalculsTest::TearDown();
  }
  // Two coupled recordings of a patient in slots 1 and 2, the dialog showing `shown`.
  void LoadTwo() {
    StartCalculs();
    const Fields patient = {{"NOM", "HÉLÈNE"}, {"CLASSE", int64_t{0}}, {"ADRESSE", "12 rue des Lilas"},
                            {"CP", "69003"}, {"VILLE", "Lyon"}, {"POINTURE", "38"}};
    first_ = LoadCoupled(1, patient);
    second_ = LoadCoupled(2, patient);
    // The address holds CRLF breaks on purpose: an ini value has to stay on one line, and the
    // first test checks how they are flattened.
    add("Clefs", {{"Nom", "Cabinet Vard"}, {"Adresse", "1 place Bellecour\r\nBâtiment B\r\nLyon"},
                  {"Tel", "0478000000"}});
    dialog_ = std::make_unique<TfmXLExp>(config_, &data());
    dialog_->setMeasures(model_.get());
  }
  void Show(std::vector<int> shown) {
    // The list is captured by value because the parameter is gone when the dialog calls the
    // predicate later.
    dialog_->setShownSlots(
        [shown](int slot) { return std::find(shown.begin(), shown.end(), slot) != shown.end(); });
  }
  fs::path Folder() {
    // Created on demand; repeated calls are harmless, since an existing folder is no error.
    const fs::path folder = fs::path(outside_.path().toStdString()) / "Import";
    fs::create_directories(folder);
    return folder;
  }

  QTemporaryDir outside_;  // the outside program's own folder, away from the program's
  MeasureRows first_, second_;
  std::unique_ptr<TfmXLExp> dialog_;
  std::vector<OutsideLaunch> launches_;
};

TEST_P(PatientFiles, EachShownMeasurementGetsItsSectionAndItsSampleFile) {
  LoadTwo();
  Show({1, 2});
  std::string base;
  ASSERT_EQ(dialog_->ExporteFichiersPatient(Folder(), &base), 1);
  EXPECT_EQ(base, "Patient");

  const std::string ini = Bytes(Folder() / "Patient.ini");
  EXPECT_NE(ini.find("\r\n"), std::string::npos);
  // Compares the first LF with the first CRLF: a bare LF ahead of it would give a smaller
  // position. The check above rules out npos, which would wrap to 0 here.
  EXPECT_EQ(ini.find('\n'), ini.find("\r\n") + 1) << "every line ends with CRLF";
  // É and È are the single bytes C9 and C8 in Windows-1252, where UTF-8 would need two each. A hex
  // escape ends at the first character that is no hex digit, here L and N.
  EXPECT_NE(ini.find("Nom=H\xC9L\xC8NE\r\n"), std::string::npos) << "Windows-1252";
  EXPECT_NE(ini.find("Classe=E\r\n"), std::string::npos);
  EXPECT_NE(ini.find("Adresse=12 rue des Lilas 69003 Lyon\r\n"), std::string::npos);
  // Each CRLF of the stored address has become one space.
  EXPECT_NE(ini.find("Adresse=1 place Bellecour B\xE2timent B Lyon\r\n"), std::string::npos);

  const platform::IniFile read(Folder() / "Patient.ini", {platform::IniEncoding::Windows1252, true});
  const MeasureRows rows[] = {first_, second_};
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    const TMesureSlot& s = model_->Slot(n);
    // The sample file is named after the measurement's key, while the section is numbered by
    // position.
    const std::string file = "Patient_" + std::to_string(rows[n - 1].measure) + ".dat";
    EXPECT_EQ(read.readString("Mesure" + std::to_string(n), "NomFichier"), file);
    EXPECT_EQ(read.readString("Mesure" + std::to_string(n), "Frequence"), "10");
    const std::string bytes = Bytes(Folder() / file);
    // A sample takes 8 bytes, a 4-byte X followed by a 4-byte Y, so 3 images would give 24 bytes.
    ASSERT_EQ(bytes.size(), 8u * static_cast<size_t>(s.ImageCount));
    std::vector<uint8_t> x, y;
    ASSERT_EQ(VDGraphPost(s.PostureKey, 0, 0, &x, &y), 1);
    // Stops the test before the loop could read past the end of the library's X data.
    ASSERT_GE(x.size(), 4u * static_cast<size_t>(s.ImageCount));
    for (int i = 0; i < s.ImageCount; ++i) {
      // The library returns X and Y apart and the file interleaves them: sample 2 has X at bytes
      // 16 to 19 and Y at 20 to 23, both compared with bytes 8 to 11 of their own array. Comparing
      // bytes demands exact values, with no rounding.
      EXPECT_EQ(std::memcmp(bytes.data() + 8 * i, x.data() + 4 * i, 4), 0) << "X of " << i;
      EXPECT_EQ(std::memcmp(bytes.data() + 8 * i + 4, y.data() + 4 * i, 4), 0) << "Y of " << i;
    }
  }

  // A second hand-over with one measurement leaves no second section.
  Show({2});
  ASSERT_EQ(dialog_->ExporteFichiersPatient(Folder(), &base), 1);
  const platform::IniFile again(Folder() / "Patient.ini", {platform::IniEncoding::Windows1252, true});
  EXPECT_FALSE(again.sectionExists("Mesure2"));
  // Slot 2 now stands under Mesure1: sections count the exported measurements, not the slots.
  EXPECT_EQ(again.readString("Mesure1", "NomFichier"),
            "Patient_" + std::to_string(second_.measure) + ".dat");
}

TEST_P(PatientFiles, ThePostureProgramStartsOnThePatientFileOfAnEmptiedFolder) {
  LoadTwo();
  Show({1});
  const fs::path exe = fs::path(outside_.path().toStdString()) / "posturopro";
  fs::create_directories(exe.parent_path());
  std::ofstream(exe) << "#!/bin/sh\n";
  std::ofstream(Folder() / "old.dat") << "old";
  std::ofstream(config_.ProgramSettings())
      << "[Devorovi]\nExePath=" << exe.string() << "\nImportPath=" << Folder().string() << "\n";
  // Turns the dialog's result into what the start expects: the base name when the export returns
  // 1, an empty name otherwise.
  const auto writer = [this](const fs::path& folder) {
    std::string base;
    return dialog_->ExporteFichiersPatient(folder, &base) == 1 ? base : std::string();
  };
  ASSERT_TRUE(StartPosturoPro(config_, writer));
  // The stale file is gone while the new sample file exists, so the folder is emptied before the
  // export writes into it.
  EXPECT_FALSE(fs::exists(Folder() / "old.dat"));
  EXPECT_TRUE(fs::exists(Folder() / ("Patient_" + std::to_string(first_.measure) + ".dat")));
  ASSERT_EQ(launches_.size(), 1u);
  EXPECT_EQ(launches_[0].arguments, QStringList{QString::fromStdString((Folder() / "Patient.ini").string())});

  // A folder that cannot be written: told, and the program is not started.
  fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec);
  // Permission bits do not stop root, so the real access is asked and the test takes the branch
  // that can fail on this machine.
  const bool root = ::access(Folder().c_str(), W_OK) == 0;
  if (!root) {
    // Counting first proves that the message read below is a new one.
    const size_t asked = home_.responder.asked().size();
    EXPECT_FALSE(StartPosturoPro(config_, writer));
    EXPECT_EQ(launches_.size(), 1u);
    ASSERT_GT(home_.responder.asked().size(), asked);
    EXPECT_NE(home_.responder.asked().back().text.find("PosturoPro"), std::string::npos);
  }
  // Gives the rights back so that the temporary folder can be removed.
  fs::permissions(Folder(), fs::perms::owner_all);
  if (root) {
    // As root every folder is writable: a file in the folder's place cannot be.
    const fs::path blocked = fs::path(home_.folder()) / "blocked";
    std::ofstream(blocked) << "x";
    std::string base;
    // A regular file cannot serve as the folder, so the export returns 0 and tells the user, even
    // as root.
    EXPECT_EQ(dialog_->ExporteFichiersPatient(blocked, &base), 0);
    EXPECT_NE(home_.responder.asked().back().text.find("PosturoPro"), std::string::npos);
  }
}

INSTANTIATE_PROGRAM_DB_TEST(PatientFiles);

}  // namespace
}  // namespace vard99::testing

// The programs outside the system: the posture program fed through its import folder and
// the browser of the footprint legend. Nothing is really started: the launches are caught.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <vector>

#include "exchange/outside_programs.h"
#include "shell/tests/program_home.h"

namespace vard99::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Every test gets two temporary places: home_, the program's own folder with its settings, and
// outside_, which stands for the rest of the disk. Launches end up in launches_ and the folders
// handed to the writer in writtenInto_, so a test can prove that something did not happen as well
// as that it did.
class OutsidePrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    config_.ProgramFolder = home_.folder();
    config_.SettingsFileName = kMainSettingsFile;
    // Returning true reports each launch as started. The lambda holds this fixture, so TearDown
    // has to take it out before the fixture is gone.
    SetLauncherForTests([this](const OutsideLaunch& launch) {
      launches_.push_back(launch);
      return true;
    });
  }
  void TearDown() override { SetLauncherForTests(nullptr); }

  fs::path outside(const std::string& name) const { return fs::path(outside_.path().toStdString()) / name; }
  void settings(const fs::path& exe, const fs::path& import) {
    // Both paths are written together, so a test that calls this in a loop replaces the previous
    // pair.
    home_.write(kMainSettingsFile,
                "[Devorovi]\nExePath=" + exe.string() + "\nImportPath=" + import.string() + "\n");
  }
  // Writes the patient file and names it, as the export routine does.
  PatientFilesWriter writer() {
    // The returned name has no extension: the caller has to add ".ini" to get the path it passes
    // to the program. The stream does not create folders, so the import folder must exist before
    // the writer is called.
    return [this](const fs::path& folder) {
      writtenInto_.push_back(folder);
      std::ofstream(folder / "DUPONT_12.ini") << "[Patient]\n";
      return std::string("DUPONT_12");
    };
  }

  ProgramHome home_;
  QTemporaryDir outside_;
  Configuration config_;
  std::vector<OutsideLaunch> launches_;
  std::vector<fs::path> writtenInto_;
};

TEST_F(OutsidePrograms, PosturoProGetsAnEmptiedImportFolderAndThePatientFileAsItsOneArgument) {
  // The blank in the folder name shows whether the program's path reaches the launcher whole.
  const fs::path exe = outside("Posturo dir/posturopro");
  const fs::path import = outside("Import");
  fs::create_directories(exe.parent_path());
  std::ofstream(exe) << "#!/bin/sh\n";
  // One file lies directly in the import folder and one in a sub-folder, which tells emptying the
  // top level from deleting the whole tree.
  fs::create_directories(import / "kept");
  std::ofstream(import / "old.txt") << "old";
  std::ofstream(import / "kept" / "inner.txt") << "inner";
  settings(exe, import);

  EXPECT_TRUE(StartPosturoPro(config_, writer()));
  EXPECT_FALSE(fs::exists(import / "old.txt"));
  EXPECT_TRUE(fs::exists(import / "kept" / "inner.txt"));  // sub-folders stay
  EXPECT_TRUE(fs::exists(import / "DUPONT_12.ini"));
  ASSERT_EQ(launches_.size(), 1u);
  EXPECT_EQ(launches_[0].program.toStdString(), exe.string());
  // One argument, blanks and all: no shell ever splits it.
  EXPECT_THAT(launches_[0].arguments, ElementsAre(QString::fromStdString((import / "DUPONT_12.ini").string())));
  EXPECT_EQ(launches_[0].workingFolder.toStdString(), exe.parent_path().string());
  EXPECT_THAT(home_.messages(), IsEmpty());
}

TEST_F(OutsidePrograms, TheImportFolderIsMadeOnlyWhenTheProgramIsThere) {
  const fs::path exe = outside("posturopro");
  const fs::path import = outside("Import");
  // Neither the program nor the import folder exists yet, so the first call shows what happens
  // when both are missing.
  settings(exe, import);
  StartPosturoPro(config_, writer());
  EXPECT_FALSE(fs::exists(import));
  ASSERT_EQ(launches_.size(), 1u);  // a missing program is still tried, silently

  // An empty file is enough, since the only thing that changes between the two calls is that the
  // program now exists. The earlier launch is cleared so that the count below is that of the
  // second call.
  std::ofstream(exe) << "";
  launches_.clear();
  StartPosturoPro(config_, writer());
  EXPECT_TRUE(fs::exists(import / "DUPONT_12.ini"));
  EXPECT_EQ(launches_.size(), 1u);
}

TEST_F(OutsidePrograms, AFolderThatHoldsOtherFilesIsRefusedAndNothingIsDeletedOrStarted) {
  home_.write("Vardbox.ini", "[PLATE]\n");
  const fs::path exe = outside("posturopro");
  // The program is there, so each refusal below can come only from the import folder.
  std::ofstream(exe) << "";
  // No path, two relative ones, the root of the disk, the home folder in two spellings, the folder
  // that holds it and the user's home. The trailing slash matters: a plain comparison of strings
  // would take the home folder written that way for another folder.
  const std::string cases[] = {"", "Import", "relative/Import", "/",
                               home_.folder().string(), home_.folder().string() + "/",
                               home_.folder().parent_path().string(), QDir::homePath().toStdString()};
  for (const std::string& import : cases) {
    settings(exe, import);
    // A new responder drops the messages of the previous case, so ElementsAre can ask for exactly
    // one.
    home_.responder = platform::ScriptedResponder();
    EXPECT_FALSE(StartPosturoPro(config_, writer())) << import;
    // Told in the user's words, with the folder; no key of a settings file.
    EXPECT_THAT(home_.messages(),
                ElementsAre(AllOf(HasSubstr("Le dossier d'import de PosturoPro"),
                                  HasSubstr("\"" + import + "\""), Not(HasSubstr("ImportPath")))))
        << import;
  }
  EXPECT_TRUE(home_.exists("Vardbox.ini"));
  EXPECT_TRUE(home_.exists(kMainSettingsFile));
  // An empty list proves that the refusal comes before the patient file is written, not just
  // before the launch.
  EXPECT_THAT(writtenInto_, IsEmpty());
  EXPECT_THAT(launches_, IsEmpty());
  // A folder of its own under the program's home is fine.
  settings(exe, home_.folder() / "PosturoImport");
  EXPECT_TRUE(StartPosturoPro(config_, writer()));
  EXPECT_TRUE(home_.exists("Vardbox.ini"));
}

TEST_F(OutsidePrograms, WithoutSettingsFileThereIsNoImportFolderAndNothingHappens) {
  // SetUp names the settings file but nothing writes it here, so the import path cannot be read.
  EXPECT_FALSE(StartPosturoPro(config_, writer()));
  EXPECT_THAT(launches_, IsEmpty());
}

TEST_F(OutsidePrograms, TheLegendOpensInTheRegisteredBrowserElseInTheDefaultOne) {
  struct Case {
    int language;
    const char* registry;  // registry.ini, or nullptr
    const char* program;   // expected browser, empty for the desktop's default
    const char* file;
  };
  // Language 12 gets the French page, 7 and 9 the English one. From the first command only the
  // quoted path is kept: the blank inside it survives, while the rest, -- "%1", is dropped and the
  // page becomes the one argument. A command that is present but empty counts as no browser at
  // all.
  const Case cases[] = {
      {12, "[HKEY_CLASSES_ROOT\\htmlfile\\shell\\open\\command]\n@=\"/opt/web browser/run\" -- \"%1\"\n",
       "/opt/web browser/run", "didari.html"},
      {7, "[HKEY_CLASSES_ROOT\\htmlfile\\shell\\open\\command]\n@=\"/usr/bin/browser\"\n",
       "/usr/bin/browser", "didari_EN.html"},
      {12, nullptr, "", "didari.html"},
      {9, "[HKEY_CLASSES_ROOT\\htmlfile\\shell\\open\\command]\n@=\n", "", "didari_EN.html"},
  };
  for (const Case& c : cases) {
    // Without this the case with no registry would still find the browser registered by the case
    // before it.
    fs::remove(home_.folder() / "registry.ini");
    if (c.registry != nullptr) home_.write("registry.ini", c.registry);
    config_.Language = c.language;
    launches_.clear();
    ShowFootprintLegend(config_);
    ASSERT_EQ(launches_.size(), 1u) << c.file;
    const QString file = QString::fromStdString((home_.folder() / c.file).string());
    EXPECT_EQ(launches_[0].program, QString::fromLatin1(c.program));
    // The default browser is asked for with an empty program and a file URL in document, a
    // registered one with the plain path as its argument.
    if (launches_[0].program.isEmpty())
      EXPECT_EQ(launches_[0].document, QUrl::fromLocalFile(file));
    else
      EXPECT_THAT(launches_[0].arguments, ElementsAre(file));
  }
}

}  // namespace
}  // namespace vard99::testing

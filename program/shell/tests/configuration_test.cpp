// The configuration unit: settings file and alias, the values read and their defaults.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "program_home.h"
#include "shell/configuration.h"

namespace vard99 {
namespace {

using testing::ProgramHome;
using ::testing::ElementsAre;

// Loads from the test's own folder into a fresh configuration, so no value carries over from
// another test.
Configuration Load(const ProgramHome& home) {
  Configuration config;
  LoadConfiguration(config, home.folder());
  return config;
}

// Without kostra.ini the program falls back to another alias and settings file name, and says so
// in exactly one message. Language and adult age still get their defaults.
TEST(Configuration, WithoutSettingsFileTheFallbackAliasAndDefaultsApply) {
  ProgramHome home;
  const Configuration config = Load(home);
  EXPECT_EQ(config.DatabaseAlias, "QLDATA");
  EXPECT_EQ(config.SettingsFileName, "ostrel.ini");
  EXPECT_THAT(home.messages(), ElementsAre("Fichier de configuration absent ostrel.ini"));
  EXPECT_EQ(config.Language, 12);
  EXPECT_EQ(config.AgeAdulte, 14);
  EXPECT_FALSE(config.OneShot) << "no single-instance rule without settings";
  EXPECT_FALSE(config.BackupDue);
  EXPECT_TRUE(config.ExportFolder.empty()) << "values other than language and age stay unset";
}

// A file holding nothing but a section header counts as present: no message appears, the main
// alias is used and each missing key takes its default.
TEST(Configuration, TheMainSettingsFileWithoutKeysGivesEveryDefault) {
  ProgramHome home;
  home.write("kostra.ini", "[Main]\n");
  const Configuration config = Load(home);
  EXPECT_TRUE(home.messages().empty());
  EXPECT_EQ(config.DatabaseAlias, "VARDPEL");
  EXPECT_EQ(config.SettingsFileName, "kostra.ini");
  EXPECT_TRUE(config.OneShot);
  EXPECT_TRUE(config.CreateAlias);
  EXPECT_EQ(config.LinkMode, 0);
  EXPECT_EQ(config.ExportImageExtension, ".bmp");
  EXPECT_EQ(config.HintDisplayMs, 5000);
  EXPECT_EQ(config.ExportFormat, 1);
  EXPECT_EQ(config.ExportResolution, 3);
  EXPECT_TRUE(config.BackupDue) << "SaveIndex 1 reaches SaveFreq 1";
  EXPECT_EQ(config.ExportFolder, home.folder() / "link");
  EXPECT_TRUE(std::filesystem::is_directory(config.ExportFolder)) << "created at start";
  EXPECT_EQ(config.PostSeqFolder, home.folder() / "PostSeq");
  EXPECT_FALSE(std::filesystem::exists(config.PostSeqFolder)) << "only named, not created";
  EXPECT_TRUE(config.LinkFolder.empty()) << "no link tool: no folder, never the root";
}

// A settings file grown past its bound is said, left as it is, and the program starts on
// its defaults instead of reading megabytes at every key.
TEST(Configuration, ASettingsFilePastItsBoundIsSaidAndTheDefaultsApply) {
  ProgramHome home;
  // The two keys stand at the very top, so getting 12 and 14 instead of 9 and 18 shows that not
  // even the start of the file is used. Each filler line adds 81 characters until the text is
  // larger than 1 MiB.
  std::string big = "[Main]\nLanguage=9\nAgeAdulte=18\n";
  while (big.size() <= (size_t{1} << 20)) big += "; " + std::string(78, '-') + "\n";
  home.write("kostra.ini", big);
  const Configuration config = Load(home);
  EXPECT_THAT(home.messages(),
              ElementsAre("Le fichier de réglages " + (home.folder() / "kostra.ini").string() +
                          " dépasse 1 Mio : il n'est pas lu, et le programme démarre avec ses "
                          "réglages par défaut."));
  // The name stays that of the main file, unlike the case of a missing file, which switches to
  // ostrel.ini.
  EXPECT_EQ(config.SettingsFileName, "kostra.ini");
  EXPECT_EQ(config.Language, 12);
  EXPECT_EQ(config.AgeAdulte, 14);
}

// Language is 9 and not the default 12, which shows that the file was read and not merely found.
TEST(Configuration, TheSettingsFileIsFoundInAnyCase) {
  ProgramHome home;
  home.write("KOSTRA.INI", "[Main]\nLanguage=9\n");
  const Configuration config = Load(home);
  EXPECT_EQ(config.DatabaseAlias, "VARDPEL");
  EXPECT_EQ(config.Language, 9);
}

// The value is compared without regard to case but kept as written, so "JPG" gives ".JPG".
// Anything else, an empty value included, gives ".bmp".
TEST(Configuration, TheExportImageFormatIsBmpOrJpgKeepingItsCase) {
  const struct {
    const char* value;
    const char* extension;
  } cases[] = {{"JPG", ".JPG"}, {"jpg", ".jpg"}, {"Bmp", ".Bmp"}, {"png", ".bmp"}, {"", ".bmp"}};
  for (const auto& c : cases) {
    ProgramHome home;
    home.write("kostra.ini", std::string("[External]\nimg_format=") + c.value + "\n");
    EXPECT_EQ(Load(home).ExportImageExtension, c.extension) << c.value;
  }
}

// An index past the frequency is still due (4 against 3), so a backup that was not made stays due
// at later starts. SaveActive=0 overrules the counters even when they match.
TEST(Configuration, ABackupIsDueOnceTheIndexReachesTheFrequency) {
  const struct {
    const char* options;
    bool due;
  } cases[] = {{"SaveFreq=3\nSaveIndex=2\n", false},
               {"SaveFreq=3\nSaveIndex=3\n", true},
               {"SaveFreq=3\nSaveIndex=4\n", true},
               {"SaveActive=0\nSaveFreq=3\nSaveIndex=3\n", false}};
  for (const auto& c : cases) {
    ProgramHome home;
    home.write("kostra.ini", std::string("[Options]\n") + c.options);
    EXPECT_EQ(Load(home).BackupDue, c.due) << c.options;
  }
}

TEST(Configuration, FoldersOfTheSettingsAreTakenUnderTheHomeWhenRelative) {
  ProgramHome home;
  const std::string absolute = home.folder().string() + "/elsewhere/images";
  // The relative folder is written with a backslash and must come out as two nested folders under
  // the home; the absolute one must be kept as it is.
  home.write("kostra.ini", "[External]\nDir=exports\\images\n[PostSeq]\nDefaultFolder=" +
                               absolute + "\n");
  const Configuration config = Load(home);
  EXPECT_EQ(config.ExportFolder, home.folder() / "exports/images");
  EXPECT_TRUE(std::filesystem::is_directory(config.ExportFolder));
  EXPECT_EQ(config.PostSeqFolder, std::filesystem::path(absolute));
}

// The file registry.ini plays the Windows registry here. Link=1 together with a LinkPath gives
// link mode 4 and a folder under the home.
TEST(Configuration, TheLinkToolAndTheShoeSizeProgramComeFromTheRegistry) {
  ProgramHome home;
  home.write("kostra.ini", "[Options]\nLink=1\n");
  // An empty file is enough, because the program is only looked for and not run.
  home.write("taldor/Taldor.exe", "");
  home.write("registry.ini",
             "[HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Verlink]\nLinkPath=verlink\n"
             "[HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Taldor]\nAppPath=taldor\n"
             "AppName=Taldor.exe\n");
  const Configuration config = Load(home);
  EXPECT_EQ(config.LinkFolder, home.folder() / "verlink");
  EXPECT_EQ(config.LinkMode, 4);
  EXPECT_TRUE(config.ShoeSizeProgramFound);
  EXPECT_TRUE(config.ShoeSizeCoupling);

  // The registry still names the shoe size program, but its file is missing this time. The entry
  // alone must switch on neither the found flag nor the coupling.
  ProgramHome other;
  other.write("kostra.ini", "[Options]\nLink=1\n");
  other.write("registry.ini",
              "[HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Taldor]\nAppPath=taldor\n"
              "AppName=Taldor.exe\n");
  const Configuration missing = Load(other);
  EXPECT_FALSE(missing.ShoeSizeProgramFound) << "the program file is not there";
  EXPECT_FALSE(missing.ShoeSizeCoupling);
}

// An empty settings file is enough for these values. The start and stop messages must differ, or a
// receiver could not tell one from the other.
TEST(Configuration, TheAcquisitionMessagesAndPhaseLabelsAreReady) {
  ProgramHome home;
  home.write("kostra.ini", "");
  const Configuration config = Load(home);
  EXPECT_NE(config.MsgStartAcquisition, 0u);
  EXPECT_NE(config.MsgStopAcquisition, config.MsgStartAcquisition);
  EXPECT_NE(config.MsgImpact, 0u);
  // The labels count from 1 and the array from 0, so index 3 holds "T4".
  EXPECT_EQ(config.PhaseLabels[0], "T1");
  EXPECT_EQ(config.PhaseLabels[3], "T4");
}

}  // namespace
}  // namespace vard99

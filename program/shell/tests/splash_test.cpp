// The splash window: the plate family from the library's settings, the edition from the
// branding pictures installed, and the application title.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include "program_home.h"
#include "shell/branding.h"
#include "shell/plate_family.h"
#include "shell/tf_about.h"

namespace vard99 {
namespace {

using testing::ProgramHome;

// Checks how an installation gets its identity: the plate name in the library's settings gives a
// plate family, the family gives a list of branding rows, and the first row whose picture lies in
// the home folder gives the edition, the title and the version suffix. TF_About goes through this
// chain in its constructor and leaves the results in the Configuration it is given. Pictures and
// settings must therefore be in the home folder before the splash is constructed.
void InstallBranding(const ProgramHome& home, const char* file) {
  std::filesystem::copy_file(std::filesystem::path(BRANDING_FOLDER) / file, home.folder() / file);
}

TEST(PlateFamily, ComesFromThePlateNameInAnyCase) {
  using enum PlateFamilyCode;
  const struct {
    const char* name;
    PlateFamilyCode family;
  } cases[] = {{"kelmo2", Posture}, {"KELMO", Posture},       {"Drovan", Walkway},
               {"MELKA", Single},   {"passoc", ShortWalkway}, {"LOVRA", Standard},
               {"", Standard},      {"MELKAX", Standard}};
  // Case is ignored, but extra letters can matter: "MELKA" is Single while "MELKAX" falls back to
  // Standard, as the empty name does.
  for (const auto& c : cases) EXPECT_EQ(PlateFamilyFromName(c.name), c.family) << c.name;
}

TEST(PlateFamily, IsReadFromTheLibrarySettingsFile) {
  ProgramHome home;
  EXPECT_EQ(ReadPlateName(home.folder()), "") << "no Vardbox.ini";
  // ForPlate writes the same file as "Vardbox.ini", so the reader has to find it under either
  // spelling, even where file names are case-sensitive.
  home.write("VARDBOX.INI", "[PLATE]\nName=kelmo2\n");
  EXPECT_EQ(ReadPlateName(home.folder()), "kelmo2");
}

TEST(Branding, EveryFamilyHasARowWhosePictureIsBuilt) {
  using enum PlateFamilyCode;
  for (PlateFamilyCode family : {Standard, Posture, Walkway, Single, ShortWalkway}) {
    // Without this check an empty list would pass unnoticed, since the loop below would have
    // nothing to test.
    ASSERT_FALSE(BrandingRows(family).empty()) << int(family);
    for (const BrandingRow& row : BrandingRows(family)) {
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(BRANDING_FOLDER) / row.file))
          << row.file;
    }
  }
}

TEST(Branding, TheFirstInstalledRowNamesTheEdition) {
  ProgramHome home;
  InstallBranding(home, "vard_studio.png");
  InstallBranding(home, "vard_sport.png");
  // Both pictures are installed, the studio one first, and sport still wins: the order of the
  // family's rows decides, not the order of installation.
  const Branding sport = ChooseBranding(PlateFamilyCode::Standard, home.folder());
  EXPECT_TRUE(sport.found);
  EXPECT_EQ(sport.editionCode, 2);
  EXPECT_EQ(sport.title, "Vard Sport");
  EXPECT_EQ(sport.versionSuffix, "SP");
  EXPECT_TRUE(sport.lightSplash);

  // With the sport picture gone, the choice moves on to the next row whose file is present.
  std::filesystem::remove(home.folder() / "vard_sport.png");
  const Branding studio = ChooseBranding(PlateFamilyCode::Standard, home.folder());
  EXPECT_EQ(studio.editionCode, 22) << "given as 200";
  EXPECT_TRUE(studio.lightSplash);
  EXPECT_EQ(studio.splashPicture, home.folder() / "vard_studio.png");
}

TEST(Branding, WithoutItsFileTheFamilyDecidesWhetherTheProgramMayRun) {
  ProgramHome home;
  using enum PlateFamilyCode;
  const struct {
    PlateFamilyCode family;
    bool found;
    const char* title;
  } cases[] = {{Standard, false, "kostra"},
               {Posture, true, "kelmo"},
               {Walkway, false, "Drovan"},
               {Single, false, ""},
               {ShortWalkway, true, "Passoc"}};
  // No picture is installed here, so `found` does not mean that a file was seen: Posture and
  // ShortWalkway report true without one, the other three false. The edition code is 0 in all five
  // cases.
  for (const auto& c : cases) {
    const Branding branding = ChooseBranding(c.family, home.folder());
    EXPECT_EQ(branding.found, c.found) << int(c.family);
    EXPECT_EQ(branding.editionCode, 0) << int(c.family);
    EXPECT_EQ(branding.title, c.title) << int(c.family);
  }
}

// A configuration on `home` whose library settings name that plate.
Configuration ForPlate(const ProgramHome& home, const char* plateName) {
  home.write("Vardbox.ini", std::string("[PLATE]\nName=") + plateName + "\n");
  Configuration config;
  // The splash looks for the settings and the pictures in this folder.
  config.ProgramFolder = home.folder();
  return config;
}

TEST(Splash, APostureInstallationWithoutBrandingKeepsEditionZero) {
  ProgramHome home;
  Configuration config = ForPlate(home, "kelmo2");
  // The constructor does the work; the checks below read what it left in `config` and in the
  // labels.
  TF_About splash(config);
  EXPECT_EQ(config.PlateFamily, PlateFamilyCode::Posture);
  EXPECT_EQ(config.EditionCode, 0);
  EXPECT_EQ(config.ApplicationTitle, "kelmo");
  EXPECT_FALSE(config.TerminateRequested);
  EXPECT_TRUE(home.messages().empty());
  EXPECT_EQ(splash.windowTitle(), "A propos de kelmo");
  EXPECT_EQ(QCoreApplication::applicationName(), "kelmo")
      << "a message box without its own caption shows the program's one name";
  EXPECT_EQ(splash.findChild<QLabel*>("lbPlate")->text(), "kelmo2");
  EXPECT_EQ(splash.findChild<QLabel*>("lVardVersion")->text(), "V7.4");
  EXPECT_TRUE(splash.findChild<QLabel*>("dllVersion")->text().startsWith("VardBox V"));
  EXPECT_EQ(splash.height(), 550);
}

TEST(Splash, AStandardInstallationWithoutBrandingEndsTheProgram) {
  ProgramHome home;
  Configuration config = ForPlate(home, "LOVRA");
  TF_About splash(config);
  EXPECT_EQ(config.PlateFamily, PlateFamilyCode::Standard);
  // A missing branding neither throws nor ends the process here: the constructor shows one message
  // and sets TerminateRequested, which its caller has to act on.
  EXPECT_THAT(home.messages(), ::testing::ElementsAre("Fichier de configuration absent"));
  ASSERT_EQ(home.responder.asked().size(), 1u);
  // The caption is the title that the Standard family gets without a picture.
  EXPECT_EQ(home.responder.asked()[0].caption, "kostra");
  EXPECT_TRUE(config.TerminateRequested);
}

TEST(Splash, ABrandedInstallationShowsItsPictureSuffixAndLightPanel) {
  ProgramHome home;
  InstallBranding(home, "vard_sport.png");
  Configuration config = ForPlate(home, "LOVRA");
  TF_About splash(config);
  EXPECT_EQ(config.EditionCode, 2);
  EXPECT_EQ(config.StyleFontName, "Tahoma") << "the edition's style";
  // The suffix of the branding row follows the version after a blank; the unbranded posture
  // installation shows "V7.4" alone.
  EXPECT_EQ(splash.findChild<QLabel*>("lVardVersion")->text(), "V7.4 SP");
  EXPECT_FALSE(splash.findChild<QLabel*>("Image")->pixmap().isNull());
  // The sport row asks for the light splash, which means a white panel with black text.
  EXPECT_EQ(splash.findChild<QWidget*>("Panel1")->palette().color(QPalette::Window), Qt::white);
  EXPECT_EQ(splash.findChild<QLabel*>("lbPlate")->palette().color(QPalette::WindowText), Qt::black);
  splash.AdvanceGauge(5);
  splash.AdvanceGauge(100);
  // After 5 and then 100 the gauge stands at 100, not at 105.
  EXPECT_EQ(splash.GaugePosition(), 100);
}

}  // namespace
}  // namespace vard99

// VDSaveIni writes its subset back without disturbing the rest of the file;
// VDConfigConstPost reads the posture constants again.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "settings/library_settings.h"
#include "exports/read_settings.h"
#include "settings/settings_reader.h"
#include "settings/tests/library_home.h"
#include "platform/ini.h"
#include "platform/ini_save.h"
#include "settings/tests/scoped_locale.h"
#include "vardbox.h"

namespace vardbox {
namespace {

using testing::LibraryHome;
using testing::ScopedLocale;

// Splits the text at line feeds and drops a trailing carriage return, so the expectations hold for
// either line ending. Blank lines are kept, and a final newline adds no extra line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// True when `wanted` appear in `lines` in this order (other lines may lie between).
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  // Index of the first wanted line not yet met. With A, B wanted and lines B, A, B, the first B is
  // passed over, A moves it to 1 and the last B to 2, which is a match.
  size_t next = 0;
  for (const std::string& line : lines) {
    if (next < wanted.size() && line == wanted[next]) ++next;
  }
  return next == wanted.size();
}

TEST(SaveIni, KeepsCommentsUnrelatedKeysAndTheirOrder) {
  LibraryHome home;
  home.write("Vardbox.ini",
             "; settings of the workstation\n"
             "[DYNAMIC]\n"
             "; seconds\n"
             "Duration=1.5\n"
             "Freq=60\n"
             "Custom=abc\n"
             "[Other]\n"
             "Key=Value ; kept as written\n"
             "[PLATE]\n"
             "NAME=LOVRA\n"
             "Filter=300\n");
  // The read comes before the assignments, since it would put 60 back into DynFreq. The values
  // left alone show how the types change them: the duration 1.5 is saved as 2, and the filter 300,
  // held in a byte, as 300 - 256 = 44.
  ReadSettings();
  DynFreq = 75;
  LastUser = 12;
  PressureUnit = 2;
  VDSaveIni();

  const std::vector<std::string> lines = Lines(home.read("Vardbox.ini"));
  EXPECT_TRUE(InOrder(lines, {"; settings of the workstation", "[DYNAMIC]", "; seconds",
                              "Duration=2", "Freq=75", "Custom=abc", "[Other]",
                              "Key=Value ; kept as written", "[PLATE]", "NAME=LOVRA", "Filter=44"}))
      << home.read("Vardbox.ini");

  const platform::IniFile ini(home.folder() / "Vardbox.ini");
  // The file written above has none of these keys: the save adds them with the values the library
  // holds after the read.
  EXPECT_EQ(ini.readString("DYNAMIC", "Video"), "0");
  EXPECT_EQ(ini.readString("POSTURO", "Freq"), "100");
  EXPECT_EQ(ini.readString("POSTURO", "Duration"), "51.2");
  EXPECT_EQ(ini.readString("POSTURO", "ScanFact"), "50");
  EXPECT_EQ(ini.readString("POSTURO", "Video"), "0");
  EXPECT_EQ(ini.readString("CONFIG", "UnitPressure"), "2");
  EXPECT_EQ(ini.readString("CONFIG", "MesureSystem"), "0");
  EXPECT_EQ(ini.readString("Main", "LastUser"), "12");
  EXPECT_EQ(ini.readString("PLATE", "UsbFilter"), "5");
  EXPECT_EQ(ini.readString("PLATE", "zpdFilter"), "7");
  // The third argument is what a missing key gives, so getting it back proves that the key was not
  // written.
  EXPECT_EQ(ini.readString("cpu", "overlap", "absent"), "absent") << "not part of the save";
}

// Every value VDSaveIni writes set to k.
void SetAllSaved(int k) {
  // One value in all ten makes a half-written save visible as two different numbers. The posture
  // duration, which can have decimals, is left out here and in the list of keys below.
  DynFreq = k;
  DynDuration = k;
  PostFreq = k;
  PostScanFact = k;
  PressureUnit = k;
  MeasureSystem = k;
  LastUser = k;
  FilterStd = k;
  FilterUsb = k;
  FilterZpd = k;
}

TEST(SaveIni, AKillDuringSavesLeavesAllOldOrAllNewValues) {
  LibraryHome home;
  home.write("Vardbox.ini", "[Other]\nKey=Value\n");
  // A complete first save gives each key a value, so the check also holds when a child is killed
  // before its own first save is done.
  SetAllSaved(0);
  VDSaveIni();
  const platform::IniFile ini(SettingsFilePath());
  const std::vector<std::pair<const char*, const char*>> keys = {
      {"DYNAMIC", "Freq"},      {"DYNAMIC", "Duration"}, {"POSTURO", "Freq"},
      {"POSTURO", "ScanFact"},  {"Config", "UnitPressure"}, {"Config", "MesureSystem"},
      {"Main", "LastUser"},     {"PLATE", "Filter"},     {"PLATE", "UsbFilter"},
      {"PLATE", "zpdFilter"}};
  // The delay before the kill grows with the round, from 650 to 8000 microseconds, to hit
  // different moments of a save.
  for (int round = 1; round <= 50; ++round) {
    // The child changes its own copy of the settings; parent and child meet only in the file.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves until killed; values that every key's type holds (the filters are bytes).
      for (int n = 0;; ++n) {
        // Stays within 1 to 250: round 7 starts at 1 + 259 % 250 = 10. The 0 of the first save
        // does not come back.
        SetAllSaved(1 + (round * 37 + n) % 250);
        VDSaveIni();
      }
    }
    // The kill lands wherever the child is: the check holds at any point.
    ::usleep(static_cast<useconds_t>(500 + 150 * round));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    SCOPED_TRACE(round);
    EXPECT_EQ(ini.readString("Other", "Key"), "Value");
    // The fallbacks differ, -1 here and -2 below, so keys missing altogether do not pass as equal.
    const int first = ini.readInteger("DYNAMIC", "Freq", -1);
    for (const auto& [section, key] : keys)
      EXPECT_EQ(ini.readInteger(section, key, -2), first) << section << " " << key;
  }
  // A temporary file of a save whose process is gone does not survive the next start.
  const pid_t gone = ::fork();
  // A child that has ended and been waited for supplies a process number without a running
  // process. It leaves by _exit, so it runs none of the test program's exit handlers.
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  home.write(".Vardbox.ini." + std::to_string(gone) + ".0.tmp", "[DYNAMIC]\nFreq=1\n");
  platform::removeStaleIniTemporaries(SettingsFilePath());
  for (const auto& entry : std::filesystem::directory_iterator(home.folder()))
    EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
}

// Halves go to the even neighbour: 1.5 and 2.5 both give 2, while 3.5 gives 4. The 0.4 shows that
// a duration may become 0.
TEST(SaveIni, DynamicDurationIsWrittenAsWholeSeconds) {
  const struct {
    double seconds;
    const char* written;
  } cases[] = {{1.5, "2"}, {2.5, "2"}, {3.5, "4"}, {0.4, "0"}, {12.0, "12"}};
  for (const auto& c : cases) {
    // A new home for each case, so the value read can only come from this case's save.
    LibraryHome home;
    DynDuration = c.seconds;
    VDSaveIni();
    EXPECT_EQ(platform::IniFile(home.folder() / "Vardbox.ini").readString("DYNAMIC", "Duration"),
              c.written)
        << c.seconds;
  }
}

// The parameter is the locale name. French writes a decimal comma, which must reach neither the
// writing of 51.2 nor its reading.
class SaveIniUnderLocale : public ::testing::TestWithParam<const char*> {};

TEST_P(SaveIniUnderLocale, PostureDurationReadsBackWithItsDecimals) {
  ScopedLocale locale(GetParam());
  if (!locale.available()) GTEST_SKIP() << GetParam() << " is not installed (scripts/install-deps)";
  for (const double seconds : {51.2, 30.25, 60.0, 0.1}) {
    LibraryHome home;
    PostDuration = seconds;
    VDSaveIni();
    // Cleared so that the value compared below can only have come from the file.
    PostDuration = 0;
    ReadSettings();
    EXPECT_DOUBLE_EQ(PostDuration, seconds) << home.read("Vardbox.ini");
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, SaveIniUnderLocale,
                         ::testing::Values("C", testing::kFrenchLocale), [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the locale name itself is not used.
                           return std::string(info.param[0] == 'C' ? "C" : "French");
                         });

TEST(ConfigConstPost, ReadsThePostureConstantsAgainWhenTheFileExists) {
  LibraryHome home;
  home.write("Vardbox.ini", "[POSTURO]\nCG_Taille=70\nCF_Pied=45\n");
  // A 9 is neither in the file nor a default, so each constant is seen to be assigned. The file
  // holds percentages: 70 is read as 0.70.
  CgHeightRatio = ForceCentreRatio = MalleolarAxisRatio = 9;
  VDConfigConstPost();
  EXPECT_DOUBLE_EQ(CgHeightRatio, 0.70);
  EXPECT_DOUBLE_EQ(ForceCentreRatio, 0.45);
  EXPECT_DOUBLE_EQ(MalleolarAxisRatio, 0.23) << "an absent key takes its default";

  // Without the file the call must neither fall back to the defaults, which would replace the 9,
  // nor create the file.
  std::filesystem::remove(home.folder() / "Vardbox.ini");
  CgHeightRatio = 9;
  VDConfigConstPost();
  EXPECT_DOUBLE_EQ(CgHeightRatio, 9) << "without the file nothing changes";
  EXPECT_FALSE(home.exists("Vardbox.ini"));
}

}  // namespace
}  // namespace vardbox

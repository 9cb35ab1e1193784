/*
 * Checks how the program picks its home folder and how it finds a file whose name is given in
 * another letter case. The home folder is tried both through VARD_HOME in the environment, set and
 * restored by ScopedEnv, and by handing the candidate folders straight to homeFolderFrom(). The
 * name lookups run on files created in a temporary folder: findFileNoCase() gives nothing for a
 * missing name, while resolveNoCase() still gives a path that a new file can take.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/tests/temp_folder_test.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test and puts it back after.
class ScopedEnv {
 public:
  // The old value is copied before the variable changes, because setenv() and unsetenv() may
  // invalidate the pointer that getenv() gave. A null value clears the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // A variable that was not set before is removed again, not left as an empty text.
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

class FilesTest : public testing::TempFolderTest {
 protected:
  void touch(const fs::path& file) { writeBytes(file, ""); }
};

TEST_F(FilesTest, HomeFolderIsVardHomeWhenSetAndIsCreated) {
  const fs::path home = dir() / "vard home";
  ScopedEnv env("VARD_HOME", home.c_str());
  EXPECT_EQ(homeFolder(), home);
  EXPECT_TRUE(fs::is_directory(home));
}

TEST_F(FilesTest, HomeFolderIsTheWritableExecutablesFolderWithoutVardHome) {
  ScopedEnv env("VARD_HOME", nullptr);
  EXPECT_EQ(homeFolder(), executableFolder());
  // An empty value counts as not set. The two guards end in reverse order: this one puts back the
  // cleared state, then env puts back what was there before the test.
  ScopedEnv empty("VARD_HOME", "");
  EXPECT_EQ(homeFolder(), executableFolder());
}

TEST_F(FilesTest, HomeFolderFallsBackToTheUsersDataFolder) {
  const fs::path userHome = dir() / "user";
  // A folder that does not exist stands for one that cannot be written. Permission bits would not
  // do when the tests run as root, who may write anyway.
  const fs::path unwritable = dir() / "no such folder";
  const fs::path expected = userHome / ".local" / "share" / "vard";
  EXPECT_EQ(homeFolderFrom("", unwritable, userHome), expected);
  EXPECT_TRUE(fs::is_directory(expected));
  // With a writable program folder the user's folder is not used, and on the next line a set first
  // argument wins over both.
  EXPECT_EQ(homeFolderFrom("", dir(), userHome), dir());
  EXPECT_EQ(homeFolderFrom((dir() / "set").string(), dir(), userHome), dir() / "set");
}

TEST_F(FilesTest, ExecutableFolderHoldsTheRunningProgram) {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(executableFolder(), self.parent_path());
}

TEST_F(FilesTest, FindsANameInAnyLetterCase) {
  touch(dir() / "Vardbox.ini");
  fs::create_directories(dir() / "DATA" / "Sensor");
  touch(dir() / "DATA" / "Sensor" / "12.log");
  // The literal is split because a hex escape takes every hex digit that follows, and the c of cho
  // is one.
  touch(dir() /
        "\xC3\x89"
        "cho.txt");  // Écho.txt
  struct Case {
    const char* name;
    std::optional<fs::path> found;
  };
  // Each folder on the way is matched in any case, not only the last name, and accented letters
  // fold too. A trailing slash is dropped from the result. Vardbox.in is only the beginning of a
  // name and does not match.
  const Case cases[] = {
      {"Vardbox.ini", dir() / "Vardbox.ini"},
      {"VARDBOX.INI", dir() / "Vardbox.ini"},
      {"data/sensor/12.LOG", dir() / "DATA" / "Sensor" / "12.log"},
      {"data/sensor/", dir() / "DATA" / "Sensor"},
      {"\xC3\xA9"
       "CHO.txt",
       dir() / "\xC3\x89"
               "cho.txt"},
      {"Vardbox.in", std::nullopt},
      {"data/missing/12.log", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(findFileNoCase(dir(), c.name), c.found) << c.name;
}

TEST_F(FilesTest, AnExactMatchWinsOverOtherCases) {
  // Two names that differ only in case need a case-sensitive file system, as is usual on Linux.
  touch(dir() / "_SYSTEM.BMP");
  touch(dir() / "_system.bmp");
  EXPECT_EQ(findFileNoCase(dir(), "_system.bmp"), dir() / "_system.bmp");
  EXPECT_EQ(findFileNoCase(dir(), "_SYSTEM.BMP"), dir() / "_SYSTEM.BMP");
  // Without an exact match the choice does not depend on the folder's order.
  EXPECT_EQ(findFileNoCase(dir(), "_System.bmp"), dir() / "_SYSTEM.BMP");
}

TEST_F(FilesTest, ResolveGivesTheExistingSpellingOrTheNameAsGiven) {
  fs::create_directories(dir() / "DATA");
  touch(dir() / "Vardbox.ini");
  EXPECT_EQ(resolveNoCase(dir(), "VARDBOX.INI"), dir() / "Vardbox.ini");
  EXPECT_EQ(resolveNoCase(dir(), "_appli.log"), dir() / "_appli.log");
  // The part that exists takes its spelling on disk, DATA, and the missing file name is kept as
  // given. On the next line nothing exists, so the whole path stays as given.
  EXPECT_EQ(resolveNoCase(dir(), "data/vard.sqlite"), dir() / "DATA" / "vard.sqlite");
  EXPECT_EQ(resolveNoCase(dir(), "link/new/EXCHANGE.TXT"), dir() / "link" / "new" / "EXCHANGE.TXT");
}

}  // namespace
}  // namespace platform

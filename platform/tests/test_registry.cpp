/*
 * Checks the lookup of registry values kept in an ini-style text file, where the key path is the
 * section and the value name is the entry. Each test writes the file into its temporary folder,
 * passes that folder to readRegistryValue and looks at the optional that comes back. An empty
 * optional stands for a missing value, key or file, and also for a file that is refused because of
 * an overlong line.
 */
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/tests/temp_folder_test.h"

namespace platform {
namespace {

class RegistryTest : public testing::TempFolderTest {};

TEST_F(RegistryTest, ValuesAreFoundByKeyPathAndNameInAnyCase) {
  // The file name is in mixed case here and in lower case in the other tests, so it too is found
  // in any case.
  writeBytes(dir() / "Registry.INI",
             "[HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Verlink]\n"
             "LinkPath=/srv/verlink\n"
             "Empty=\n");
  EXPECT_EQ(readRegistryValue("HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Verlink", "LinkPath", dir()),
            "/srv/verlink");
  EXPECT_EQ(readRegistryValue("hkey_local_machine\\SOFTWARE\\quillomar\\verlink", "linkpath", dir()),
            "/srv/verlink");
  // An empty optional does not equal "", so this tells an entry with nothing after its '=' from a
  // missing one.
  EXPECT_EQ(readRegistryValue("HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Verlink", "Empty", dir()),
            "")
      << "an empty value exists";
}

TEST_F(RegistryTest, AMissingValueKeyOrFileGivesNothing) {
  // Nothing has been written yet, so this is the case of the missing file.
  EXPECT_FALSE(readRegistryValue("HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Verlink", "LinkPath",
                                 dir()));
  writeBytes(dir() / "registry.ini", "[HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Verlink]\nA=1\n");
  EXPECT_FALSE(readRegistryValue("HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Verlink", "LinkPath",
                                 dir()));
  // A exists, but under Verlink: a lookup must not take values from another section.
  EXPECT_FALSE(readRegistryValue("HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Taldor", "A", dir()));
}

TEST_F(RegistryTest, AFileBeyondItsBoundIsNotRead) {
  const std::string key = "[HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Verlink]\nLinkPath=/srv/verlink\n";
  const struct {
    const char* name;
    std::size_t filler;  // bytes of one comment line before the key
    bool read;
  } cases[] = {
      {"a comment line of 1000 KB still reads", 1000 * 1024, true},
      {"a line of 2 MB makes the file damaged", 2 * 1024 * 1024, false},
      {"a line of 60 MB too", 60 * 1024 * 1024, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The key follows the long line, so it is found only if the reader gets past that line. The
    // first case makes a line of 1,024,001 bytes with its ';', the second one of 2,097,153.
    writeBytes(dir() / "registry.ini", ";" + std::string(c.filler, 'x') + "\n" + key);
    EXPECT_EQ(readRegistryValue("HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Verlink", "LinkPath",
                                dir())
                  .has_value(),
              c.read);
  }
}

}  // namespace
}  // namespace platform

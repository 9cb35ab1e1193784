#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/tests/temp_folder_test.h"

namespace platform {
namespace {

class RegistryTest : public testing::TempFolderTest {};

TEST_F(RegistryTest, ValuesAreFoundByKeyPathAndNameInAnyCase) {
  writeBytes(dir() / "Registry.INI",
             "[HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Verlink]\n"
             "LinkPath=/srv/verlink\n"
             "Empty=\n");
  EXPECT_EQ(readRegistryValue("HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Verlink", "LinkPath", dir()),
            "/srv/verlink");
  EXPECT_EQ(readRegistryValue("hkey_local_machine\\SOFTWARE\\quillomar\\verlink", "linkpath", dir()),
            "/srv/verlink");
  EXPECT_EQ(readRegistryValue("HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Verlink", "Empty", dir()),
            "")
      << "an empty value exists";
}

TEST_F(RegistryTest, AMissingValueKeyOrFileGivesNothing) {
  EXPECT_FALSE(readRegistryValue("HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Verlink", "LinkPath",
                                 dir()));
  writeBytes(dir() / "registry.ini", "[HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Verlink]\nA=1\n");
  EXPECT_FALSE(readRegistryValue("HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Verlink", "LinkPath",
                                 dir()));
  EXPECT_FALSE(readRegistryValue("HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Taldor", "A", dir()));
}

}  // namespace
}  // namespace platform

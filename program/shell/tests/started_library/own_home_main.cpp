// The program's tests on the started library. The library takes its home folder when
// it is loaded, before main runs, so the test program starts itself again with a home
// folder of its own; parallel runs never share settings, aliases or step stores.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kOwnHome = "VARD_TEST_OWN_HOME";

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv(kOwnHome) == nullptr) {
    std::string folder = (std::filesystem::temp_directory_path() / "vard-program-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
      std::perror("mkdtemp");
      return 1;
    }
    setenv("VARD_HOME", folder.c_str(), 1);
    setenv(kOwnHome, folder.c_str(), 1);
    execv("/proc/self/exe", argv);
    std::perror("execv");
    return 1;
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(std::getenv(kOwnHome), ec);
  return result;
}

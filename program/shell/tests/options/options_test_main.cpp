// The settings window's tests run the real library, which notes its home folder when it
// is loaded: the program starts itself again with VARD_HOME on a folder of its own, so
// that the library and the window share one home that no other test touches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
constexpr const char* kOwnHome = "VARD_OPTIONS_TEST_HOME";
}

int main(int argc, char** argv) {
  if (std::getenv(kOwnHome) == nullptr) {
    std::string folder = (std::filesystem::temp_directory_path() / "vard-options-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return 2;
    setenv("VARD_HOME", folder.c_str(), 1);
    setenv(kOwnHome, folder.c_str(), 1);
    execv("/proc/self/exe", argv);
    return 2;
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(std::getenv(kOwnHome), ignored);
  return result;
}

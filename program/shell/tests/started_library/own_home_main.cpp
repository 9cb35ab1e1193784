// The program's tests on the started library. The library takes its home folder when
// it is loaded, before main runs, so the test program starts itself again with a home
// folder of its own; parallel runs never share settings, aliases or step stores. It also
// works in that folder: the library hands its pictures over through a file in the working
// folder, which tests running side by side in one folder would take from each other.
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
  std::error_code ec;
  std::filesystem::current_path(std::getenv(kOwnHome), ec);
  if (ec) {
    std::fprintf(stderr, "cannot work in %s: %s\n", std::getenv(kOwnHome), ec.message().c_str());
    return 1;
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::filesystem::remove_all(std::getenv(kOwnHome), ec);
  return result;
}

// The practice's shared folder of documents and films, checked at start: a missing share is
// named and never made here, a folder that refuses files is named, a good one gets its
// subfolders.
#include "shell/shared_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <fstream>

#include "platform/tests/qt_test_app.h"

namespace vard99 {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class SharedFolder : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::qtApp(); }
  fs::path root() const { return dir_.path().toStdString(); }
  QTemporaryDir dir_;
};

TEST_F(SharedFolder, AMissingShareIsNamedAndNotMade) {
  const fs::path share = root() / "cabinet";
  const std::string problem = SharedFolderProblem(share);
  EXPECT_THAT(problem, HasSubstr("introuvable : " + share.string()));
  EXPECT_FALSE(fs::exists(share)) << "a share not mounted never becomes a local folder";
}

TEST_F(SharedFolder, AThereShareGetsItsFoldersAndPasses) {
  const fs::path share = root() / "cabinet";
  fs::create_directories(share);
  EXPECT_EQ(SharedFolderProblem(share), "");
  for (const fs::path& sub : SharedSubfolders(share)) EXPECT_TRUE(fs::is_directory(sub)) << sub;
  EXPECT_EQ(fs::path(SharedSubfolders(share).back()).filename(), "Movies");
}

TEST_F(SharedFolder, AFolderThatCannotBeMadeOrRefusesFilesIsNamed) {
  const fs::path share = root() / "cabinet";
  fs::create_directories(share / "Documents");
  std::ofstream(share / "Movies") << "not a folder";
  EXPECT_THAT(SharedFolderProblem(share),
              HasSubstr((share / "Movies").string() + " est introuvable et ne peut être créé"));
  fs::remove(share / "Movies");
  fs::create_directories(share / "Movies");
  if (::geteuid() == 0) return;  // root writes into any folder
  ::chmod((share / "Movies").c_str(), 0555);
  EXPECT_THAT(SharedFolderProblem(share),
              HasSubstr((share / "Movies").string() + " n'est pas accessible en écriture"));
  ::chmod((share / "Movies").c_str(), 0755);
}

}  // namespace
}  // namespace vard99

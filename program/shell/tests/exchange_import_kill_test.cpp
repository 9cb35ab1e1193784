// A real vard99 killed while it unpacks an exchange file of the link folder: the next
// start removes the unpack folder the killed run left.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>

#include "maintenance/schema/create_database.h"
#include "platform/db/alias.h"
#include "platform/local_bus.h"
#include "platform/tests/qt_test_app.h"
#include "vard99_process.h"

namespace vard99 {
namespace {

namespace fs = std::filesystem;
using testing::InstallHome;
using testing::ProgramHome;
using testing::Vard99Process;

constexpr uint32_t kImportLinkFolder = 32543;

// The unpack folders under data.bak; with `filled`, only those a file was written into.
std::vector<fs::path> UnpackFolders(const ProgramHome& home, bool filled = false) {
  std::vector<fs::path> folders;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(home.folder() / "data.bak", ec))
    if (entry.path().filename().string().rfind("vdi-", 0) == 0 &&
        (!filled || !fs::is_empty(entry.path(), ec)))
      folders.push_back(entry.path());
  return folders;
}

TEST(ExchangeImportKilled, TheNextStartRemovesTheUnpackFolderOfAKilledImport) {
  ProgramHome home;
  InstallHome(home, "[Main]\nOneShot=0\nCreateAlias=0\n");
  ASSERT_TRUE(fs::create_directories(home.folder() / "DATA") &&
              schema::createSqliteDatabase(home.folder() / "DATA" / "vard.sqlite").ok());
  platform::db::Alias alias;
  alias.name = "VARDPEL";
  alias.dataFolder = home.folder() / "DATA";
  ASSERT_TRUE(platform::db::writeAlias(alias, home.folder()));
  // An exchange file whose one entry unpacks to 1000 MiB from a few megabytes: the unpack
  // is still writing it when the program is killed.
  fs::create_directories(home.folder() / "link");
  const fs::path file = home.folder() / "link" / "1_1.VDI";
  int code = 0;
  zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(zip, nullptr);
  zip_source_t* zeros = zip_source_file(zip, "/dev/zero", 0, zip_int64_t{1000} << 20);
  ASSERT_NE(zeros, nullptr);
  const zip_int64_t index = zip_file_add(zip, "film.avi", zeros, 0);
  ASSERT_GE(index, 0);
  zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
  ASSERT_EQ(zip_close(zip), 0);

  {
    Vard99Process vard(home);
    ASSERT_TRUE(platform::testing::waitUntil(
        [] { return platform::isProgramRunning("TfmVardMain"); }, 30000))
        << vard.errors();
    ASSERT_TRUE(platform::sendToProgram("TfmVardMain", kImportLinkFolder, 0, 0));
    ASSERT_TRUE(
        platform::testing::waitUntil([&] { return !UnpackFolders(home, true).empty(); }, 30000))
        << vard.errors();
    vard.kill();
  }
  ASSERT_EQ(UnpackFolders(home).size(), 1u) << "the killed run left its unpack folder";
  EXPECT_TRUE(fs::exists(file)) << "the file waits for the next request";

  Vard99Process next(home, (home.folder() / "shots").string());
  ASSERT_TRUE(next.finishes()) << next.errors();
  EXPECT_TRUE(fs::exists(home.folder() / "shots" / "main_window.png")) << next.errors();
  EXPECT_TRUE(UnpackFolders(home).empty());
  EXPECT_NE(home.read("_appli.log").find("Dossier d'une importation interrompue supprimé"),
            std::string::npos);
}

}  // namespace
}  // namespace vard99

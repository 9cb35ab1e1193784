// The folder of the export after each acquisition: which folders may be emptied and
// what emptying and copying touch.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "exchange/link_folder_export.h"

namespace vard99 {
namespace {

namespace fs = std::filesystem;

// Replaces the whole file and closes it before returning. The folder has to exist, as a failed
// open is not reported.
void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

TEST(LinkFolderExport, TheFolderComesFromTheSettingsOrIsTheLinkFolder) {
  QTemporaryDir dir;
  const fs::path home = dir.path().toStdString();
  const fs::path settings = home / "kostra.ini";
  EXPECT_EQ(LinkExportFolder(settings, home), home / "link") << "no settings file";
  Write(settings, "[Options]\nLink=1\n");
  EXPECT_EQ(LinkExportFolder(settings, home), home / "link") << "no Dir";
  Write(settings, "[External]\nDir=/srv/partner/in\n");
  EXPECT_EQ(LinkExportFolder(settings, home), fs::path("/srv/partner/in"));
  // A relative Dir is taken from the home folder and its backslashes count as separators, so
  // export\out becomes export/out below home.
  Write(settings, "[External]\nDir=export\\out\n");
  EXPECT_EQ(LinkExportFolder(settings, home), home / "export/out");
  // An empty Dir differs from a missing one: it yields an empty path instead of the link folder,
  // and MayEmptyFolder refuses that path in the next test.
  Write(settings, "[External]\nDir=\n");
  EXPECT_EQ(LinkExportFolder(settings, home), fs::path());
}

TEST(LinkFolderExport, FoldersThatMustNeverBeEmptiedAreRefused) {
  QTemporaryDir dir;
  const fs::path home = dir.path().toStdString();
  struct Case {
    fs::path folder;
    bool allowed;
  };
  // Different spellings of a refused folder are refused as well: home/link/.. is home again, and a
  // trailing slash does not turn the user's home into another folder. Comparing the plain text of
  // the paths would miss both.
  const Case cases[] = {{fs::path(), false},
                        {"/", false},
                        {QDir::homePath().toStdString(), false},
                        {QDir::homePath().toStdString() + "/", false},
                        {home, false},
                        {home / "link" / "..", false},
                        {home / "link", true},
                        {"/srv/partner/in", true}};
  for (const Case& c : cases)
    EXPECT_EQ(MayEmptyFolder(c.folder, home), c.allowed) << c.folder;
}

TEST(LinkFolderExport, EmptyingTakesOnlyTheFilesDirectlyInTheFolderAndFollowsNoLink) {
  QTemporaryDir dir;
  const fs::path root = dir.path().toStdString();
  const fs::path folder = root / "out";
  const fs::path kept = root / "kept";
  fs::create_directories(folder / "sub");
  fs::create_directories(kept);
  Write(folder / "DynRF_0001.bmp", "picture");
  Write(folder / "empty.txt", "");
  Write(folder / "sub" / "inner.txt", "inner");
  Write(kept / "target.txt", "target");
  // One link leads to a file and one to a folder, both to targets outside the folder being
  // emptied, so following either would show up in kept.
  fs::create_symlink(kept / "target.txt", folder / "link.txt");
  fs::create_directory_symlink(kept, folder / "linked");

  DeleteExportedFiles(folder);
  EXPECT_FALSE(fs::exists(folder / "DynRF_0001.bmp"));
  EXPECT_TRUE(fs::exists(folder / "empty.txt")) << "empty files stay";
  EXPECT_TRUE(fs::exists(folder / "sub" / "inner.txt")) << "sub-folders are not entered";
  EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
  EXPECT_TRUE(fs::exists(kept / "target.txt")) << "a link's target is untouched";

  // A folder that is itself a link is not emptied.
  Write(kept / "second.txt", "second");
  // Reached through the link, second.txt would look like a file directly in the folder; it
  // survives only because the link itself is checked.
  DeleteExportedFiles(folder / "linked");
  EXPECT_TRUE(fs::exists(kept / "second.txt"));
}

TEST(LinkFolderExport, TheLinkFolderFilesAreCopiedIntoTheExportFolder) {
  QTemporaryDir dir;
  const fs::path root = dir.path().toStdString();
  fs::create_directories(root / "link");
  fs::create_directories(root / "out");
  Write(root / "link" / "patient.zip", "zip");
  Write(root / "link" / "empty.txt", "");
  // An older file of the same name is in place, so the copy has to replace it.
  Write(root / "out" / "patient.zip", "old");
  EXPECT_TRUE(CopyExportedFiles(root / "link", root / "out"));
  std::ifstream in(root / "out" / "patient.zip");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "zip");
  // Empty files are skipped when copying, just as they are when emptying.
  EXPECT_FALSE(fs::exists(root / "out" / "empty.txt"));
  // Source and target being the same folder counts as success.
  EXPECT_TRUE(CopyExportedFiles(root / "link", root / "link")) << "the same folder: nothing to do";
}

}  // namespace
}  // namespace vard99

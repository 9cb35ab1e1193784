// The videos and documents of an exchange file, copied under names free in the folders.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "exchange/exchange_import.h"
#include "exchange/import_staging.h"
#include "exchange/tests/exchange_file_fixture.h"
#include "platform/ini.h"

namespace vard99::testing {
namespace {

// Each test starts with three unpacked files and a settings file whose LastIndex is 7. The
// destination folders are not created here, so the first copy has to succeed without them. The
// copy functions take the file name by reference and change it to the name used, which is why the
// tests pass named strings and inspect them afterwards.
class ExchangeCopyFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(dir_.path().toStdString());
    unpacked_ = root_ / "unpacked";
    s_.folders = {root_ / "Movies", root_ / "Mails", root_ / "Attached"};
    s_.settingsFile = root_ / "kostra.ini";
    WriteFile(s_.settingsFile, "[Video]\nLastIndex=7\n");
    WriteFile(unpacked_ / "a.avi", "A");
    WriteFile(unpacked_ / "b.mp4", "B");
    WriteFile(unpacked_ / "lettre.RTF", "L");
  }
  // Opens the settings file anew on each call, so it sees what a copy wrote to disk and not a
  // value held in memory.
  int LastIndex() const { return platform::IniFile(s_.settingsFile).readInteger("Video", "LastIndex", 0); }

  QTemporaryDir dir_;
  fs::path root_, unpacked_;
  ExchangeImportSettings s_;
};

TEST_F(ExchangeCopyFiles, TwoVideosTakeConsecutiveNumbersAndAFailedCopyDoesNotAdvance) {
  ImportStaging copied;  // copies made in place
  std::string a = "a.avi", b = "b.mp4", missing = "c.avi", outside = "../a.avi";
  EXPECT_EQ(CopyMediaFile(unpacked_, s_, a, copied), 1);
  EXPECT_EQ(CopyMediaFile(unpacked_, s_, b, copied), 1);
  // A video takes the current LastIndex and then raises it: 7 gives media7.avi, 8 gives
  // media8.mp4, and 9 is left for the next one. The extension of the source is kept.
  EXPECT_EQ(a, "media7.avi");
  EXPECT_EQ(b, "media8.mp4");
  EXPECT_EQ(LastIndex(), 9);
  EXPECT_EQ(CopyMediaFile(unpacked_, s_, missing, copied), -2);
  EXPECT_EQ(CopyMediaFile(unpacked_, s_, outside, copied), -2);
  EXPECT_EQ(missing, "");
  // media9.avi is already there: the copy refuses to overwrite it.
  WriteFile(s_.folders.movies / "media9.avi", "old");
  // The earlier copy left a.avi in the unpacked folder, so it can be copied again. LastIndex is 9,
  // so the target is the media9.avi just written; the result is -3, the name is emptied and the
  // index stays at 9.
  std::string again = "a.avi";
  EXPECT_EQ(CopyMediaFile(unpacked_, s_, again, copied), -3);
  EXPECT_EQ(again, "");
  EXPECT_EQ(LastIndex(), 9);
  EXPECT_EQ(ReadFile(s_.folders.movies / "media9.avi"), "old");
  // Only the two copies that succeeded are recorded, in the order they were made.
  EXPECT_EQ(copied.targets(), (std::vector<fs::path>{s_.folders.movies / "media7.avi",
                                                     s_.folders.movies / "media8.mp4"}));
}

TEST_F(ExchangeCopyFiles, ADocumentWhoseNameIsTakenGetsTheFirstFreeNumber) {
  const struct {
    const char* what;
    std::vector<std::string> present;
    std::string expected;
  } cases[] = {{"a free name", {}, "lettre.RTF"},
               {"lettre.RTF present", {"lettre.RTF"}, "lettre_1.rtf"},
               {"lettre_1.rtf present too", {"lettre.RTF", "lettre_1.rtf"}, "lettre_2.rtf"}};
  for (const auto& c : cases) {
    // Clears the copies of the previous case, so that only the files in present decide which name
    // is free.
    fs::remove_all(s_.folders.mails);
    for (const auto& p : c.present) WriteFile(s_.folders.mails / p, "old");
    std::string name = "lettre.RTF";
    ImportStaging inPlace;
    EXPECT_EQ(CopyDocument(unpacked_, s_, 1, name, inPlace), 1) << c.what;
    EXPECT_EQ(name, c.expected) << c.what;
    // The files already present contain "old", so reading "L" proves that the returned name is
    // that of the new copy.
    EXPECT_EQ(ReadFile(s_.folders.mails / name), "L") << c.what;
  }
  // Kind 2 goes to the attached folder, where lettre.RTF is still free although the last case left
  // one in mails. Each folder is searched for itself.
  std::string attached = "lettre.RTF";
  ImportStaging inPlace;
  EXPECT_EQ(CopyDocument(unpacked_, s_, 2, attached, inPlace), 1);
  EXPECT_TRUE(fs::exists(s_.folders.attached / "lettre.RTF"));
  std::string missing = "absent.pdf";
  EXPECT_EQ(CopyDocument(unpacked_, s_, 2, missing, inPlace), -2);
  // A missing document keeps its name, whereas a missing video has its name emptied.
  EXPECT_EQ(missing, "absent.pdf");
}

}  // namespace
}  // namespace vard99::testing

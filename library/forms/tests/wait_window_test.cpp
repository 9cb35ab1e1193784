/*
 * Checks the look of the small wait window and its search for an animation in the current folder.
 * The fixture makes a test folder the current one, and the tests write good or bad pictures there
 * before calling LoadPicture.
 */
#include "forms/wait_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMovie>
#include <filesystem>
#include <fstream>

#include "settings/tests/library_home.h"
#include "platform/tests/qt_test_app.h"

namespace vardbox {
namespace {

// A one-pixel GIF picture.
constexpr unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                  0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                  0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                  0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

class WaitWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::qtApp();
    oldFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(home_.folder());
  }
  // Runs before home_ is destroyed, so the process has left that folder by then.
  void TearDown() override { std::filesystem::current_path(oldFolder_); }

  // With valid false the file has the right name but text inside, which separates a missing file
  // from an unreadable one.
  void WritePicture(const char* name, bool valid = true) {
    std::ofstream out(home_.folder() / name, std::ios::binary);
    if (valid) {
      out.write(reinterpret_cast<const char*>(kGif), sizeof kGif);
    } else {
      out << "not a picture";
    }
  }

  testing::LibraryHome home_;
  std::filesystem::path oldFolder_;
};

TEST_F(WaitWindow, IsASmallBlackBorderlessWindow) {
  TfmWait form;
  EXPECT_EQ(form.objectName(), QString("fmWait"));
  EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(form.size(), QSize(115, 83));
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(form.Image1->size(), QSize(64, 64));
}

TEST_F(WaitWindow, PlaysTheAnimationOfTheCurrentFolderWhenThereIsOne) {
  TfmWait form;
  EXPECT_FALSE(form.LoadPicture()) << "no file";
  EXPECT_EQ(form.Image1->movie(), nullptr);
  WritePicture("anim1.gif", false);
  EXPECT_FALSE(form.LoadPicture()) << "not a picture";
  // Without this removal a case-sensitive disk would hold both names, and the search could meet
  // the bad file first.
  std::filesystem::remove(home_.folder() / "anim1.gif");
  WritePicture("ANIM1.GIF");
  ASSERT_TRUE(form.LoadPicture()) << "found whatever its letter case";
  ASSERT_NE(form.Image1->movie(), nullptr);
  // LoadPicture starts the animation itself; the test never does.
  EXPECT_EQ(form.Image1->movie()->state(), QMovie::Running);
}

}  // namespace
}  // namespace vardbox

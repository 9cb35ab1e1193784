// Pictures of the program's own windows, and bitmaps turned into JPEG files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QWidget>

#include "program_home.h"
#include "shell/screen_capture.h"

namespace vard99 {
namespace {

using testing::ProgramHome;

// Exercises CaptureScreenRect and BmpToJpg through the files they leave in a temporary home
// folder. Captures are judged by their size and by single pixels, the JPEG by its first bytes and
// its decoded picture. Without a target path the capture goes to the clipboard, and a missing
// source bitmap reaches the caller as an exception.
TEST(ScreenCapture, GrabsTheProgramsWindowInsideTheRectangle) {
  ProgramHome home;
  QWidget window;
  window.setStyleSheet("background: rgb(0, 200, 0);");
  window.setGeometry(100, 100, 200, 150);
  window.show();
  // Lets Qt handle the pending show and paint events before the picture is taken.
  QApplication::processEvents();
  const QRect area(50, 50, 300, 250);
  ASSERT_TRUE(CaptureScreenRect(area, home.folder() / "shot.bmp"));
  const QImage shot(QString::fromStdString((home.folder() / "shot.bmp").string()));
  ASSERT_EQ(shot.size(), area.size());
  // From screen to picture coordinates: the window's centre (199, 174) less the corner (50, 50)
  // gives pixel (149, 124).
  const QPoint inside = window.geometry().center() - area.topLeft();
  EXPECT_EQ(QColor(shot.pixel(inside)), QColor(0, 200, 0));
  EXPECT_EQ(QColor(shot.pixel(5, 5)), QColor(Qt::black)) << "outside every window";

  ASSERT_TRUE(CaptureScreenRect(area, {}));
  EXPECT_EQ(QApplication::clipboard()->image().size(), area.size()) << "no name: the clipboard";
}

TEST(BmpToJpg, WritesAJpegOfTheBitmap) {
  ProgramHome home;
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(QColor(200, 40, 40));
  const auto bmp = home.folder() / "_system.bmp";
  ASSERT_TRUE(picture.save(QString::fromStdString(bmp.string())));
  EXPECT_TRUE(BmpToJpg(bmp, home.folder() / "picture.jpg"));
  const std::string jpeg = home.read("picture.jpg");
  ASSERT_GT(jpeg.size(), 4u);
  EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8") << "a JPEG stream";
  const QImage back(QString::fromStdString((home.folder() / "picture.jpg").string()));
  EXPECT_EQ(back.size(), picture.size());
  // JPEG is lossy, so the red of 200 may come back a few steps off.
  EXPECT_NEAR(QColor(back.pixel(10, 10)).red(), 200, 8);
}

TEST(BmpToJpg, AMissingBitmapIsAnErrorForTheCaller) {
  ProgramHome home;
  EXPECT_THROW(BmpToJpg(home.folder() / "none.bmp", home.folder() / "none.jpg"),
               std::runtime_error);
  EXPECT_FALSE(home.exists("none.jpg"));
}

}  // namespace
}  // namespace vard99

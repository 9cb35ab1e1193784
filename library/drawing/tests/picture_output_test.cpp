// Pictures written to BMP and JPEG files and put on the clipboard.
#include "drawing/picture_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/jpeg_writer.h"
#include "platform/tests/qt_test_app.h"

namespace vardbox {
namespace {

// Reads the whole file unchanged. A file that cannot be opened gives an empty vector, so callers
// check the size before they index.
std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The 16-bit number at offset `at`, low byte first as BMP headers store it. The caller makes sure
// that at + 1 is inside the vector.
uint16_t Word(const std::vector<uint8_t>& b, std::size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// Width and height differ and the red pixel is off centre, so swapped sides or a flipped picture
// are noticed: upside down, the pixel would be at (3, 15).
QImage Picture() {
  QImage picture(30, 20, QImage::Format_RGB32);
  picture.fill(QColor(10, 200, 30));
  picture.setPixelColor(3, 4, Qt::red);
  return picture;
}

class PictureOutput : public ::testing::Test {
 protected:
  // The clipboard test needs a running Qt application.
  void SetUp() override { platform::testing::qtApp(); }
  std::string Path(const std::string& name) const {
    return dir_.filePath(name.c_str()).toStdString();
  }
  // The folder and the files in it are removed when the fixture is destroyed.
  QTemporaryDir dir_;
};

// Only the last extension of the file itself counts: "bmp" has no dot, "a.bmp.jpg" ends in another
// one, and in "dir.bmp/a" it belongs to the folder.
TEST(PictureFileName, OnlyABmpExtensionInAnyCaseAsksForABitmap) {
  const struct {
    const char* name;
    bool bitmap;
  } cases[] = {{"a.bmp", true},  {"A.BMP", true},      {"dir.jpg/a.Bmp", true},
               {"a.jpg", false}, {"a.JPG", false},     {"a", false},
               {"bmp", false},   {"a.bmp.jpg", false}, {"dir.bmp/a", false}};
  for (const auto& c : cases) EXPECT_EQ(IsBitmapFileName(c.name), c.bitmap) << c.name;
}

TEST_F(PictureOutput, BmpNameWritesA24BitBitmapOfThePicture) {
  const std::string path = Path("out.BMP");
  ASSERT_TRUE(SavePicture(Picture(), path));
  const std::vector<uint8_t> b = Bytes(path);
  // The two headers of a bitmap take 14 + 40 = 54 bytes. Width is at offset 18, height at 22 and
  // the colour depth at 28.
  ASSERT_GT(b.size(), 54u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(Word(b, 18), 30);
  EXPECT_EQ(Word(b, 22), 20);
  EXPECT_EQ(Word(b, 28), 24) << "bits per pixel";
  const QImage back(QString::fromStdString(path));
  EXPECT_EQ(back.pixelColor(3, 4), QColor(Qt::red));
  EXPECT_EQ(back.pixelColor(0, 0), QColor(10, 200, 30));
}

TEST_F(PictureOutput, AnyOtherNameWritesAJpegStream) {
  // Even "out.png" gives a JPEG, as no other extension than bmp is told apart.
  for (const char* name : {"out.jpg", "out.JPG", "out", "out.png"}) {
    const std::string path = Path(name);
    ASSERT_TRUE(SavePicture(Picture(), path)) << name;
    const std::vector<uint8_t> b = Bytes(path);
    ASSERT_GT(b.size(), 4u) << name;
    // A JPEG stream opens with FF D8 and closes with FF D9, so both ends together show that it was
    // written to its end.
    EXPECT_EQ(b[0], 0xFF) << name;
    EXPECT_EQ(b[1], 0xD8) << name;
    EXPECT_EQ(b[b.size() - 2], 0xFF) << name;
    EXPECT_EQ(b[b.size() - 1], 0xD9) << name;
    // The format is named because the file name may have no suffix or a misleading one.
    const QImage back(QString::fromStdString(path), "JPG");
    EXPECT_EQ(back.size(), QSize(30, 20)) << name;
    // JPEG is lossy, hence the tolerance; the point is far from the red pixel, whose colour may
    // spread to its neighbours.
    EXPECT_NEAR(back.pixelColor(25, 15).green(), 200, 4) << name;
  }
}

TEST_F(PictureOutput, JpegQualityIsFixedAndShapesTheStream) {
  // A busy picture, because in a flat one the quality would hardly change the size.
  QImage noisy(64, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) noisy.setPixel(x, y, qRgb(x * 4, (x * y) % 256, y * 4));
  std::vector<uint8_t> fixed, low;
  ASSERT_TRUE(platform::EncodeJpeg(noisy, kJpegQuality, fixed));
  ASSERT_TRUE(platform::EncodeJpeg(noisy, 10, low));
  EXPECT_GT(fixed.size(), low.size());
  ASSERT_TRUE(SavePicture(noisy, Path("q.jpg")));
  EXPECT_EQ(Bytes(Path("q.jpg")), fixed) << "files are written at kJpegQuality";
}

TEST_F(PictureOutput, AFileThatCannotBeWrittenLeavesNothingBehind) {
  EXPECT_FALSE(SavePicture(Picture(), Path("missing/out.bmp")));
  EXPECT_FALSE(SavePicture(Picture(), Path("missing/out.jpg")));
  // A null picture must fail without leaving an empty file.
  EXPECT_FALSE(SavePicture(QImage(), Path("empty.jpg")));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("empty.jpg"))));
}

// A new picture is the user's file: readable by the others as the umask allows, not
// private as the scratch file it was written in; one written over keeps its own mode.
TEST_F(PictureOutput, ANewPictureTakesTheUsersModeAndAnOldOneKeepsItsOwn) {
  // A fixed mask makes the expected mode certain: 0666 without 022 is 0644. The mask belongs to
  // the whole process, so the old one is put back at the end.
  const mode_t before = ::umask(022);
  for (const char* name : {"new.bmp", "new.jpg"}) {
    ASSERT_TRUE(SavePicture(Picture(), Path(name))) << name;
    EXPECT_EQ(std::filesystem::status(Path(name)).permissions(), std::filesystem::perms(0644))
        << name;
  }
  // 0600 differs from what a new file would get, so a replaced mode would show.
  std::filesystem::permissions(Path("new.jpg"), std::filesystem::perms(0600));
  ASSERT_TRUE(SavePicture(Picture(), Path("new.jpg")));
  EXPECT_EQ(std::filesystem::status(Path("new.jpg")).permissions(), std::filesystem::perms(0600));
  ::umask(before);
}

TEST_F(PictureOutput, ClipboardReceivesThePicture) {
  ASSERT_TRUE(CopyPictureToClipboard(Picture()));
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(30, 20));
  EXPECT_EQ(copied.pixelColor(3, 4), QColor(Qt::red));
}

}  // namespace
}  // namespace vardbox

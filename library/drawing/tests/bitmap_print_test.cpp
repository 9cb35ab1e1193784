/*
 * Checks how the content of a BMP file is located and how that content is scaled into a new BMP
 * for printing. A test writes a small picture with known pixels to its own temporary folder, runs
 * one of the two functions on the path, and compares the status code and then the bounds or the
 * picture read back. Two helpers work on the file bytes directly, because the pixel depth stored
 * in the header is part of what is checked and a 32-bit source has to be built by hand.
 */
#include "drawing/bitmap_print.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vardbox {
namespace {

namespace fs = std::filesystem;

// Bits per pixel written in a BMP file's header.
int BitCountOf(const fs::path& file) {
  // The buffer starts as zeros, so a file that is absent or ends before byte 28 gives 0 rather
  // than a random depth.
  std::ifstream in(file, std::ios::binary);
  char head[30] = {};
  in.read(head, sizeof head);
  // The depth is stored low byte first. The casts stop a byte of 128 or more from being
  // sign-extended where char is signed, and the shift binds tighter than the or.
  return static_cast<unsigned char>(head[28]) | static_cast<unsigned char>(head[29]) << 8;
}

// A bottom-up 32-bit BMP (Qt writes only 24-bit ones).
void Save32BitBmp(const QImage& image, const fs::path& file) {
  // Four bytes a pixel always make a line a multiple of four bytes long, so no line padding is
  // needed. A 10 x 8 picture takes 320 bytes after the 54 header bytes.
  const uint32_t w = image.width(), h = image.height(), data = w * h * 4;
  std::vector<unsigned char> bytes(54 + data, 0);
  // Writes the low n bytes of v, lowest first, whatever the byte order of the machine.
  auto put = [&](std::size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  bytes[0] = 'B', bytes[1] = 'M';
  put(2, 54 + data, 4), put(10, 54, 4), put(14, 40, 4), put(18, w, 4), put(22, h, 4);
  put(26, 1, 2), put(28, 32, 2);
  // Line y goes to file line h - 1 - y, as the positive height in the header demands: the top line
  // of a 10 x 8 picture starts at byte 54 + 7 * 40 = 334.
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) put(54 + ((h - 1 - y) * w + x) * 4, image.pixel(x, y), 4);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement and
  // can be read straight away.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Each test gets a new fixture object and with it a new folder, so file names may repeat between
// tests; the folder is removed with the object.
class BitmapPrint : public ::testing::Test {
 protected:
  fs::path PathOf(const std::string& name) const {
    return fs::path(dir_.path().toStdString()) / name;
  }

  // A white bitmap with the given pixels painted.
  fs::path SaveBitmap(const std::string& name, int w, int h,
                      const std::vector<std::pair<QPoint, QColor>>& pixels = {}) const {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (const auto& [at, colour] : pixels) image.setPixelColor(at, colour);
    const fs::path file = PathOf(name);
    // An ASSERT would not compile here, since it returns without a value; a failed save is
    // recorded and the test goes on.
    EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "BMP"));
    return file;
  }

  QTemporaryDir dir_;
};

struct BoundsCase {
  std::string name;
  std::vector<std::pair<QPoint, QColor>> pixels;
  TBitmapBounds bounds;
};

TEST_F(BitmapPrint, ContentBoundsLieAboutTwoPixelsOutsideTheContent) {
  const QColor dark(40, 40, 40);
  const std::vector<BoundsCase> cases = {
      {"one dark pixel", {{{4, 3}, dark}}, {2, 1, 6, 5}},
      {"a colour without a full byte is content", {{{4, 3}, QColor(254, 0, 0)}}, {2, 1, 6, 5}},
      {"pure red is background", {{{4, 3}, QColor(255, 0, 0)}}, {10, 8, 0, 0}},
      {"no content", {}, {10, 8, 0, 0}},
      {"a block of content",
       {{{3, 2}, dark}, {{5, 2}, dark}, {{4, 3}, dark}, {{3, 4}, dark}, {{5, 4}, dark}},
       {1, 1, 7, 6}},
      {"content in the first line and column only", {{{0, 0}, dark}}, {-1, -1, 0, 0}},
  };
  for (const auto& c : cases) {
    TBitmapBounds b;
    ASSERT_EQ(GetBitmapContentBounds(SaveBitmap("b.bmp", 10, 8, c.pixels), b), kBitmapDone)
        << c.name;
    EXPECT_EQ(b.minX, c.bounds.minX) << c.name;
    EXPECT_EQ(b.minY, c.bounds.minY) << c.name;
    EXPECT_EQ(b.maxX, c.bounds.maxX) << c.name;
    EXPECT_EQ(b.maxY, c.bounds.maxY) << c.name;
  }
}

TEST_F(BitmapPrint, ContentBoundsReadA32BitBitmap) {
  QImage image(10, 8, QImage::Format_RGB32);
  image.fill(Qt::white);
  image.setPixelColor(4, 3, Qt::black);
  Save32BitBmp(image, PathOf("b32.bmp"));
  // Makes sure the 32-bit case is really the one under test.
  ASSERT_EQ(BitCountOf(PathOf("b32.bmp")), 32);
  TBitmapBounds b;
  ASSERT_EQ(GetBitmapContentBounds(PathOf("b32.bmp"), b), kBitmapDone);
  EXPECT_EQ(b.minX, 2);
  EXPECT_EQ(b.maxY, 5);
}

TEST_F(BitmapPrint, ContentBoundsRefuseAMissingFileAndOtherPixelFormats) {
  QImage indexed(10, 8, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  // Index 1 is black, so the palette bitmap is full of dark pixels and cannot be refused for being
  // blank.
  indexed.fill(1);
  ASSERT_TRUE(indexed.save(QString::fromStdString(PathOf("palette.bmp").string()), "BMP"));
  ASSERT_LT(BitCountOf(PathOf("palette.bmp")), 24);  // a palette bitmap
  std::ofstream(PathOf("text.bmp")) << "not a bitmap at all, just some text";

  for (const char* name : {"missing.bmp", "palette.bmp", "text.bmp"}) {
    TBitmapBounds b;
    EXPECT_EQ(GetBitmapContentBounds(PathOf(name), b), kBitmapUnreadable) << name;
  }
}

// A 100 x 100 drawing with a black square over columns and lines 20 to 79.
fs::path SaveSquare(const fs::path& file) {
  QImage image(100, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int y = 20; y < 80; ++y)
    for (int x = 20; x < 80; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
  EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "BMP"));
  return file;
}

TEST_F(BitmapPrint, ScalesTheContentToSizeAtThePrintResolutionCentred) {
  const fs::path src = SaveSquare(PathOf("square.bmp"));
  // At 254 dpi a unit of size is 1.6 pixels: 100 gives 160 pixels; the box (18 to 81)
  // becomes the 102 pixels from 29, the square (20 to 79) about 32 to 128 of them.
  ASSERT_EQ(ScaleBitmapForPrint(src, PathOf("print.bmp"), 100, {254, 254}), kBitmapDone);
  EXPECT_EQ(BitCountOf(PathOf("print.bmp")), 24);
  QImage out(QString::fromStdString(PathOf("print.bmp").string()));
  ASSERT_EQ(out.size(), QSize(160, 160));
  int first = -1, last = -1;
  for (int x = 0; x < out.width(); ++x)
    if (qRed(out.pixel(x, 80)) == 0) {
      if (first < 0) first = x;
      last = x;
    }
  // The box is 63 pixels wide and the square begins 2 pixels inside it, which gives 32.2; its
  // right edge, 62 pixels in, gives a last column of 128.4. Only pure black counts, so the
  // tolerance leaves room for blended edges.
  EXPECT_NEAR(first, 29 + 2 * 102 / 63.0, 1.5);
  EXPECT_NEAR(last, 29 + 62 * 102 / 63.0 - 1, 1.5);
  EXPECT_NEAR((first + last) / 2.0, 80, 1);
  EXPECT_EQ(out.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(out.pixel(159, 159), qRgb(255, 255, 255));
}

TEST_F(BitmapPrint, EachAxisTakesItsOwnResolution) {
  const fs::path src = SaveSquare(PathOf("square.bmp"));
  // Half the resolution down the page gives half the lines: 100 units make 160 columns but 80
  // lines.
  ASSERT_EQ(ScaleBitmapForPrint(src, PathOf("print.bmp"), 100, {254, 127}), kBitmapDone);
  EXPECT_EQ(QImage(QString::fromStdString(PathOf("print.bmp").string())).size(), QSize(160, 80));
}

TEST_F(BitmapPrint, ScalingMayReplaceItsSourceFile) {
  const fs::path file = SaveSquare(PathOf("same.bmp"));
  // 500 units at 600 dpi are 500 * 1.6 * 600 / 254 = 1889.8 pixels, rounded to 1890.
  ASSERT_EQ(ScaleBitmapForPrint(file, file, 500, {600, 600}), kBitmapDone);
  EXPECT_EQ(QImage(QString::fromStdString(file.string())).size(), QSize(1890, 1890));
  EXPECT_EQ(BitCountOf(file), 24);
}

TEST_F(BitmapPrint, ScalingReportsWhatItCouldNotDo) {
  const fs::path square = SaveSquare(PathOf("square.bmp"));
  const fs::path blank = SaveBitmap("blank.bmp", 10, 8);
  const fs::path redOnly = SaveBitmap("red.bmp", 10, 8, {{{4, 3}, QColor(255, 0, 0)}});
  const struct {
    std::string name;
    fs::path src, dst;
    int size, result;
  } cases[] = {
      {"a missing source", PathOf("missing.bmp"), PathOf("out.bmp"), 100, kBitmapUnreadable},
      {"a bitmap without content", blank, PathOf("out.bmp"), 100, kBitmapNoContent},
      {"a bitmap of background colours only", redOnly, PathOf("out.bmp"), 100, kBitmapNoContent},
      {"a folder that does not exist", square, PathOf("no/out.bmp"), 100, kBitmapNotWritten},
      {"a size of nothing", square, PathOf("out.bmp"), 0, kBitmapNotWritten},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScaleBitmapForPrint(c.src, c.dst, c.size, {600, 600}), c.result) << c.name;
    // Several cases share out.bmp, so a file left behind by one would also fail those after it.
    EXPECT_FALSE(fs::exists(c.dst)) << c.name;
  }
}

TEST_F(BitmapPrint, AFailedScalingLeavesTheSourceAsItWas) {
  const fs::path blank = SaveBitmap("blank.bmp", 10, 8);
  const auto before = fs::file_size(blank);
  // A result written here would measure 378 x 378 pixels instead of 10 x 8, so comparing file
  // sizes is enough to notice it.
  EXPECT_EQ(ScaleBitmapForPrint(blank, blank, 100, {600, 600}), kBitmapNoContent);
  EXPECT_EQ(fs::file_size(blank), before);
}

}  // namespace
}  // namespace vardbox

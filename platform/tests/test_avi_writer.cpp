/*
 * Writes short AVI files with AviWriter and reads them back with ReadAvi to compare headers, index
 * and pixels with what went in. A writer goes through Start, AddFrame, Finish and Commit in that
 * order, and the target name appears only at Commit. The codec test runs once for each CodecCase;
 * the other tests cover stretching, abandoned or uncommitted exports, the size limit and a folder
 * that does not exist. Each test works in its own temporary folder, so listing that folder shows
 * whatever a writer left behind.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include "platform/avi_writer.h"
#include "platform/tests/avi_reader.h"
#include "platform/tests/temp_folder_test.h"

namespace platform::testing {
namespace {

// Top half red, bottom half blue: shows whether rows are stored the right way up.
QImage TwoColourPicture(int width, int height, QColor top, QColor bottom) {
  QImage picture(width, height, QImage::Format_RGB32);
  QPainter p(&picture);
  p.fillRect(0, 0, width, height / 2, top);
  // The bottom half takes the odd row: a height of 5 gives 2 rows on top and 3 below.
  p.fillRect(0, height / 2, width, height - height / 2, bottom);
  return picture;
}

// The colour at (x, y) of a frame, decoded by its codec.
QColor FramePixel(const AviFile& avi, const AviFile::Frame& frame, int x, int y) {
  if (avi.compression == "MJPG") return DecodeJpegFrame(frame.data).pixelColor(x, y);
  // Rows are padded to a multiple of four bytes: 90 pixels take 270 bytes, and (270 + 3) & ~3
  // gives 272.
  const uint32_t rowBytes = (avi.bitmapWidth * 3 + 3) & ~3u;
  // Row 0 of the picture is stored last. For x = 45, y = 2 in a 90 x 30 frame the pixel starts at
  // 272 * 27 + 135 = 7479.
  const size_t at = size_t{rowBytes} * (avi.bitmapHeight - 1 - y) + 3 * x;  // bottom-up BGR
  return QColor(frame.data[at + 2], frame.data[at + 1], frame.data[at]);
}

// JPEG is lossy, so colours are compared channel by channel with some slack; plain frames go
// through the same check.
bool Near(QColor a, QColor b) {
  constexpr int kJpegSlack = 24;
  return std::abs(a.red() - b.red()) <= kJpegSlack && std::abs(a.green() - b.green()) <= kJpegSlack &&
         std::abs(a.blue() - b.blue()) <= kJpegSlack;
}

// Lists whatever is in the folder under any name, so a file written under a temporary name is
// found too. The order is unspecified; callers use only the count.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  return files;
}

class AviWriterTest : public TempFolderTest {};

struct CodecCase {
  const char* name;
  AviCodec codec;
  const char* frameId;
  const char* handler;
  const char* compression;
};

class AviCodecs : public AviWriterTest, public ::testing::WithParamInterface<CodecCase> {};

TEST_P(AviCodecs, FramesReadBackInOrderWithAKeyFrameIndexAndTheRate) {
  const CodecCase& c = GetParam();
  const auto file = dir() / "walk.avi";
  AviFormat format;
  format.width = 90;  // rows of 270 bytes: padded to 272 in plain pictures
  format.height = 30;
  format.rate = 100 * 1000;  // 100 frames a second
  format.scale = 1000;
  format.codec = c.codec;
  const std::vector<std::pair<QColor, QColor>> colours = {
      {Qt::red, Qt::blue}, {Qt::green, Qt::black}, {Qt::white, Qt::yellow}};
  AviWriter writer;
  // ASSERT stops the test at the first failed step, as each later step needs the one before it.
  ASSERT_TRUE(writer.Start(file, format)) << writer.Error();
  for (const auto& [top, bottom] : colours)
    ASSERT_TRUE(writer.AddFrame(TwoColourPicture(90, 30, top, bottom))) << writer.Error();
  EXPECT_EQ(writer.FrameCount(), 3);
  ASSERT_TRUE(writer.Finish()) << writer.Error();
  ASSERT_TRUE(writer.Commit()) << writer.Error();

  const AviFile avi = ReadAvi(file);
  ASSERT_TRUE(avi.valid) << avi.problem;
  // 100000 / 1000 is 100 frames a second, hence 1000000 / 100 = 10000 microseconds for each frame.
  EXPECT_EQ(avi.microsecondsPerFrame, 10000u);
  EXPECT_EQ(avi.rate, 100000u);
  EXPECT_EQ(avi.scale, 1000u);
  EXPECT_EQ(avi.totalFrames, 3u);
  EXPECT_EQ(avi.length, 3u);
  EXPECT_EQ(avi.streams, 1u);
  EXPECT_EQ(avi.flags & 0x10, 0x10u) << "the index is announced";
  EXPECT_EQ(avi.streamType, "vids");
  EXPECT_EQ(avi.handler, c.handler);
  // The length is given because the field is four raw bytes that may be zero, where a C string
  // would end.
  EXPECT_EQ(avi.compression, std::string(c.compression, 4));
  EXPECT_EQ(avi.bitCount, 24u);
  EXPECT_EQ(avi.quality, 7000u);
  EXPECT_EQ(std::make_pair(avi.width, avi.height), std::make_pair(90u, 30u));
  EXPECT_EQ(std::make_pair(avi.bitmapWidth, avi.bitmapHeight), std::make_pair(90u, 30u));
  ASSERT_EQ(avi.frames.size(), 3u);
  ASSERT_EQ(avi.index.size(), 3u);
  for (size_t i = 0; i < avi.frames.size(); ++i) {
    const AviFile::Frame& frame = avi.frames[i];
    EXPECT_EQ(frame.id, c.frameId);
    EXPECT_EQ(avi.index[i].id, c.frameId);
    EXPECT_EQ(avi.index[i].flags, 0x10u) << "every frame is a key frame";
    // The reader notes where it met each chunk; the index must point to that same place, counted
    // from the same origin.
    EXPECT_EQ(avi.index[i].offset, frame.moviOffset) << "frame " << i;
    EXPECT_EQ(avi.index[i].size, frame.data.size()) << "frame " << i;
    // Rows 2 and 27 lie far from the colour change at row 15, where JPEG would blend the two
    // colours.
    EXPECT_TRUE(Near(FramePixel(avi, frame, 45, 2), colours[i].first)) << "top of frame " << i;
    EXPECT_TRUE(Near(FramePixel(avi, frame, 45, 27), colours[i].second)) << "bottom of frame " << i;
  }
  if (c.codec == AviCodec::MotionJpeg) {
    const QImage decoded = DecodeJpegFrame(avi.frames[0].data);
    EXPECT_EQ(decoded.size(), QSize(90, 30));
  } else {
    // The stored size includes the row padding: 272 * 30 = 8160 bytes, not 270 * 30 = 8100.
    EXPECT_EQ(avi.frames[0].data.size(), 272u * 30);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, AviCodecs,
    ::testing::Values(CodecCase{"Plain", AviCodec::Uncompressed, "00db", "DIB ", "\0\0\0\0"},
                      CodecCase{"MotionJpeg", AviCodec::MotionJpeg, "00dc", "MJPG", "MJPG"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AviWriterTest, APictureOfAnotherSizeIsStretchedToTheFrame) {
  const auto file = dir() / "stretch.avi";
  AviFormat format;
  format.width = 100;
  format.height = 50;
  format.codec = AviCodec::MotionJpeg;
  AviWriter writer;
  ASSERT_TRUE(writer.Start(file, format));
  // Both directions are scaled on their own. Keeping the proportions would give a picture only 5
  // pixels wide in a frame of 100, and the points checked near the two sides would miss it.
  ASSERT_TRUE(writer.AddFrame(TwoColourPicture(20, 200, Qt::red, Qt::blue)));
  ASSERT_TRUE(writer.Finish() && writer.Commit()) << writer.Error();
  const AviFile avi = ReadAvi(file);
  ASSERT_EQ(avi.frames.size(), 1u);
  const QImage frame = DecodeJpegFrame(avi.frames[0].data);
  EXPECT_EQ(frame.size(), QSize(100, 50));
  EXPECT_TRUE(Near(frame.pixelColor(90, 5), Qt::red));
  EXPECT_TRUE(Near(frame.pixelColor(5, 45), Qt::blue));
}

TEST_F(AviWriterTest, TheFileTakesItsNameOnlyWhenCommitted) {
  const auto file = dir() / "walk.avi";
  {
    AviWriter writer;
    ASSERT_TRUE(writer.Start(file, AviFormat{}));
    ASSERT_TRUE(writer.AddFrame(TwoColourPicture(500, 500, Qt::red, Qt::blue)));
    EXPECT_FALSE(std::filesystem::exists(file)) << "written under another name";
    ASSERT_TRUE(writer.Finish());
    // Finish completes the file but does not give it its name; that is left to Commit.
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  // The writer has gone out of scope here, and its destructor has removed the finished but
  // uncommitted file.
  EXPECT_TRUE(FilesIn(dir()).empty()) << "a writer never committed leaves nothing";

  writeBytes(file, "an older file");
  AviWriter writer;
  ASSERT_TRUE(writer.Start(file, AviFormat{}));
  ASSERT_TRUE(writer.AddFrame(TwoColourPicture(500, 500, Qt::red, Qt::blue)));
  writer.Abandon();
  EXPECT_EQ(readBytes(file), "an older file") << "an abandoned export keeps the older file";
  // The same writer can start again after Abandon.
  ASSERT_TRUE(writer.Start(file, AviFormat{}));
  ASSERT_TRUE(writer.AddFrame(TwoColourPicture(500, 500, Qt::red, Qt::blue)));
  ASSERT_TRUE(writer.Finish() && writer.Commit());
  EXPECT_TRUE(ReadAvi(file).valid) << "a committed export replaces it";
  EXPECT_EQ(FilesIn(dir()).size(), 1u);
}

TEST_F(AviWriterTest, AFileThatWouldPassTheLimitStopsWithAnErrorAndNothingLeft) {
  // Plain 100 x 100 frames take 30 000 bytes: the header and three frames fit, a
  // fourth does not.
  const uint64_t limit = 224 + 3 * (8 + 30000) + 8 + 4 * 16;
  AviFormat format;
  format.width = 100;
  format.height = 100;
  // The limit comes to 90320 bytes. A row of 100 pixels is 300 bytes and needs no padding, so a
  // frame with its 8-byte chunk header takes 30008; a fourth one goes far past what is left after
  // three.
  AviWriter writer(limit);
  ASSERT_TRUE(writer.Start(dir() / "long.avi", format));
  const QImage picture = TwoColourPicture(100, 100, Qt::red, Qt::blue);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(writer.AddFrame(picture)) << i << writer.Error();
  EXPECT_FALSE(writer.AddFrame(picture));
  EXPECT_NE(writer.Error().find("1 Go"), std::string::npos) << writer.Error();
  // The refused frame ends the whole export: the frames already accepted are dropped, the count
  // returns to 0 and the partial file is removed.
  EXPECT_EQ(writer.FrameCount(), 0);
  EXPECT_FALSE(writer.Finish()) << "nothing is left to finish";
  EXPECT_TRUE(FilesIn(dir()).empty());
}

TEST_F(AviWriterTest, AFolderThatCannotTakeTheFileIsAnError) {
  AviWriter writer;
  EXPECT_FALSE(writer.Start(dir() / "missing" / "walk.avi", AviFormat{}));
  EXPECT_NE(writer.Error().find("walk.avi"), std::string::npos) << writer.Error();
  EXPECT_FALSE(writer.AddFrame(TwoColourPicture(10, 10, Qt::red, Qt::blue)));
  // The listing would show a subfolder too, so this also checks that Start does not create the
  // missing one.
  EXPECT_TRUE(FilesIn(dir()).empty());
}

}  // namespace
}  // namespace platform::testing

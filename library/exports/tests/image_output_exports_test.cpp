// One image rendered into a file or onto the clipboard through a temporary acquisition.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <cstring>
#include <filesystem>
#include <string>

#include "drawing/palette.h"
#include "settings/library_state.h"
#include "exports/tests/drawing_fixture.h"
#include "acquisition/acquisition.h"
#include "settings/display_options.h"
#include "settings/drawing_state.h"
#include "vardbox.h"

namespace vardbox {
namespace {

using testing::DrawingExports;

// Fixture for saving one image. File places a name in the test's home folder, and Save fixes the
// arguments that these tests do not vary, with a rectangle of 80 by 60 unless a test gives
// another.
class ImageOutput : public DrawingExports {
 protected:
  std::filesystem::path File(const char* name) const { return home_.folder() / name; }
  int32_t Save(int32_t key, int32_t imageNo, const std::filesystem::path& file, int32_t right = 80,
               int32_t bottom = 60) {
    return VDSaveToFile(key, imageNo, 1, 1, 0, 0, right, bottom, file.c_str(), 0);
  }
  // Files of the folder besides the database's.
  int FileCount() const {
    // Only the folder itself is walked, not its subfolders, and settings files are skipped. The
    // count serves to compare the folder before and after a call, so its absolute value does not
    // matter.
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home_.folder())) {
      count += entry.is_regular_file() && entry.path().extension() != ".ini";
    }
    return count;
  }
};

TEST_F(ImageOutput, TheExtensionChoosesBitmapOrJpeg) {
  const int32_t key = Store(1, 40);
  // The bmp extension in either case gives a bitmap; jpg and a name without an extension give a
  // JPEG. The first two bytes tell them apart: FF D8 opens a JPEG stream, the letters BM a bitmap
  // file.
  const struct {
    const char* name;
    const char* head;
  } cases[] = {
      {"X.JPG", "\xFF\xD8"}, {"y.jpg", "\xFF\xD8"}, {"noextension", "\xFF\xD8"},
      {"x.BMP", "BM"},       {"z.bmp", "BM"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Save(key, 25, File(c.name)), 1) << c.name;
    EXPECT_EQ(Read(File(c.name)).substr(0, 2), c.head) << c.name;
  }
}

TEST_F(ImageOutput, ABitmapFileHas24BitPixelsAndTheRectanglesSize) {
  const int32_t key = Store(0, 1);
  ASSERT_EQ(Save(key, 1, File("x.BMP"), 90, 70), 1);
  const std::string bytes = Read(File("x.BMP"));
  ASSERT_GE(bytes.size(), 30u);
  uint16_t bits = 0;
  // A bitmap header keeps the bits per pixel as two bytes at offset 28, hence the check for at
  // least 30 bytes above. Copying them avoids a misaligned read.
  std::memcpy(&bits, bytes.data() + 28, 2);
  EXPECT_EQ(bits, 24);
  EXPECT_EQ(QImage(QString::fromStdString(File("x.BMP").string())).size(), QSize(90, 70));
}

TEST_F(ImageOutput, NothingIsWrittenForAKeyWithoutARowOrARefusedNumber) {
  const int32_t key = Store(0, 1);
  const int before = FileCount();
  EXPECT_EQ(Save(kMissingKey, 1, File("a.jpg")), 0);
  EXPECT_EQ(Save(key, 2, File("b.jpg")), 0);
  // Two calls failed but only one message was shown: the missing key answers 0 silently, while
  // image number 2 of a record with one image is reported to the user.
  EXPECT_EQ(home_.responder.asked().size(), 1u);
  EXPECT_NE(home_.responder.asked()[0].text.find("VDSaveToFile"), std::string::npos);
  EXPECT_EQ(FileCount(), before) << "no scratch file is left either";
}

TEST_F(ImageOutput, ATypeThatDrawsNothingAnswersOneWithoutAFile) {
  const int32_t key = Store(6, 10);
  // An answer of 1 therefore does not prove that a file exists; a caller that needs the file has
  // to look for it.
  EXPECT_EQ(Save(key, 1, File("p.bmp")), 1);
  EXPECT_FALSE(std::filesystem::exists(File("p.bmp")));
}

TEST_F(ImageOutput, AFailedWriteAnswersZeroAndLeavesTheEarlierFile) {
  const int32_t key = Store(0, 1);
  home_.write("kept.bmp", "earlier");
  // An empty rectangle gives no picture to write.
  EXPECT_EQ(Save(key, 1, File("kept.bmp"), 0, 0), 0);
  // The picture has to exist before the target is touched. Opening the file for writing first
  // would already have emptied it.
  EXPECT_EQ(Read(File("kept.bmp")), "earlier");
  EXPECT_EQ(Save(key, 1, home_.folder() / "missing" / "x.bmp"), 0) << "no such folder";
}

TEST_F(ImageOutput, TheDisplayIsLeftAsItWas) {
  const int32_t shown = Store(1, 40);
  const int32_t other = Store(0, 1);
  BindBox();
  ASSERT_EQ(VDDraw(shown, 3, 1, 1), 1);
  VDSetColor(0, ColorRef(10, 20, 30));
  VDSetColor(111, ColorRef(255, 255, 255));
  // With the grey option on, the save has to change the palette for the file, which makes the
  // restoring of the colours worth checking.
  DisplayOptions.OptGreyFile = 1;
  // The copies are taken after the VDSetColor calls, so they hold the changed screen colours and
  // not the defaults.
  const TPalette colours = Palette;
  const TRect rect = Drawing.DrawRect;
  ASSERT_EQ(Save(other, 1, File("o.bmp")), 1);
  EXPECT_EQ(CurrentAcqui->IdAcq, shown);
  EXPECT_EQ(CurrentAcqui->TypeAcq, TAcqType::TwoFeet);
  EXPECT_EQ(Palette.Entries, colours.Entries) << "screen colours and levels are back";
  // No saved palette is left waiting, so the next save starts from the screen's colours again.
  EXPECT_EQ(Palette.SavedFlag, 0);
  EXPECT_EQ(Drawing.DrawRect.Right, rect.Right);
  EXPECT_FALSE(Drawing.DrawToFile);
  EXPECT_FALSE(Drawing.DrawPrintScale);
}

TEST_F(ImageOutput, TheFileIsDrawnInPrintColours) {
  const int32_t key = Store(0, 1);
  VDSetColor(0, ColorRef(10, 20, 30));
  // A bitmap keeps pixel values exactly, so colours can be counted by equality; JPEG compression
  // could shift them.
  ASSERT_EQ(Save(key, 1, File("print.bmp")), 1);
  const QImage written(QString::fromStdString(File("print.bmp").string()));
  EXPECT_EQ(Count(written, QColor(10, 20, 30)), 0) << "not the screen's background";
  EXPECT_GT(Count(written, Qt::white), 0);
}

TEST_F(ImageOutput, TheGreyOptionDrawsTheLevelsInGrey) {
  const int32_t key = Store(0, 1);
  DisplayOptions.OptGreyFile = 1;
  // The loop below tests every pixel, so overlays are switched off to leave only the levels to
  // judge.
  DisplayOptions.OptOverlays = 0;
  ASSERT_EQ(Save(key, 1, File("grey.bmp")), 1);
  const QImage written(QString::fromStdString(File("grey.bmp").string()));
  ASSERT_FALSE(written.isNull());
  int coloured = 0;
  int greys = 0;
  for (int y = 0; y < written.height(); ++y) {
    for (int x = 0; x < written.width(); ++x) {
      const QColor c = written.pixelColor(x, y);
      coloured += c.red() != c.green() || c.green() != c.blue();
      // This counts pixels that are not white. Without it a blank picture would pass, since white
      // has equal components too.
      greys += c != QColor(Qt::white);
    }
  }
  EXPECT_EQ(coloured, 0);
  EXPECT_GT(greys, 0) << "cells drawn";
}

TEST_F(ImageOutput, TheClipboardTakesTheImageAtTheRectanglesSize) {
  const int32_t key = Store(2, 10);
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  EXPECT_EQ(VDCopyToClipBoard(key, 3, 0, 1, 0, 0, 64, 48), 1);
  EXPECT_EQ(clipboard->image().size(), QSize(64, 48));
  EXPECT_FALSE(Drawing.DrawToClipboard);
  // Emptying the clipboard again keeps the first image from hiding a wrong result: after the three
  // refused calls it must still hold no image.
  clipboard->clear();
  EXPECT_EQ(VDCopyToClipBoard(kMissingKey, 1, 0, 1, 0, 0, 64, 48), 0);
  EXPECT_EQ(VDCopyToClipBoard(key, 12, 0, 1, 0, 0, 64, 48), 0);
  // Number 12 lies beyond the 10 images stored, and the last message names the export. The missing
  // key is refused by the same code 0.
  EXPECT_NE(home_.responder.asked().back().text.find("VDCopyToClip"), std::string::npos);
  EXPECT_EQ(VDCopyToClipBoard(key, 3, 0, 1, 0, 0, 0, 0), 0) << "an empty picture is not put";
  EXPECT_TRUE(clipboard->image().isNull());
}

}  // namespace
}  // namespace vardbox

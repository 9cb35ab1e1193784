// The host's side of the colour scale: entries, defaults and the legend exports.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <utility>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <new>
#include <string>

#include "drawing/palette.h"
#include "settings/library_state.h"
#include "drawing/colour_legend.h"
#include "drawing/contact_ramps.h"
#include "platform/canvas.h"
#include "platform/paint_box.h"
#include "platform/tests/qt_test_app.h"
#include "vardbox.h"

namespace vardbox {
namespace {

// Calls the colour exports as a host would and checks what they leave in the palette, in an image,
// in a paint box or in a bitmap file. VDSetColor and VDInitColors write the one global Palette
// that the level legends are drawn from, so it is brought back to its defaults around each test of
// this fixture. The load test does without the fixture and opens the built library itself, to see
// its colours before any call. The window tests also follow the box's pending region and write
// stamp, because an unchanged legend must not be drawn again.
class ColourExports : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::qtApp();
    VDInitColors();
  }
  // Other tests of this program see the defaults again.
  void TearDown() override {
    // The palette is replaced as a whole first, because InitColors alone keeps entry 118 and a
    // test's colour there would stay.
    Palette = TPalette{};
    Palette.InitColors();
  }

  std::string PathOf(const char* name) const { return (dir_.path() + "/" + name).toStdString(); }

  QTemporaryDir dir_;
};

TEST(ColourScaleAtLoad, TheLibraryStartsWithTheDefaultColours) {
  // RTLD_NOW resolves the library's functions at load, so a missing one fails here with the text
  // of dlerror and not at a later call.
  void* library = dlopen(VARDBOX_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name :
       {"VDInitColors", "VDSetColor", "VDColorSampleDC", "VDColorSample", "VDColorSampleToFile"}) {
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  }
  // dlsym gives an untyped address, so this cast has to match the exported signature by hand: a
  // byte index in, a 32-bit colour out.
  auto getColor = reinterpret_cast<uint32_t (*)(uint8_t)>(dlsym(library, "VDGetColor"));
  ASSERT_NE(getColor, nullptr);
  EXPECT_EQ(getColor(0), ColorRef(0, 0, 0));
  EXPECT_EQ(getColor(1), ColorRef(0, 0, 119));
  EXPECT_EQ(getColor(50), ColorRef(0, 255, 0));
  EXPECT_EQ(getColor(96), ColorRef(228, 26, 0));
  EXPECT_EQ(getColor(100), ColorRef(255, 0, 0));
  EXPECT_EQ(getColor(101), ColorRef(255, 255, 255));
  EXPECT_EQ(getColor(118), 0u);
  dlclose(library);
}

TEST_F(ColourExports, SetColorStoresTheEntryAndReturnsItsIndex) {
  // 119 is the highest index that is stored.
  for (int index : {0, 42, 115, 119}) {
    EXPECT_EQ(VDSetColor(uint8_t(index), ColorRef(1, 2, uint8_t(index))), index);
    EXPECT_EQ(VDGetColor(uint8_t(index)), ColorRef(1, 2, uint8_t(index)));
  }
}

TEST_F(ColourExports, AnIndexAbove119StoresNothingAndReadsZero) {
  const TPalette before = Palette;
  // 120 is the first index refused and 255 the largest a byte can hold. The return value is the
  // index even so; only the colour read back as 0 shows that nothing was stored.
  for (int index : {120, 200, 255}) {
    EXPECT_EQ(VDSetColor(uint8_t(index), ColorRef(9, 9, 9)), index);
    EXPECT_EQ(VDGetColor(uint8_t(index)), 0u);
  }
  EXPECT_EQ(Palette.Entries, before.Entries);
  EXPECT_EQ(Palette.Saved, before.Saved);
}

TEST_F(ColourExports, InitColorsReturnsToTheDefaultsButKeepsEntry118) {
  VDSetColor(0, ColorRef(1, 1, 1));
  VDSetColor(50, ColorRef(2, 2, 2));
  VDSetColor(117, ColorRef(3, 3, 3));
  VDSetColor(118, ColorRef(4, 4, 4));
  EXPECT_EQ(VDInitColors(), 0);
  EXPECT_EQ(VDGetColor(0), ColorRef(0, 0, 0));
  EXPECT_EQ(VDGetColor(50), ColorRef(0, 255, 0));
  EXPECT_EQ(VDGetColor(117), ColorRef(255, 0, 0));
  EXPECT_EQ(VDGetColor(118), ColorRef(4, 4, 4));
}

TEST_F(ColourExports, LegendIntoADeviceContextFollowsTheHostsLevels) {
  VDSetColor(1, ColorRef(11, 0, 0));
  VDSetColor(100, ColorRef(0, 0, 99));
  QImage image(110, 10, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    // The braces end the painting before the pixels are read.
    QPainter dc(&image);
    // Columns 5 to 104 are 100 columns for levels 1 to 100: the first shows entry 1 and the last
    // entry 100. The right bound is exclusive, and column 4 lies outside.
    VDColorSampleDC(&dc, 5, 0, 105, 10, 2, 1, 0);
  }
  EXPECT_EQ(platform::colorToRef(image.pixelColor(5, 5)), ColorRef(11, 0, 0));
  EXPECT_EQ(platform::colorToRef(image.pixelColor(104, 5)), ColorRef(0, 0, 99));
  EXPECT_EQ(image.pixelColor(4, 5), QColor(Qt::black));
}

TEST_F(ColourExports, LegendWithoutAnOpenDeviceContextDrawsNothing) {
  VDColorSampleDC(nullptr, 0, 0, 10, 10, 2, 1, 0);
  // A painter that was never begun on a device, the second way of having nothing to draw on.
  QPainter closed;
  VDColorSampleDC(&closed, 0, 0, 10, 10, 2, 1, 0);
  SUCCEED();
}

TEST_F(ColourExports, LegendIntoAWindowPaintsItsPicture) {
  platform::PaintBox box;
  box.resize(30, 80);
  box.ensureSize();
  box.image().fill(Qt::black);
  VDColorSample(&box, 0, 0, 20, 70, 2, 1, kScaleContactDuration);
  EXPECT_EQ(platform::colorToRef(box.image().pixelColor(0, 0)), kContactRampBlue[0]);
  // Right and bottom are exclusive, so (19, 69) is the last pixel of the strip and column 20 keeps
  // its black.
  EXPECT_EQ(platform::colorToRef(box.image().pixelColor(19, 69)), kContactRampBlue[6]);
  EXPECT_EQ(box.image().pixelColor(20, 0), QColor(Qt::black));
}

TEST_F(ColourExports, LegendIntoAWindowMarksItsStripOnceAndNothingWhenDrawnAgain) {
  platform::PaintBox box;
  box.resize(30, 80);
  box.ensureSize();
  box.image().fill(Qt::black);
  box.drawNow();  // hidden: hands the pending change over
  VDColorSample(&box, 2, 5, 22, 75, 2, 1, kScaleContactDuration);
  // The region is given as a corner and a size: 22 - 2 = 20 wide and 75 - 5 = 70 high.
  EXPECT_EQ(box.pendingRegion(), QRegion(2, 5, 20, 70));
  // as_const picks the read-only image(), so that looking at the pixels involves no writable
  // access to the box.
  const QImage first = std::as_const(box).image().copy();
  // Empties the pending region, so that what is found after the next call comes from that call
  // alone.
  box.drawNow();
  VDColorSample(&box, 2, 5, 22, 75, 2, 1, kScaleContactDuration);
  EXPECT_TRUE(box.pendingRegion().isEmpty()) << "the same scale again";
  EXPECT_EQ(std::as_const(box).image(), first);
  // A strip reaching past the box: only what lies inside is drawn and marked.
  VDColorSample(&box, 25, 0, 45, 70, 2, 1, kScaleContactDuration);
  // The box is 30 wide, so of columns 25 to 44 only 25 to 29 remain: a width of 5.
  EXPECT_EQ(box.pendingRegion(), QRegion(25, 0, 5, 70));
  EXPECT_EQ(platform::colorToRef(std::as_const(box).image().pixelColor(25, 0)),
            kContactRampBlue[0]);
}

// The scale of an animation is asked for again at every image: it is drawn only when
// something it is made of changed, and then gives the pixels of a fresh drawing.
TEST_F(ColourExports, LegendIntoAWindowIsDrawnAgainOnlyWhenAnythingItIsMadeOfChanged) {
  platform::PaintBox box;
  box.resize(30, 80);
  box.ensureSize();
  box.image().fill(Qt::black);
  struct Inputs {
    int32_t left = 2, top = 5, right = 22, bottom = 75;
    uint8_t transparent = 1, kind = 2;
  } in;
  struct Case {
    const char* what;
    std::function<void()> change;
    bool redrawn;  // the box is written again
  };
  // The cases build on one another: each starts from the palette, rectangle and box the previous
  // one left, so their order matters. "Nothing changed" only means something after a drawing.
  const Case cases[] = {
      {"the first drawing", [] {}, true},
      {"nothing changed", [] {}, false},
      {"a level's colour", [] { VDSetColor(40, ColorRef(1, 2, 3)); }, true},
      {"a colour the scale does not show", [] { VDSetColor(kEntryGaitLine, ColorRef(4, 5, 6)); },
       false},
      {"the levels back to their defaults", [] { VDInitColors(); }, true},
      {"grey levels", [] { Palette.SetGreyScale(); }, true},
      {"the palette replaced", [] { Palette = TPalette{}; Palette.InitColors(); }, true},
      {"another scale kind", [&] { in.kind = kScaleContactDuration; }, true},
      {"the other ramp", [&] { in.kind = kScaleDurationPressure; }, true},
      {"opaque", [&] { in.transparent = 0; }, true},
      {"another rectangle", [&] { in.bottom = 60; }, true},
      {"the rectangle moved", [&] { in.left = 4, in.right = 24; }, true},
      {"another writer covered the box", [&] { box.image().fill(Qt::black); }, true},
      {"another writer put a picture over the strip",
       [&] {
         QImage white(3, 3, QImage::Format_RGB32);
         white.fill(Qt::white);
         box.putPicture(white, {5, 10});
       },
       true},
      {"the box grew", [&] { box.resize(40, 90); }, true},
      {"nothing changed at last", [] {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    box.ensureSize();
    // The box's present pixels with a fresh legend drawn over them. The box must equal this
    // whether the export draws or skips, so a wrongly skipped drawing shows as a difference.
    QImage expected = std::as_const(box).image().copy();
    {
      QPainter dc(&expected);
      DrawColorSample(dc, Palette, in.left, in.top, in.right, in.bottom, in.transparent != 0,
                      in.kind);
    }
    const quint64 stamp = box.writeStamp();
    box.drawNow();  // hidden: hands what is pending over
    VDColorSample(&box, in.left, in.top, in.right, in.bottom, 2, in.transparent, in.kind);
    EXPECT_EQ(std::as_const(box).image(), expected);
    // Equal pixels cannot tell a skipped drawing from a repeated one, so these cases also require
    // an unchanged write stamp and nothing pending.
    if (!c.redrawn) {
      EXPECT_EQ(box.writeStamp(), stamp) << "nothing written";
      EXPECT_TRUE(box.pendingRegion().isEmpty());
    }
  }
}

TEST_F(ColourExports, LegendIntoANewWindowAtTheAddressOfAFreedOneIsDrawn) {
  // Two boxes built and written alike, the second where the first was.
  struct BoxPlace {
    // Fixed storage for placement new, so that the second box gets the address of the first. The
    // destructor has to be called by hand in drop(), as nothing here is freed by delete.
    alignas(platform::PaintBox) unsigned char bytes[sizeof(platform::PaintBox)];
    platform::PaintBox* box = nullptr;
    platform::PaintBox* make() {
      drop();
      box = new (bytes) platform::PaintBox;
      box->resize(30, 80);
      box->ensureSize();
      box->image().fill(Qt::black);
      return box;
    }
    void drop() {
      if (box != nullptr) box->~PaintBox();
      box = nullptr;
    }
    ~BoxPlace() { drop(); }
  } place;
  const platform::PaintBox* first = place.make();
  VDColorSample(place.box, 0, 0, 20, 70, 2, 1, kScaleContactDuration);
  place.drop();
  // first is only compared as an address, its box being gone. Without the same address the test
  // would prove nothing.
  ASSERT_EQ(place.make(), first);
  // A library that remembered the drawn strip by the box's address alone would skip this drawing
  // and leave the new box black.
  VDColorSample(place.box, 0, 0, 20, 70, 2, 1, kScaleContactDuration);
  EXPECT_EQ(platform::colorToRef(std::as_const(*place.box).image().pixelColor(0, 0)),
            kContactRampBlue[0]);
}

TEST_F(ColourExports, LegendIntoNoWindowOrAnotherKindOfWindowDoesNothing) {
  VDColorSample(nullptr, 0, 0, 20, 70, 2, 1, 0);
  VDColorSample(kNoWindow, 0, 0, 20, 70, 2, 1, 0);
  // A live window of another class: it has no picture to draw into, so the call has to tell it
  // from a paint box.
  QWidget notAPaintBox;
  VDColorSample(&notAPaintBox, 0, 0, 20, 70, 2, 1, 0);
  SUCCEED();
}

TEST_F(ColourExports, LegendFileIsABitmapAsLargeAsTheFarCorner) {
  const std::string file = PathOf("legend.bmp");
  // The bitmap measures right by bottom, 80 by 14, and not the legend's own 70 by 10. The 10
  // columns to the left and the 4 lines above stay white.
  VDColorSampleToFile(10, 4, 80, 14, 2, 1, kScaleDurationPressure, file.c_str());
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(file), "BMP"));
  EXPECT_EQ(image.size(), QSize(80, 14));
  EXPECT_EQ(platform::colorToRef(image.pixelColor(10, 4)), kContactRampRed[0]);
  EXPECT_EQ(platform::colorToRef(image.pixelColor(79, 13)), kContactRampRed[6]);
  EXPECT_EQ(image.pixelColor(9, 8), QColor(Qt::white)) << "outside the legend is paper";
  EXPECT_EQ(image.pixelColor(40, 3), QColor(Qt::white)) << "outside the legend is paper";
}

TEST_F(ColourExports, LegendFileThatCannotBeMadeLeavesNoFileAndTheOldOneWhole) {
  // The folder does not exist, so the file cannot be created.
  VDColorSampleToFile(0, 0, 10, 10, 2, 1, 0, PathOf("missing/legend.bmp").c_str());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("missing/legend.bmp"))));

  const std::string file = PathOf("old.bmp");
  {
    // Closed at the end of the braces, so that its content is on disk before the export is given
    // the same name.
    QFile old(QString::fromStdString(file));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier");
  }
  VDColorSampleToFile(0, 0, 0, 10, 2, 1, 0, file.c_str());   // no width
  VDColorSampleToFile(0, 0, 10, -5, 2, 1, 0, file.c_str());  // no height
  QFile old(QString::fromStdString(file));
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("earlier"));
  // A null file name has to be accepted without effect.
  VDColorSampleToFile(0, 0, 10, 10, 2, 1, 0, nullptr);
}

}  // namespace
}  // namespace vardbox

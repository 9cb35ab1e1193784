// One library picture drawn from its request, on the started library: it draws what the
// library's own calls made by hand draw, and a request drawn again after the library
// started afresh (its switches back at their defaults) draws the same picture.
#include <gtest/gtest.h>

#include <QImage>

#include "shell/library_picture.h"
#include "shell/tests/started_library/started_library_fixture.h"
#include "shell/display_mode.h"

namespace vard99::testing {
namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kGrey = 0x00808080;

// A static image without its axes (on by default) and without its centre icon, on white.
PictureRequest PlainStatic(int32_t key) {
  PictureRequest r;
  r.switches = {{LibrarySwitch::Axes, 0}, {LibrarySwitch::CentreIcon, 0}};
  r.tools = PictureTools{0, 0.5f};
  r.colours = {{PaletteEntry::Background, kWhite}};
  r.key = key;
  r.image = 1;
  r.mode = ModeByte(DisplayMode::Normal);
  return r;
}

class LibraryPicture : public StartedLibraryTest {
 protected:
  QImage Drawn(const PictureRequest& r) {
    box_.image().fill(Qt::black);
    DrawPicture(box_, r);
    return box_.image().copy();
  }
};

TEST_P(LibraryPicture, TheRequestDrawsWhatTheCallsMadeByHandDraw) {
  StartLibrary();
  const int32_t key = Record(kStatic);
  ASSERT_GE(key, 1);
  VDInitDraw(&box_, 0, 0, static_cast<uint16_t>(box_.height()), static_cast<uint16_t>(box_.width()));
  VDConfig(static_cast<uint16_t>(LibrarySwitch::Axes), 0);
  VDConfig(static_cast<uint16_t>(LibrarySwitch::CentreIcon), 0);
  VDSetOutilsDraw(0, 0.5f, "", "");
  VDSetColor(0, kWhite);
  box_.image().fill(Qt::black);
  ASSERT_EQ(VDDraw(key, 1, 0, 1), 1);
  const QImage byHand = box_.image().copy();

  // Other switches and another background in between: the request sets its own again.
  VDConfig(static_cast<uint16_t>(LibrarySwitch::Axes), 1);
  VDSetColor(0, kGrey);
  EXPECT_EQ(Drawn(PlainStatic(key)), byHand);
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::Axes), 0);

  PictureRequest grey = PlainStatic(key);
  grey.colours = {{PaletteEntry::Background, kGrey}};
  EXPECT_NE(Drawn(grey), byHand) << "the request's background reaches the library";
}

TEST_P(LibraryPicture, TheSameRequestDrawsTheSamePictureAfterTheLibraryStartsAfresh) {
  StartLibrary();
  const int32_t key = Record(kStatic);
  ASSERT_GE(key, 1);
  const QImage before = Drawn(PlainStatic(key));
  PictureRequest axes = PlainStatic(key);
  axes.switches[0].second = 1;
  ASSERT_NE(Drawn(axes), before) << "the axes show on this picture";
  Drawn(PlainStatic(key));

  // Restarted, the library has its axes on again while the program last asked them off.
  VDExit();
  StartLibrary();
  EXPECT_EQ(Drawn(PlainStatic(key)), before);
}

// The keys past the display switches go to the library's configuration: the threshold a
// settings window sets is the one the library then holds.
TEST_P(LibraryPicture, TheThresholdIsSetAndReadBackByItsKey) {
  StartLibrary();
  const int32_t held = LibrarySwitches::Get(LibrarySwitch::Threshold);
  const int32_t other = held == 7 ? 8 : 7;
  EXPECT_EQ(LibrarySwitches::Set(LibrarySwitch::Threshold, other), 1);
  EXPECT_EQ(LibrarySwitches::Get(LibrarySwitch::Threshold), other);
  EXPECT_EQ(LibrarySwitches::Set(LibrarySwitch::Threshold, held), 1);
  EXPECT_EQ(LibrarySwitches::Get(LibrarySwitch::Threshold), held);
}

INSTANTIATE_PROGRAM_DB_TEST(LibraryPicture);

}  // namespace
}  // namespace vard99::testing

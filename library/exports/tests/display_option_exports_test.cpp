// The display options the host switches, their save slot, and the stabilogram switches.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <string>

#include "settings/library_state.h"
#include "acquisition/acquisition.h"
#include "settings/display_options.h"
#include "vardbox.h"

namespace vardbox {
namespace {

// The options, the posture mode and the current acquisition are globals that outlive a test, so
// each test leaves defaults, the former mode and an empty acquisition behind.
class DisplayOptionExports : public ::testing::Test {
 protected:
  void TearDown() override {
    DisplayOptions = TDisplayOptions{};
    PostureMode = savedPostureMode_;
    CurrentAcqui = std::make_unique<TAcqui>();
  }
  // Read while the fixture is constructed, before a test body can change the mode.
  bool savedPostureMode_ = PostureMode;
};

TEST_F(DisplayOptionExports, EachKeyStoresTheLowByteOfItsValueInItsOption) {
  // Pairs each key with its option through a member pointer, so that one loop can check them all.
  // Keys 1, 2 and 25 are left out because they do not store their value; the next test covers
  // them.
  const struct {
    uint16_t key;
    uint8_t TDisplayOptions::*option;
  } keys[] = {
      {3, &TDisplayOptions::OptSquareCells},     {4, &TDisplayOptions::OptFullCells},
      {5, &TDisplayOptions::OptCentreIcon},      {6, &TDisplayOptions::OptLeftCentreIcon},
      {7, &TDisplayOptions::OptRightCentreIcon}, {8, &TDisplayOptions::OptMaxIcon},
      {9, &TDisplayOptions::OptCopTrace},        {10, &TDisplayOptions::OptLeftCopTrace},
      {11, &TDisplayOptions::OptRightCopTrace},  {12, &TDisplayOptions::OptMaxTrace},
      {13, &TDisplayOptions::OptIsoDigits},      {14, &TDisplayOptions::OptIsoContours},
      {15, &TDisplayOptions::OptImageNumber},    {16, &TDisplayOptions::OptOverlays},
      {17, &TDisplayOptions::OptAxes},           {18, &TDisplayOptions::OptGlobalImage},
      {19, &TDisplayOptions::OptCellGrid},       {20, &TDisplayOptions::OptToolItems},
      {21, &TDisplayOptions::OptJoinPoints},     {22, &TDisplayOptions::OptGaitLine},
      {23, &TDisplayOptions::OptMaxLine},        {24, &TDisplayOptions::OptDistribution},
      {26, &TDisplayOptions::OptStatoGlobal},    {27, &TDisplayOptions::OptPhases},
      {28, &TDisplayOptions::OptGreyFile},       {29, &TDisplayOptions::OptStatoCG},
  };
  for (const auto& k : keys) {
    // The byte is kept as it is and not reduced to 0 or 1: 2 stays 2, 0x1FF becomes 255, and 256
    // becomes 0 and so switches the option off.
    for (const int32_t value : {2, 0x1FF, 256, 0}) {
      DisplayOptions = TDisplayOptions{};
      const TDisplayOptions before = DisplayOptions;
      EXPECT_EQ(VDConfig(k.key, value), 1) << k.key;
      EXPECT_EQ(DisplayOptions.*k.option, value & 0xFF) << k.key << " " << value;
      // Nothing but that option changed.
      TDisplayOptions expected = before;
      expected.*k.option = static_cast<uint8_t>(value & 0xFF);
      // Comparing the whole structure also covers options that have no key in the table.
      EXPECT_EQ(std::memcmp(&DisplayOptions, &expected, sizeof expected), 0) << k.key;
    }
  }
}

// The three keys write one factor: key 1 puts in 2, key 2 puts in 4 and key 25 puts in 8. The last
// one switched on wins, and switching any of them off clears the factor whichever key had set it.
// The value counts only as on or off, so key 2 with 7 still gives 4.
TEST_F(DisplayOptionExports, KeysOneTwoAnd25ShareTheInterpolationFactor) {
  const struct {
    const char* name;
    uint8_t start;
    uint16_t key;
    int32_t value;
    uint8_t factor;
  } cases[] = {
      {"key 1 on", 0, 1, 1, 2},
      {"key 2 on", 0, 2, 7, 4},
      {"key 25 on", 0, 25, 1, 8},
      {"key 2 off clears a factor of 2", 2, 2, 0, 0},
      {"key 2 off clears a factor of 8", 8, 2, 0, 0},
      {"key 25 off clears a factor of 4", 4, 25, 0, 0},
      {"256 is off: its low byte is 0", 4, 1, 256, 0},
      {"key 1 on replaces a factor of 8", 8, 1, 1, 2},
  };
  for (const auto& c : cases) {
    // Set directly, so that a case does not depend on another key working.
    DisplayOptions.OptInterpolation = c.start;
    EXPECT_EQ(VDConfig(c.key, c.value), 1) << c.name;
    EXPECT_EQ(DisplayOptions.OptInterpolation, c.factor) << c.name;
  }
}

TEST_F(DisplayOptionExports, KeysZeroAndAbove29ChangeNothing) {
  // With a factor already set, a refused key that wrongly cleared it would show as well as one
  // that wrongly set something.
  DisplayOptions.OptInterpolation = 4;
  for (const uint16_t key : {0, 30, 255, 256, 65535}) {
    const TDisplayOptions before = DisplayOptions;
    EXPECT_EQ(VDConfig(key, 1), -1) << key;
    EXPECT_EQ(VDConfig(key, 0), -1) << key;
    EXPECT_EQ(std::memcmp(&DisplayOptions, &before, sizeof before), 0) << key;
  }
}

TEST_F(DisplayOptionExports, TheSaveSlotKeepsSixteenOptionsOnce) {
  // The slot receives a factor of 4, no trace, the image number on and the image count off. Each
  // of the four is then given a different value, so the restore has to bring back every one of
  // them.
  VDConfig(2, 1);
  VDConfig(9, 0);
  VDConfig(15, 1);
  // Written directly, as no key in the table above leads to this option.
  DisplayOptions.OptImageCount = 0;
  VDSaveConfig();
  VDConfig(25, 1);
  VDConfig(9, 1);
  VDConfig(15, 0);
  VDConfig(17, 0);  // the axes are not in the slot
  VDConfig(22, 1);  // nor the gait line
  DisplayOptions.OptImageCount = 1;
  VDRestoreConfig();
  EXPECT_EQ(DisplayOptions.OptInterpolation, 4);
  EXPECT_EQ(DisplayOptions.OptCopTrace, 0);
  EXPECT_EQ(DisplayOptions.OptImageNumber, 1);
  EXPECT_EQ(DisplayOptions.OptImageCount, 0);
  // The axes and the gait line keep the values given after the save, because the restore leaves
  // options outside the slot alone.
  EXPECT_EQ(DisplayOptions.OptAxes, 0);
  EXPECT_EQ(DisplayOptions.OptGaitLine, 1);
  // A second save overwrites the first.
  VDConfig(1, 1);
  // The slot now holds a factor of 2 in place of the earlier 4, and the restore below has to
  // return that one.
  VDSaveConfig();
  VDConfig(1, 0);
  VDRestoreConfig();
  EXPECT_EQ(DisplayOptions.OptInterpolation, 2);
}

TEST_F(DisplayOptionExports, SetOutilsDrawTakesTheSwitchesFromTheBits) {
  // 72 is 8 + 64, which turns on the reference axes and the reference points. The sum in the last
  // row turns on the other five switches, and bit 4 alone sets none of them. Each call replaces
  // all the switches, so the row with 0 also shows that those left on by 72 are cleared.
  const struct {
    int32_t flags;
    bool ellipse, grid, axes, slope, feet, points, norm;
  } cases[] = {
      {72, false, false, true, false, false, true, false},
      {0, false, false, false, false, false, false, false},
      {4, false, false, false, false, false, false, false},
      {1 | 2 | 16 | 32 | 128, true, true, false, true, true, false, true},
  };
  for (const auto& c : cases) {
    VDSetOutilsDraw(c.flags, 0.25f, nullptr, nullptr);
    const TAcqui& a = *CurrentAcqui;
    EXPECT_EQ(a.ShowEllipse, c.ellipse) << c.flags;
    EXPECT_EQ(a.ShowGrid, c.grid) << c.flags;
    EXPECT_EQ(a.ShowRefAxes, c.axes) << c.flags;
    EXPECT_EQ(a.ShowSlope, c.slope) << c.flags;
    EXPECT_EQ(a.ShowFeet, c.feet) << c.flags;
    EXPECT_EQ(a.ShowRefPoints, c.points) << c.flags;
    EXPECT_EQ(a.ShowNorm, c.norm) << c.flags;
    EXPECT_EQ(a.LineHeight, 0.25f);
  }
}

TEST_F(DisplayOptionExports, FootPicturesComeFromExistingFilesInPostureModeOnly) {
  QTemporaryDir dir;
  const std::string left = (dir.path() + "/left.bmp").toStdString();
  const std::string right = (dir.path() + "/right.bmp").toStdString();
  const std::string missing = (dir.path() + "/missing.bmp").toStdString();
  // The two pictures get different sizes, 12 x 20 and 14 x 22, so that a mix-up of left and right
  // would show.
  QImage picture(12, 20, QImage::Format_RGB32);
  picture.fill(Qt::black);
  ASSERT_TRUE(picture.save(QString::fromStdString(left), "BMP"));
  ASSERT_TRUE(picture.scaled(14, 22).save(QString::fromStdString(right), "BMP"));
  TAcqui& a = *CurrentAcqui;

  PostureMode = false;
  VDSetOutilsDraw(72, 0.5f, left.c_str(), right.c_str());
  // Outside posture mode the picture object may not exist at all, so both a null pointer and an
  // empty picture pass.
  EXPECT_TRUE(!a.LeftFootPicture || a.LeftFootPicture->isNull()) << "ignored outside posture mode";

  PostureMode = true;
  // The picture objects have to exist before the checks below dereference them.
  a.CreateFootPictures();
  VDSetOutilsDraw(72, 0.5f, left.c_str(), right.c_str());
  EXPECT_EQ(a.LeftFootPicture->size(), QSize(12, 20));
  EXPECT_EQ(a.RightFootPicture->size(), QSize(14, 22));
  // The first name decides whether the call touches the pictures at all. With it null, even the
  // missing file named for the right foot changes nothing.
  VDSetOutilsDraw(72, 0.5f, nullptr, missing.c_str());
  EXPECT_FALSE(a.LeftFootPicture->isNull()) << "a null first name keeps both";
  EXPECT_FALSE(a.RightFootPicture->isNull());
  VDSetOutilsDraw(72, 0.5f, missing.c_str(), right.c_str());
  EXPECT_TRUE(a.LeftFootPicture->isNull()) << "a missing file drops its picture";
  EXPECT_FALSE(a.RightFootPicture->isNull());
  VDSetOutilsDraw(72, 0.5f, left.c_str(), nullptr);
  EXPECT_FALSE(a.LeftFootPicture->isNull()) << "an existing file brings it back";
  EXPECT_TRUE(a.RightFootPicture->isNull()) << "a null second name drops the right one";
}

}  // namespace
}  // namespace vardbox

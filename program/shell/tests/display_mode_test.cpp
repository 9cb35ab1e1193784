// Which display modes come with a colour scale and which draw one picture of a recording.
#include "shell/display_mode.h"

#include <gtest/gtest.h>

namespace vard99 {
namespace {

TEST(DisplayMode, EachModeKeepsTheLibrarysNumberAndItsScaleAndContactRules) {
  const struct {
    DisplayMode mode;
    uint8_t byte;
    bool scale, contact;
  } cases[] = {
      {DisplayMode::Preset, 0, false, false},     {DisplayMode::Normal, 1, true, false},
      {DisplayMode::Iso, 2, false, false},        {DisplayMode::IsoPlain, 3, false, false},
      {DisplayMode::Percent, 4, false, false},    {DisplayMode::ContactWeighted, 5, true, true},
      {DisplayMode::ContactCount, 6, true, true}, {DisplayMode::Medial, 7, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.byte));
    EXPECT_EQ(ModeByte(c.mode), c.byte) << "the library's drawing calls take this number";
    EXPECT_EQ(ShowsColourScale(c.mode), c.scale);
    EXPECT_EQ(IsContactMap(c.mode), c.contact);
  }
}

}  // namespace
}  // namespace vard99

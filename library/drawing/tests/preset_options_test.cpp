// The preset view's and the mosaic's choices of options, and the engine's save area.
#include "drawing/preset_options.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vardbox {
namespace {

// Every option byte set to a value no choice gives.
TDisplayOptions Marked() {
  // The fill has to be 7 rather than 0 or 1, because the presets write those two values: a field
  // that still reads 7 afterwards was left alone.
  TDisplayOptions o;
  // The cast to void* states that overwriting a class object byte by byte, default values
  // included, is intended.
  std::memset(static_cast<void*>(&o), 7, sizeof o);
  return o;
}

TEST(PresetOptions, PresetViewShowsCentreIconsOrTracesByAcquisitionType) {
  const struct {
    const char* name;
    uint8_t type;
    uint8_t centre, left, right, trace, leftTrace, rightTrace;
  } cases[] = {
      {"static: three centre icons, no trace", 0, 1, 1, 1, 0, 0, 0},
      {"dynamic: the trace", 1, 1, 0, 0, 1, 0, 0},
      {"coupled: the two foot traces", 4, 1, 0, 0, 0, 1, 1},
  };
  for (const auto& c : cases) {
    TDisplayOptions o = Marked();
    // Filling afresh for each case matters, since a value left by the previous type could pass for
    // one written by this call.
    SetPresetViewOptions(o, AcqTypeOf(c.type));
    EXPECT_EQ(o.OptCentreIcon, c.centre) << c.name;
    EXPECT_EQ(o.OptLeftCentreIcon, c.left) << c.name;
    EXPECT_EQ(o.OptRightCentreIcon, c.right) << c.name;
    EXPECT_EQ(o.OptCopTrace, c.trace) << c.name;
    EXPECT_EQ(o.OptLeftCopTrace, c.leftTrace) << c.name;
    EXPECT_EQ(o.OptRightCopTrace, c.rightTrace) << c.name;
    EXPECT_EQ(o.OptMaxIcon, 0) << c.name;
    EXPECT_EQ(o.OptMaxTrace, 0) << c.name;
    // The sum 2 stands for both cell options at 1; a single field left at 7 would already push it
    // past that.
    EXPECT_EQ(o.OptSquareCells + o.OptFullCells, 2) << c.name;
    // One field left at 7 or set to 1 makes the sum nonzero, so a single check covers the six
    // options that stay off in these three cases.
    EXPECT_EQ(o.OptGaitLine + o.OptMaxLine + o.OptDistribution + o.OptStepTicks +
                  o.OptInterpolation + o.OptToolItems,
              0)
        << c.name;
    EXPECT_EQ(o.OptImageNumber, 7) << "not part of the preset";
  }
}

TEST(PresetOptions, MosaicCellsAreNumberedWithAxesAndTraceOnly) {
  TDisplayOptions o = Marked();
  SetMosaicOptions(o);
  EXPECT_EQ(o.OptImageNumber, 1);
  EXPECT_EQ(o.OptAxes, 1);
  EXPECT_EQ(o.OptCopTrace, 1);
  EXPECT_EQ(o.OptStepTicks + o.OptImageCount + o.OptToolItems + o.OptCentreIcon +
                o.OptLeftCentreIcon + o.OptRightCentreIcon + o.OptMaxIcon + o.OptLeftCopTrace +
                o.OptRightCopTrace + o.OptMaxTrace,
            0);
  // The mosaic leaves the cell shape to the caller, whereas the preset view sets it.
  EXPECT_EQ(o.OptSquareCells, 7);
}

TEST(PresetOptions, SaveAreaGivesBackWhatItHoldsAndLeavesTheOthers) {
  TDisplayOptions caller = Marked();
  // Different values in the two fields reveal a restore that swaps them, while OptInterpolation
  // keeps the 7 of the fill.
  caller.OptDistribution = 3;
  caller.OptImageCount = 9;
  TPresetSaveArea area;
  area.Save(caller);
  TDisplayOptions o;  // the load defaults
  // The caller holds 7 here, so a 5 that survives Restore shows that this field was not copied.
  o.OptGlobalImage = 5;
  area.Restore(o);
  EXPECT_EQ(o.OptDistribution, 3);
  EXPECT_EQ(o.OptImageCount, 9);
  EXPECT_EQ(o.OptInterpolation, 7);
  EXPECT_EQ(o.OptGlobalImage, 5) << "outside the save area";
  EXPECT_EQ(o.OptStatoGlobal, 1) << "outside the save area";
  EXPECT_EQ(o.OptJoinPoints, 1) << "outside the save area";
}

}  // namespace
}  // namespace vardbox

// The drawing exports that draw into the host's window: the window and rectangle,
// one image with its image numbers, the mosaic and its bitmap, and a recorded step.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <cstring>
#include <string>

#include "settings/data_module.h"
#include "drawing/palette.h"
#include "settings/library_state.h"
#include "acquisition/measure_list.h"
#include "exports/tests/drawing_fixture.h"
#include "acquisition/acquisition.h"
#include "settings/display_options.h"
#include "settings/drawing_state.h"
#include "platform/paint_box.h"
#include "vardbox.h"

namespace vardbox {
namespace {

using testing::DrawingExports;

TEST(DrawingExportNames, EveryDrawingExportResolvesInTheSharedLibrary) {
  // RTLD_NOW resolves every undefined function while loading, so a library with a missing
  // dependency fails here and not at some later call. RTLD_LOCAL keeps its symbols out of the
  // lookup for the rest of the test program.
  void* library = dlopen(VARDBOX_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name :
       {"VDInitDraw", "VDDraw", "VDDrawMulti", "VDDrawMultiSave", "VDDrawStepDyn", "VDDrawCG",
        "VDDrawMultiCG", "VDSetOutilsDraw", "VDSaveToFile", "VDCopyToClipBoard", "VDConfig",
        "VDSaveConfig", "VDRestoreConfig"}) {
    // The lookup uses the plain name, so an export that lost its C linkage would be reported as
    // missing too.
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  }
  dlclose(library);
}

using testing::kNotDrawn;
using testing::kUntouched;

TEST_F(DrawingExports, InitDrawSetsTheWindowTheRectangleAndTheToolsRectangle) {
  // Set beforehand so that the reset by the call can be seen.
  CurrentAcqui->MultiCGPending = true;
  VDInitDraw(&box_, 10, 20, 110, 150);  // top, left, bottom, right
  EXPECT_EQ(DrawWindow, static_cast<VDWindow>(&box_));
  EXPECT_EQ(Drawing.DrawRect.Left, 20);
  EXPECT_EQ(Drawing.DrawRect.Top, 10);
  EXPECT_EQ(Drawing.DrawRect.Right, 150);
  EXPECT_EQ(Drawing.DrawRect.Bottom, 110);
  EXPECT_EQ(ToolsView.ViewRect.Left, 20);
  EXPECT_EQ(ToolsView.ViewRect.Bottom, 110);
  // 150 - 20 across and 110 - 10 down.
  EXPECT_EQ(ToolsView.ViewWidth, 130);
  EXPECT_EQ(ToolsView.ViewHeight, 100);
  EXPECT_FALSE(CurrentAcqui->MultiCGPending);
}

// The drawing rectangle is still set in this mode; only the tools rectangle keeps what it had.
TEST_F(DrawingExports, InPostureModeInitDrawLeavesTheToolsRectangle) {
  PostureMode = true;
  VDInitDraw(&box_, 0, 0, 50, 60);
  EXPECT_EQ(Drawing.DrawRect.Right, 60);
  EXPECT_EQ(ToolsView.ViewWidth, 0);
}

// The first half of the record holds the left foot and the second half the right one, and the two
// maximum images follow. With 40 images the indexes are 0 to 19, 20 to 39, then 40 and 41. The
// right foot's image 5 is therefore 20 + 5 - 1 = 24. A number above the half of 20 selects a
// maximum image, whatever its exact value.
TEST_F(DrawingExports, TwoFeetImageNumbersSelectTheFootsImagesOrItsMaximumImage) {
  const int32_t key = Store(1, 40);  // 20 images per foot
  BindBox();
  const struct {
    const char* name;
    uint16_t imageNo;
    uint8_t foot;
    uint16_t index;
  } cases[] = {
      {"the right foot's fifth image is the second half's fifth", 5, 2, 24},
      {"the left foot's fifth image is as recorded", 5, 1, 4},
      {"foot 0 reads the first half", 5, 0, 4},
      {"the right foot's last image", 20, 2, 39},
      {"past half, foot 1 is the left maximum image", 25, 1, 40},
      {"past half, foot 2 is the right maximum image", 25, 2, 41},
      {"just past half is already the maximum image", 21, 1, 40},
      {"past half, foot 0 is the right maximum image", 21, 0, 41},
  };
  for (const auto& c : cases) {
    // Put back to the marker each time, so that the index from the previous case cannot pass for a
    // new drawing.
    CurrentAcqui->CurImage = kNotDrawn;
    EXPECT_EQ(VDDraw(key, c.imageNo, c.foot, 1), 1) << c.name;
    EXPECT_EQ(CurrentAcqui->CurImage, c.index) << c.name;
    EXPECT_EQ(CurrentAcqui->Foot, c.foot) << c.name;
  }
}

// Image numbers start at 1 and indexes at 0. The stored records are given 10 images, at indexes 0
// to 9, with the maximum image behind them at 10, so number 11 selects it. The posture-only type
// answers 1 as well although nothing is drawn, so the return value does not prove that an image
// appeared.
TEST_F(DrawingExports, EachTypeDrawsItsImageOrNothing) {
  BindBox();
  const struct {
    const char* name;
    uint8_t type;
    uint16_t imageNo;
    uint16_t index;
  } cases[] = {
      {"a static acquisition draws its one image", 0, 1, 0},
      {"a sequence draws the number minus one", 2, 3, 2},
      {"a sequence's last number is its maximum image", 2, 11, 10},
      {"a walkway's last number is its maximum image", 5, 11, 10},
      {"a posture-only record draws nothing", 6, 3, kNotDrawn},
  };
  for (const auto& c : cases) {
    const int32_t key = Store(c.type, 10);
    ASSERT_EQ(VDDraw(key, 1, 0, 1), 1) << c.name;  // loaded before the image is marked
    CurrentAcqui->CurImage = kNotDrawn;
    EXPECT_EQ(VDDraw(key, c.imageNo, 0, 2), 1) << c.name;
    EXPECT_EQ(CurrentAcqui->CurImage, c.index) << c.name;
    EXPECT_EQ(CurrentAcqui->DrawMode, 2) << c.name;
  }
}

TEST_F(DrawingExports, RefusalsOfDrawComeBeforeAnyDrawing) {
  const int32_t statics = Store(0, 1);
  const int32_t single = Store(3, 1);
  const int32_t dynamic = Store(1, 40);
  EXPECT_EQ(VDDraw(statics, 1, 0, 1), -2) << "no window given yet";
  // Handles are pointers here, so a negative one has to be made by a cast; it is refused like a
  // missing window.
  VDInitDraw(reinterpret_cast<VDWindow>(intptr_t{-5}), 0, 0, 10, 10);
  EXPECT_EQ(VDDraw(statics, 1, 0, 1), -2) << "a negative handle";
  BindBox();
  box_.image().fill(kUntouched);
  EXPECT_EQ(VDDraw(statics, 2, 0, 1), -5) << "a static acquisition has image 1 only";
  // The 40 images and two maximum images end at index 41, so number 43 is past the last of them.
  // Number 0 below has no index at all.
  EXPECT_EQ(VDDraw(dynamic, 43, 0, 1), -5);
  EXPECT_EQ(VDDraw(dynamic, 0, 0, 1), -5);
  // The image check refuses every number of a single test image.
  EXPECT_EQ(VDDraw(single, 1, 0, 1), -5);
  EXPECT_EQ(Count(box_.image(), kUntouched), kWidth * kHeight) << "nothing drawn";
  // The four refusals with -5 each raised a message. The two for the missing window did not.
  ASSERT_EQ(home_.responder.asked().size(), 4u) << "each refused number is told";
  EXPECT_NE(home_.responder.asked()[0].text.find("Function       :VDDraw"), std::string::npos);
}

TEST_F(DrawingExports, AnAcquisitionThatDoesNotLoadClearsTheRectangle) {
  box_.image().fill(kUntouched);
  VDSetColor(0, ColorRef(0, 0, 255));
  // Top 10, left 10, bottom 30, right 40. The right and bottom edges are not part of the
  // rectangle, so the last cleared pixel is at x 39, y 29.
  VDInitDraw(&box_, 10, 10, 30, 40);
  EXPECT_EQ(VDDraw(kMissingKey, 1, 0, 1), -1);
  EXPECT_EQ(box_.image().pixelColor(10, 10), QColor(0, 0, 255));
  EXPECT_EQ(box_.image().pixelColor(39, 29), QColor(0, 0, 255));
  EXPECT_EQ(box_.image().pixelColor(40, 30), kUntouched) << "outside the rectangle";
}

TEST_F(DrawingExports, APaintBoxShowsTheDrawnImageAfterARepaint) {
  const int32_t key = Store(0, 1);
  box_.show();
  BindBox();
  ASSERT_EQ(VDDraw(key, 1, 0, 1), 1);
  // The grab makes the widget paint itself, while image() is the picture it keeps, so equality
  // shows that a repaint loses nothing. The formats are matched first because QImage treats images
  // of different formats as unequal.
  const QImage shown = box_.grab().toImage().convertToFormat(box_.image().format());
  EXPECT_EQ(shown, box_.image());
  EXPECT_GT(Painted(shown), 0) << "cells drawn over the background";
}

TEST_F(DrawingExports, MosaicRefusals) {
  const int32_t statics = Store(0, 1);
  const int32_t dynamic = Store(1, 40);
  EXPECT_EQ(VDDrawMulti(dynamic, 1, 4), -2);
  BindBox();
  EXPECT_EQ(VDDrawMulti(kMissingKey, 1, 4), -1);
  EXPECT_EQ(VDDrawMulti(statics, 1, 4), -3);
  const struct {
    // A range needs at least two images, counts from 1 and ends at the last recorded image, here
    // 40. The maximum images, which VDDraw can show, cannot be part of a mosaic.
    const char* name;
    uint16_t first, last;
  } ranges[] = {
      {"first equal to last", 4, 4},   {"last before first", 5, 4},       {"first 0", 0, 4},
      {"last past the images", 1, 41}, {"first past the images", 41, 42},
  };
  for (const auto& r : ranges) EXPECT_EQ(VDDrawMulti(dynamic, r.first, r.last), -5) << r.name;
  EXPECT_TRUE(home_.responder.asked().empty()) << "the mosaic tells nobody";
  QWidget notAPaintBox;
  VDInitDraw(&notAPaintBox, 0, 0, 10, 10);
  // The mosaic draws with options of its own, so a refusal must leave the host's options as they
  // were.
  const TDisplayOptions before = DisplayOptions;
  EXPECT_EQ(VDDrawMulti(dynamic, 1, 4), -4) << "a window without a picture";
  EXPECT_EQ(std::memcmp(&DisplayOptions, &before, sizeof before), 0);
}

TEST_F(DrawingExports, AMosaicTellsTheTypeOfTheAcquisitionItLoads) {
  const int32_t statics = Store(0, 1);
  const int32_t dynamic = Store(1, 40);
  BindBox();
  // Makes the static acquisition the held one. The first mosaic call then replaces it with the
  // dynamic one, so both orders are tried.
  ASSERT_EQ(VDDraw(statics, 1, 0, 1), 1);
  EXPECT_EQ(VDDrawMulti(dynamic, 1, 4), 1) << "a static one held before does not matter";
  EXPECT_EQ(VDDrawMulti(statics, 1, 4), -3) << "nor a dynamic one";
}

TEST_F(DrawingExports, AMosaicFillsItsRectangleAndDrawsTheCells) {
  const int32_t dynamic = Store(1, 40);
  box_.image().fill(kUntouched);
  // The order is top, left, bottom, right, so the height comes before the width and the rectangle
  // covers the whole box.
  VDInitDraw(&box_, 0, 0, kHeight, kWidth);
  const TDisplayOptions before = DisplayOptions;
  ASSERT_EQ(VDDrawMulti(dynamic, 1, 9), 1);
  EXPECT_EQ(Count(box_.image(), kUntouched), 0) << "the rectangle was filled";
  EXPECT_GT(Painted(box_.image()), 0);
  EXPECT_EQ(Drawing.DrawRect.Right, kWidth);
  EXPECT_EQ(DisplayOptions.OptImageNumber, before.OptImageNumber) << "the mosaic's options go";
}

TEST_F(DrawingExports, AMosaicBitmapGoesToItsFileAndTheWindowStaysTheDrawingTarget) {
  const int32_t dynamic = Store(1, 40);
  VDInitDraw(&box_, 5, 6, 70, 80);
  DisplayOptions.OptGlobalImage = 1;
  VDSetColor(0, ColorRef(1, 2, 3));
  // A copy of the colours, to compare with once the print colours have been used and put back.
  const TPalette colours = Palette;
  const auto file = home_.folder() / "mosaic.jpg";
  // The height comes before the width: 90 high and 120 wide, which Qt reports as 120 x 90.
  EXPECT_EQ(VDDrawMultiSave(dynamic, 1, 4, 90, 120, file.c_str()), 1);
  const std::string bytes = Read(file);
  ASSERT_GE(bytes.size(), 26u);
  EXPECT_EQ(bytes.substr(0, 2), "BM") << "a bitmap whatever the extension";
  const QImage written(QString::fromStdString(file.string()), "BMP");
  EXPECT_EQ(written.size(), QSize(120, 90));
  // Four cells inked by the images, on white: the screen's background colour is gone.
  EXPECT_GT(Count(written, Qt::white), 0) << "on a white background";
  EXPECT_EQ(Count(written, QColor(1, 2, 3)), 0) << "in print colours";
  // From here on the state set before the call is checked. Drawing into a bitmap diverts the
  // target, the rectangles, the options and the colours for a while, and all of them have to be
  // back, or the next drawing would miss the window.
  EXPECT_EQ(DrawWindow, static_cast<VDWindow>(&box_));
  EXPECT_EQ(Drawing.DrawRect.Left, 6);
  EXPECT_EQ(Drawing.DrawRect.Bottom, 70);
  EXPECT_EQ(ToolsView.ViewWidth, 74);
  EXPECT_FALSE(Drawing.TargetIsDC);
  EXPECT_EQ(DisplayOptions.OptGlobalImage, 1);
  EXPECT_EQ(Palette.Entries, colours.Entries);
  EXPECT_EQ(VDDraw(dynamic, 1, 1, 1), 1) << "the window can be drawn into at once";
}

TEST_F(DrawingExports, AMosaicBitmapWithoutAFileNameGoesToTheClipboard) {
  const int32_t dynamic = Store(1, 40);
  // Emptied first so that an image left by an earlier test cannot pass for this one.
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(VDDrawMultiSave(dynamic, 1, 4, 50, 70, nullptr), 1);
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(70, 50));
}

TEST_F(DrawingExports, AMosaicThatCannotBeDrawnWritesNoFileAndStillAnswersOne) {
  const int32_t statics = Store(0, 1);
  const auto file = home_.folder() / "none.bmp";
  // VDDrawMulti refuses a static acquisition with -3, but this export does not pass that on. A
  // host can learn of the failure only by looking for the file.
  EXPECT_EQ(VDDrawMultiSave(statics, 1, 4, 50, 70, file.c_str()), 1);
  EXPECT_FALSE(std::filesystem::exists(file));
}

// Steps are kept in a store apart from the recorded acquisitions, and a step is drawn only while
// the held acquisition is a dynamic one. The helpers prepare these two conditions separately, so
// that a test can leave one out.
class StepDrawing : public DrawingExports {
 protected:
  // A step of `images` images and its maximum image in the step store: its key.
  int32_t StoreStep(uint16_t images) {
    TAcqui step;
    testing::Prepare(step, DataModule->TPla, 9, 1, images);
    step.Foot = 1;
    return step.SaveTmpStep(DataModule->tTmpStep);
  }
  // The held acquisition becomes a two-feet dynamic one of plate 9.
  void HoldDynamic() {
    const int32_t key = Store(1, 40);
    BindBox();
    // VDDraw is called for its loading: it makes the stored record the held acquisition.
    ASSERT_EQ(VDDraw(key, 1, 1, 1), 1);
  }
};

TEST_F(StepDrawing, RefusalsOfTheStepDrawing) {
  const int32_t step = StoreStep(8);
  EXPECT_EQ(VDDrawStepDyn(1, step), -2);
  const int32_t statics = Store(0, 1);
  BindBox();
  ASSERT_EQ(VDDraw(statics, 1, 0, 1), 1);
  VDSetColor(0, ColorRef(0, 0, 255));
  box_.image().fill(kUntouched);
  // The store has no such key. The answer is -1 although the held acquisition is static, so the
  // step is looked up before the type is checked.
  EXPECT_EQ(VDDrawStepDyn(1, step + 1), -1);
  EXPECT_EQ(box_.image().pixelColor(0, 0), QColor(0, 0, 255)) << "the rectangle is cleared";
  EXPECT_EQ(VDDrawStepDyn(1, step), -4) << "the held acquisition is static";
  // No saved palette is left pending after the refusals.
  EXPECT_EQ(Palette.SavedFlag, 0);
}

TEST_F(StepDrawing, TheStepsMaximumImageIsDrawn) {
  const int32_t step = StoreStep(8);
  HoldDynamic();
  // Switched on first so that the drawing can be seen to turn it off.
  DisplayOptions.OptGlobalImage = 1;
  CurrentAcqui->CurImage = kNotDrawn;
  EXPECT_EQ(VDDrawStepDyn(1, step), 1);
  // The held acquisition had 40 images, so a count of 8 shows that the step has taken its place.
  // Its images have the indexes 0 to 7 and the maximum image follows at 8.
  EXPECT_EQ(CurrentAcqui->NbImages, 8);
  EXPECT_EQ(CurrentAcqui->CurImage, 8);
  EXPECT_EQ(DisplayOptions.OptGlobalImage, 0) << "stays off";
  EXPECT_EQ(DisplayOptions.OptOverlays, 1);
}

TEST_F(StepDrawing, OutputTwoWritesTheStepIntoTheWorkingFolder) {
  const int32_t step = StoreStep(8);
  HoldDynamic();
  // A dark screen background, which must not reach the file but must be in the palette again
  // afterwards.
  VDSetColor(0, ColorRef(9, 9, 9));
  EXPECT_EQ(VDDrawStepDyn(2, step), 1);
  // The export takes no file name for this output; the name is fixed and the folder is the current
  // one of the process.
  const auto file = std::filesystem::current_path() / "_system.bmp";
  EXPECT_EQ(Read(file).substr(0, 2), "BM");
  EXPECT_TRUE(Mostly(QImage(QString::fromStdString(file.string())), Qt::white))
      << "on a white background";
  EXPECT_FALSE(Drawing.DrawToFile);
  EXPECT_EQ(Palette.Color(0), ColorRef(9, 9, 9));
}

}  // namespace
}  // namespace vardbox

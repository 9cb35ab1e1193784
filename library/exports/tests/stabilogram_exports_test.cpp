// The stabilogram exports: their refusals, the view and output they leave for the
// next drawing, and the stabilograms drawn at once.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "settings/library_state.h"
#include "exports/tests/drawing_fixture.h"
#include "acquisition/acquisition.h"
#include "settings/drawing_state.h"
#include "results/tests/posture_test_frames.h"
#include "vardbox.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {
namespace {

using testing::DrawingExports;
using testing::kUntouched;


class StabilogramExports : public DrawingExports {
 protected:
  // A posture record of `frames` frames of the mode's layout on a small circle: its key.
  int32_t StorePosturo(int frames, int32_t frequency) {
    // The points lie on a circle of radius 20, 0.2 radian apart: 10 frames make an arc, 200 frames
    // more than six turns.
    std::vector<posture_test::Point> points;
    for (int i = 0; i < frames; ++i)
      points.emplace_back(20 * std::cos(i / 5.0), 20 * std::sin(i / 5.0));
    TAcqui record;
    // The type, like the frame layout used below, follows the current mode, so a test that wants a
    // posture record calls EnterPostureMode before this.
    record.TypeAcq = PostureMode ? TAcqType::Stabilometry : TAcqType::Coupled;
    record.Samples =
        testing::Singles(posture_test::Frames(points, PairsPerFrame, PostureSampleOffset, 0.0f));
    record.Taille = 170;
    record.Pointure = 40;
    record.Situation = "0";
    // The second number is the duration in milliseconds: 10 frames at 40 Hz give 250, 200 frames
    // at 20 Hz give 10000.
    const int32_t key =
        record.AppendPosturoRecord(DataModule->TPosturo, {frequency, 1000 * frames / frequency});
    EXPECT_GT(key, 0);
    return key;
  }
  // A coupled acquisition of `images` images with its posture record: its key.
  int32_t StoreCoupled(uint16_t images) {
    // The posture record is stored first, because its key goes into the coupled record as VP. It
    // has one frame for each image.
    const int32_t posturo = StorePosturo(images, 40);  // a rate the posture plate streams
    TAcqui record;
    testing::Prepare(record, DataModule->TPla, 9, 4, images);
    record.VP = posturo;
    return record.AppendToDB(DataModule->TAcq);
  }
  // The three globals belong together: with one pair per frame and no offset, the stored samples
  // and the exports agree on the layout.
  void EnterPostureMode() {
    PostureMode = true;
    PairsPerFrame = 1;
    PostureSampleOffset = 0;
  }
};

TEST_F(StabilogramExports, RefusalsOfTheStabilogram) {
  const int32_t coupled = StoreCoupled(10);
  // Without a bound box both exports answer -2, although the acquisition exists. These calls
  // therefore stand before BindBox.
  EXPECT_EQ(VDDrawCG(coupled, 1, 0, 0, 1.0f, 0, 0), -2);
  const uint16_t images[4] = {1, 1, 1, 1};
  const int32_t none[4] = {};
  EXPECT_EQ(VDDrawMultiCG(images, none, none, none, coupled, 0, 0, 1.0f, 0, 0), -2);
  BindBox();
  EXPECT_EQ(VDDrawCG(kMissingKey, 1, 0, 0, 1.0f, 0, 0), -1);
  EXPECT_EQ(VDDrawCG(coupled, 12, 0, 0, 1.0f, 0, 0), -5);
  EXPECT_EQ(VDDrawCG(coupled, 0x10000, 0, 0, 1.0f, 0, 0), -5) << "the low 16 bits, 0";
  // Of the five refusals above, two put a message to the user; the others show only in the return
  // code.
  EXPECT_EQ(home_.responder.asked().size(), 2u);
}

TEST_F(StabilogramExports, TheViewOfTheNextCoupledDrawingIsSet) {
  const int32_t coupled = StoreCoupled(10);
  BindBox();
  // Only the low 16 bits of the image number count: 0x10004 is image 4, kept as index 3 because
  // the host counts from 1.
  EXPECT_EQ(VDDrawCG(coupled, 0x10004, 7, 9, 2.5f, 1, 0), 1);
  const TAcqui& acqui = *CurrentAcqui;
  EXPECT_EQ(acqui.PostureImage, 3);
  EXPECT_EQ(acqui.ViewOffsetX, 7);
  EXPECT_EQ(acqui.ViewOffsetY, 9);
  EXPECT_EQ(acqui.ViewZoom, 2.5f);
  EXPECT_EQ(acqui.CentreBase, 1);
  EXPECT_GT(acqui.RefOffsetY, 0) << "the force centre lies above the origin";
  EXPECT_EQ(VDDrawCG(coupled, 4, 0, 0, 1.0f, 0, 0), 1);
  // The acquisition is fetched again through CurrentAcqui, so the check does not rely on the
  // second export having kept the same object.
  EXPECT_EQ(CurrentAcqui->RefOffsetY, 0) << "centre base 0 has no offset";
}

TEST_F(StabilogramExports, TheOutputArgumentSetsTheFlagsUntilTheNextStabilogram) {
  const int32_t coupled = StoreCoupled(10);
  BindBox();
  const struct {
    uint8_t output;
    bool file, printScale, clipboard;
  } cases[] = {
      {0, false, false, false}, {1, true, false, false},  {2, false, false, true},
      {3, true, true, false},   {4, false, false, false},
  };
  // The order of the cases matters: output 2 must clear the file flag that 1 has set, and 4 must
  // clear both flags of 3.
  for (const auto& c : cases) {
    ASSERT_EQ(VDDrawCG(coupled, 1, 0, 0, 1.0f, 0, c.output), 1);
    EXPECT_EQ(Drawing.DrawToFile, c.file) << int{c.output};
    EXPECT_EQ(Drawing.DrawPrintScale, c.printScale) << int{c.output};
    EXPECT_EQ(Drawing.DrawToClipboard, c.clipboard) << int{c.output};
    if (c.file) {
      EXPECT_EQ(Drawing.DrawFileName, "_system.bmp");
    }
  }
}

TEST_F(StabilogramExports, AfterOutputOneTheNextDrawWritesTheSystemBitmap) {
  const int32_t coupled = StoreCoupled(10);
  BindBox();
  ASSERT_EQ(VDDrawCG(coupled, 5, 0, 0, 1.0f, 0, 1), 1);
  // Filled after the export and before VDDraw, so any changed pixel would be the work of VDDraw.
  box_.image().fill(kUntouched);
  ASSERT_EQ(VDDraw(coupled, 5, 0, 1), 1);
  // Windows bitmap files begin with the letters BM. The file lands in the current folder of the
  // process.
  EXPECT_EQ(Read(std::filesystem::current_path() / "_system.bmp").substr(0, 2), "BM");
  EXPECT_EQ(Count(box_.image(), kUntouched), kWidth * kHeight) << "instead of the window";
  EXPECT_TRUE(Drawing.DrawToFile) << "until the next stabilogram export";
}

TEST_F(StabilogramExports, InPostureModeTheStabilogramIsDrawnAtOnce) {
  // Comes before the record is stored, which takes its type and frame layout from the mode.
  EnterPostureMode();
  const int32_t posturo = StorePosturo(200, 20);
  BindBox();
  // With this fill, a pixel the drawing did not reach can be counted: none left means that the
  // whole box was covered.
  box_.image().fill(kUntouched);
  EXPECT_EQ(VDDrawCG(posturo, 200, 0, 0, 1.0f, 0, 0), 1);
  EXPECT_EQ(CurrentAcqui->IdAcq, posturo);
  EXPECT_EQ(CurrentAcqui->NbImages, 200) << "one sample frame per image";
  EXPECT_EQ(CurrentAcqui->PostureImage, 199);
  EXPECT_EQ(Count(box_.image(), kUntouched), 0) << "the background was filled";
  EXPECT_GT(Painted(box_.image()), 0) << "and the path drawn";
}

TEST_F(StabilogramExports, WithTheFeetOnTheChannelsWaitForTheNextCoupledDrawing) {
  const int32_t coupled = StoreCoupled(10);
  BindBox();
  // Only the first of the four channels gets an image and a colour; the arrays are compared whole
  // further down, zeros included.
  std::array<uint16_t, 4> images{3, 0, 0, 0};
  std::array<int32_t, 4> colours{ColorRef(255, 0, 0), 0, 0, 0};
  std::array<int32_t, 4> cgColours{}, norms{};
  VDSetOutilsDraw(32, 0.5f, nullptr, nullptr);
  box_.image().fill(kUntouched);
  // The last argument is the same output choice as in VDDrawCG: 2 sets the clipboard flag, here
  // for the drawing still to come.
  EXPECT_EQ(VDDrawMultiCG(images.data(), colours.data(), cgColours.data(), norms.data(), coupled, 3,
                          4, 2.0f, 0, 2),
            1);
  const TAcqui& acqui = *CurrentAcqui;
  EXPECT_TRUE(acqui.MultiCGPending);
  EXPECT_EQ(acqui.MultiImages, images);
  EXPECT_EQ(acqui.MultiColours, colours);
  EXPECT_EQ(acqui.MultiNorms, norms);
  images.fill(9);  // the host's arrays may be gone before the coupled drawing
  EXPECT_EQ((*acqui.MultiImages)[0], 3) << "the library keeps its own copy";
  EXPECT_EQ(acqui.ViewOffsetY, 4);
  EXPECT_TRUE(Drawing.DrawToClipboard);
  EXPECT_EQ(Count(box_.image(), kUntouched), kWidth * kHeight) << "nothing drawn yet";
  // Binding a box again is what drops the pending channels, so a host that changes its target has
  // to ask for them again.
  BindBox();
  EXPECT_FALSE(CurrentAcqui->MultiCGPending) << "a new drawing target forgets them";
}

TEST_F(StabilogramExports, WithoutTheFeetTheChannelsAreDrawnAtOnce) {
  EnterPostureMode();
  // The streams are created before VDLoadMultiPost is called. The key list has one entry for each
  // of the eight, and only the first names a record.
  CurrentAcqui->CreateChannelStreams(8);
  const int32_t posturo = StorePosturo(100, 20);
  const int32_t ids[8] = {posturo};
  ASSERT_EQ(VDLoadMultiPost(ids), 1);
  BindBox();
  std::array<uint16_t, 4> images{100, 0, 0, 0};
  std::array<int32_t, 4> colours{ColorRef(255, 0, 0), 0, 0, 0};
  std::array<int32_t, 4> cgColours{}, norms{};
  // The box is filled after the binding and the load, so the counts below speak of this one call.
  box_.image().fill(kUntouched);
  EXPECT_EQ(VDDrawMultiCG(images.data(), colours.data(), cgColours.data(), norms.data(), posturo, 0,
                          0, 1.0f, 0, 0),
            1);
  EXPECT_FALSE(CurrentAcqui->MultiCGPending);
  EXPECT_EQ(Count(box_.image(), kUntouched), 0);
  EXPECT_GT(Painted(box_.image()), 0);
}

}  // namespace
}  // namespace vardbox

// The video report on the started library: where the footprint goes and which results
// print, by the kind of the slot and the size of its images.
#include <gtest/gtest.h>

#include "measurements/t_mesures.h"
#include "reports/tests/started_library/report_fixture.h"

namespace vard99::testing {
namespace {

namespace report = platform::report;

// Prepares the video report twice from one loaded dynamic slot, first as recorded and then with
// its kind switched to a walkway, and reads the components back by name. The kind moves the
// footprint picture and decides whether the surface and pressure results print; the size of the
// slot's images sets the picture's height in the first case and its width in the second.
class VideoReport : public ReportTest {};

TEST_P(VideoReport, TheFootprintsPlaceAndResultsFollowTheKind) {
  StartReports("step");
  Load(1, kDynamic, 'D');
  // Small images give a footprint 150 high instead of 300, and a walkway 440 wide instead of 660.
  const bool small = VDSize(model_->Slot(1).AcqKey) == 8192;
  report::Report* r = reports().PrepareVideoReport();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Find<report::Picture>(*r, "ppVideoFeet").bounds, QRectF(230, 168, 300, small ? 150 : 300));
  EXPECT_TRUE(Find<report::Label>(*r, "ppVideoSurfCap").visible);
  EXPECT_FALSE(Text(*r, "ppVideoSurf").isEmpty()) << "the foot's surface";
  EXPECT_FALSE(Find<report::Picture>(*r, "ppVideoFeet").image.isNull());
  EXPECT_FALSE(HandOverLeft());

  SCOPED_TRACE("a walkway slot");
  // Only the kind changes, the loaded images stay, so the differences below come from the kind
  // alone. The report has to be prepared again to take it up.
  model_->Slot(1).Kind = MeasureKind::Walkway;
  r = reports().PrepareVideoReport();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Find<report::Picture>(*r, "ppVideoFeet").bounds, QRectF(48, 220, small ? 440 : 660, 220));
  for (const char* value : {"ppVideoSurf", "ppVideoPmax", "ppVideoPmoy"}) EXPECT_EQ(Text(*r, value), "") << value;
  for (const char* caption : {"ppVideoSurfCap", "ppVideoPmaxCap", "ppVideoPmoyCap"})
    EXPECT_FALSE(Find<report::Label>(*r, caption).visible) << caption;
  EXPECT_TRUE(Find<report::Picture>(*r, "ppVideoPict").image.isNull()) << "no video page: no frame";
}

INSTANTIATE_PROGRAM_DB_TEST(VideoReport);

}  // namespace
}  // namespace vard99::testing

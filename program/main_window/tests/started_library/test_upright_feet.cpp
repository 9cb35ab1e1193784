// A two-feet recording of the simulated plate, whose steps walk from the bottom of the
// plate to its top (the recording shows them upright), keeps its left foot upright (heel at the bottom, toes at the top) on
// the Analyse page, in the report's picture and in the video, whether the settings
// window straightens new dynamic measurements or not.
#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/paint_box.h"
#include "platform/tests/avi_reader.h"
#include "shell/tests/started_library/analysis_page_fixture.h"
#include "main_window/video_frames.h"

namespace vard99::testing {
namespace {

using platform::testing::AviFile;
using platform::testing::DecodeJpegFrame;
using platform::testing::ReadAvi;

// The pressure cells of a picture: its coloured pixels (background, texts, axes and the
// gait line are black, white or grey).
struct Cells {
  int count = 0;
  double meanRow = 0;
  QRect box;
};

bool IsCell(QRgb p) {
  // JPEG frames blur the greys a little.
  return std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) >= 40;
}

Cells CellsOf(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  Cells c;
  double rows = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (!IsCell(p)) continue;
      ++c.count;
      rows += y;
      c.box |= QRect(x, y, 1, 1);
    }
  if (c.count > 0) c.meanRow = rows / c.count;
  return c;
}

// The widest run of cells in rows [from, to) of a picture.
int WidestRow(const QImage& picture, int from, int to) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  int widest = 0;
  for (int y = std::max(from, 0); y < std::min(to, image.height()); ++y) {
    int left = -1, right = -1;
    for (int x = 0; x < image.width(); ++x)
      if (IsCell(image.pixel(x, y))) {
        if (left < 0) left = x;
        right = x;
      }
    if (left >= 0) widest = std::max(widest, right - left + 1);
  }
  return widest;
}

// Heel at the bottom and toes at the top, as the simulated steps walk: the foot's global
// image is taller than wide and its forefoot, in the top third, is wider than its heel,
// in the bottom third.
void ExpectUpright(const char* output, const QImage& global) {
  SCOPED_TRACE(output);
  const Cells whole = CellsOf(global);
  ASSERT_GT(whole.count, 100) << "the foot is drawn";
  EXPECT_GT(whole.box.height(), whole.box.width() * 3 / 2) << "the foot stands, not lies";
  const int third = whole.box.height() / 3;
  const int forefoot = WidestRow(global, whole.box.top(), whole.box.top() + third);
  const int heel = WidestRow(global, whole.box.bottom() - third, whole.box.bottom() + 1);
  EXPECT_GT(forefoot, heel * 6 / 5) << "toes at the top, heel at the bottom";
}

class UprightFeet : public AnalysisPageTest {
 protected:
  void SetUp() override {
    AnalysisPageTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    previousFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(home_);
  }
  void TearDown() override {
    if (!previousFolder_.empty()) std::filesystem::current_path(previousFolder_);
    AnalysisPageTest::TearDown();
  }
  // A two-feet recording of the simulated steps, straightened as a new measurement is
  // when asked, loaded on the Analyse page into slots 1 and 2.
  int32_t Record(bool straighten) {
    TfmVardMain& w = main();
    VDInitDraw(w.control<platform::PaintBox>("pbDessin1"), 0, 0, 120, 160);
    VDSetParamAcq(kDynamicType, 1, 20);
    QTimer time;
    QObject::connect(&time, &QTimer::timeout, [this] { clock_.advance(kClockStepMs); });
    time.start(kClockTickMs);
    const int32_t key = VDCreate(kDynamicType, 70, nullptr, true, false);
    time.stop();
    EXPECT_GE(key, 1);
    // The steps the settings name walk from the bottom of the plate to its top.
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (VDGetCgCoord(key, 1, 1, &x1, &y1) == 1 && VDGetCgCoord(key, uint16_t(VDNbImg(key) - 1), 1, &x2, &y2) == 1 &&
        std::abs(y2 - y1) <= std::abs(x2 - x1))
      stepsElsewhere_ = true;
    if (straighten) w.StraightenFeet(key);
    LoadRecording(key, "D");
    return key;
  }

  std::filesystem::path previousFolder_;
  bool stepsElsewhere_ = false;
};

TEST_P(UprightFeet, TheLeftFootStandsOnThePageInTheReportAndInTheVideo) {
  TfmVardMain& w = main();
  w.resize(1280, 900);
  QCoreApplication::processEvents();
  for (const bool straighten : {false, true}) {
    SCOPED_TRACE(straighten ? "straightened" : "as recorded");
    const int32_t key = Record(straighten);
    if (HasFatalFailure()) return;
    ASSERT_FALSE(stepsElsewhere_) << "the simulated plate shows the steps the settings name";
    TMesureSlot& left = model().Slot(1);
    ASSERT_EQ(left.Foot, 1);
    ASSERT_TRUE(dyn_->isVisible()) << "both feet side by side";
    const int32_t images = left.ImageCount;

    const int32_t global = images + 1;

    left.CurrentImage = global;
    model().RefreshView(kViewAnalysis);
    ExpectUpright("the Analyse page", w.control<platform::PaintBox>("pbDessin3")->image());
    left.CurrentImage = 1;

    // The reports take their footprint pictures from the library as a bitmap file.
    ASSERT_TRUE(RenderImage(key, global, 1, left.DisplayMode, QSize(280, 360)));
    ExpectUpright("the report", QImage(QString::fromLatin1(kHandOverBitmap)));

    const auto video = home_ / "pas.avi";
    responder_.answer(platform::Answer::Ok, video.string());
    w.popExportVideoClick();
    const AviFile avi = ReadAvi(home_ / "pas_L.avi");
    ASSERT_TRUE(avi.valid) << avi.problem;
    ASSERT_EQ(avi.frames.size(), size_t(images + 1));
    ExpectUpright("the video", DecodeJpegFrame(avi.frames.back().data));
  }
}

INSTANTIATE_PROGRAM_DB_TEST(UprightFeet);

}  // namespace
}  // namespace vard99::testing

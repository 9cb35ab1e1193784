// The live balance windows and the posture comparison as a person sees them (xvfb-run),
// on simulated data: two scrolling curves with their red limits, a centre-of-pressure
// trace with its warning rectangle, two sequences side by side with the Romberg column.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <cmath>

#include "acquisition/acquisition.h"
#include "forms/colour_shape.h"
#include "forms/deviation_chart.h"
#include "forms/electro_window.h"
#include "forms/live_trace_box.h"
#include "forms/live_window.h"
#include "forms/post_comp_window.h"
#include "plates/tests/plate_test_devices.h"
#include "platform/tests/qt_test_app.h"
#include "settings/current_measure.h"
#include "settings/tests/library_home.h"
#include "settings/unit_table.h"

namespace vardbox::testing {
namespace {

constexpr int kSide = 40;  // the MELKA plate

void Save(QWidget& w, const char* name) {
  // A failed ASSERT leaves only this function, so the test goes on to the next window.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Lets pending paint events run before the window is grabbed.
  QTest::qWait(150);
  QDir().mkpath(SCREENSHOT_FOLDER);
  ASSERT_TRUE(w.grab().save(QString(SCREENSHOT_FOLDER) + "/" + name));
}

// A timed sequence of 60 images at 10 Hz: a footprint pair swaying by `sway` sensors.
void Sequence(PlatesTable& plates, double sway, TAcqui& into) {
  EXPECT_TRUE(into.Plate.LoadById(11, *plates));
  into.TypeAcq = TAcqType::Sequence;
  into.NbImages = 60;
  into.DimImage = into.Plate.SensorCount;
  into.Frequence = 10;
  into.ImagePeriodMs = 100;
  into.Poids = 70;
  // Holds one frame more than the 60 written below. All cells start at 0, and the loops fill only
  // those under the feet.
  into.Images.assign(std::size_t(61) * into.DimImage, 0);
  for (int k = 0; k < 60; ++k) {
    const int dx = static_cast<int>(std::lround(sway * std::sin(k * 0.7)));
    const int dy = static_cast<int>(std::lround(sway * std::cos(k * 0.45)));
    for (int foot : {8, 22}) {
      for (int line = 8 + dy; line < 32 + dy; ++line) {
        for (int column = foot + dx; column < foot + 9 + dx; ++column) {
          // The last seven lines of each foot press harder. The highest value is 90 + 80 + 36 =
          // 206, which fits a byte.
          const int heel = line > 24 + dy ? 80 : 0;
          into.Images[std::size_t(k) * into.DimImage + line * kSide + column] =
              static_cast<uint8_t>(90 + heel + 6 * ((line * 3 + column) % 7));
        }
      }
    }
  }
  // The images must be complete before this point, since the maxima and the results are drawn from
  // them.
  into.BuildMaxImages();
  into.CalcResults(CurrentMeasureSettings());
  into.Loaded = true;
  into.IdAcq = static_cast<int32_t>(10 * sway);  // results are computed for stored ones only
}

TEST(PostureWindowsScreenshot, TheThreeWindows) {
  platform::testing::qtApp();
  LibraryHome home;
  RebuildUnitTable();

  TfmElectro electro;
  // As many points as the loop pushes, so the curves fill their charts.
  electro.SetPointCount(100);
  electro.chAnt->Limits = {1.0f, 1.0f};
  electro.chLat->Limits = {1.0f, 1.0f};
  for (int i = 0; i < 100; ++i) {
    electro.chAnt->Push(static_cast<float>(0.8 * std::sin(i * 0.21) + 0.3 * std::sin(i * 0.9)));
    // The swing of 1.3 goes past the limit of 1.0, so the picture shows a curve crossing its red
    // line.
    electro.chLat->Push(static_cast<float>(1.3 * std::sin(i * 0.13 + 1)));
  }
  electro.chLat->ShowAlarm(true, electro.shColor->Colour());
  electro.resize(1200, 900);
  electro.show();
  Save(electro, "tfm_electro.png");
  electro.hide();

  TfmLive live;
  live.resize(1200, 900);
  live.show();
  // The box has its final size only once the window is laid out and shown, and the drag below is
  // measured in fractions of that size.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&live));
  TLiveTraceBox* box = live.PaintBox1;
  box->ensureSize();
  const QPoint from(box->width() * 4 / 10, box->height() * 3 / 10);
  const QPoint to(box->width() * 6 / 10, box->height() * 7 / 10);
  // Press, move and release draw the warning rectangle as a user would, across the middle of the
  // box.
  QTest::mousePress(box, Qt::LeftButton, {}, from);
  QTest::mouseMove(box, to);
  QTest::mouseRelease(box, Qt::LeftButton, {}, to);
  TAcqui owner;
  for (int i = 0; i < 400; ++i) {
    TResults r(owner, CurrentMeasureSettings());
    // No images stand behind these results, so they are marked as computed by hand and given a
    // centre directly.
    r.Computed = true;
    // 19.5 is the middle of sensors 0 to 39, and swings of at most 7 and 5 keep the trace on the
    // plate.
    const double t = i * 0.08;
    r.Centre = {true, static_cast<float>(19.5 + 7 * std::sin(t) * std::cos(t * 0.31)),
                static_cast<float>(19.5 + 5 * std::cos(t * 1.3))};
    live.PaintPoint(&r, kSide, kSide);
  }
  Save(live, "tfm_live.png");
  live.hide();

  PlatesTable plates;
  TfmPostComp comp;
  // The first sequence sways twice as much as the second, so the two sides and their quotients
  // differ. Both are filled before the results are bound and the values written.
  Sequence(plates, 2.0, *comp.Acqui1);
  Sequence(plates, 1.0, *comp.Acqui2);
  comp.BindResults();
  comp.FillValues("Yeux fermés", "Yeux ouverts");
  comp.show();
  Save(comp, "tfm_post_comp.png");
}

}  // namespace
}  // namespace vardbox::testing

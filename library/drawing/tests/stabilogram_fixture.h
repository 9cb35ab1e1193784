// What the drawing engine tests share: the library state they change put back, a
// posture recording or a coupled recording in a TAcqui of their own, and pixel probes.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <vector>

#include "acquisition/acquisition.h"
#include "acquisition/tests/acquisition_fixture.h"
#include "drawing/palette.h"
#include "platform/canvas.h"
#include "platform/tests/qt_test_app.h"
#include "results/tests/posture_test_frames.h"
#include "settings/current_measure.h"
#include "settings/display_options.h"
#include "settings/drawing_state.h"
#include "settings/library_state.h"
#include "settings/unit_table.h"

namespace vardbox::testing {

using posture_test::Frames;
using posture_test::Point;

// Distinct colours for the entries the stabilogram draws in.
inline const QColor kBackground(250, 250, 240);
inline const QColor kTraceColour(200, 0, 200);
inline const QColor kCgColour(0, 160, 0);
inline const QColor kTextColour(0, 0, 230);
inline const QColor kFeetColour(120, 60, 0);

class DrawingTest : public ::testing::Test {
 protected:
  // Before any member of a derived fixture: windows need the application.
  DrawingTest() { platform::testing::qtApp(); }
  void SetUp() override {
    Palette.SetColor(kEntryBackground, platform::colorToRef(kBackground));
    Palette.SetColor(kEntryGaitLine, platform::colorToRef(kTraceColour));
    Palette.SetColor(kEntryPostureTrace, platform::colorToRef(kCgColour));
    Palette.SetColor(kEntryText, platform::colorToRef(kTextColour));
    Palette.SetColor(kEntryGlobalImage, platform::colorToRef(kFeetColour));
  }
  void TearDown() override { Units.LengthFactor = savedLength_; }

  // An acquisition of `images` images on a 10 x 12 plate of 8 mm sensors, nothing loaded.
  static void Pressure(TAcqui& a, uint8_t type, uint16_t images) {
    a.Plate.NbCapX = 10;
    a.Plate.NbCapY = 12;
    a.Plate.DimCapX = a.Plate.DimCapY = 8;
    a.Plate.SensorCount = 120;
    a.TypeAcq = AcqTypeOf(type);
    a.NbImages = images;
    a.DimImage = 120;
    a.Frequence = 10;
    a.Images.assign(std::size_t{120} * (images + a.MaxImageCount()), 0);
    a.Results.assign(images + a.MaxImageCount(), TResults(a, CurrentMeasureSettings()));
  }

  // Posture mode: one (x, y) pair a frame in millimetres, a 440 mm field.
  void PostureRecording(TAcqui& a, const std::vector<Point>& points, int32_t frequency = 10) {
    PostureMode = true;
    PairsPerFrame = 1;
    PostureSampleOffset = 0;
    a.Samples = Singles(Frames(points));
    a.NbImages = static_cast<uint16_t>(points.size());
    a.Frequence = frequency;
  }

  // Only the overall posture trace, its points not joined.
  static void TraceOnly(TAcqui& a) {
    DisplayOptions.OptCopTrace = DisplayOptions.OptLeftCopTrace = 0;
    DisplayOptions.OptRightCopTrace = 0;
    DisplayOptions.OptStatoGlobal = 1;
    DisplayOptions.OptJoinPoints = 0;
    a.ShowRefAxes = false;
  }

  // A picture in the background colour with the stabilogram drawn over it.
  static QImage StabilogramPicture(TAcqui& a, int16_t sampleIndex, int width = 440,
                                   int height = 440) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(kBackground);
    QPainter dc(&picture);
    a.DrawStabilogram(&dc, sampleIndex, TRect{0, 0, width, height}, CurrentMeasureSettings());
    return picture;
  }

  static int Count(const QImage& picture, const QRect& area, const QColor& colour) {
    int n = 0;
    const QRect r = area.intersected(picture.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += picture.pixelColor(x, y) == colour;
    return n;
  }
  static int CountOther(const QImage& picture, const QRect& area, const QColor& colour) {
    const QRect r = area.intersected(picture.rect());
    return r.width() * r.height() - Count(picture, r, colour);
  }

  LibraryHome home_;
  EngineState state_;
  float savedLength_ = Units.LengthFactor;
};

}  // namespace vardbox::testing

// The "Electro-Stabilogramme" window on a simulated plate: the live loop, its scan
// count, its alarms, the limits moved with the mouse, the sounds and the closes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QChart>
#include <QLineSeries>
#include <QSpinBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QApplication>

#include "forms/colour_shape.h"
#include "forms/deviation_chart.h"
#include "forms/electro_window.h"
#include "forms/tests/live_plate_fixture.h"
#include "plates/plate_device.h"

namespace vardbox::testing {
namespace {

constexpr uint32_t kWindowClosed = 32541;

// The two helpers work together through stopAfter_: RunLoop sets it, and the script made by Moving
// raises Idle when that read comes. The plate is therefore installed with UsePlate before RunLoop
// is called.
class ElectroWindow : public LiveWindowTest {
 protected:
  // Runs the loop of `form` until the plate has given `images` images after the
  // reference (the host's "&Quitter" then stops it).
  void RunLoop(TfmElectro& form, DrawnPlate* plate, int images) {
    // The first read is the reference, so 3 images take 4 reads.
    stopAfter_ = images + 1;
    // The click handler runs the live loop itself and returns when Idle has ended it, so the read
    // count checked next is final.
    form.btnStartClick();
    EXPECT_EQ(plate->Reads(), stopAfter_);
  }
  // The footprint moved to (column, line) for the images after the reference.
  DrawnPlate::Script Moving(int column, int line) {
    // The script looks at stopAfter_ through `this` at each read, not when it is made, so RunLoop
    // can still set it after the plate is installed.
    return [this, column, line](int read, std::span<uint8_t> image) {
      Footprint(image, read == 1 ? 18 : column, read == 1 ? 18 : line);
      if (read >= stopAfter_) Idle = true;
    };
  }

  // High at first, because opening the plate already reads a few images through the script, and
  // these must not set Idle.
  int stopAfter_ = 1000;
};

TEST_F(ElectroWindow, OpensWithItsDefaults) {
  TfmElectro form;
  form.SetPointCount(100);
  EXPECT_EQ(form.windowTitle().toStdString(), "Electro-Stabilogramme");
  EXPECT_EQ(form.seAnt->value(), 4);
  EXPECT_EQ(form.seAvgFact->value(), 20);
  EXPECT_EQ(form.seAvgFact->maximum(), 40);
  EXPECT_EQ(form.chAnt->chart()->title().toStdString(), "DEVIATION ANTERO-POSTERO");
  EXPECT_EQ(form.chLat->chart()->title().toStdString(), "DEVIATION LATERO-LATERALE");
  EXPECT_EQ(form.chAnt->Series()->count(), 100);
  EXPECT_EQ(form.chAnt->AxisMin(), -2.0);
  EXPECT_EQ(form.chAnt->AxisMax(), 2.0);
  for (const TDeviationChart* chart : {form.chAnt, form.chLat}) {
    EXPECT_EQ(chart->Limits.Upper, 1.0f);
    EXPECT_EQ(chart->Limits.Lower, 1.0f);
  }
  // Three steps of 2 give 10, and the axes run to half the value: 4 gives -2 to 2, 10 gives -5 to
  // 5. The one spin box scales both charts.
  form.seAnt->stepBy(3);  // 4 -> 10
  EXPECT_EQ(form.chLat->AxisMax(), 5.0);
  EXPECT_EQ(form.chAnt->AxisMin(), -5.0);
}

TEST_F(ElectroWindow, TypedKeysDoNotChangeTheSpeed) {
  TfmElectro form;
  form.show();
  form.seAvgFact->setFocus();
  // The digit must be dropped, while the arrow key below still moves the value by its step of 2.
  QTest::keyClicks(form.seAvgFact, "5");
  EXPECT_EQ(form.seAvgFact->value(), 20);
  QTest::keyClick(form.seAvgFact, Qt::Key_Up);
  EXPECT_EQ(form.seAvgFact->value(), 22) << "the arrows still work";
}

TEST_F(ElectroWindow, TheSpeedSetsTheScansOfEachImageAndTheSavedValueComesBack) {
  struct Case {
    int speed;
    int scans;
  };
  // Both cases fit 41 - speed: 41 - 20 = 21 scans and 41 - 40 = 1 scan, so a higher speed averages
  // fewer scans.
  for (const Case c : {Case{20, 21}, Case{40, 1}}) {
    DrawnPlate* plate = UsePlate(Moving(18, 18));
    TfmElectro form;
    form.SetPointCount(10);
    form.seAvgFact->setValue(c.speed);
    RunLoop(form, plate, 3);
    const std::vector<int> scans = plate->ScansAtRead();
    ASSERT_EQ(scans.size(), 4u);
    // The reference is averaged over the 10 scans that the fixture's SetUp puts in StaticNbScan,
    // whatever the speed.
    EXPECT_EQ(scans[0], 10) << "the reference image, before the loop";
    for (std::size_t i = 1; i < scans.size(); ++i) EXPECT_EQ(scans[i], c.scans) << c.speed;
    EXPECT_EQ(StaticNbScan, 10) << "saved value back after the loop";
    ConnectedPlate.Close();
  }
}

TEST_F(ElectroWindow, DeviationsFromTheReferenceScrollIn) {
  DrawnPlate* plate = UsePlate(Moving(17, 19));  // one column left, one line down
  TfmElectro form;
  form.SetPointCount(5);
  RunLoop(form, plate, 2);
  EXPECT_FLOAT_EQ(form.X0, 19.5f);
  EXPECT_FLOAT_EQ(form.Y0, 19.5f);
  // New values enter at the end: two images fill the last two of five points and the three zeros
  // before them remain. Here 19.5 - 20.5 = -1, and across 19.5 - 18.5 = 1.
  EXPECT_EQ(form.chAnt->Values(), (std::vector<float>{0, 0, 0, -1, -1})) << "y0 - y";
  EXPECT_EQ(form.chLat->Values(), (std::vector<float>{0, 0, 0, 1, 1})) << "x0 - x";
  EXPECT_EQ(form.chAnt->Series()->at(4).y(), -1.0);
  EXPECT_FALSE(form.btnStart->isEnabled()) << "stays disabled after the loop";
}

TEST_F(ElectroWindow, AChartBeyondItsLimitTakesTheAlarmColour) {
  struct Case {
    const char* what;
    int line;        // of the footprint after the reference at line 18
    bool antAlarm;
  };
  const Case cases[] = {
      {"a deviation equal to the upper limit", 17, false},
      {"just above it", 16, true},
      {"equal to the lower limit", 19, false},
      {"below it", 20, true},
  };
  for (const Case& c : cases) {
    DrawnPlate* plate = UsePlate(Moving(18, c.line));
    TfmElectro form;
    form.SetPointCount(5);
    // A colour unlike the white of a quiet chart, so that the two outcomes can be told apart.
    form.shColor->SetColour(Qt::yellow);
    RunLoop(form, plate, 1);
    const QColor expected = c.antAlarm ? QColor(Qt::yellow) : QColor(Qt::white);
    EXPECT_EQ(form.chAnt->chart()->plotAreaBackgroundBrush().color(), expected) << c.what;
    // The column stays at 18, so the lateral deviation is 0 and this chart must stay white in each
    // case.
    EXPECT_EQ(form.chLat->chart()->plotAreaBackgroundBrush().color(), QColor(Qt::white))
        << c.what;
    ConnectedPlate.Close();
  }
}

TEST_F(ElectroWindow, ALimitDraggedMovesInWholeUnitsAndNeverToZero) {
  TfmElectro form;
  form.SetPointCount(20);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  TDeviationChart* chart = form.chAnt;
  const int x = chart->width() / 2;
  // The pixel is worked out anew at each call from the chart's present scale, so the test does not
  // depend on the window's size.
  auto at = [&](double value) { return QPoint(x, chart->PixelOf(value)); };
  QTest::mousePress(chart->viewport(), Qt::LeftButton, {}, at(1.0));
  QTest::mouseMove(chart->viewport(), at(1.7));
  EXPECT_EQ(chart->Limits.Upper, 2.0f) << "rounded to a whole unit";
  // 0.3 rounds to 0, which is refused, and the limit keeps its last accepted value of 2.
  QTest::mouseMove(chart->viewport(), at(0.3));
  EXPECT_EQ(chart->Limits.Upper, 2.0f) << "0 is no place for the upper limit";
  QTest::mouseMove(chart->viewport(), at(-1.0));
  EXPECT_EQ(chart->Limits.Upper, 2.0f) << "it stays above 0";
  EXPECT_EQ(chart->Limits.Lower, 1.0f);
  QTest::mouseRelease(chart->viewport(), Qt::LeftButton, {}, at(-1.0));
  QTest::mouseMove(chart->viewport(), at(1.0));
  EXPECT_EQ(chart->Limits.Upper, 2.0f) << "released: nothing follows the mouse";

  // The press need not hit the line exactly: -1.2 still takes the lower limit drawn at -1. Lower
  // holds the distance below zero as a positive number, so a drag to -1.8 gives 2.
  QTest::mousePress(chart->viewport(), Qt::LeftButton, {}, at(-1.2));
  QTest::mouseMove(chart->viewport(), at(-1.8));
  QTest::mouseRelease(chart->viewport(), Qt::LeftButton, {}, at(-1.8));
  EXPECT_EQ(chart->Limits.Lower, 2.0f);
  EXPECT_EQ(form.chLat->Limits.Lower, 1.0f) << "the other chart keeps its limits";
}

TEST_F(ElectroWindow, AMissingSoundDisablesTheSoundAlarmAndTheLoopStillRuns) {
  // Written before the window is made, as the constructor decides whether the box is enabled. One
  // absent file of the two is enough to disable it.
  WriteSounds(true, false);
  DrawnPlate* plate = UsePlate(Moving(18, 14));
  TfmElectro form;
  form.SetPointCount(5);
  EXPECT_FALSE(form.cbSound->isEnabled());
  RunLoop(form, plate, 2);
  EXPECT_EQ(plate->Reads(), 3);
  EXPECT_EQ(form.chAnt->Values().back(), 4.0f);
}

TEST_F(ElectroWindow, BothSoundsPresentLeaveTheSoundAlarmOffered) {
  WriteSounds(true, true);
  TfmElectro form;
  EXPECT_TRUE(form.cbSound->isEnabled());
}

TEST_F(ElectroWindow, AMultiplexerPlateThatDoesNotStartLeavesTheWindowWithoutALoop) {
  ConnectedPlate.Model = TPlateModel::Veska;  // its multiplexer is not open
  ConnectedPlate.IsOpen = false;
  TfmElectro form;
  form.SetPointCount(5);
  form.show();
  form.btnStartClick();
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.btnStart->isEnabled());
  EXPECT_EQ(form.chAnt->Values(), std::vector<float>(5, 0.0f));
  // ConnectedPlate outlives this test, so the model is put back for the next one.
  ConnectedPlate.Model = TPlateModel::None;
}

TEST_F(ElectroWindow, ResetZeroesEveryPointAndTakesANewReference) {
  DrawnPlate* plate = UsePlate(Moving(16, 15));
  TfmElectro form;
  form.SetPointCount(4);
  RunLoop(form, plate, 2);
  ASSERT_NE(form.chAnt->Values().back(), 0.0f);
  form.btnRazClick();
  EXPECT_EQ(form.chAnt->Values(), std::vector<float>(4, 0.0f));
  EXPECT_EQ(form.chLat->Values(), std::vector<float>(4, 0.0f));
  EXPECT_FLOAT_EQ(form.X0, 17.5f);
  EXPECT_FLOAT_EQ(form.Y0, 16.5f);
}

TEST_F(ElectroWindow, PauseOnlyLetsMessagesThroughUntilQuit) {
  TfmElectro form;
  form.SetPointCount(4);
  form.show();
  // Stays at -1 if the delayed look never happens, which fails the check for at least 3 reads.
  int readsWhilePaused = -1;
  // Declared ahead of the script, which captures it by reference and uses it only later, from the
  // timer.
  DrawnPlate* plate = nullptr;
  // The host pauses after the third image, looks a little later and quits.
  plate = UsePlate([&](int read, std::span<uint8_t> image) {
    Footprint(image, 18, 18);
    if (read != 3) return;
    QTimer::singleShot(0, &form, [&] { form.btnPause->click(); });
    QTimer::singleShot(30, &form, [&] {
      readsWhilePaused = plate->Reads();
      form.btnQuit->click();
    });
  });
  form.btnStartClick();
  // The pause click waits for the loop to process events, so one more image may be read after the
  // third.
  EXPECT_GE(readsWhilePaused, 3);
  EXPECT_LE(readsWhilePaused, 4);
  EXPECT_EQ(plate->Reads(), readsWhilePaused) << "nothing read while paused";
  EXPECT_EQ(form.result(), TLivePostureWindow::kQuitResult);
  EXPECT_TRUE(Idle);
}

TEST_F(ElectroWindow, ClosingEndsTheLoopAndTellsTheHost) {
  QObject scope;  // a close not yet run ends with the test
  UsePlate([&](int read, std::span<uint8_t> image) {
    Footprint(image, 18, 18);
    // The window is found by its object name because the script is written before `form` exists.
    if (read == 4) QTimer::singleShot(0, &scope, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
          if (w->objectName() == "fmElectro") w->close();
        }
      });
  });
  TfmElectro form;
  form.SetPointCount(4);
  form.show();
  form.btnStartClick();
  EXPECT_TRUE(Idle);
  EXPECT_EQ(form.result(), TLivePostureWindow::kClosedResult);
  ASSERT_EQ(PostedToHost().size(), 1u);
  EXPECT_EQ(PostedToHost()[0].msg, kWindowClosed);
  EXPECT_EQ(PostedToHost()[0].wParam, 0);
}

}  // namespace
}  // namespace vardbox::testing

// The spatio-temporal table and the step synthesis on walks of the simulated walkway,
// on both engines.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "footprint/tfm_spacio_temp.h"
#include "footprint/tfm_synthese.h"
#include "main_window/tests/started_library/walkway_fixture.h"

namespace vard99::testing {
namespace {

using SpacioTemp = WalkwayTest;
using StepSynthesis = WalkwayTest;

// A missing cell and an empty one both give an empty string, so the checks below do not tell them
// apart.
QString Text(QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item != nullptr ? item->text() : QString();
}

// Only the titles: no value in columns 1 and 2 below the header row.
bool TitlesOnly(QTableWidget* grid) {
  for (int row = 1; row < grid->rowCount(); ++row)
    if (!Text(grid, row, 1).isEmpty() || !Text(grid, row, 2).isEmpty()) return false;
  // Reading two titles as well keeps a grid that was never filled from passing; the leading space
  // belongs to the title.
  return Text(grid, 1, 0) == " Durée du Pas (ms)" && Text(grid, 0, 1) == "Gauche";
}

TEST_P(SpacioTemp, TheComparisonOfSlotsOneAndThreeIsTwoPanelsEachWayAndFreedAfter) {
  LoadWalk();
  if (IsSkipped() || HasFatalFailure()) return;
  // Slot 3 becomes a copy of slot 1, so panels 1 and 3 have values while 2 and 4 have only titles.
  model().CopySlot(3, 1);
  QPointer<TfmSpacioTemp> seen;
  QSize size, panel;
  bool filled1 = false, filled3 = false, empty2 = false, empty4 = false;
  QString label3;
  QTimer closer;
  // The click below blocks inside the modal window's own event loop, where a timer can still run.
  // This one fires every 10 ms, returns until the window is there, copies what the test needs and
  // closes it.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* window = qobject_cast<TfmSpacioTemp*>(QApplication::activeModalWidget());
    if (window == nullptr) return;
    seen = window;
    size = window->size();
    panel = window->control<QWidget>("Panel1")->size();
    filled1 = !Text(window->Grid(1), 1, 1).isEmpty();
    filled3 = !Text(window->Grid(3), 1, 1).isEmpty();
    empty2 = TitlesOnly(window->Grid(2));
    empty4 = TitlesOnly(window->Grid(4));
    label3 = window->control<QLabel>("Label3")->text();
    window->reject();
  });
  closer.start(10);
  ctl("B_SpacioComp")->click();
  closer.stop();
  // The panel size stays empty when the timer never found the window, and the checks below would
  // then mean nothing.
  ASSERT_FALSE(panel.isEmpty()) << "the window was shown";
  // Two panels each way leave 48 pixels over, while the single panel of the current slot leaves
  // 32: 16 more for the panel added.
  EXPECT_EQ(size, QSize(2 * panel.width() + 48, 2 * panel.height() + 48));
  EXPECT_TRUE(filled1 && filled3);
  EXPECT_TRUE(empty2 && empty4);
  EXPECT_TRUE(label3.startsWith("3 : MARTIN")) << label3.toStdString();
  EXPECT_TRUE(seen.isNull()) << "freed once closed";
}

TEST_P(SpacioTemp, ModeMinusOneFillsTheGridsWithoutShowingAndAnotherKindKeepsItsTitles) {
  LoadWalk();
  if (IsSkipped() || HasFatalFailure()) return;
  FakeSlot(2, 'D');
  TfmSpacioTemp window(config_, model());
  // Mode -1 returns without waiting for the user, so this test needs no timer to close the window.
  EXPECT_EQ(window.ShowModal(-1), 0);
  EXPECT_FALSE(window.isVisible());
  QTableWidget* grid = window.Grid(1);
  EXPECT_EQ(grid->rowCount(), 19);
  for (int row : {1, 2, 3, 6, 8, 9}) {
    // toInt gives 0 for a blank or unreadable cell, so a value above 0 also means that a number
    // was written.
    EXPECT_GT(Text(grid, row, 1).toInt(), 0) << row;
    EXPECT_GT(Text(grid, row, 2).toInt(), 0) << row;
  }
  EXPECT_TRUE(TitlesOnly(window.Grid(2))) << "a two-feet slot";
  EXPECT_TRUE(Text(grid, 7, 1).isEmpty());
}

TEST_P(SpacioTemp, TheCurrentSlotAloneIsOnePanelWithItsCaption) {
  LoadWalk();
  if (IsSkipped() || HasFatalFailure()) return;
  QSize size, panel;
  QString label;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* window = qobject_cast<TfmSpacioTemp*>(QApplication::activeModalWidget());
    if (window == nullptr) return;
    size = window->size();
    panel = window->control<QWidget>("Panel1")->size();
    label = window->control<QLabel>("Label1")->text();
    window->reject();
  });
  closer.start(10);
  ctl("B_SpacioTemp")->click();
  closer.stop();
  EXPECT_EQ(size, QSize(panel.width() + 32, panel.height() + 32));
  // The caption starts with the name here, without the slot number that the comparison puts before
  // it.
  EXPECT_TRUE(label.startsWith("MARTIN")) << label.toStdString();
}

TEST_P(StepSynthesis, ATwoStepWalkOffersTwoStepsEachSideAndKeepsTheShorterStepAtItsMaximum) {
  LoadWalk(kTwoSteps);
  if (IsSkipped() || HasFatalFailure()) return;
  TfmSynthese window(config_, model(), false, 2);
  window.Prepare("Synthèse");
  EXPECT_FALSE(window.control<QToolButton>("B_Left3")->isEnabled());
  EXPECT_FALSE(window.control<QToolButton>("B_Right3")->isEnabled());
  EXPECT_TRUE(window.control<QToolButton>("B_Right2")->isChecked());
  EXPECT_EQ(window.control<QToolButton>("B_Left1")->text(), "G");
  EXPECT_EQ(window.UpperImage, model().Slot(1).ImageCount + 1);
  const int upper = window.Chart(0)->Curve(0)->Count();
  const int lower = window.Chart(0)->Curve(1)->Count();
  // The margin leaves room for a cursor at lower + 2, past the end of the lower step and still
  // inside the upper one.
  ASSERT_GT(upper, lower + 2) << "the second step is cut by the end of the walk";
  window.MoveCursor(lower - 2);
  const QString lowerSurface = window.control<QLineEdit>("SurfR")->text();
  EXPECT_FALSE(lowerSurface.isEmpty());
  // With 40 points in the lower step the cursor goes to 42: the upper image follows it, while the
  // lower one takes the maximum image, as the upper one had before the first move.
  window.MoveCursor(lower + 2);
  EXPECT_EQ(window.UpperImage, lower + 2);
  EXPECT_EQ(window.LowerImage, model().Slot(1).ImageCount + 1);
  EXPECT_EQ(window.control<QLineEdit>("SurfR")->text(), lowerSurface) << "the lower fields stay";
  // Images count from 1 and points from 0, so image lower + 2 is read at Point(lower + 1).
  EXPECT_EQ(window.control<QLineEdit>("SurfL")->text(),
            QString::asprintf("%3.0f ", window.Chart(0)->Curve(0)->Point(lower + 1).y()));
}

TEST_P(StepSynthesis, InMillisecondsThePointsAndTheCursorGoThroughTheFrequency) {
  LoadWalk(Walk{3, 2, 50, false});
  if (IsSkipped() || HasFatalFailure()) return;
  TfmSynthese window(config_, model(), true, 3);
  window.Prepare("Synthèse");
  EXPECT_EQ(window.Frequency, 50);
  EXPECT_EQ(window.Chart(0)->BottomTitle(), "Temps (ms)");
  EXPECT_EQ(window.Chart(2)->PenWidth(), 3);
  const GraphCurve* surface = window.Chart(0)->Curve(0);
  ASSERT_GT(surface->Count(), 5);
  // 50 images a second make 20 ms an image: point 0 is image 1 at 20 ms, and point 4 is image 5 at
  // 100 ms.
  EXPECT_DOUBLE_EQ(surface->Point(0).x(), 20);
  EXPECT_DOUBLE_EQ(surface->Point(4).x(), 100);
  // The cursor takes milliseconds here: 100 / 20 is image 5.
  window.MoveCursor(100);
  EXPECT_EQ(window.UpperImage, 5);
  // A step button reloads its panel.
  window.control<QToolButton>("B_Left2")->click();
  // Steps count from 0 behind buttons numbered from 1.
  EXPECT_EQ(window.UpperStep, 1);
}

TEST_P(StepSynthesis, WithoutAFrequencyTheWindowCountsOneImageASecond) {
  // The frequency given is 0, from which no duration of an image can be worked out; the window
  // takes 1 in its place, so an image lasts 1000 ms.
  FakeSlot(1, 'T', 0, 50);
  model().CurrentSlot = 1;
  TfmSynthese window(config_, model(), true, 2);
  window.Prepare("Synthèse");
  EXPECT_EQ(window.Frequency, 1);
  EXPECT_TRUE(window.control<QToolButton>("B_Left1")->isEnabled()) << "one step when the summary fails";
  EXPECT_FALSE(window.control<QToolButton>("B_Left2")->isEnabled());
}

INSTANTIATE_PROGRAM_DB_TEST(SpacioTemp);
INSTANTIATE_PROGRAM_DB_TEST(StepSynthesis);

}  // namespace
}  // namespace vard99::testing

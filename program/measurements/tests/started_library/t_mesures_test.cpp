// The loaded-measurement model on its own: slots, image stepping, and the views it
// repaints or lays out, reached through the application (stand-ins of the windows not
// built yet, and none at all).
#include "measurements/t_mesures.h"

#include <gtest/gtest.h>

#include <QPointer>

#include "shell/tests/program_db_fixture.h"
#include "shell/tests/started_library/stand_in_views.h"
#include "shell/vard_application.h"

namespace vard99::testing {
namespace {

// Gives each test an in-memory model over a real database fixture and one paint box. Slots are
// filled by hand instead of loaded, so the tests see only what the model does with a slot's
// contents. A member's place matters: the application object comes first, and the model, which
// holds the address of the box, comes last so that it is destroyed before it.
class TMesuresModel : public ProgramDbTest {
 protected:
  void SetUp() override {
    ProgramDbTest::SetUp();
    box_.resize(40, 30);
    // Every repaint of the box adds one, so a test can tell how often the model drew it.
    box_.setDrawRoutine([this](platform::PaintBox&) { ++acquisitionDraws_; });
  }

  TMesures& Model() {
    // Built on the first call, not in SetUp, so a test can first create an application and adopt
    // windows.
    if (!model_) model_ = std::make_unique<TMesures>(&box_, data(), config_);
    return *model_;
  }
  // A slot as a load of a row of that stored letter leaves it.
  void Fill(int slot, int32_t key, char kind, int32_t images = 1, uint16_t frequency = 0) {
    // Only these five fields change. CouplingIndex, DisplayMode and the iso percentages keep what
    // an earlier step left, so a test that fills a slot twice sets them itself.
    TMesureSlot& s = Model().Slot(slot);
    s.AcqKey = key;
    s.Kind = KindFromStored(std::string(1, kind));
    s.ImageCount = images;
    s.Frequency = frequency;
    s.CurrentImage = 1;
  }

  // Members are initialised in the order they are declared, so this has to stay above box_: a
  // widget cannot be built without a QApplication.
  const bool appReady_ = (platform::testing::qtApp(), true);  // before the first widget
  platform::PaintBox box_;
  int acquisitionDraws_ = 0;
  std::unique_ptr<TMesures> model_;
};

TEST_P(TMesuresModel, CreationPointsEveryBoxAtTheAcquisitionBoxAndResetsTheSlots) {
  TMesures& m = Model();
  for (platform::PaintBox* box : {m.AcquisitionBox, m.AnalysisBox, m.SequenceBox, m.VideoBox})
    EXPECT_EQ(box, &box_);
  EXPECT_EQ(m.CurrentSlot, 1);
  EXPECT_EQ(m.CurrentView, 0);
  EXPECT_EQ(m.LastKind, MeasureKind::Static);
  EXPECT_EQ(m.LastPlateClass, 0);
  EXPECT_EQ(m.LoadedCount, 0);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const TMesureSlot& s = m.Slot(slot);
    EXPECT_EQ(s.AcqKey, 0);
    EXPECT_EQ(s.Kind, MeasureKind::Static);
    EXPECT_EQ(s.ImageCount, 1);
    EXPECT_EQ(s.CurrentImage, 1);
    EXPECT_EQ(s.CouplingIndex, 1);
    EXPECT_EQ(s.DisplayMode, DisplayMode::Normal);
  }
  // Slots count from 1, so both neighbours of the valid range 1 to kSlotCount must throw.
  EXPECT_THROW(m.Slot(0), std::out_of_range);
  EXPECT_THROW(m.Slot(5), std::out_of_range);
}

TEST_P(TMesuresModel, TheCouplingIndexNamesItsPressureImage) {
  struct Case {
    const char* name;
    int32_t samples;
    uint16_t frequency;
    int32_t couplingIndex;
    int32_t image;
  };
  // The 50 Hz rows follow index / 10 + 1 in whole numbers: 1 gives 1, 10 gives 2, 999 gives 100
  // and 1001 gives 101. Index 1000 would give 101 by that rule, but is expected to share image 100
  // with 999, so that only the global sample reaches the global image.
  const Case cases[] = {
      {"100 images at 50 Hz: the global sample gives the global image", 1000, 50, 1001, 101},
      {"the last sample counts as the one before it", 1000, 50, 1000, 100},
      {"one sample before the last", 1000, 50, 999, 100},
      {"the first sample", 1000, 50, 1, 1},
      {"ten samples make one image", 1000, 50, 10, 2},
      {"5 Hz: one sample an image", 20, 5, 7, 7},
      {"below 10 Hz the index itself", 20, 9, 7, 7},
      {"no frequency", 20, 0, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // For a coupled slot ImageCount holds the number of samples, not of pressure images.
    Fill(1, 5, 'C', c.samples, c.frequency);
    Model().Slot(1).CouplingIndex = c.couplingIndex;
    EXPECT_EQ(Model().CouplingImageIndex(1), c.image);
  }
}

TEST_P(TMesuresModel, AStaticSlotStepsBetweenItsImageAndTheGlobalOne) {
  TMesures& m = Model();
  Fill(1, 5, 'S');
  // With ImageCount 1 the positions are 1, the image, and 2, the global one; a step past either
  // end wraps to the other.
  m.NextImage(1);
  EXPECT_EQ(m.Slot(1).CurrentImage, 2);
  m.NextImage(1);
  EXPECT_EQ(m.Slot(1).CurrentImage, 1);
  m.PrevImage(1);
  EXPECT_EQ(m.Slot(1).CurrentImage, 2) << "before the first comes ImageCount + 1";
  m.FirstImage(1);
  EXPECT_EQ(m.Slot(1).CurrentImage, 1);
  m.LastImage(1);
  EXPECT_EQ(m.Slot(1).CurrentImage, 2);
}

TEST_P(TMesuresModel, TheRightFootFollowsTheLeftAndOthersStayPut) {
  TMesures& m = Model();
  Fill(1, 5, 'D', 10);
  // The shared key 5 together with kind D is what makes slots 1 and 2 a pair; slots 3 and 4 differ
  // in both respects.
  Fill(2, 5, 'D', 10);
  Fill(3, 6, 'S');
  Fill(4, 7, 'S');
  // Two steps take both feet from 1 to 3. The step back is then made on slot 2, to show that the
  // link works in both directions.
  m.NextImage(1);
  m.NextImage(1);
  EXPECT_EQ(m.Slot(2).CurrentImage, 3);
  m.PrevImage(2);
  EXPECT_EQ(m.Slot(1).CurrentImage, 2);
  m.LastImage(1);
  // Ten images, so the global one is at 10 + 1.
  EXPECT_EQ(m.Slot(2).CurrentImage, 11);
  m.FirstImage(2);
  EXPECT_EQ(m.Slot(1).CurrentImage, 1);
  m.NextImage(3);
  EXPECT_EQ(m.Slot(4).CurrentImage, 1) << "a static slot has no partner to move";
}

TEST_P(TMesuresModel, ACoupledSlotStepsThroughItsSamples) {
  TMesures& m = Model();
  Fill(1, 5, 'C', 1000, 50);
  // A coupled slot moves by CouplingIndex, and CurrentImage is derived from it. The last position
  // is the global sample, 1000 + 1.
  m.LastImage(1);
  EXPECT_EQ(m.Slot(1).CouplingIndex, 1001);
  EXPECT_EQ(m.Slot(1).CurrentImage, 101);
  m.NextImage(1);
  EXPECT_EQ(m.Slot(1).CouplingIndex, 1) << "wraps after the global sample";
  EXPECT_EQ(m.Slot(1).CurrentImage, 1);
  m.PrevImage(1);
  EXPECT_EQ(m.Slot(1).CouplingIndex, 1001);
  m.PrevImage(1);
  EXPECT_EQ(m.Slot(1).CouplingIndex, 1000);
  EXPECT_EQ(m.Slot(1).CurrentImage, 100);
  m.FirstImage(1);
  EXPECT_EQ(m.Slot(1).CouplingIndex, 1);
  EXPECT_EQ(m.Slot(1).CurrentImage, 1);
}

TEST_P(TMesuresModel, IsoPercentagesGoToTheWholePairOfATwoFeetMeasurement) {
  TMesures& m = Model();
  Fill(1, 5, 'D');
  Fill(2, 5, 'D');
  Fill(3, 6, 'S');
  // Called on the right foot, to show that slot 1 receives the values too.
  m.SetSlotView(2, 80, 50, 20);
  EXPECT_EQ(m.Slot(1).IsoPc1, 80);
  EXPECT_EQ(m.Slot(1).IsoPc3, 20);
  m.SetSlotView(3, 70, 40, 10);
  EXPECT_EQ(m.Slot(3).IsoPc2, 40);
  // Slot 4 was never filled and keeps its initial 0.
  EXPECT_EQ(m.Slot(4).IsoPc2, 0);
}

TEST_P(TMesuresModel, ResetAndCopyLeaveTheQueuedSeriesAlone) {
  TMesures& m = Model();
  Fill(1, 5, 'P', 30, 10);
  m.Slot(1).PatientName = "MARTIN Lea";
  m.Slot(1).PostureStats.Value[3] = 2.5f;
  // The two keys sit in different slots, so the copy below shows both sides: the source's 11 is
  // not carried over and the target's 22 is not overwritten.
  m.Slot(1).QueuedExamKey = 11;
  m.Slot(2).QueuedMeasureKey = 22;
  // The target comes first, then the source.
  m.CopySlot(2, 1);
  EXPECT_EQ(m.Slot(2).AcqKey, 5);
  EXPECT_EQ(m.Slot(2).PatientName, "MARTIN Lea");
  EXPECT_EQ(m.Slot(2).PostureStats.Value[3], 2.5f);
  EXPECT_EQ(m.Slot(2).QueuedExamKey, 0);
  EXPECT_EQ(m.Slot(2).QueuedMeasureKey, 22);
  m.ResetSlot(1);
  EXPECT_EQ(m.Slot(1).AcqKey, 0);
  EXPECT_EQ(m.Slot(1).Kind, MeasureKind::Static);
  EXPECT_EQ(m.Slot(1).PatientName, "");
  EXPECT_EQ(m.Slot(1).PostureStats.Value[3], 0.0f);
  EXPECT_EQ(m.Slot(1).QueuedExamKey, 11);
}

TEST_P(TMesuresModel, WithoutTheViewsNothingIsPaintedButTheModelsOwnBoxes) {
  TMesures& m = Model();
  Fill(1, 5, 'D');
  // No application exists in this test, so the views that need a window have nothing to reach and
  // must pass quietly.
  for (uint8_t view : {0, 4, 5, 6, 8, 11, 12}) m.RefreshView(view);
  EXPECT_EQ(acquisitionDraws_, 4) << "views 4, 5, 6 and 11 all draw into the one box";
  m.UnloadSlot(1);
  m.RelayoutViews(true);
  EXPECT_EQ(m.LoadedCount, 0);
}

TEST_P(TMesuresModel, WindowsWithoutTheRoutinesAskedForAreSkipped) {
  VardApplication app(config_);
  // Plain widgets under the expected names: the lookup finds a window, but not the routines the
  // model wants to call on it.
  for (const char* name : {"TfmVardMain", "TfmCompare", "TfmPizza", "TfmAnaKelmo"})
    app.AdoptWindow(name, std::make_unique<QWidget>());
  TMesures& m = Model();
  Fill(1, 5, 'D');
  Fill(2, 5, 'D');
  m.RefreshView(kViewComparison);
  m.RelayoutViews(true);
  m.UnloadSlot(1);
  // Slot 2 shares key 5 with the unloaded slot 1, so the pair goes together.
  EXPECT_EQ(m.Slot(2).AcqKey, 0);
  EXPECT_EQ(m.LoadedCount, 0);
}

class TMesuresViews : public TMesuresModel {
 protected:
  VardApplication app_{config_};
  StandInViews views_{app_};
};

TEST_P(TMesuresViews, EachPageDrawsItsBoxesBeforeRefreshReturns) {
  TMesures& m = Model();
  int analysis = 0, sequence = 0, video = 0;
  platform::PaintBox analysisBox, sequenceBox, videoBox;
  analysisBox.setDrawRoutine([&](platform::PaintBox&) { ++analysis; });
  sequenceBox.setDrawRoutine([&](platform::PaintBox&) { ++sequence; });
  videoBox.setDrawRoutine([&](platform::PaintBox&) { ++video; });
  // Separate boxes replace the shared one, so that each page's draws can be counted apart.
  m.AnalysisBox = &analysisBox;
  m.SequenceBox = &sequenceBox;
  m.VideoBox = &videoBox;

  // The counters are read straight after each call, with no event processing between, so a repaint
  // that was merely queued would fail here.
  m.RefreshView(kViewAcquisition);
  EXPECT_EQ(acquisitionDraws_, 1);
  m.RefreshView(kViewSequence);
  m.RefreshView(kViewVideo);
  EXPECT_EQ(sequence, 1);
  EXPECT_EQ(video, 1);
  m.RefreshView(7);
  EXPECT_EQ(acquisitionDraws_ + analysis + sequence + video, 3) << "the graph page: nothing";

  struct Case {
    const char* name;
    char kind;
    bool twiceDown;
    DisplayMode mode;
    // Expected draws per refresh; twoFeet applies to the left and the right view alike.
    int analysis, twoFeet, postureScale, twoFeetScale, singleScale;
  };
  const Case cases[] = {
      {"a static slot: the single footprint view and its scale", 'S', false, DisplayMode::Normal, 1,
       0, 0, 0, 1},
      {"iso-pressure has no scale", 'S', false, DisplayMode::Iso, 1, 0, 0, 0, 0},
      {"contact duration has one", 'S', false, DisplayMode::ContactCount, 1, 0, 0, 0, 1},
      {"a two-feet slot with the button up", 'D', false, DisplayMode::ContactWeighted, 1, 0, 0, 0,
       1},
      {"a two-feet slot with the button down", 'D', true, DisplayMode::Normal, 0, 1, 0, 1, 0},
      {"the button counts for two-feet slots only", 'P', true, DisplayMode::Normal, 1, 0, 0, 0, 1},
      {"a coupled slot: the posture view's scale", 'C', false, DisplayMode::Normal, 1, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counters add up over refreshes, so each case starts them from 0.
    analysis = 0;
    views_.main->leftDraws = views_.main->rightDraws = 0;
    views_.main->postureScale = views_.main->twoFeetScale = views_.main->singleScale = 0;
    Fill(1, 5, c.kind);
    m.Slot(1).DisplayMode = c.mode;
    views_.twice->setChecked(c.twiceDown);
    m.RefreshView(kViewAnalysis);
    EXPECT_EQ(analysis, c.analysis);
    EXPECT_EQ(views_.main->leftDraws, c.twoFeet);
    EXPECT_EQ(views_.main->rightDraws, c.twoFeet);
    EXPECT_EQ(views_.main->postureScale, c.postureScale);
    EXPECT_EQ(views_.main->twoFeetScale, c.twoFeetScale);
    EXPECT_EQ(views_.main->singleScale, c.singleScale);
  }
}

TEST_P(TMesuresViews, TheComparisonPageRepaintsTheCurrentChildAndARightFoot) {
  TMesures& m = Model();
  for (int slot = 1; slot <= kSlotCount; ++slot) views_.frame->OuvreFenetre(slot);
  Fill(3, 6, 'S');
  m.CurrentSlot = 3;
  m.RefreshView(kViewComparison);
  // Draws per slot: only the current slot 3 is repainted, though all four children are open.
  EXPECT_EQ(views_.frame->draws, (std::map<int, int>{{1, 0}, {2, 0}, {3, 1}, {4, 0}}));
  Fill(1, 5, 'D');
  Fill(2, 5, 'D');
  m.CurrentSlot = 1;
  m.RefreshView(kViewComparison);
  // The counts run on from the first refresh, so slot 3 keeps its 1 while slots 1 and 2 gain one
  // each as a pair.
  EXPECT_EQ(views_.frame->draws, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 0}}));
}

TEST_P(TMesuresViews, UnloadingFreesTheChildWindowsAndAllowsALoadAgain) {
  TMesures& m = Model();
  Fill(1, 5, 'D');
  Fill(2, 5, 'D');
  Fill(3, 6, 'S');
  for (int slot = 1; slot <= 3; ++slot) views_.frame->OuvreFenetre(slot);
  // A QPointer turns null when its widget is destroyed, so the checks below prove that the
  // children are deleted and not just hidden.
  const QPointer<QWidget> left = views_.frame->TrouveFenetre(1);
  const QPointer<QWidget> right = views_.frame->TrouveFenetre(2);
  m.UnloadSlot(2);
  EXPECT_TRUE(left.isNull());
  EXPECT_TRUE(right.isNull());
  EXPECT_NE(views_.frame->TrouveFenetre(3), nullptr);
  EXPECT_TRUE(views_.compLoad->isEnabled());
  EXPECT_EQ(m.Slot(1).AcqKey, 0);
  EXPECT_EQ(m.Slot(2).AcqKey, 0);
  // Fill never touches LoadedCount, so this 1 is set by the unload itself: slot 3 alone is still
  // filled.
  EXPECT_EQ(m.LoadedCount, 1);
}

TEST_P(TMesuresViews, RelayoutEmptiesTheComposerAndLaysOutOnlyWhenAsked) {
  TMesures& m = Model();
  m.RelayoutViews(false);
  // The composer is emptied even with false; only the resizing depends on the argument.
  EXPECT_EQ(views_.composerWindow->clears, 1);
  EXPECT_EQ(views_.mainWindow->resizes, 0);
  m.RelayoutViews(true);
  EXPECT_EQ(views_.composerWindow->clears, 2);
  EXPECT_EQ(views_.mainWindow->resizes, 1);
  EXPECT_EQ(views_.singleView->resizes, 1);
}

// The model needs no second engine: its database is only opened.
INSTANTIATE_TEST_SUITE_P(Engines, TMesuresModel, ::testing::Values(platform::db::Engine::Sqlite),
                         ::platform::db::testing::engineTestName);
// A derived fixture is a suite of its own to googletest and inherits no tests, so it needs its own
// instantiation.
INSTANTIATE_TEST_SUITE_P(Engines, TMesuresViews, ::testing::Values(platform::db::Engine::Sqlite),
                         ::platform::db::testing::engineTestName);

}  // namespace
}  // namespace vard99::testing

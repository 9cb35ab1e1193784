// The comparison frame on the Comparaison page: one child per loaded slot, drawn by the
// library through the main window's paint routine, tiled, activated and closed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <set>

#include "shell/value_format.h"
#include "main_window/tests/started_library/comparison_fixture.h"

namespace vard99::testing {
namespace {

// The colours of a picture; a drawn footprint has many more than its background.
int ColourCount(const QImage& image) {
  // Only every second pixel of every second row is looked at, about a quarter of the picture, so
  // the count can fall short of the real number of colours but not exceed it.
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
  return static_cast<int>(colours.size());
}

class ComparisonFrame : public ComparisonTest {
 protected:
  // The child of the slot activated as the user's click would.
  void Activate(int slot) { frame_->ClientArea()->setActiveSubWindow(child(slot)); }
  // A slot filled by hand, as a loaded measurement of that kind would leave it.
  void FakeSlot(int slot, char kind, int32_t key) {
    // The slot is filled before OuvreFenetre(), which is given nothing but the slot's number. No
    // measurement is loaded here, so the key has to be one the test got from a real load.
    TMesureSlot& s = model().Slot(slot);
    s.AcqKey = key;
    s.Kind = KindFromStored(std::string(1, kind));
    // The foot follows from the slot's parity: a 'D' in slot 3 gets foot 1 (3 % 2 == 1), in slot 4
    // foot 2. Other kinds hold no single foot and get 0.
    s.Foot = s.Kind == MeasureKind::Dynamic ? (slot % 2 == 1 ? 1 : 2) : 0;
    frame_->OuvreFenetre(slot);
  }
};

TEST_P(ComparisonFrame, AStaticLoadedOnThePageIsDrawnByTheLibraryWithItsResults) {
  const std::vector<int32_t> keys = LoadStatics(1);
  ASSERT_EQ(keys.size(), 1u);
  TMDIChild* shown = child(1);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->windowTitle(), " Mesure 1");
  EXPECT_TRUE(shown->isVisible());
  EXPECT_TRUE(shown->lStimu()->text().startsWith("Statique\nMARTIN Lea\n"))
      << shown->lStimu()->text().toStdString();
  // Drawn on demand, so that the picture counted next does not depend on a paint event having
  // arrived.
  shown->pbDessin()->drawNow();
  EXPECT_GT(ColourCount(shown->pbDessin()->image()), 8) << "the footprint, not a black box";

  TDoraResult result;
  // The expected texts come from the library's own result for the same key, put through the
  // program's formats, so the test holds no measured values. A failed call stops the test, as
  // `result` would mean nothing.
  ASSERT_GT(VDResult(keys[0], 1, 0, &result), 0);
  const auto text = [shown](const char* name) {
    return shown->control<QLineEdit>(name)->text().toStdString();
  };
  EXPECT_EQ(text("ed_Surf"), FormatValue(SurfaceFormat(), result.Surface));
  EXPECT_EQ(text("ed_PMax"), FormatValue(PressureFormat(), result.PMax));
  EXPECT_EQ(text("ed_PMoy"), FormatValue(PressureFormat(), result.PMoy));
  EXPECT_FALSE(text("ed_Surf").empty());
  EXPECT_EQ(model().CurrentSlot, 1) << "drawing a child leaves the current slot";
}

TEST_P(ComparisonFrame, TwoChildrenStandSideBySideBelowTheTabsAndTheToolBar) {
  LoadStatics(2);
  // The pixel values below hold for this width only, hence the assertion before them: at 1024,
  // (1024 - 110) / 2 gives the 457 of each child, and the second starts at 8 + 457 + 8 = 473.
  ASSERT_EQ(main().width(), kMainWidth);
  frame_->DisposeVertical();
  const int top = tabHeight() + 76;
  EXPECT_EQ(child(1)->geometry(), QRect(8, top, 457, child(1)->height()));
  EXPECT_EQ(child(2)->geometry(), QRect(473, top, 457, child(1)->height()));
  EXPECT_TRUE(child(1)->control<QWidget>("P_Dora")->isVisibleTo(child(1)));
}

TEST_P(ComparisonFrame, ThreeChildrenFormAGridOrThreeBandsWithoutTheirResults) {
  LoadStatics(3);
  ASSERT_EQ(frame_->ChildCount(), 3);
  const int top = tabHeight() + 76;
  frame_->DisposeVertical();
  // The first child's rectangle is the unit of the grid: the second cell lies one width and an 8
  // pixel gap to the right, the third directly under the first with no gap between the rows.
  const QRect first = child(1)->geometry();
  EXPECT_EQ(first.topLeft(), QPoint(8, top));
  EXPECT_EQ(child(2)->geometry(), first.translated(first.width() + 8, 0));
  EXPECT_EQ(child(3)->geometry(), first.translated(0, first.height())) << "the fourth cell empty";
  frame_->DisposeHorizontal();
  // The bands are stacked without a gap, each as high as the first: slot 3 starts at top + 2
  // heights. All keep the left margin of 8 and leave 102 pixels of the main window's width.
  for (int slot = 1; slot <= 3; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(child(slot)->width(), kMainWidth - 102);
    EXPECT_EQ(child(slot)->x(), 8);
    EXPECT_EQ(child(slot)->y(), top + (slot - 1) * child(1)->height());
    // isVisibleTo() asks about the panel within its own child window, so the answer does not
    // depend on the page being on screen.
    EXPECT_FALSE(child(slot)->control<QWidget>("P_Dora")->isVisibleTo(child(slot)))
        << "results hidden";
    EXPECT_EQ(child(slot)->control<QWidget>("pDessin")->y(), 4) << "the drawing grows to the top";
  }
}

TEST_P(ComparisonFrame, TheTilingButtonsLayTheChildrenOutInBandsOrInAGrid) {
  LoadStatics(2);
  // Both buttons are pressed in one test, so the second layout has to replace the first and not
  // merely be the one the children were opened in.
  main().control<QAbstractButton>("B_Horizontal")->click();
  EXPECT_EQ(child(1)->width(), kMainWidth - 102);
  EXPECT_EQ(child(2)->pos(), QPoint(8, child(1)->y() + child(1)->height()))
      << "one band under the other";
  main().control<QAbstractButton>("B_Vertical")->click();
  EXPECT_EQ(child(1)->width(), 457);
  EXPECT_EQ(child(2)->pos(), QPoint(473, child(1)->y())) << "side by side";
}

TEST_P(ComparisonFrame, ResizingTheMainWindowTilesTheChildrenAgainAsTheButtonsSay) {
  LoadStatics(2);
  struct Case {
    const char* what;
    const char* button;
    int width;
    QSize first;
  };
  // The height left to the children in a window 700 high: the tool bar, the tabs and 65 fixed
  // pixels are taken off. Side by side, each child gets all of it; in two bands, half, an odd
  // pixel being dropped by the integer division.
  const int free = 700 - main().control<QWidget>("TB_CompVert")->height() - 65 - tabHeight();
  // Worked widths: (900 - 110) / 2 = 395 for each of two columns, and 1000 - 102 = 898 for a band.
  const Case cases[] = {
      {"side by side in a narrower window", "B_Vertical", 900, QSize((900 - 110) / 2, free)},
      {"in bands", "B_Horizontal", 1000, QSize(1000 - 102, free / 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The click comes before the resize: it chooses the layout and tiles at the old size, so the
    // size checked after resize() can only come from a second tiling. Each case has another width,
    // so the window's size really changes.
    main().control<QAbstractButton>(c.button)->click();
    main().resize(c.width, 700);
    EXPECT_EQ(child(1)->size(), c.first);
  }
}

TEST_P(ComparisonFrame, AnActivatedChildGetsTheMeasurementMenuAndLosesItWhenLeft) {
  LoadStatics(2);
  EXPECT_EQ(child(2)->pbDessin()->contextMenuPolicy(), Qt::CustomContextMenu)
      << "from its creation";
  // Starts from child 1, so that activating child 2 is a real change of the active window; Qt
  // reports no activation for a window that is active already.
  model().CurrentSlot = 1;
  frame_->ActivateCurrentQuietly();
  Activate(2);
  EXPECT_EQ(child(2)->pbDessin()->contextMenuPolicy(), Qt::CustomContextMenu);
  Activate(1);
  // With two slots loaded, the policy follows the active child: the one left gets
  // PreventContextMenu and the one entered gets the custom menu back.
  EXPECT_EQ(child(2)->pbDessin()->contextMenuPolicy(), Qt::PreventContextMenu)
      << "two slots loaded";
  EXPECT_EQ(child(1)->pbDessin()->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_P(ComparisonFrame, ActivatingAChildMakesItsSlotCurrentButForTheOtherFootOfThePair) {
  const std::vector<int32_t> keys = LoadStatics(2);
  main().PC_PAGE()->setCurrentIndex(kPageComparaison);
  {
    SCOPED_TRACE("the right foot of a two-feet pair while its left foot is current");
    // The same key in both slots is what makes them a pair; FakeSlot() gives slot 3 foot 1 and
    // slot 4 foot 2.
    FakeSlot(3, 'D', keys[0]);
    FakeSlot(4, 'D', keys[0]);
    frame_->ActivateCurrentQuietly();
    model().CurrentSlot = 3;
    // The mark is how a relayout is noticed: laying the views out again clears it, and
    // ComposerCleared() then says so. It is set after the slots are filled, so that only the
    // activation below can remove it.
    MarkComposer();
    // The write stamps are taken at the last moment before the activation; a redraw of either foot
    // would change its stamp.
    const quint64 left = child(3)->pbDessin()->writeStamp(),
                  right = child(4)->pbDessin()->writeStamp();
    Activate(4);
    EXPECT_EQ(model().CurrentSlot, 3);
    EXPECT_FALSE(ComposerCleared()) << "no relayout";
    EXPECT_EQ(child(3)->pbDessin()->writeStamp(), left) << "nothing redrawn";
    EXPECT_EQ(child(4)->pbDessin()->writeStamp(), right);
  }
  {
    SCOPED_TRACE("two statics: the other becomes current, no relayout for the same kind and plate");
    // The remembered kind and plate class are set to those of the static in slot 2, the condition
    // under which changing the current slot leaves the views as they are.
    model().CurrentSlot = 1;
    model().LastKind = MeasureKind::Static;
    model().LastPlateClass = 0;
    MarkComposer();
    Activate(2);
    EXPECT_EQ(model().CurrentSlot, 2);
    EXPECT_FALSE(ComposerCleared());
  }
  {
    SCOPED_TRACE("the left foot's slot of a pair from a static: the views laid out again");
    // Goes on from the state the block before left: slot 2 current and Static the last kind.
    // Activating slot 4, foot 2 of its pair, therefore changes the kind, and the current slot
    // becomes 4 - 1 = 3.
    MarkComposer();
    Activate(4);
    EXPECT_EQ(model().CurrentSlot, 3) << "the pair is shown from its left foot";
    EXPECT_TRUE(ComposerCleared());
    EXPECT_EQ(model().LastKind, MeasureKind::Dynamic);
  }
}

TEST_P(ComparisonFrame, ClosingTheCurrentChildUnloadsItsSlotAndTheFirstLoadedBecomesCurrent) {
  const std::vector<int32_t> keys = LoadStatics(3);
  model().CurrentSlot = 2;
  // A QPointer turns null when its object is destroyed, so it can still be asked after the child
  // is gone, where a plain pointer would dangle.
  const QPointer<TMDIChild> closed = child(2);
  ASSERT_FALSE(closed.isNull());
  closed->close();
  EXPECT_EQ(model().Slot(2).AcqKey, 0) << "slot 2 empty";
  EXPECT_EQ(model().Slot(1).AcqKey, keys[0]);
  EXPECT_EQ(model().Slot(3).AcqKey, keys[2]);
  EXPECT_EQ(model().CurrentSlot, 1);
  EXPECT_EQ(frame_->TrouveFenetre(2), nullptr);
  // The child is freed by a deferred delete, which waits for an event loop; none runs here, so the
  // pending deletions are delivered by hand before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closed.isNull()) << "the slot's reset freed the child";
  EXPECT_EQ(frame_->ClientArea()->activeSubWindow(), child(1))
      << "the current slot's child is the active one";
  EXPECT_TRUE(main().control<QWidget>("B_Comp_Load")->isEnabled());
}

// TEST_P bodies run only through an instantiation; this one gives the suite its parameters.
INSTANTIATE_PROGRAM_DB_TEST(ComparisonFrame);

}  // namespace
}  // namespace vard99::testing

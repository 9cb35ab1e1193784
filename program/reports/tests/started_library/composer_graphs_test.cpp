// The composer's graph and 3D items on the started library: coupled recordings of the
// simulated plates drawn by the graph page into the composer slots; both engines.
#include <gtest/gtest.h>

#include <QApplication>

#include "footprint/tfm_3d.h"
#include "posture/tests/started_library/posture_graph_fixture.h"
#include "reports/composer_render.h"
#include "reports/t_prints.h"
#include "reports/tf_print.h"
#include "reports/tfm_pizza.h"

namespace vard99::testing {
namespace {

// Counts the 3D windows shown while it lives.
class ShownWindows : public QObject {
 public:
  ShownWindows() { qApp->installEventFilter(this); }
  ~ShownWindows() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<Tfm3D*>(watched) != nullptr) ++shown;
    return false;
  }
  int shown = 0;
};

class ComposerGraphs : public PostureGraphTest {
 protected:
  void StartComposer() {
    StartGraph();
    print_ = std::make_unique<TF_Print>(config_, true);
    auto composer = std::make_unique<TfmPizza>(config_, &data());
    composer_ = composer.get();
    composer_->setMeasures(model_.get());
    composer_->setPrint(print_.get());
    app_->AdoptWindow("TfmPizza", std::move(composer));
    composer_->show();
    composer_->hide();
  }
  void TearDown() override {
    print_.reset();
    PostureGraphTest::TearDown();
  }
  const ComposerSlot& Slot(int frame) {
    return print_->ComposerSlots()[static_cast<size_t>(frame)];
  }

  std::unique_ptr<TF_Print> print_;
  TfmPizza* composer_ = nullptr;
};

// A stabilogram of both charts in one frame: two captures of 420 by 150 stacked, of every
// shown slot, in print colours until the graph page is shown again.
TEST_P(ComposerGraphs, BothChartsInOneFrameAtThreeTimesItsSize) {
  StartComposer();
  LoadCoupled(1);
  LoadCoupled(2);
  TPrints& prints = *composer_->Prints();
  ASSERT_TRUE(composer_->shRapport_DragDrop(0, 27));
  ASSERT_TRUE(composer_->shRapport_DragDrop(3, 28));
  RenderAll(prints, 255, *print_, *composer_);
  EXPECT_EQ(Slot(0).itemKind, 27);
  EXPECT_EQ(Slot(0).bitmap.size(), QSize(420, 300));
  EXPECT_EQ(Slot(3).bitmap.size(), QSize(420, 300)) << "the first chart alone";
  EXPECT_EQ(QColor(Slot(0).bitmap.pixel(0, 150)), QColor(Qt::black)) << "the frame line";
  EXPECT_EQ(Slot(1).itemKind, -1);
  EXPECT_GT(Upper(1).Count(), 0);
  EXPECT_GT(Upper(2).Count(), 0) << "both shown slots drawn";
  EXPECT_TRUE(graph_->Printing);
  graph_->EnterPage();
  EXPECT_FALSE(graph_->Printing);
}

// The sector figure of the target slot, the current slot put back; a 3D item drawn by a
// 3D window that is never shown.
TEST_P(ComposerGraphs, SectorFigureOfItsTargetAnd3DNeverShown) {
  StartComposer();
  LoadCoupled(1);
  LoadCoupled(2);
  model_->CurrentSlot = 1;
  TPrints& prints = *composer_->Prints();
  ASSERT_TRUE(composer_->shRapport_DragDrop(0, 33));
  ASSERT_TRUE(composer_->shRapport_DragDrop(1, 10));
  ShownWindows shown;
  RenderAll(prints, 2, *print_, *composer_);
  EXPECT_EQ(model_->CurrentSlot, 1) << "the current slot put back";
  EXPECT_EQ(Slot(0).itemKind, 33);
  EXPECT_EQ(Slot(0).bitmap.size(), QSize(420, 300));
  EXPECT_EQ(graph_->RenderSectorFigure(2, QSize(420, 300)).pixel(200, 150),
            Slot(0).bitmap.pixel(200, 150));
  EXPECT_EQ(Slot(1).itemKind, 10);
  EXPECT_EQ(shown.shown, 0);
}

INSTANTIATE_PROGRAM_DB_TEST(ComposerGraphs);

}  // namespace
}  // namespace vard99::testing

// The Analyse page of coupled measurements as a clinician sees it: two coupled slots
// superposed over the current footprint, their values, a value outside its norm in red.
#include <QDir>
#include <QTest>
#include <fstream>

#include "posture/tests/started_library/posture_view_fixture.h"

namespace vard99::testing {
namespace {

class PosturePictures : public PostureViewTest {
 protected:
  void SetUp() override {
    PostureViewTest::SetUp();
    // The practice's colours: white ground, black texts and axes, one line and tool colour
    // a slot.
    std::ofstream(config_.ProgramSettings())
        << "[Couleurs]\nShape0=16777215\nShape21=0\nShape22=0\nShape36=0\n"
           "shLigne1=255\nshLigne2=16711680\nshOutil1=33023\nshOutil2=16744448\n";
  }
  static void Save(const QImage& picture, const char* name) {
    QDir().mkpath(SCREENSHOT_FOLDER);
    ASSERT_TRUE(picture.save(QString(SCREENSHOT_FOLDER) + "/" + name));
  }
};

TEST_P(PosturePictures, TwoCoupledSlotsSuperposed) {
  StartPosture();
  LoadCoupled(1);
  LoadCoupled(2);
  model_->CurrentSlot = 1;
  // A sports norm that the surface of slot 1 lies above: shown in red.
  model_->Slot(1).PostureStats.Value[1] = 42.0f;
  model_->Slot(1).NormKey = AddSurfaceNorm(10, 35, 22.5);
  kelmo_->MajUnites();
  kelmo_->MajBoutons(false);
  kelmo_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(kelmo_));
  kelmo_->FormResize();
  model_->AnalysisBox = kelmo_->control<platform::PaintBox>("pbDessin2");
  kelmo_->AfficheResultats();
  model_->RefreshView(kViewAnalysis);
  Save(kelmo_->grab().toImage(), "posture_two_coupled.png");
}

INSTANTIATE_PROGRAM_DB_TEST(PosturePictures);

}  // namespace
}  // namespace vard99::testing

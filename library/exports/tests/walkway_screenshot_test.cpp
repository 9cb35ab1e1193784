// The walkway pictures as a clinician sees them, from a pass on the simulated walkway:
// the whole pass with its footprints, centre paths and step marks, the phase chart, and
// the foot print of the first step in cells, iso zones and contact duration.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <memory>
#include <string>

#include "exports/tests/alias_database.h"
#include "platform/clock.h"
#include "platform/paint_box.h"
#include "settings/display_options.h"
#include "settings/drawing_state.h"
#include "settings/library_state.h"
#include "settings/tests/library_home.h"
#include "vardbox.h"

namespace vardbox {
namespace {

constexpr const char* kAlias = "VARDWALKPNG";

void Save(const QImage& picture, const std::string& name) {
  QDir().mkpath(SCREENSHOT_FOLDER);
  ASSERT_TRUE(picture.save(QString(SCREENSHOT_FOLDER) + "/" + QString::fromStdString(name)));
}

TEST(WalkwayScreenshots, APassItsPhasesAndTheFirstStep) {
  testing::LibraryHome home;
  auto database = testing::AliasDatabase(home, kAlias);
  ASSERT_TRUE(database);
  home.write("Vardbox.ini", "[PLATE]\nInterface=USB\nNAME=DROVAN\nTransport=simulated\n");
  QObject host;
  {
    const platform::FakeClock settle;
    ASSERT_EQ(VDInit(0, &host, kAlias, 3), 1);
  }
  platform::PaintBox walkway;
  walkway.resize(960, 320);
  walkway.ensureSize();
  VDInitDraw(&walkway, 0, 0, 320, 960);
  int32_t key = 0, pass = 0;
  {
    const platform::FakeClock clock;
    VDSetParamAcq(1, 3, 100);
    key = VDCreate(1, 70, nullptr, true, false);
    VDSetParamAcq(5, 3, 100);
    pass = VDCreateWalkDR(1, 70, nullptr, nullptr, 1);
  }
  ASSERT_GE(key, 1);
  ASSERT_GE(pass, 1);

  DisplayOptions.OptCopTrace = 1;
  DisplayOptions.OptJoinPoints = 1;
  DisplayOptions.OptPhases = 1;
  DisplayOptions.OptImageNumber = 1;
  DisplayOptions.OptImageCount = 1;
  DisplayOptions.OptMaxIcon = 1;
  ASSERT_EQ(VDDrawWalkDR(pass, 0, 1, 0), 1);
  Save(walkway.image(), "walkway_pass.png");

  platform::PaintBox phases;
  phases.resize(600, 130);
  phases.ensureSize();
  ASSERT_EQ(VDDisplayDRPhases(&phases, 0, 0, 600, 130, key, 0), 1);
  Save(phases.image(), "walkway_phases.png");

  platform::PaintBox foot;
  foot.resize(400, 400);
  foot.ensureSize();
  for (const uint8_t mode : {1, 2, 5}) {
    VDInitDraw(&foot, 0, 0, 400, 400);
    foot.image().fill(Qt::white);
    ASSERT_EQ(VDDrawDRFoot(key, 301, 0, mode, 0), 1) << "mode " << int{mode};
    Save(foot.image(), "walkway_foot_mode" + std::to_string(mode) + ".png");
  }
  Idle = true;
  VDExit();
  Drawing = TDrawingState{};
  DisplayOptions = TDisplayOptions{};
  DrawWindow = kNoWindow;
}

}  // namespace
}  // namespace vardbox

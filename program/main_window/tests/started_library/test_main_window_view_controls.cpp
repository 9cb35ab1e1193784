// The views reach the main window's controls and state by what they are: every code of
// its interface answers a control of the window of its own, and what a view reads, presses
// or sets through it is the window's own state.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTimer>
#include <set>
#include <string>

#include "main_window/tests/started_library/main_window_fixture.h"
#include "posture/video_window.h"
#include "shell/main_window_link.h"

namespace vard99::testing {
namespace {

class MainWindowViewControls : public MainWindowTest {
 protected:
  // The main window as the views find it: the running program's, held by the application.
  TfmVardMain& running() {
    TfmVardMain& w = main();
    app_->AdoptWindow("TfmVardMain", std::move(main_));
    return w;
  }
};

TEST_P(MainWindowViewControls, EveryCodeAnswersAControlOfItsOwn) {
  const TfmVardMain& w = main();
  std::set<const QObject*> seen;
  const auto own = [&seen](const QObject* control, const std::string& what) {
    ASSERT_NE(control, nullptr) << what << " has no control";
    EXPECT_TRUE(seen.insert(control).second)
        << what << " answers " << control->objectName().toStdString()
        << ", which another code answers";
  };
  for (int code = 0; code < kMainButtonCount; ++code)
    own(w.Button(static_cast<MainButton>(code)), "button " + std::to_string(code));
  for (int slot = 1; slot <= 4; ++slot) {
    own(w.SlotButton(slot), "slot button " + std::to_string(slot));
    own(w.SlotMarker(slot), "slot marker " + std::to_string(slot));
  }
  for (MainBar bar : {MainBar::Analysis, MainBar::Examination, MainBar::ComparisonVertical,
                      MainBar::PostureGraph})
    own(w.Bar(bar), "bar " + std::to_string(static_cast<int>(bar)));
  for (int field = 0; field <= static_cast<int>(PatientField::Weight); ++field)
    own(w.PatientControl(static_cast<PatientField>(field)),
        "patient field " + std::to_string(field));
  own(w.AnimationTimer(), "the animation timer");
  own(w.VideoPreview(), "the video preview");
  own(w.P_Fond(), "the background panel");
  EXPECT_EQ(w.ShoeSizeCaption(), "Pointure");
  // Slots outside the four have no button and no marker.
  for (int slot : {0, 5}) {
    EXPECT_EQ(w.SlotButton(slot), nullptr) << slot;
    EXPECT_EQ(w.SlotMarker(slot), nullptr) << slot;
  }
}

// What a view reads and sets of the running main window, as the user or the window left it.
TEST_P(MainWindowViewControls, AViewReadsAndSetsTheWindowsOwnState) {
  TfmVardMain& w = running();
  ASSERT_EQ(footprint::MainControls(), static_cast<MainWindowControls*>(&w));

  struct Case {
    const char* name;
    MainButton box;
    footprint::LineBoxes boxes;
    bool gait;  // a gait line box, else a maximum line box
  } const lines[] = {
      {"analysis gait", MainButton::GaitLine, footprint::LineBoxes::Analysis, true},
      {"analysis max", MainButton::MaxLine, footprint::LineBoxes::Analysis, false},
      {"static gait", MainButton::GaitLineStatic, footprint::LineBoxes::Static, true},
      {"static max", MainButton::MaxLineStatic, footprint::LineBoxes::Static, false},
      {"dynamic gait", MainButton::GaitLineDynamic, footprint::LineBoxes::Dynamic, true},
      {"dynamic max", MainButton::MaxLineDynamic, footprint::LineBoxes::Dynamic, false}};
  for (const Case& c : lines) {
    SCOPED_TRACE(c.name);
    const auto shown = [&c] {
      return c.gait ? footprint::GaitLineShown(c.boxes) : footprint::MaxLineShown(c.boxes);
    };
    for (bool ticked : {true, false}) {
      w.Button(c.box)->setChecked(ticked);
      EXPECT_EQ(shown(), ticked);
      EXPECT_EQ(footprint::MainDown(c.box), ticked);
    }
  }

  // A view pressing a foot runs the window's handler: the two-feet view is left.
  w.Button(MainButton::Twice)->setChecked(true);
  footprint::PressMain(MainButton::RightFoot);
  EXPECT_TRUE(footprint::MainDown(MainButton::RightFoot));
  EXPECT_FALSE(footprint::MainDown(MainButton::Twice));
  footprint::EnableMain(MainButton::VideoPrint, false);
  EXPECT_FALSE(w.Button(MainButton::VideoPrint)->isEnabled());
  footprint::EnableMain(MainButton::VideoPrint, true);
  EXPECT_TRUE(w.Button(MainButton::VideoPrint)->isEnabled());

  footprint::SetMainZoom({12, -7, 2.5f});
  EXPECT_EQ(w.Zoom().offsetX, 12);
  EXPECT_EQ(w.Zoom().offsetY, -7);
  EXPECT_EQ(w.Zoom().factor, 2.5f);
  footprint::ResetMainZoom();
  EXPECT_EQ(footprint::MainZoom().factor, 1.0f);
  EXPECT_EQ(footprint::MainZoom().offsetX, 0);

  {
    const footprint::AnimationPause pause;
    EXPECT_FALSE(w.AnimationTimer()->isActive());
  }
  w.AnimationTimer()->start(1000);
  {
    const footprint::AnimationPause pause;
    EXPECT_FALSE(w.AnimationTimer()->isActive()) << "paused for the duration";
  }
  EXPECT_TRUE(w.AnimationTimer()->isActive()) << "running again after";
  w.AnimationTimer()->stop();

  EXPECT_FALSE(footprint::MainClosing());
  EXPECT_EQ(footprint::MainSlotMarker(2), w.SlotMarker(2));
  EXPECT_EQ(footprint::MainPrintModeButton(3), w.Button(MainButton::PrintMode3));
  EXPECT_EQ(footprint::MainPrintModeButton(4), nullptr);
}

INSTANTIATE_PROGRAM_DB_TEST(MainWindowViewControls);

}  // namespace
}  // namespace vard99::testing

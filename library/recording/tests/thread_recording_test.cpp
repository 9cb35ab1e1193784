// Coupled and stabilometry recordings against a simulated posture plate: the reading
// thread records while the progress window waits for its counts or for a button.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "settings/acquisition_progress.h"
#include "plates/connected_plate.h"
#include "plates/coupling_thread.h"
#include "settings/library_settings.h"
#include "drawing/palette.h"
#include "settings/library_state.h"
#include "plates/posture_thread.h"
#include "forms/progress_window.h"
#include "recording/tests/broadcast_listener.h"
#include "plates/posture/tests/posture_peer_fixture.h"
#include "acquisition/acquisition.h"
#include "settings/display_options.h"
#include "settings/drawing_state.h"
#include "platform/canvas.h"
#include "platform/paint_box.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {
namespace {

using Peer = simulators::PosturePlatePeer;

constexpr uint16_t kPressureSensors = 4;  // a small pressure plate that is not read

// The recording works through library-wide globals, so the fixture saves the mode, the pair count
// and the live-display flag before a test and puts them back after it. A test calls Mode first,
// which makes the thread and the progress form, and then Record, which returns once the recording
// has ended.
class ThreadRecording : public testing::PosturePeerTest {
 protected:
  void SetUp() override {
    platform::testing::qtApp();
    postureMode_ = PostureMode;
    pairs_ = PairsPerFrame;
    visu_ = VisuRealTime;
  }
  // DrawWindow can point at a paint box owned by a derived fixture, so it is reset here, while
  // that member still exists.
  void TearDown() override {
    ReleaseProgressForm();
    CouplingThread.reset();
    PostureThread.reset();
    PostureMode = postureMode_;
    PairsPerFrame = pairs_;
    VisuRealTime = visu_;
    ConnectedPlate.Model = TPlateModel::None;
    ConnectedPlate.SensorCount = 0;
    DrawWindow = kNoWindow;
    Drawing = TDrawingState{};
    DisplayOptions = TDisplayOptions{};
    Idle = true;
  }

  // The library in the mode of `type`, its thread made, the posture plate on a peer
  // (or on no port).
  void Mode(TAcqType type, bool port = true) {
    PostureMode = type == TAcqType::Stabilometry;
    // A pair is two values, so a coupled frame holds 4 * 2 = 8 values and a posture frame 2.
    PairsPerFrame = PostureMode ? 1 : 4;
    if (port) {
      StartPeer(kPostureKindUsb);
      peer->SetPace(10);
      PosturePlate.Coefficients = {20.0f, 20.0f, 20.0f};
      PosturePlate.Offsets = Peer::kOffsets;
    } else {
      NoPort();
    }
    ConnectedPlate.Model = TPlateModel::None;
    // The sensor count is set although no pressure plate is read, since the recording is handed
    // ConnectedPlate in both modes.
    ConnectedPlate.SensorCount = kPressureSensors;
    if (PostureMode) {
      // Just the thread of the mode is made. One left from an earlier call for the other mode
      // would stay, which is why the looping tests reset both.
      PostureThread = std::make_unique<TAcqPosturo>();
    } else {
      CouplingThread = std::make_unique<TAcqCouplage>();
      CouplingThread->UsePressurePlate = false;
    }
    CreateProgressForm();
  }

  // Records `type` for `durationMs` at 10 frames a second, as the exports call it.
  void Record(TAcqType type, int32_t durationMs) {
    // Whichever thread exists gets the rate and duration; they must be in place before
    // ReadPlatForm runs it.
    if (PostureThread) {
      PostureThread->Frequency = 10;
      PostureThread->DurationMs = durationMs;
    }
    if (CouplingThread) {
      CouplingThread->Frequency = 10;
      CouplingThread->DurationMs = durationMs;
    }
    // The image count follows from duration and rate: 1000 ms gives 1000 * 0.001 * 10 = 10 images,
    // 20000 ms gives 200.
    const auto count = static_cast<uint16_t>(std::lround(durationMs * 0.001 * 10));
    acqui_.ReadPlatForm(ConnectedPlate, type, count, 10, durationMs);
  }

  // The form is tested for null first, so the check also holds once it has been released.
  bool ProgressShown() const { return ProgressForm() != nullptr && ProgressForm()->isVisible(); }

  testing::BroadcastListener broadcasts_;
  TAcqui acqui_;
  bool postureMode_ = false;
  uint8_t pairs_ = 4;
  bool visu_ = false;
};

TEST_F(ThreadRecording, ACoupledRecordingEndsOnceTheCountsAreReached) {
  Mode(TAcqType::Coupled);
  Record(TAcqType::Coupled, 1000);
  EXPECT_TRUE(acqui_.Loaded);
  EXPECT_TRUE(Idle);
  EXPECT_FALSE(ProgressShown());
  // The form outlives the recording but is hidden, so its timer can still be looked at; a running
  // one would go on polling a finished thread.
  EXPECT_FALSE(ProgressForm()->TimerCouplag->isActive());
  EXPECT_EQ(CouplingThread->ImageCount, 10);
  // Ten images of four pairs, two values to a pair, make 80 values.
  EXPECT_EQ(CouplingThread->Pairs.size(), 10u * 8) << "the samples stay with the thread";
  EXPECT_TRUE(broadcasts_.received.empty()) << "no video message";
}

TEST_F(ThreadRecording, TerminerKeepsTheRecordingAndAnnulerDropsIt) {
  for (const TAcqType type : {TAcqType::Coupled, TAcqType::Stabilometry}) {
    for (const bool keep : {true, false}) {
      SCOPED_TRACE(::testing::Message()
                   << "type " << int(type) << (keep ? " Terminer" : " Annuler"));
      Mode(type);
      TfmProgress* form = ProgressForm();
      // Record blocks, so the click is queued beforehand and arrives through the event loop while
      // the progress window waits. With the form as context, the click is dropped if the form is
      // destroyed first.
      QTimer::singleShot(300, form,
                         [form, keep] { (keep ? form->btnStop : form->btnCancel)->click(); });
      // Twenty seconds is far beyond the 300 ms of the click, so it is the button and not the
      // reached count that ends the recording.
      Record(type, 20000);
      EXPECT_EQ(acqui_.Loaded, keep);
      EXPECT_TRUE(Idle);
      EXPECT_FALSE(ProgressShown());
      // The next pass needs its own form and thread, and a thread of the other type must not
      // remain.
      ReleaseProgressForm();
      CouplingThread.reset();
      PostureThread.reset();
    }
  }
}

TEST_F(ThreadRecording, AThreadThatCannotStartIsToldAndEndsTheRecording) {
  struct Case {
    TAcqType type;
    const char* message;
  };
  const Case cases[] = {{TAcqType::Coupled, "Erreur init plate TALO"}, {TAcqType::Stabilometry, "Erreur inattendue"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    // Without a port the thread has no plate to open, which provokes the start failure.
    Mode(c.type, false);
    // The responder's list grows over both cases, so the number of messages is compared with the
    // one before this recording.
    const std::size_t before = home.responder.asked().size();
    Record(c.type, 1000);
    EXPECT_FALSE(acqui_.Loaded);
    EXPECT_TRUE(Idle);
    EXPECT_FALSE(ProgressShown());
    EXPECT_FALSE(ProgressForm()->TimerCouplag->isActive());
    // Exactly one message is expected; asserting it also ensures that back() below has an element
    // to return.
    ASSERT_EQ(home.responder.asked().size(), before + 1);
    EXPECT_EQ(home.responder.asked().back().text, c.message);
    ReleaseProgressForm();
    CouplingThread.reset();
    PostureThread.reset();
  }
}

// The live stabilogram's paint box, filled with red beforehand.
class LiveStabilogram : public ThreadRecording {
 protected:
  void SetUp() override {
    ThreadRecording::SetUp();
    box_.resize(200, 150);
    box_.ensureSize();
    // Red stands out from the background colour, so a pixel the recording did not touch is
    // noticed.
    box_.image().fill(Qt::red);
    DrawWindow = &box_;
    Drawing.DrawRect = {0, 0, 200, 150};
    // The three options start switched on, so that finding them at 0 later proves the recording
    // turned them off.
    DisplayOptions.OptAxes = 1;
    DisplayOptions.OptImageNumber = 1;
    DisplayOptions.OptStatoCG = 1;
  }
  platform::PaintBox box_;
};

TEST_F(LiveStabilogram, FollowsTheSamplesAndTellsTheSwayAngles) {
  // A height of 170 gives real angles; 0 takes the branch where no angle can be computed, as it
  // would divide by zero.
  for (const uint16_t height : {170, 0}) {
    SCOPED_TRACE(height);
    VisuRealTime = true;
    Mode(TAcqType::Stabilometry);
    // The height has to be set before recording, because the angles are computed while the samples
    // arrive.
    acqui_.Taille = height;
    Record(TAcqType::Stabilometry, 1000);
    ASSERT_TRUE(acqui_.Loaded);
    EXPECT_EQ(acqui_.CentreBase, 3);
    EXPECT_TRUE(acqui_.ShowFootSchema);
    EXPECT_TRUE(acqui_.ShowRefPoints);
    EXPECT_FALSE(acqui_.ShowEllipse);
    EXPECT_EQ(DisplayOptions.OptAxes, 0) << "left off afterwards";
    EXPECT_EQ(DisplayOptions.OptImageNumber, 0);
    EXPECT_EQ(DisplayOptions.OptStatoCG, 0);
    // Samples is counted in bytes here: one pair of 4-byte singles is 8 bytes to a frame.
    ASSERT_GE(acqui_.Samples.size(), 8u) << "the samples received so far";
    const std::size_t frames = acqui_.Samples.size() / 8;
    // The image count is one below the frames received, except that a single frame still counts as
    // one image: 10 frames give 9, 1 gives 1.
    EXPECT_EQ(std::size_t{acqui_.NbImages}, frames > 1 ? frames - 1 : frames);
    float last[2];
    // The last pair is copied out of the byte buffer, X first and then Y, which avoids reading
    // floats through a byte pointer.
    std::memcpy(last, acqui_.Samples.data() + acqui_.Samples.size() - 8, 8);
    if (height == 0) {
      EXPECT_EQ(PostureThread->AngleX, 0.0f) << "no height, no angle";
      EXPECT_EQ(PostureThread->AngleY, 0.0f);
    } else {
      // A height of 170 becomes 1700 before the ratio is applied, the lever arm in the unit of the
      // samples.
      const double h = height * 10 * CgHeightRatio;
      const double degrees = 180 / std::numbers::pi;
      // The axes cross: AngleX comes from the second value, less the reference offset, and AngleY
      // from the first value without an offset.
      EXPECT_NEAR(PostureThread->AngleX, std::atan((last[1] - acqui_.RefOffsetY) / h) * degrees,
                  1e-4);
      EXPECT_NEAR(PostureThread->AngleY, std::atan(last[0] / h) * degrees, 1e-4);
      // Guards against a comparison that passes merely because both sides are zero.
      EXPECT_NE(PostureThread->AngleY, 0.0f);
    }
    ReleaseProgressForm();
    PostureThread.reset();
  }
}

TEST_F(LiveStabilogram, WithoutTheLiveDisplayOnlyTheAreaIsCleared) {
  VisuRealTime = false;
  Mode(TAcqType::Stabilometry);
  Record(TAcqType::Stabilometry, 1000);
  ASSERT_TRUE(acqui_.Loaded);
  // The recording is loaded all the same; it is the live copy of the samples that stays empty.
  EXPECT_TRUE(acqui_.Samples.empty());
  const QColor background = platform::colorFromRef(Palette.Color(kEntryBackground));
  const QImage& picture = box_.image();
  // Every seventh pixel in both directions is enough to find red left anywhere of some size; the
  // assertion stops at the first one.
  for (int y = 0; y < picture.height(); y += 7) {
    for (int x = 0; x < picture.width(); x += 7) {
      ASSERT_EQ(picture.pixelColor(x, y), background) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace vardbox

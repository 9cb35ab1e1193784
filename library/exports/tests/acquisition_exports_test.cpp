// VDCreate and the exports around it, end to end on a started library: a simulated
// native plate, a fresh database, the parameter dialogs answered like a user, the host's
// validate, cancel and pause given from its message handlers (timers here).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "exports/tests/alias_database.h"
#include "exports/acquisition_export_support.h"
#include "plates/connected_plate.h"
#include "plates/coupling_thread.h"
#include "settings/data_module.h"
#include "settings/drawing_state.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "forms/param_dyn_form.h"
#include "forms/param_pos_form.h"
#include "plates/posture/posture_plate.h"
#include "acquisition/acquisition.h"
#include "acquisition/walkway_acquisition.h"
#include "settings/display_options.h"
#include "acquisition/kelmo_log.h"
#include "settings/tests/library_home.h"
#include "maintenance/schema/test_database.h"
#include "exports/tests/scripted_host.h"
#include "forms/tests/modal_answers.h"
#include "platform/clock.h"
#include "platform/db/table.h"
#include "platform/paint_box.h"
#include "platform/tests/qt_test_app.h"
#include "simulators/posture_plate_peer.h"
#include "simulators/simulated_plate.h"
#include "vardbox.h"

namespace vardbox {
namespace {

// Most tests here follow one pattern: start the library through the fixture, queue on timers what
// the host will do, then make the blocking recording call, during which those timers fire. The
// outcome is read from the returned key or negative code, from library globals such as Idle and
// CurrentAcqui, and from the row counts of the database. Timers therefore have to be queued before
// the call they act on. Those globals outlive a test, so the fixture puts several of them back and
// the tests undo some others themselves.
constexpr const char* kAlias = "VARDCREATE";
constexpr int32_t kBothDialogs = 3;
// Adds bit 10 to the two dialog bits: 3 + 1024 = 1027. The tests that pass it also start the
// library with a simulated posture plate.
constexpr int32_t kWithPosturePlate = kBothDialogs | (1 << 10);
// Adds bit 2 to the two dialog bits: 3 + 4 = 7.
constexpr int32_t kPostureModeFlags = kBothDialogs | (1 << 2);
// 1600 bytes an image. Images holds the images one after another, so image k starts at byte k *
// 1600.
constexpr uint16_t kSensors = 40 * 40;  // the simulated MELKA
// Must stay longer than the 50 and 100 ms timers of the pause tests, which have to fire while the
// preview is still running.
constexpr int kPreviewMs = 150;         // how long the host lets the live preview run

// These numbers go straight into VDCreate as the type and come back from VDType, so they have to
// match what the library uses. The stored type can differ from the requested one: the averaged
// sequence below is stored as kStatic.
enum : uint8_t { kStatic = 0, kDynamic = 1, kSequence = 2, kSingle = 3, kCoupled = 4 };

using testing::HostCancelsAfter;
using testing::HostPressesAfter;
using testing::HostValidatesAfter;
using testing::ScriptedPlate;

// Two feet of 200 and, between them, the marker 100 + k % 100 of the image's number.
constexpr int kMarker = 20 * 40 + 20;
void TwoFeetAndMarker(int read, std::span<uint8_t> image) {
  for (int line = 10; line < 30; ++line) {
    std::fill_n(image.begin() + line * 40 + 5, 10, 200);
    std::fill_n(image.begin() + line * 40 + 25, 10, 200);
  }
  // The marker repeats every 100 reads, so it tells neighbouring reads apart but not read 3 from
  // read 103.
  image[kMarker] = static_cast<uint8_t>(100 + read % 100);
}
// The marker of image k once rescaled to a largest value of 255.
double RescaledMarker(int k) {
  // Image 5 carries 105, which becomes 105 * 255 / 200 = 133.875. The next image is 1.275 higher.
  return (100 + k % 100) * 255.0 / 200;
}

// A foot 4 sensors wide and 12 long in the upper left corner, its toes (the top two
// lines) the strongest.
void OneFootUpperLeft(int, std::span<uint8_t> image) {
  for (int line = 2; line < 14; ++line)
    std::fill_n(image.begin() + line * 40 + 2, 4, line < 4 ? 250 : 120);
}

// The bounds start inverted, beyond the 40 by 40 image, so that the first loaded sensor sets all
// four. An image without load keeps top 40 and bottom -1, which gives a negative height.
struct TBox {
  int top = 40, left = 40, bottom = -1, right = -1;
  int peakLine = 0, peakColumn = 0;
};
// Bounds and strongest sensor of the loaded sensors of image k.
TBox BoxOf(const TAcqui& a, int k) {
  TBox box;
  uint8_t peak = 0;
  for (int line = 0; line < 40; ++line) {
    for (int column = 0; column < 40; ++column) {
      const uint8_t v = a.Images[std::size_t(k) * kSensors + line * 40 + column];
      // Values up to 30 count as unloaded. The foot's 120 and 250 are well above that.
      if (v <= 30) continue;
      box.top = std::min(box.top, line);
      box.bottom = std::max(box.bottom, line);
      box.left = std::min(box.left, column);
      box.right = std::max(box.right, column);
      // The strict comparison keeps the first of several equal sensors, in line order and then
      // column order.
      if (v > peak) {
        peak = v;
        box.peakLine = line;
        box.peakColumn = column;
      }
    }
  }
  return box;
}

// home_ is declared first and so destroyed last, after the database whose alias is written in its
// folder. The other members are destroyed after TearDown has run, so VDExit still finds the
// database, the posture peer and the paint box in place.
class AcquisitionExports : public ::testing::Test {
 protected:
  // The alias has to exist before Start, because VDInit is given its name. DisplayOptions is
  // copied here, before a test can change it.
  void SetUp() override {
    database_ = testing::AliasDatabase(home_, kAlias);
    ASSERT_TRUE(database_);
    saved_ = DisplayOptions;
  }
  void TearDown() override {
    // Set before VDExit so that a test which left a recording marked as running does not hand that
    // state to the shutdown.
    Idle = true;
    VDExit();
    DisplayOptions = saved_;
    Drawing = TDrawingState{};
    // box_ is about to be destroyed with the fixture, and this global must not go on naming it for
    // the next test.
    DrawWindow = kNoWindow;
  }

  // The library started on the simulated plate (and the posture plate when asked),
  // drawing into the test's paint box.
  void Start(int32_t flags = kBothDialogs, bool posturePlate = false) {
    std::string settings = "[PLATE]\nInterface=USB\nNAME=MELKA\nTransport=simulated\n";
    if (posturePlate) {
      // The peer has to exist before the settings are written, since its device path goes into
      // them.
      peer_ = std::make_unique<simulators::PosturePlatePeer>(kPostureKindSerial);
      peer_->SetPace(10);
      settings +=
          "[PlatePosturo]\nPortComm=3\nTypePlate=1\nPortDevice=" + peer_->devicePath().string() +
          "\n";
    }
    // Written before VDInit, which opens the plate these settings describe.
    home_.write("Vardbox.ini", settings);
    ResetPosturePlate(HostFolder);
    {
      // The braces end the fake time with VDInit: the previews that follow are timed in real
      // milliseconds.
      const platform::FakeClock settle;  // the plates' settle waits pass at once
      ASSERT_EQ(VDInit(0, &host_, kAlias, flags), 1);
    }
    box_ = std::make_unique<platform::PaintBox>();
    box_->resize(160, 120);
    box_->ensureSize();
    // The box is sized before it is handed over. The bounds give 120 before 160, so the vertical
    // extent comes before the horizontal one, the reverse of resize.
    VDInitDraw(box_.get(), 0, 0, 120, 160);
  }

  // The connected plate becomes a scripted one.
  ScriptedPlate* UsePlate(ScriptedPlate::Script script) {
    // The plate opened by VDInit is closed before its transport is replaced, and then opened again
    // on the scripted device.
    ConnectedPlate.Close();
    auto device = std::make_unique<ScriptedPlate>(std::move(script));
    // Taken before ownership moves to ConnectedPlate. The pointer returned to the test does not
    // own the device and is good only while ConnectedPlate keeps that transport.
    ScriptedPlate* plate = device.get();
    ConnectedPlate.SetTransport(std::move(device));
    const platform::FakeClock settle;
    EXPECT_EQ(ConnectedPlate.Open("MELKA", DataModule->TPla), 1);
    return plate;
  }

  int Rows(const char* table) {
    // A table opened afresh at each call counts the rows the database holds now, whatever the
    // library still has in memory.
    platform::db::Table t(database_->db());
    EXPECT_TRUE(t.open(table).ok());
    return t.recordCount();
  }

  // Loads the stored record afresh (not the copy in memory): its image count.
  int32_t LoadBack(int32_t key) {
    // Both marks are cleared so that the copy in memory cannot pass for the requested record. The
    // load replaces the contents of CurrentAcqui, so a test that wants to compare with the
    // recorded images must copy them first.
    CurrentAcqui->IdAcq = -1;
    CurrentAcqui->Loaded = false;
    return VDLoadData(key, nullptr);
  }

  // The texts are copied in the order the messages were asked, so back() is the latest one.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& request : home_.responder.asked()) texts.push_back(request.text);
    return texts;
  }

  testing::LibraryHome home_;
  std::unique_ptr<schema::TestDatabase> database_;
  std::unique_ptr<simulators::PosturePlatePeer> peer_;
  QObject host_;
  std::unique_ptr<platform::PaintBox> box_;
  TDisplayOptions saved_;
};

TEST_F(AcquisitionExports, CancellingThePreviewStoresNothing) {
  Start();
  HostCancelsAfter(host_, kPreviewMs);
  // Any non-zero start value would do: a stored recording writes 0 here, as the next test shows,
  // so an unchanged 7 proves that the cancelled call wrote nothing.
  uint16_t id = 7;
  EXPECT_EQ(VDCreate(kSingle, 70, &id, false, false), -3);
  EXPECT_TRUE(Idle);
  EXPECT_EQ(Rows("Data"), 0);
  EXPECT_EQ(id, 7) << "nothing told back";
}

TEST_F(AcquisitionExports, ASingleImageStoresTheLastPreviewImage) {
  Start();
  ScriptedPlate* plate = UsePlate(&TwoFeetAndMarker);
  int readsAtValidation = -1;
  HostPressesAfter(host_, kPreviewMs, [&] {
    // Counted just before the validation in the same handler. If VDCreate read the plate once more
    // after it, the count compared below would be higher.
    readsAtValidation = plate->Reads();
    VDValidate();
  });
  uint16_t id = 0;
  const int32_t key = VDCreate(kSingle, 70, &id, false, false);
  ASSERT_GE(key, 1);
  EXPECT_TRUE(Idle);
  EXPECT_EQ(id, 0);
  EXPECT_GT(readsAtValidation, 2) << "a few preview images";
  EXPECT_EQ(plate->Reads(), readsAtValidation) << "no new read after the validation";
  EXPECT_EQ(LoadBack(key), 1);
  EXPECT_EQ(CodeOf(CurrentAcqui->TypeAcq), kSingle);
  EXPECT_EQ(CurrentAcqui->Poids, 70.0);
  // The byte can differ from the exact value by up to 0.5 through rounding, while a neighbouring
  // image would be at least 1.275 - 0.5 = 0.775 away. A tolerance of 0.6 therefore accepts the
  // last read and refuses the one before.
  EXPECT_NEAR(CurrentAcqui->Images[kMarker], RescaledMarker(readsAtValidation), 0.6)
      << "the image of the last read";
}

TEST_F(AcquisitionExports, CentringAndTurningFollowTheSettings) {
  Start();
  UsePlate(&OneFootUpperLeft);
  VDSetParamAcq(1, 1, 10);
  struct Case {
    const char* name;
    uint8_t type;
    bool centreStatic, centreDynamic;
    uint8_t rotation;
    bool tall;       // the foot stays longer than wide
    int toesColumn;  // -1 left of the foot, 0 on neither side, 1 right of it
  };
  const Case cases[] = {
      {"static, not centred", kStatic, false, false, 0, true, 0},
      {"static, centred", kStatic, true, false, 0, true, 0},
      {"dynamic, not centred: no turn either", kDynamic, false, false, 1, true, 0},
      {"dynamic, a quarter turn clockwise", kDynamic, false, true, 1, false, 1},
      {"dynamic, a quarter turn anticlockwise", kDynamic, false, true, 2, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CenterSta = c.centreStatic;
    CenterDyn = c.centreDynamic;
    DynRotation = c.rotation;
    // A dynamic starts recording at once, so there is no preview for a validation to end.
    if (c.type != kDynamic) HostValidatesAfter(host_, kPreviewMs);
    ASSERT_GE(VDCreate(c.type, 65, nullptr, true, false), 1);
    const TBox box = BoxOf(*CurrentAcqui, 0);
    const int height = box.bottom - box.top + 1;
    const int width = box.right - box.left + 1;
    EXPECT_EQ(height > width, c.tall);
    // A turned foot is 12 wide, so a peak before left + 5 is on the left and one after left + 6 on
    // the right. A clockwise turn brings the top lines to the right edge, at left + 10 and left +
    // 11, which gives 1; an anticlockwise turn brings them to the left edge, which gives -1.
    const int toes = box.peakColumn < box.left + width / 2 - 1 ? -1
                     : box.peakColumn > box.left + width / 2   ? 1
                                                               : 0;
    // In an upright foot the toes span the full width and the first equal sensor wins, so the side
    // says nothing. The toesColumn of those cases is not compared.
    if (!c.tall) {
      EXPECT_EQ(toes, c.toesColumn);
    }
    if (c.type == kStatic) {
      EXPECT_EQ(box.top == 2 && box.left == 2, !c.centreStatic);
      if (c.centreStatic) {
        EXPECT_NEAR((box.top + box.bottom) / 2.0, 19.5, 1.0);
        EXPECT_NEAR((box.left + box.right) / 2.0, 19.5, 1.0);
      }
    }
  }
}

TEST_F(AcquisitionExports, EachTypeStoresARecordThatLoadsBackAsAsked) {
  Start();
  struct Case {
    const char* name;
    uint8_t type;
    std::function<void()> preset;
    int32_t images;
    int32_t frequency;
  };
  const Case cases[] = {
      {"static", kStatic, [] {}, 1, 0},
      {"single image", kSingle, [] {}, 1, 0},
      {"another type records a single image", 9, [] {}, 1, 0},
      {"two-feet dynamic, 1 s a foot at 10 images a second", kDynamic,
       [] { VDSetParamAcq(1, 1, 10); }, 20, 10},
      {"timed sequence, 2 s at 5 images a second", kSequence, [] { VDSetParamAcq(2, 2, 5); }, 10,
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recording settings have to be in place before VDCreate, since no dialog asks for them in
    // these cases.
    c.preset();
    if (c.type != kDynamic) HostValidatesAfter(host_, kPreviewMs);  // the dynamic has no preview
    uint16_t id = 0;
    const int32_t key = VDCreate(c.type, 65, &id, true, false);
    ASSERT_GE(key, 1);
    EXPECT_TRUE(Idle);
    EXPECT_EQ(LoadBack(key), c.images);
    EXPECT_EQ(CurrentAcqui->Frequence, c.frequency);
    EXPECT_EQ(VDGetFreq(key), c.frequency);
  }
  // One row for each of the five cases, so the previews stored nothing of their own.
  EXPECT_EQ(Rows("Data"), 5);
}

TEST_F(AcquisitionExports, ATwoFeetDynamicRecordsWithoutPreview) {
  Start();
  VDSetParamAcq(1, 1, 10);
  // Non-zero values set beforehand make it visible if the call returns without giving the host's
  // display settings back.
  DisplayOptions.OptGaitLine = 1;
  DisplayOptions.OptCopTrace = 1;
  Positioner = 3;
  // No validation comes: the recording starts at once.
  const int32_t key = VDCreate(kDynamic, 65, nullptr, true, false);
  ASSERT_GE(key, 1);
  EXPECT_EQ(VDType(key), kDynamic);
  EXPECT_EQ(CurrentAcqui->I1, 0) << "the marks are cleared in memory";
  EXPECT_EQ(DisplayOptions.OptGaitLine, 1) << "put back";
  EXPECT_EQ(DisplayOptions.OptCopTrace, 1);
  EXPECT_EQ(Positioner, 3);
}

TEST_F(AcquisitionExports, TheAveragedStaticKeepsTheSequencesMaximumImageAlone) {
  Start();
  VDSetParamAcq(2, 1, 5);
  HostValidatesAfter(host_, kPreviewMs);
  // Starting from 200 shows that the 0 checked below was written by the call.
  uint16_t id = 200;
  const int32_t key = VDCreate(kSequence, 65, &id, true, false);
  ASSERT_GE(key, 1);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(CurrentAcqui->ScanFactor, 10) << "ten scans an image";
  // Copied now because LoadBack replaces the images in memory.
  const std::vector<uint8_t> maximum = CurrentAcqui->Images;
  EXPECT_EQ(LoadBack(key), 1);
  EXPECT_EQ(VDType(key), kStatic);
  EXPECT_EQ(VDGetFreq(key), 0);
  // Only the first 1600 bytes are compared, as the row holds a single image while the recording's
  // buffer may be longer.
  EXPECT_EQ(
      std::vector<uint8_t>(CurrentAcqui->Images.begin(), CurrentAcqui->Images.begin() + kSensors),
      std::vector<uint8_t>(maximum.begin(), maximum.begin() + kSensors));
}

TEST_F(AcquisitionExports, TwoPausesGiveOnThenOffAndTheRecordingGoesOn) {
  Start();
  std::vector<bool> states;
  // The list collects the result of the first VDPause, the Paused flag, then the result of the
  // second VDPause: true, true, false. Both come before the validation at 150 ms, so the preview
  // is running again when it arrives.
  QTimer::singleShot(50, &host_, [&] {
    states.push_back(VDPause());
    states.push_back(Paused);
  });
  QTimer::singleShot(100, &host_, [&] { states.push_back(VDPause()); });
  HostValidatesAfter(host_, kPreviewMs);
  const int32_t key = VDCreate(kSingle, 70, nullptr, false, false);
  EXPECT_GE(key, 1);
  EXPECT_EQ(states, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(Paused);
}

// VDPause switches between on and off, and TearDown does not touch Paused. Without the last call
// the pause would carry over into the next test's preview.
TEST_F(AcquisitionExports, APausedPreviewOnlyLetsMessagesThroughUntilCancelled) {
  Start();
  QTimer::singleShot(50, &host_, [] { VDPause(); });
  HostCancelsAfter(host_, kPreviewMs);
  EXPECT_EQ(VDCreate(kSingle, 70, nullptr, false, false), -3);
  EXPECT_TRUE(Idle);
  VDPause();  // released for the next recording
}

TEST_F(AcquisitionExports, ARefusedDialogGivesMinusOneAndPutsTheOptionsBack) {
  Start();
  // Five options and Positioner are given non-zero values, so that any of them cleared for the
  // recording and not put back shows in the byte comparison.
  DisplayOptions.OptGaitLine = 1;
  DisplayOptions.OptMaxLine = 1;
  DisplayOptions.OptDistribution = 1;
  DisplayOptions.OptMaxTrace = 1;
  DisplayOptions.OptCopTrace = 1;
  Positioner = 2;
  const TDisplayOptions before = DisplayOptions;
  testing::ModalAnswers answers;
  // One answer for the dynamic's dialog and one for the sequence's; unanswered() confirms at the
  // end that both dialogs were met.
  answers.click("btnCancel").click("btnCancel");
  EXPECT_EQ(VDCreate(kDynamic, 65, nullptr, false, true), -1);
  EXPECT_TRUE(Idle);
  EXPECT_EQ(std::memcmp(&DisplayOptions, &before, sizeof before), 0);
  EXPECT_EQ(Positioner, 2);
  // The last argument of VDCreate decides this: true enabled the video box here, false disables it
  // for the sequence below.
  EXPECT_TRUE(ParamDynForm()->chkVideo->isEnabled()) << "video allowed";

  HostValidatesAfter(host_, kPreviewMs);
  EXPECT_EQ(VDCreate(kSequence, 65, nullptr, false, false), -1);
  EXPECT_TRUE(Idle);
  EXPECT_FALSE(ParamPosForm()->chkVideo->isEnabled());
  EXPECT_EQ(std::memcmp(&DisplayOptions, &before, sizeof before), 0);
  EXPECT_EQ(answers.unanswered(), 0);
  EXPECT_EQ(Rows("Data"), 0);
}

TEST_F(AcquisitionExports, TheDynamicDialogSetsTheRecording) {
  Start();
  testing::ModalAnswers answers;
  // The dialog, then the foot prompt and the step confirmation of each foot.
  answers.click("btnOK").click("B_OK").click("B_OK").click("B_OK").click("B_OK");
  // Chosen before the call, because VDCreate blocks in the dialog and the scripted answer only
  // presses its button. Two feet of 1 s at 30 images a second make the 60 images expected below.
  ParamDynForm()->cbType->setCurrentIndex(0);  // 30 images a second, 1 s a foot
  const int32_t key = VDCreate(kDynamic, 65, nullptr, false, false);
  ASSERT_GE(key, 1);
  EXPECT_EQ(VDGetFreq(key), 30);
  EXPECT_EQ(LoadBack(key), 60) << "a foot on every image: nothing trimmed";
  ASSERT_GE(answers.seen().size(), 2u);
  EXPECT_EQ(answers.seen()[0].caption, "Paramètres d'acquisition");
  EXPECT_EQ(answers.seen()[1].text, "Attente pied gauche") << "prompts with the dialogs on";
  EXPECT_EQ(answers.unanswered(), 0);
}

TEST_F(AcquisitionExports, RefusalsBeforeTheRecordingLeaveTheLibraryAsItWas) {
  Start();
  // Each refusal is set up alone and undone before the next one, so that every code can be traced
  // to its own cause. A busy library answers -3, the same code as a cancelled preview.
  Idle = false;  // another recording runs
  EXPECT_EQ(VDCreate(kSingle, 70, nullptr, false, false), -3);
  EXPECT_FALSE(Idle) << "the other recording's state is not touched";
  Idle = true;

  DrawWindow = kNoWindow;
  EXPECT_EQ(VDCreate(kSingle, 70, nullptr, false, false), -2);
  EXPECT_TRUE(Idle);
  VDInitDraw(box_.get(), 0, 0, 120, 160);

  CouplingThread.reset();  // as in posture mode
  EXPECT_EQ(VDCreate(kCoupled, 70, nullptr, false, false), -1);
  EXPECT_EQ(VDCreateCouplage(1000, 10, "C", "S1", 0, 40, 170, 70, false), -1);
  EXPECT_EQ(VDCreateBrenx(1000, 10, "C", "S1", 0, 40, 170), -1) << "no posture thread";
  EXPECT_TRUE(Idle);
  EXPECT_EQ(Rows("Data"), 0);
}

TEST_F(AcquisitionExports, AModel7PlateThatCannotScanGivesMinusSixAndTheLibraryStaysIdle) {
  Start();
  ConnectedPlate.Model = TPlateModel::Veska;  // its multiplexer is not open
  EXPECT_EQ(VDCreate(kSingle, 70, nullptr, false, false), -6);
  EXPECT_TRUE(Idle);
  // The absence of a message tells this -6 from the one given when a plate cannot be opened again,
  // which does show a message.
  EXPECT_TRUE(Messages().empty()) << "no message";
  EXPECT_EQ(VDExit(), 1) << "the library can stop";
}

TEST_F(AcquisitionExports, ANativePlateIsOpenedAgainAfterASuspend) {
  Start();
  SuspendSeen = true;
  HostCancelsAfter(host_, kPreviewMs);
  {
    // Opening the plate again goes through its settle waits, which the fake clock skips.
    const platform::FakeClock settle;
    EXPECT_EQ(VDCreate(kSingle, 70, nullptr, false, false), -3);
  }
  EXPECT_FALSE(SuspendSeen);
  EXPECT_TRUE(ConnectedPlate.IsOpen);

  SuspendSeen = true;
  // With a model name that cannot be opened, the call fails before any preview, so no cancel has
  // to be queued.
  PlateModelName = "NOSUCHPLATE";
  EXPECT_EQ(VDCreate(kSingle, 70, nullptr, false, false), -6);
  EXPECT_TRUE(Idle);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "Plate-forme dora absente ou défectueuse !");
}

TEST_F(AcquisitionExports, AWalkwayRecordingThatGivesNothingGivesTheHeldAcquisitionBack) {
  Start();
  HostValidatesAfter(host_, kPreviewMs);
  // Leaves a stored acquisition in CurrentAcqui, the one the failed recording has to give back. It
  // also accounts for the single row counted at the end.
  const int32_t held = VDCreate(kSingle, 70, nullptr, true, false);
  ASSERT_GE(held, 1);
  // A native plate taken for the walkway: nothing usable comes; the host cancels.
  ConnectedPlate.Model = TPlateModel::Drovan;
  HostCancelsAfter(host_, kPreviewMs);
  EXPECT_LT(VDCreate(kStatic, 70, nullptr, true, false), 0);
  EXPECT_TRUE(Idle);
  EXPECT_EQ(CurrentAcqui->IdAcq, held) << "the acquisition held before is back";
  EXPECT_EQ(Rows("Data"), 1);
}

TEST_F(AcquisitionExports, TheLiveReadingGivesTheCentreAndTheTwoFeetShares) {
  Start();
  // A weight put in beforehand reveals whether the live reading writes into the loaded
  // measurement.
  CurrentAcqui->Poids = 65;
  float x = -1, y = -1, left = -1, right = -1;
  EXPECT_EQ(VDReadDoraCG(&x, &y, &left, &right), 1);
  EXPECT_GT(x, 0);
  EXPECT_LT(x, 40);
  EXPECT_GT(y, 0);
  EXPECT_LT(y, 40);
  EXPECT_GT(left, 0) << "a foot on each half";
  EXPECT_GT(right, 0);
  EXPECT_NEAR(left + right, 100, 0.01);
  EXPECT_EQ(CurrentAcqui->Poids, 65.0) << "the loaded measurement is not the live reading's";
  EXPECT_FALSE(CurrentAcqui->Loaded);
}

TEST_F(AcquisitionExports, OnTheWalkwayTheLiveReadingUsesTheImagesHeld) {
  Start();
  ConnectedPlate.Model = TPlateModel::Drovan;
  float x = -1;
  EXPECT_EQ(VDReadDoraCG(&x, nullptr, nullptr, nullptr), -1) << "nothing loaded";
  // A refused reading leaves the caller's variable as it was.
  EXPECT_EQ(x, -1);

  TAcqui& a = *CurrentAcqui;
  a.Plate.NbCapX = 4;
  a.Plate.NbCapY = 4;
  a.Plate.DimCapX = a.Plate.DimCapY = 10;
  a.DimImage = 16;
  a.NbImages = 1;
  a.Images.assign(16, 0);
  a.Images[1 * 4 + 0] = 100;  // line 1, left half
  a.Images[3 * 4 + 3] = 100;  // line 3, right half
  a.Loaded = true;
  SensorThreshold = 10;
  float y = 0, left = 0, right = 0;
  EXPECT_EQ(VDReadDoraCG(&x, &y, &left, &right), 1);
  EXPECT_FLOAT_EQ(x, 1.5f);
  EXPECT_FLOAT_EQ(y, 2.0f);
  EXPECT_FLOAT_EQ(left, 50);
  EXPECT_FLOAT_EQ(right, 50);
}

TEST_F(AcquisitionExports, AReadingFromAHostThreadWaitsForTheRecordingToEnd) {
  Start();
  std::atomic<int32_t> readResult{0};
  std::atomic<bool> readDone{false};
  std::thread reader;
  // Starts as true so that the test fails if the timer that samples it never runs.
  bool doneDuringRecording = true;
  QTimer::singleShot(30, &host_, [&] {
    reader = std::thread([&] {
      float x, y, l, r;
      readResult = VDReadDoraCG(&x, &y, &l, &r);
      readDone = true;
    });
  });
  // The reader starts at 30 ms and is sampled at 200 ms, which leaves it 170 ms to finish if
  // nothing held it back. The sample is taken before the validation that lets the recording end.
  QTimer::singleShot(200, &host_, [&] {
    doneDuringRecording = readDone;
    VDValidate();
  });
  EXPECT_GE(VDCreate(kSingle, 70, nullptr, false, false), 1);
  // The join comes after VDCreate, because the reader cannot finish while the recording runs, and
  // before readResult is checked.
  reader.join();
  EXPECT_FALSE(doneDuringRecording) << "the library's state is not shared meanwhile";
  EXPECT_EQ(readResult, 1);
}

// --- The posture plate beside the pressure plate ---

TEST_F(AcquisitionExports, ACoupledTrialIsRecordedButNotStored) {
  Start(kWithPosturePlate, true);
  std::vector<uint8_t> preview;
  int previewImages = -1;
  HostPressesAfter(host_, kPreviewMs, [&] {
    // Copied before the validation, since the recording that follows it refills CurrentAcqui.
    preview = CurrentAcqui->Images;
    previewImages = CurrentAcqui->NbImages;
    VDValidate();
  });
  EXPECT_EQ(VDCreateCouplage(1000, 10, "CODE", "TEST", 1, 40, 170, 70, true), -1);
  EXPECT_TRUE(Idle);
  EXPECT_EQ(previewImages, 1);
  EXPECT_EQ(preview, std::vector<uint8_t>(kSensors, 0))
      << "without the pressure plate the preview shows an empty plate";
  EXPECT_TRUE(CurrentAcqui->Loaded) << "recorded all the same";
  EXPECT_FALSE(CouplingThread->UsePressurePlate);
  EXPECT_EQ(Rows("Data"), 0);
  EXPECT_EQ(Rows("Posturo"), 0);
}

TEST_F(AcquisitionExports, ACoupledRecordingStoresBothRecordsAndItsLogLine) {
  Start(kWithPosturePlate, true);
  HostValidatesAfter(host_, kPreviewMs);
  const int32_t key = VDCreateCouplage(1000, 10, "CODE", "S3", 1, 40, 170, 70, false);
  ASSERT_GE(key, 1);
  EXPECT_TRUE(Idle);
  EXPECT_EQ(CurrentAcqui->SituationNo, 3);
  // VP names the posture row that belongs to this recording: it must equal ID_Acq in Posturo, and
  // it has to survive the reload at the end.
  const int32_t posture = CurrentAcqui->VP;
  ASSERT_GE(posture, 1);
  EXPECT_EQ(VDType(key), kCoupled);
  EXPECT_EQ(Rows("Posturo"), 1);
  platform::db::Table posturo(database_->db());
  ASSERT_TRUE(posturo.open("Posturo").ok());
  ASSERT_TRUE(posturo.first().ok());
  EXPECT_EQ(posturo.field("ID_Acq").asInt(), posture);
  EXPECT_EQ(posturo.field("Situation").asString(), "S3");
  EXPECT_EQ(posturo.field("CodeType").asString(), "CODE");
  EXPECT_EQ(posturo.field("Frequence").asInt(), 10);

  // The sensor-ageing check wrote the recording's line after the log's eight lines.
  const std::string log = home_.read(kKelmoLogFileName);
  std::vector<std::string> lines;
  // Only lines ended by a carriage return and line feed are kept. With "1\r\n0\r\n" the ends are
  // found at 1 and 4, the search resumes at 3 and 6, and the lines are "1" and "0".
  for (std::size_t at = 0, end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(log.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "1");
  EXPECT_EQ(lines[4], "1") << "one coupled recording counted";
  EXPECT_EQ(std::count(lines[8].begin(), lines[8].end(), ';'), 21) << "22 fields";
  EXPECT_EQ(lines[8].substr(0, 2), "1;");

  EXPECT_EQ(LoadBack(key), CurrentAcqui->NbImages);
  EXPECT_EQ(CurrentAcqui->VP, posture);
}

// The engine refuses every new Data row, as a full disk or a lost server would.
void RefuseDataRows(platform::db::Database& db) {
  // The trigger aborts the insert inside the engine, so the library meets an ordinary database
  // error. A failing ASSERT_TRUE leaves only this helper; the calling test goes on with the
  // failure recorded.
  ASSERT_TRUE(db.execute("CREATE TRIGGER refuse_data BEFORE INSERT ON \"Data\" "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                  .ok());
}

TEST_F(AcquisitionExports, ACoupledRecordingWhoseDataRowIsRefusedStoresNeitherRow) {
  Start(kWithPosturePlate, true);
  RefuseDataRows(database_->db());
  HostValidatesAfter(host_, kPreviewMs);
  EXPECT_EQ(VDCreateCouplage(1000, 10, "CODE", "S3", 1, 40, 170, 70, false), -1);
  EXPECT_TRUE(Idle);
  EXPECT_EQ(Rows("Data"), 0);
  EXPECT_EQ(Rows("Posturo"), 0) << "no posture row left that no Data row names";
  EXPECT_EQ(CurrentAcqui->IdAcq, -1);
}

TEST_F(AcquisitionExports, ARefusedImageRowStoresNothingAndGivesTheFailureCode) {
  Start();
  RefuseDataRows(database_->db());
  HostValidatesAfter(host_, kPreviewMs);
  EXPECT_EQ(VDCreate(kStatic, 70, nullptr, true, false), -1);
  EXPECT_TRUE(Idle);
  EXPECT_EQ(Rows("Data"), 0);
}

// The Data column of this database holds numbers, not images: the engine's column refuses
// the image blob when it is written, before the row is posted.
void RefuseImageBlobs(platform::db::Database& db) {
  // The old column is renamed first to free its name for the new one.
  ASSERT_TRUE(db.execute("ALTER TABLE \"Data\" RENAME COLUMN \"Data\" TO \"Gone\"").ok());
  ASSERT_TRUE(db.execute("ALTER TABLE \"Data\" ADD COLUMN \"Data\" INTEGER").ok());
}

TEST_F(AcquisitionExports, ARefusedImageBlobStoresNoRowAndGivesTheFailureCode) {
  RefuseImageBlobs(database_->db());
  Start();
  HostValidatesAfter(host_, kPreviewMs);
  EXPECT_EQ(VDCreate(kStatic, 70, nullptr, true, false), -1);
  EXPECT_TRUE(Idle);
  EXPECT_EQ(Rows("Data"), 0) << "no row stored without its images";
}

TEST_F(AcquisitionExports, OtherRecordingsBesideThePosturePlateOnlyCountInTheLog) {
  Start(kWithPosturePlate, true);
  HostValidatesAfter(host_, kPreviewMs);
  ASSERT_GE(VDCreate(kStatic, 70, nullptr, true, false), 1);
  const std::string log = home_.read(kKelmoLogFileName);
  // Three lines of one digit and two end-of-line characters make the 9 characters compared.
  EXPECT_EQ(log.substr(0, 9), "1\r\n1\r\n0\r\n") << "all kinds, then the static ones";
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 8) << "no recording line";
}

TEST_F(AcquisitionExports, StabilometryIsStoredAsAPostureRecordOnly) {
  Start(kPostureModeFlags, true);
  HostValidatesAfter(host_, kPreviewMs);
  // Later calls on the same library must add nothing to this one row: the "TEST" situation gives
  // -5 and a cancel gives -3, and the count is still 1 at the end.
  const int32_t key = VDCreateBrenx(1000, 10, "CODE", "S2", 0, 40, 170);
  ASSERT_GE(key, 1);
  EXPECT_TRUE(Idle);
  EXPECT_EQ(Rows("Posturo"), 1);
  EXPECT_EQ(Rows("Data"), 0);
  EXPECT_EQ(CurrentAcqui->Situation, "S2");
  EXPECT_EQ(CurrentAcqui->SituationNo, 2);

  HostValidatesAfter(host_, kPreviewMs);
  EXPECT_EQ(VDCreateBrenx(1000, 10, "CODE", "TEST", 0, 40, 170), -5);
  HostCancelsAfter(host_, kPreviewMs);
  EXPECT_EQ(VDCreateBrenx(1000, 10, "CODE", "S2", 0, 40, 170), -3);
  EXPECT_TRUE(Idle);
  EXPECT_EQ(Rows("Posturo"), 1);
}

TEST(SituationNumbers, TheSecondCharacterGivesTheNumber) {
  struct Case {
    const char* situation;
    uint8_t number;
  };
  // "S3" gives 3. "A" and the empty text have no second character, and the B of "AB" is no digit,
  // so these give 0 like the real zero of "Y0x".
  for (const Case c : {Case{"S3", 3}, Case{"Y0x", 0}, Case{"A", 0}, Case{"", 0}, Case{"AB", 0}}) {
    SCOPED_TRACE(c.situation);
    EXPECT_EQ(SituationNumber(c.situation), c.number);
  }
}

}  // namespace
}  // namespace vardbox

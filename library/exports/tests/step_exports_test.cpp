// The multi-step recording and the cuts of the current acquisition, on a started
// library: a simulated MELKA (a scripted one where the values matter), a fresh
// database, a clock that moves on at every look, the host's cancel from its handlers.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "exports/tests/alias_database.h"
#include "acquisition/acquisition.h"
#include "exports/step_gain.h"
#include "exports/tests/scripted_host.h"
#include "forms/param_dyn_form.h"
#include "forms/tests/modal_answers.h"
#include "maintenance/schema/test_database.h"
#include "plates/connected_plate.h"
#include "platform/clock.h"
#include "platform/db/table.h"
#include "platform/paint_box.h"
#include "platform/tests/qt_test_app.h"
#include "settings/data_module.h"
#include "settings/display_options.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/tests/library_home.h"
#include "simulators/simulated_plate.h"
#include "vardbox.h"

namespace vardbox {
namespace {

using Bytes = std::vector<uint8_t>;
using Records = std::vector<TZoneResultRec>;

constexpr const char* kStepAlias = "VARDSTEPS";
constexpr int32_t kDynamicDialog = 1;
constexpr int kStepSide = 40;  // the MELKA
constexpr uint16_t kSensors = kStepSide * kStepSide;
constexpr TPlateModel kMelka = TPlateModel::Melka;
constexpr int kImagesPerFoot = 10;  // VDSetParamAcq (1, 1 s, 10 Hz)

// A clock that moves on by a few milliseconds at every look, so that a recording's
// second passes in a few hundred reads.
class TickingClock {
 public:
  // Each look returns the time and then adds 4 ms, so a second passes in 250 looks; a sleep adds
  // its whole length at once and returns. Both functions hold their own share of the counter,
  // which therefore lives as long as either of them is installed.
  TickingClock() {
    platform::setClockForTests([t = now_] { return t->fetch_add(kTickMs); },
                               [t = now_](uint32_t ms) { t->fetch_add(ms); });
  }
  // Empty functions take the ticking clock out again, so its time does not run on into the next
  // test.
  ~TickingClock() { platform::setClockForTests({}, {}); }

 private:
  static constexpr uint32_t kTickMs = 4;
  // Atomic, so that looks from more than one thread each move the time on and none is lost.
  std::shared_ptr<std::atomic<uint32_t>> now_ = std::make_shared<std::atomic<uint32_t>>(0);
};

using testing::HostCancelsAfter;
using testing::ScriptedPlate;

// A picture with blocks of `value` over lines [top, bottom] and columns [left, right].
struct Block {
  int top, bottom, left, right;
  uint8_t value;
};
Bytes Picture(const std::vector<Block>& blocks) {
  Bytes b(kSensors, 0);
  for (const Block& k : blocks)
    for (int l = k.top; l <= k.bottom; ++l)
      for (int c = k.left; c <= k.right; ++c) b[l * kStepSide + c] = k.value;
  return b;
}

// The distinct values of a stream, the 0 of the empty sensors included; enough to check a scaling
// without comparing positions.
std::set<int> ValuesOf(const Bytes& stream) {
  return std::set<int>(stream.begin(), stream.end());
}

// Each test runs on a started library with its own home folder and database. The tests act through
// the exports and look at the result in CurrentAcqui and in the table of temporary steps. The
// options and the positioner are globals, so they are saved before the start and put back at the
// end.
class StepExports : public ::testing::Test {
 protected:
  void SetUp() override {
    database_ = testing::AliasDatabase(home_, kStepAlias);
    ASSERT_TRUE(database_);
    saved_ = DisplayOptions;
    positioner_ = Positioner;
    home_.write("Vardbox.ini",
                "[PLATE]\nInterface=USB\nNAME=MELKA\nTransport=simulated\nSimulatedScene=step\n");
    {
      const platform::FakeClock settle;  // the plate's settle waits pass at once
      // Needs the database alias and the settings file, which are therefore made first; the file
      // selects the simulated plate that is opened here.
      ASSERT_EQ(VDInit(0, &host_, kStepAlias, kDynamicDialog), 1);
    }
    box_ = std::make_unique<platform::PaintBox>();
    box_->resize(160, 120);
    box_->ensureSize();
    // The box has its size before it is handed over; the last two arguments are its height and
    // then its width.
    VDInitDraw(box_.get(), 0, 0, 120, 160);
    VDSetParamAcq(1, 1, kImagesPerFoot);
  }
  void TearDown() override {
    // VDExit refuses with -1 while a series is open, so a test that failed in the middle of one
    // must be made idle first.
    Idle = true;
    VDExit();
    DisplayOptions = saved_;
    Positioner = positioner_;
    DrawWindow = kNoWindow;
  }

  // The connected plate shows `picture` from now on.
  void Shows(const Bytes& picture) {
    // The plate is closed before its transport is replaced, then opened again by name so that the
    // library talks to the scripted one.
    ConnectedPlate.Close();
    ConnectedPlate.SetTransport(
        std::make_unique<ScriptedPlate>([picture](int, std::span<uint8_t> image) {
          std::copy(picture.begin(), picture.end(), image.begin());
        }));
    const platform::FakeClock settle;
    ASSERT_EQ(ConnectedPlate.Open("MELKA", DataModule->TPla), 1);
  }

  // A step recorded without the dialog: its key.
  int32_t Step(bool first, uint8_t* foot = nullptr, Records* list = nullptr) {
    // The clock ticks only during the call: waits outside it run on the normal clock.
    const TickingClock clock;
    return VDCreateStepDyn(first, 70, foot, list, true);
  }

  platform::db::Table& Steps() { return DataModule->tTmpStep; }
  // Field `field` of the stored step `key`.
  platform::db::Value StepField(int32_t key, const char* field) {
    // The search places the cursor of the shared step table, and the field is then read from that
    // row, so the two belong together.
    EXPECT_TRUE(Steps().findKey({platform::db::Value(key)}));
    return Steps().field(field).value();
  }
  // A step row of `images` images (and two maximum images) filled with `value` in the
  // columns [left, right): its key.
  int32_t StoreStep(uint8_t foot, uint16_t images, int left, int right, uint8_t value) {
    TAcqui s;
    s.NbImages = images;
    s.Foot = foot;
    s.Images.assign((std::size_t{images} + 2) * kSensors, 0);
    for (int k = 0; k < images / 2; ++k)
      for (int l = 10; l < 30; ++l)
        std::fill_n(s.Images.begin() + k * kSensors + l * kStepSide + left, right - left, value);
    return s.SaveTmpStep(Steps());
  }
  // A Data record of the MELKA of type `type` holding `stream`: its key.
  int32_t Store(uint8_t type, uint16_t images, const Bytes& stream, int32_t frequency = 30) {
    // The stream has to fit the type: the tests pass one image for type 0, and for type 1 the
    // images followed by two more, such as 22 for a count of 20.
    TAcqui a;
    EXPECT_TRUE(a.Plate.LoadById(CodeOf(kMelka), DataModule->TPla));
    a.TypeAcq = AcqTypeOf(type);
    a.NbImages = images;
    a.DimImage = kSensors;
    a.Frequence = frequency;
    a.Poids = 70;
    a.Images = stream;
    return a.AppendToDB(DataModule->TAcq);
  }
  int DataRows() {
    // A table object of its own, so that counting does not move the cursor of the library's table.
    platform::db::Table t(database_->db());
    EXPECT_TRUE(t.open("Data").ok());
    return t.recordCount();
  }
  TAcqui& Acqui() { return *CurrentAcqui; }
  // Returns a copy, so a later load does not change what a test has kept.
  Bytes Images(int first, int count) const {
    const auto begin = CurrentAcqui->Images.begin() + std::size_t(first) * kSensors;
    return Bytes(begin, begin + std::size_t(count) * kSensors);
  }

  testing::LibraryHome home_;
  std::unique_ptr<schema::TestDatabase> database_;
  QObject host_;
  std::unique_ptr<platform::PaintBox> box_;
  TDisplayOptions saved_;
  int32_t positioner_ = 0;
};

// The gain is a global that only a first step sets in these tests. This test stands before them
// and relies on the gain still being 0: every sensor value times 0 is 0, and the empty step is
// stored all the same.
TEST_F(StepExports, AStepBeforeAnyFirstStepIsScaledToNothing) {
  Shows(Picture({{10, 29, 15, 24, 120}}));
  ASSERT_EQ(StepGain, 0.0f) << "at load";
  const int32_t key = Step(false);
  ASSERT_GE(key, 1);
  EXPECT_EQ(ValuesOf(Acqui().Images), std::set<int>{0});
  EXPECT_EQ(StepField(key, "Data").asBytes(), Acqui().Images);
}

TEST_F(StepExports, TheFirstStepSetsTheGainThatLaterStepsSaturateWith) {
  Shows(Picture({{10, 29, 15, 24, 100}, {10, 13, 15, 24, 200}}));
  ASSERT_GE(Step(true), 1);
  // The largest value, 200, is brought to 85 percent of the range: the gain is 1.08375, so 100
  // becomes 108 and 200 becomes 217 after rounding.
  EXPECT_FLOAT_EQ(StepGain, 0.85f * 255 / 200);
  EXPECT_EQ(ValuesOf(Images(0, kImagesPerFoot)), (std::set<int>{0, 108, 217}));
  EXPECT_EQ(ValuesOf(Images(kImagesPerFoot, kImagesPerFoot)), std::set<int>{0})
      << "the second half stays empty";

  // This picture has a larger maximum, so a gain taken anew would be smaller. With the old one 230
  // becomes 249, while 240 and 255 would pass 255 and are held there.
  Shows(Picture({{10, 29, 15, 24, 100},
                 {10, 11, 15, 24, 255},
                 {12, 13, 15, 24, 240},
                 {14, 15, 15, 24, 230}}));
  ASSERT_GE(Step(false), 1);
  EXPECT_FLOAT_EQ(StepGain, 0.85f * 255 / 200) << "kept for the series";
  EXPECT_EQ(ValuesOf(Images(0, kImagesPerFoot)), (std::set<int>{0, 108, 249, 255}));
}

TEST_F(StepExports, AStepTellsItsSideAndOneRecordPerImage) {
  Shows(Picture({{10, 29, 15, 24, 100}, {10, 13, 15, 24, 200}}));
  uint8_t foot = 0;
  // Starts with one record, so the ten of the step follow it and list[4] belongs to Results[3].
  Records list(1);            // the host's list is appended to
  Acqui().AgeingComp = true;  // of a compensated record loaded before
  const int32_t key = Step(true, &foot, &list);
  ASSERT_GE(key, 1);
  EXPECT_FALSE(Acqui().AgeingComp) << "a new recording";
  EXPECT_EQ(foot, Acqui().Foot);
  EXPECT_TRUE(foot == 1 || foot == 2);
  EXPECT_EQ(StepField(key, "Pied").asInt(), foot);
  EXPECT_EQ(StepField(key, "NbImages").asInt(), 2 * kImagesPerFoot);
  EXPECT_EQ(Acqui().IdAcq, key);
  EXPECT_TRUE(Acqui().Loaded);
  ASSERT_EQ(list.size(), 1u + kImagesPerFoot);
  const TResults& r = Acqui().Results[3];
  EXPECT_EQ(list[4].Surface, static_cast<float>(r.Surface));
  EXPECT_FLOAT_EQ(list[4].PMax, static_cast<float>(r.PeakAcc));
  EXPECT_FLOAT_EQ(list[4].PMoy, static_cast<float>(r.MeanAcc)) << "the step's mean pressure";
  EXPECT_GT(list[4].Surface, 0);
  EXPECT_FALSE(Idle) << "the series goes on";
  EXPECT_EQ(VDExit(), -1) << "until the host ends it";
  // Ends the series, after which the library can be left.
  VDCancel();
}

TEST_F(StepExports, APlateThatCannotRecordStepsGivesMinusSix) {
  for (const TPlateModel model : {TPlateModel::Drovan, TPlateModel::Veska}) {
    SCOPED_TRACE(CodeOf(model));
    // Only the model is changed, without opening another plate, because the refusal comes before
    // anything is read.
    ConnectedPlate.Model = model;  // the multiplexer does not scan
    EXPECT_EQ(Step(true), -6);
    EXPECT_TRUE(Idle) << "nothing started";
  }
  // Puts the model back, so that the end of the test closes the plate that was really opened.
  ConnectedPlate.Model = kMelka;
}

TEST_F(StepExports, ACancelDuringTheContactWaitPutsTheOptionsBack) {
  // With no load on the plate the wait for contact cannot end by itself; only the cancel ends it.
  Shows(Picture({}));
  DisplayOptions.OptGaitLine = 1;
  DisplayOptions.OptMaxLine = 1;
  DisplayOptions.OptDistribution = 1;
  DisplayOptions.OptMaxTrace = 1;
  DisplayOptions.OptCopTrace = 1;
  DisplayOptions.OptFullCells = 0;
  Positioner = 2;
  // The options as they must be afterwards: all as set above except OptFullCells, which goes in as
  // 0 and is 1 after the call.
  TDisplayOptions expected = DisplayOptions;
  expected.OptFullCells = 1;
  HostCancelsAfter(host_, 100);
  EXPECT_EQ(Step(true), -9);
  // Compares the whole structure, so a change to an option that is not set above is noticed too.
  EXPECT_EQ(std::memcmp(&DisplayOptions, &expected, sizeof expected), 0);
  EXPECT_EQ(Positioner, 2);
  EXPECT_TRUE(Idle);
  EXPECT_EQ(Steps().recordCount(), 0);
}

TEST_F(StepExports, ARefusedFirstDialogLeavesTheSeriesOpen) {
  Shows(Picture({}));
  // Answers the modal dialog in place of a user; without it the call would wait for a click.
  testing::ModalAnswers answers;
  answers.click("btnCancel");
  const TickingClock clock;
  EXPECT_EQ(VDCreateStepDyn(true, 70, nullptr, nullptr, false), -1);
  EXPECT_EQ(answers.seen().size(), 1u);
  EXPECT_FALSE(ParamDynForm()->chkVideo->isVisibleTo(ParamDynForm())) << "no video box";
  EXPECT_FALSE(Idle) << "the host's cancel ends the series";
  // The refused dialog has left Idle false, so VDExit gives 1 only after this cancel.
  VDCancel();
  EXPECT_EQ(VDExit(), 1);
}

// The operation numbers as used here: 0 deletes the step, 1 makes it a right foot, 2 a left foot,
// 3 loads it as the current acquisition, and 4, in the next test, merges two steps. Foot 1 is the
// left one, foot 2 the right one.
TEST_F(StepExports, TheFootOperationsAndTheStepLoad) {
  const int32_t right = StoreStep(2, 8, 5, 15, 90);
  // The step is put into the table directly, so the type, image size and plate that a recording
  // would have left in the current acquisition are set by hand.
  Acqui().TypeAcq = TAcqType::TwoFeet;
  Acqui().DimImage = kSensors;
  ASSERT_TRUE(Acqui().Plate.LoadById(CodeOf(kMelka), DataModule->TPla));
  EXPECT_EQ(VDModifyStepDyn(1, right, nullptr), 1);
  EXPECT_EQ(StepField(right, "Pied").asInt(), 2) << "already right";
  EXPECT_EQ(VDModifyStepDyn(2, right, nullptr), 1);
  EXPECT_EQ(StepField(right, "Pied").asInt(), 1);
  EXPECT_EQ(VDModifyStepDyn(1, right + 40, nullptr), -1) << "no such step";
  EXPECT_EQ(VDModifyStepDyn(9, right, nullptr), -1) << "no such operation";

  ASSERT_EQ(VDModifyStepDyn(3, right, nullptr), 1);
  EXPECT_EQ(Acqui().NbImages, 8);
  EXPECT_EQ(Acqui().Foot, 1);
  // Ten results for 8 images: the two maximum images have theirs as well.
  EXPECT_EQ(Acqui().Results.size(), 10u) << "the results follow the loaded step";
  EXPECT_EQ(VDModifyStepDyn(0, right, nullptr), 1);
  EXPECT_EQ(VDModifyStepDyn(3, right, nullptr), -1) << "deleted";
}

TEST_F(StepExports, AMergeOfALeftAndARightStepIsATwoFeetRecord) {
  const int32_t left = StoreStep(1, 8, 5, 15, 60);
  const int32_t right = StoreStep(2, 8, 25, 35, 120);
  Acqui().TypeAcq = TAcqType::TwoFeet;
  Acqui().DimImage = kSensors;
  ASSERT_TRUE(Acqui().Plate.LoadById(CodeOf(kMelka), DataModule->TPla));
  const int32_t key = VDModifyStepDyn(4, left, &right);
  ASSERT_GE(key, 1);
  ASSERT_EQ(VDLoadData(key, nullptr), 8);
  EXPECT_EQ(VDType(key), 1);
  // The filled half of each step, four images, makes one half of the merged record, so the right
  // foot starts at image 4. The larger maximum, 120, is brought to 255, and 60 by the same factor
  // of 2.125 to 127.5, rounded to 128.
  EXPECT_EQ(Acqui().Images[10 * kStepSide + 5], 128) << "the first step on the left, rescaled";
  EXPECT_EQ(Acqui().Images[4 * kSensors + 10 * kStepSide + 25], 255) << "the second on the right";

  const int rows = DataRows();
  // A null second key and a key that is not in the table are both refused, and the row count below
  // shows that no half-made record stays behind.
  EXPECT_EQ(VDModifyStepDyn(4, left, nullptr), -1);
  const int32_t missing = right + 50;
  EXPECT_EQ(VDModifyStepDyn(4, left, &missing), -1);
  const auto& asked = home_.responder.asked();
  ASSERT_EQ(asked.size(), 2u);
  // The text is compared to the letter, with #10#13 as plain characters and not as a line break.
  EXPECT_EQ(asked[1].text, "Unable to find 2nd record#10#13 Enregistrement 2 introuvable");
  EXPECT_EQ(DataRows(), rows);
}

TEST_F(StepExports, OneFootIsKeptWithItsShareOfTheWeight) {
  // The left foot carries twice the right foot's load.
  const Bytes feet = Picture({{10, 29, 3, 12, 120}, {10, 29, 27, 36, 60}});
  const int32_t key = Store(0, 1, feet);
  ASSERT_EQ(VDLoadData(key, nullptr), 1);
  // Spoils the images and the foot in memory, so that the call with 0 has something to undo.
  Acqui().Images.assign(kSensors, 0);  // an edit in memory
  Acqui().Foot = 2;
  EXPECT_EQ(VDRecupOneFoot(0), 1);
  EXPECT_EQ(Acqui().Images, feet) << "reloaded";
  EXPECT_EQ(Acqui().Foot, 0);

  // A foot ten columns wide is centred on the 40 columns by starting at (40 - 10) / 2 = 15. The
  // loads are as 120 to 60, so the left foot keeps two thirds of 70, about 46.67, and the right
  // one 23.33.
  const struct {
    uint8_t foot;
    Bytes kept;
    double poids;
  } cases[] = {
      {1, Picture({{10, 29, 15, 24, 120}}), 70 * 2.0 / 3},
      {2, Picture({{10, 29, 15, 24, 60}}), 70 * 1.0 / 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.foot});
    // The second case runs on what the first has left, yet expects a third of 70 and not of 46.67:
    // each call has to start from the stored record.
    EXPECT_EQ(VDRecupOneFoot(c.foot), 1);
    EXPECT_EQ(Acqui().Foot, c.foot);
    EXPECT_EQ(Acqui().Images, c.kept) << "the other half cleared, the foot centred";
    EXPECT_NEAR(Acqui().Poids, c.poids, 0.01);
  }
}

TEST_F(StepExports, BothStepsAreIsolatedAndThenTheStoredImagesComeBack) {
  // Each step shows a foot on either half of the plate.
  const Bytes image = Picture({{10, 29, 3, 12, 120}, {10, 29, 27, 36, 60}});
  Bytes stream;
  // Six images for a count of 4: the last two take the place of the maximum images.
  for (int k = 0; k < 6; ++k) stream.insert(stream.end(), image.begin(), image.end());
  const int32_t key = Store(1, 4, stream);
  ASSERT_EQ(VDLoadData(key, nullptr), 4);
  // Copied before the isolation changes the images in place, to compare with after the return to
  // 0.
  const Bytes stored = Acqui().Images;
  EXPECT_EQ(VDManageGlobalFoot(1), 1);
  // Images 0 and 1 are the left step, 2 and 3 the right one. Each keeps only its own half of the
  // plate, moved from columns 3 to 12 or 27 to 36 to columns 15 to 24.
  EXPECT_EQ(Images(0, 1), Picture({{10, 29, 15, 24, 120}})) << "the left step alone, centred";
  EXPECT_EQ(Images(2, 1), Picture({{10, 29, 15, 24, 60}})) << "the right step alone, centred";
  EXPECT_EQ(VDManageGlobalFoot(0), 1);
  EXPECT_EQ(Acqui().Images, stored);
}

TEST_F(StepExports, AnIntermediateSequenceIsStoredAndTheAcquisitionHeldStays) {
  Bytes stream;
  for (int k = 0; k < 22; ++k) {
    Bytes image = Picture({{10, 29, 15, 24, 255}});
    // Sensor 0 lies outside the foot and carries the image number from 1, so the order can be read
    // back from the stored sequence. The foot is already at 255, so stretching the values to the
    // full range would not alter these marks.
    image[0] = static_cast<uint8_t>(k + 1);
    stream.insert(stream.end(), image.begin(), image.end());
  }
  const int32_t key = Store(1, 20, stream);
  ASSERT_EQ(VDLoadData(key, nullptr), 20);
  const Bytes held = Acqui().Images;
  int32_t count = 0;
  int32_t duration = 0;
  // The ranges count from 0 within each foot and include both ends: four images of the left, 2 to
  // 5, and four of the right, 3 to 6. With two empty images between them that makes 10.
  const int32_t seq = VDCreateIntermediateSeq(2, 5, 3, 6, &count, &duration);
  ASSERT_GT(seq, key);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(duration, 333) << "10 images of 33.3 ms, truncated";
  EXPECT_EQ(Acqui().IdAcq, key);
  EXPECT_EQ(Acqui().Images, held);

  const int rows = DataRows();
  // Each foot has ten images, 0 to 9, so -1 and 10 lie just outside. The -7 shows that a refusal
  // leaves the host's count alone.
  for (const auto& range : {std::vector<int32_t>{-1, 5, 3, 6}, std::vector<int32_t>{2, 5, 3, 10}}) {
    count = -7;
    EXPECT_EQ(VDCreateIntermediateSeq(range[0], range[1], range[2], range[3], &count, &duration),
              -1);
    EXPECT_EQ(count, -7);
  }
  EXPECT_EQ(DataRows(), rows) << "nothing stored";

  ASSERT_EQ(VDLoadData(seq, nullptr), 10);
  EXPECT_EQ(VDType(seq), 1);
  // Left images 2 to 5 carry the marks 3 to 6. The right foot begins at image 10 of the stream, so
  // its images 3 to 6 are 13 to 16, with the marks 14 to 17.
  const std::vector<int> expected = {3, 4, 5, 6, 0, 0, 14, 15, 16, 17};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(Acqui().Images[k * kSensors], expected[k]) << k;
}

TEST_F(StepExports, ASeriesOfStepsOnTheSimulatedPlateEndsInATwoFeetRecord) {
  ASSERT_EQ(VDStartAcqContinue(), 1);
  testing::ModalAnswers answers;
  answers.click("btnOK");
  ParamDynForm()->cbType->setCurrentIndex(0);  // 30 images a second, 1 s a foot
  const TickingClock clock;
  std::vector<int32_t> keys;
  for (int k = 0; k < 3; ++k) {
    Records list;
    uint8_t foot = 0;
    // Only the first step passes true, and it alone opens the dialog; the next two record with the
    // settings accepted there.
    const int32_t key = VDCreateStepDyn(k == 0, 70, &foot, &list, false);
    ASSERT_GE(key, 1);
    keys.push_back(key);
    // 30 images for the foot and an empty half of 30 make 60; the stored data has the two maximum
    // images on top, hence 62.
    EXPECT_EQ(StepField(key, "NbImages").asInt(), 60);
    EXPECT_EQ(StepField(key, "Data").asBytes().size(), 62u * kSensors);
    EXPECT_EQ(list.size(), 30u);
    // Images without contact may occur in a step, so one record with a surface and pressures is
    // enough.
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const TZoneResultRec& r) {
      return r.Surface > 0 && r.PMax > 0 && r.PMoy > 0;
    }));
  }
  EXPECT_EQ(answers.seen().size(), 1u) << "the dialog of the first step only";
  EXPECT_EQ(std::set<int32_t>(keys.begin(), keys.end()).size(), 3u);
  VDCancel();

  // The side found while recording is not relied on: the first step is made the left one before it
  // is merged with the third.
  ASSERT_EQ(VDModifyStepDyn(2, keys[0], nullptr), 1);  // the first step is the left one
  const int32_t merged = VDModifyStepDyn(4, keys[0], &keys[2]);
  ASSERT_GE(merged, 1);
  EXPECT_GE(VDLoadData(merged, nullptr), 2);
  EXPECT_EQ(VDType(merged), 1);
  EXPECT_EQ(VDGetFreq(merged), 30);
  // Ends the continuous acquisition begun at the top of the test, after the merged record has been
  // read.
  EXPECT_EQ(VDStopAcqContinue(), 1);
}

// Needs no started library, so it does not use the fixture. The names are looked up as plain text,
// so an export that lost its C linkage would no longer be found even though the tests above still
// link.
TEST(StepExportNames, EveryNameResolvesInTheSharedLibrary) {
  // RTLD_NOW resolves every function at once, so an undefined one fails here and not at its first
  // call; RTLD_LOCAL keeps the symbols of this copy from the rest of the test program.
  void* library = dlopen(VARDBOX_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name : {"VDCreateStepDyn", "VDModifyStepDyn", "VDRecupOneFoot",
                           "VDManageGlobalFoot", "VDCreateIntermediateSeq"}) {
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  }
  dlclose(library);
}

}  // namespace
}  // namespace vardbox

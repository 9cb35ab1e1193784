// The walkway exports on the simulated walkway of three modules, with a fake clock:
// recording a pass into the step store, its pictures, and the results of stored walks.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QImage>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/acquisition.h"
#include "acquisition/current_acquisition.h"
#include "acquisition/walkway_acquisition.h"
#include "exports/tests/walkway_library_fixture.h"
#include "forms/param_dyn_form.h"
#include "forms/tests/modal_answers.h"
#include "maintenance/schema/test_database.h"
#include "plates/connected_plate.h"
#include "plates/usb_protocol.h"
#include "platform/clock.h"
#include "platform/db/table.h"
#include "platform/paint_box.h"
#include "results/tests/walkway_fixture.h"
#include "settings/data_module.h"
#include "settings/display_options.h"
#include "settings/drawing_state.h"
#include "settings/library_state.h"
#include "settings/tests/library_home.h"
#include "simulators/simulated_walkway.h"
#include "vardbox.h"

namespace vardbox {
namespace {

using testing::TDrawnWalk;
using testing::TFootprint;
using testing::WalkStep;

// Runs the exported walkway calls against a simulated plate and checks return codes, stored rows,
// result lists and pictures. A walk comes from one of three helpers: Pass records into the step
// store, StoredWalk records into Data, and Store writes a drawn walk into Data without recording.
// The exports then leave their calculation in CurrentWalk and the loaded images in CurrentAcqui,
// which the tests read directly. Both are shared by the whole library, so the order of calls
// within a test matters: some exports take no key and answer for whatever walk is current.
constexpr const char* kAlias = "VARDWALKDR";
constexpr uint8_t kWalkwayType = 5;

// A walkway whose status the test writes: the count it reports at each poll.
class CountingWalkway : public simulators::SimulatedWalkway {
 public:
  // Polls before the count starts rising by one a poll; a negative value never rises.
  // `cancelAt`: the host cancels at that poll.
  CountingWalkway(int riseAfter, int cancelAt = -1) : riseAfter_(riseAfter), cancelAt_(cancelAt) {}
  int polls = 0;

 protected:
  bool AnswerIn(PlatePipe pipe, const UsbRequest& request, std::span<uint8_t> reply) override {
    // The simulated walkway answers first, so its own state moves on and the reply holds its real
    // image count before the bytes are replaced below.
    const bool ok = SimulatedWalkway::AnswerIn(pipe, request, reply);
    if (request.code != kRequestWalkwayStatus || reply.size() != 4) return ok;
    // Counted before the comparison, so a cancelAt of 10 means the tenth status poll. VDCancel
    // then runs inside the library's own wait, as a host's cancel would.
    ++polls;
    if (polls == cancelAt_) VDCancel();
    const uint16_t target = reply[2] | (reply[3] << 8);  // what the walkway itself has
    // With riseAfter 3990, poll 3990 still reports 0, poll 3991 reports 1 and poll 4000 reports
    // 10. A negative value keeps the count at 0 for good.
    int count = riseAfter_ < 0 ? 0 : std::max(polls - riseAfter_, 0);
    // Holds the count to what the walkway itself has, so the library isn't told of images that
    // can't be read. The floor of 1 lets a first image be reported while the walkway's own count
    // is still 0.
    count = std::min<int>(count, std::max<int>(target, 1));
    reply[0] = 1;
    reply[1] = 0;
    // Low byte first, matching the way target was read: 300 goes out as 44, then 1.
    reply[2] = static_cast<uint8_t>(count);
    reply[3] = static_cast<uint8_t>(count >> 8);
    return ok;
  }

 private:
  int riseAfter_;
  int cancelAt_;
};

class WalkwayExports : public testing::WalkwayLibraryTest {
 protected:
  WalkwayExports() : WalkwayLibraryTest(kAlias) {}

  // The pictures written to the working folder land in the home folder.
  void SetUp() override {
    WalkwayLibraryTest::SetUp();
    oldFolder_ = std::filesystem::current_path();
    // The working folder belongs to the whole process. Exports that write a bare file name such as
    // _system.bmp would otherwise leave it wherever the tests were started.
    std::filesystem::current_path(home_.folder());
  }
  void TearDown() override {
    // Put back while home_ still exists, so that the next test doesn't start in this test's
    // folder.
    std::filesystem::current_path(oldFolder_);
    WalkwayLibraryTest::TearDown();
  }

  // VDSetParamAcq (5, 3, 100), then a pass of 70 kg without the dialog.
  int32_t Pass(TDrResultList* left = nullptr, TDrResultList* right = nullptr) {
    // The fake clock stands in during the recording, so the three seconds and the waits around
    // them take no real time. It ends with the helper, and tests that measure elapsed time
    // therefore create their own.
    const platform::FakeClock clock;
    VDSetParamAcq(kWalkwayType, 3, 100);
    return VDCreateWalkDR(1, 70, left, right, 1);
  }

  // The simulated three-second walk (4 steps, left first) stored in Data: its key.
  int32_t StoredWalk() {
    const platform::FakeClock clock;
    // Asked for as type 1, yet on a walkway the record is stored with type 5, the same value as
    // kWalkwayType. VDCreate writes to Data, while Pass writes to the step store.
    VDSetParamAcq(1, 3, 100);
    return VDCreate(1, 70, nullptr, true, false);
  }

  // A walk drawn as rectangles, stored as a Data walkway record: its key.
  int32_t Store(const TDrawnWalk& walk) {
    // Built in a local object and not in CurrentAcqui, so storing a walk doesn't change the loaded
    // measurement. An export has to load the record by its key.
    TAcqui a;
    a.TypeAcq = TAcqType::Walkway;
    a.Plate = ConnectedPlate;
    a.DimImage = a.Plate.SensorCount;
    a.NbImages = static_cast<uint16_t>(walk.Images());
    a.Images = walk.Bytes();
    a.Frequence = 100;
    a.Poids = 70;
    return a.AppendToDB(DataModule->TAcq);
  }

  int TmpStepRows() { return DataModule->tTmpStep.recordCount(); }

  std::filesystem::path oldFolder_;
};

// Picks the items of one type out of a mixed result list, in their order, and drops the others.
// Comparing its size with the list's own shows whether the list holds that type alone.
template <class T>
std::vector<T> Of(const TDrResultList& list) {
  std::vector<T> items;
  for (const auto& item : list) {
    if (const T* p = std::get_if<T>(&item)) items.push_back(*p);
  }
  return items;
}

// --- Recording a pass ---

TEST_F(WalkwayExports, APassIsKeptInTheStepStoreWithTheSeriesOfBothFeet) {
  TDrResultList left, right;
  const int32_t key = Pass(&left, &right);
  ASSERT_GE(key, 1);
  EXPECT_TRUE(Idle);
  EXPECT_EQ(TmpStepRows(), 1);
  ASSERT_TRUE(CurrentWalk);
  EXPECT_EQ(CurrentWalk->IdAcq, key);
  const TDrResults& r = CurrentWalk->DrResults;
  EXPECT_EQ(r.StepCount, 4);
  ASSERT_EQ(left.size(), r.ImageResults.size()) << "one record per image result";
  ASSERT_EQ(right.size(), r.ImageResults.size());
  EXPECT_EQ(Of<TDrResultRec>(left).size(), left.size()) << "records only";
  // The left list is step 0 with step 2, the right one step 1 with step 3.
  const TImgRes& img = r.ImageResults[r.E[kWalkFirstImage + 2] + 5];
  EXPECT_FLOAT_EQ(std::get<TDrResultRec>(left[r.E[kWalkFirstImage + 2] + 5]).F0,
                  img.StepSurface[0] + img.StepSurface[2]);
  // The copy in the current acquisition answers to no Data key: keyed exports reload.
  EXPECT_EQ(CurrentAcqui->IdAcq, 0);
  EXPECT_TRUE(CurrentAcqui->Loaded);
  // Three seconds at 100 images a second.
  EXPECT_EQ(CurrentAcqui->NbImages, 300);
}

TEST_F(WalkwayExports, ACancelledDialogLeavesNoWalkwayObject) {
  // The answer is queued before the call because the dialog is modal: VDCreateWalkDR doesn't
  // return until it has been closed.
  testing::ModalAnswers answers;
  answers.click("btnCancel");
  const platform::FakeClock clock;
  // The last argument 0 asks for the dialog; Pass gives 1 and records at once.
  EXPECT_EQ(VDCreateWalkDR(1, 70, nullptr, nullptr, 0), 0);
  // No answer left over proves that the dialog was really shown and the result 0 came from its
  // button.
  EXPECT_EQ(answers.unanswered(), 0);
  EXPECT_EQ(CurrentWalk, nullptr);
  EXPECT_TRUE(ParamDynForm()->chkVideo->isEnabled()) << "the video box is given back";
  EXPECT_TRUE(Idle);
  EXPECT_EQ(TmpStepRows(), 0);
}

TEST_F(WalkwayExports, TheWaitEndsOnTheHostsCancelOrAStuckCountAfter200Seconds) {
  struct Case {
    const char* name;
    int riseAfter, cancelAt;
    int32_t result;
    uint32_t leastMs, mostMs;
  };
  // Columns are riseAfter, cancelAt, the expected result and the bounds of the elapsed time in
  // milliseconds. The third case starts counting just before the limit and must last beyond 200 s
  // and still succeed, so the limit alone doesn't end a wait in which images keep coming.
  for (const Case c : {Case{"the host cancels", -1, 10, -3, 0, 5000},
                       Case{"the count stands still", -1, -1, -3, 200000, 205000},
                       Case{"images still arriving after 200 s", 3990, -1, 1, 200000, 300000}}) {
    // A new device for each case starts its polls at zero. ConnectedPlate owns it, and the pointer
    // stays good until the next Use.
    auto* device = Use(std::make_unique<CountingWalkway>(c.riseAfter, c.cancelAt));
    const platform::FakeClock clock;
    VDSetParamAcq(kWalkwayType, 3, 100);
    // The cases share one database, so a pass stored by one case is still there for the next; rows
    // are compared with this count and not with zero.
    const int rowsBefore = TmpStepRows();
    const uint32_t start = clock.now();
    const int32_t result = VDCreateWalkDR(1, 70, nullptr, nullptr, 1);
    if (c.result > 0) {
      EXPECT_GE(result, 1) << c.name;
      EXPECT_EQ(TmpStepRows(), rowsBefore + 1) << c.name;
    } else {
      EXPECT_EQ(result, c.result) << c.name;
      EXPECT_EQ(TmpStepRows(), rowsBefore) << c.name << ": nothing stored";
    }
    EXPECT_GE(clock.now() - start, c.leastMs) << c.name << " after " << device->polls << " polls";
    EXPECT_LE(clock.now() - start, c.mostMs) << c.name;
    EXPECT_TRUE(Idle) << c.name;
    // The responder keeps its requests for the whole test, so this also covers the earlier cases.
    EXPECT_TRUE(Messages().empty()) << c.name << ": no message";
  }
}

// --- Results of stored walks ---

TEST_F(WalkwayExports, OneStepGivesMinusOneForEveryIndex) {
  const int32_t key = Store(TDrawnWalk(100, {WalkStep(0, 0)}));
  ASSERT_GE(key, 1);
  uint8_t first = 0;
  int32_t steps = 0;
  ASSERT_EQ(VDGetSummaryDRCalculation(key, &first, &steps), 1);
  ASSERT_EQ(steps, 1);
  // Covers the whole walk (0), the per-step and summary results (negative), single images
  // (positive), a negative number with no result of its own (-9), and 101, which lies past results
  // 0 to 100 of a 100-image walk. With a single step, -1 comes before any difference between
  // these.
  for (int32_t index : {0, -1, -2, -3, -4, -5, -9, 1, 50, 101}) {
    TDrResultList list;
    EXPECT_EQ(VDResultDR(key, index, 0, &list), -1) << "index " << index;
    EXPECT_TRUE(list.empty()) << "index " << index;
  }
}

TEST_F(WalkwayExports, EachIndexAppendsItsRecords) {
  const int32_t key = StoredWalk();
  ASSERT_GE(key, 1);
  uint8_t first = 0;
  int32_t steps = 0;
  ASSERT_EQ(VDGetSummaryDRCalculation(key, &first, &steps), 1);
  ASSERT_EQ(steps, 4);
  EXPECT_EQ(first, 1);
  // Taken after the summary call has filled CurrentWalk. It refers into that object, so the checks
  // below keep to the same key; a call that replaced the walk would leave it dangling.
  const TDrResults& r = CurrentWalk->DrResults;
  const auto result = [&](int32_t index, int32_t step, TDrResultList& list) {
    return VDResultDR(key, index, step, &list);
  };
  {
    // VDResultDR appends and doesn't clear, so each block starts with a list of its own.
    TDrResultList list;
    ASSERT_EQ(result(0, 0, list), 1);
    EXPECT_EQ(list.size(), r.ImageResults.size()) << "index 0: the whole walk";
  }
  {
    TDrResultList list;
    ASSERT_EQ(result(-1, 1, list), 1);
    // The end image belongs to the step, hence the + 1: a step from image 10 to image 50 gives 41
    // records.
    EXPECT_EQ(list.size(), std::size_t(r.E[kWalkEndImage + 1] - r.E[kWalkFirstImage + 1] + 1))
        << "index -1: first to end image, both included";
  }
  {
    TDrResultList list;
    ASSERT_EQ(result(60, 0, list), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FLOAT_EQ(std::get<TDrResultRec>(list[0]).F0, r.ImageResults[60].StepSurface[0]);
    EXPECT_EQ(result(60, 4, list), -2) << "past the last step";
    EXPECT_EQ(result(0, 4, list), -2);
    EXPECT_EQ(result(-1, -1, list), -2) << "a negative step";
    EXPECT_EQ(list.size(), 1u) << "nothing appended on -2";
  }
  {
    TDrResultList list;
    ASSERT_EQ(result(-3, 0, list), 1);
    const std::vector<int32_t> values = Of<int32_t>(list);
    ASSERT_EQ(values.size(), 18u) << "the summary: 18 values of 4 bytes";
    // The step time in milliseconds, the same 550 that the walk table holds for the left foot.
    EXPECT_EQ(values[0], 550);
    EXPECT_EQ(values[12], 320) << "step length, left";
  }
  {
    TDrResultList list;
    ASSERT_EQ(result(-4, 0, list), 1);
    ASSERT_EQ(Of<int32_t>(list).size(), 2u);
    // One step every 550 ms is 60000 / 550 = 109.09 steps a minute, handed over as the whole
    // number 10909.
    EXPECT_EQ(Of<int32_t>(list)[1], 10909) << "cadence x 100";
  }
  {
    TDrResultList differences, ratios;
    ASSERT_EQ(result(-2, 0, differences), 1);
    ASSERT_EQ(result(-5, 0, ratios), 1);
    ASSERT_GT(differences.size(), 1u);
    EXPECT_EQ(ratios.size(), differences.size() + 1) << "a last record of the means";
  }
}

TEST_F(WalkwayExports, APassAndARecordOfTheSameNumberKeepTheirOwnResults) {
  // Data record 1 is a two-step walk; step-store pass 1 the simulated four-step one.
  const int32_t key = Store(TDrawnWalk(200, {WalkStep(0, 0), WalkStep(1, 55)}));
  // Both numbers must be 1, or the test wouldn't show that the two stores are kept apart.
  ASSERT_EQ(key, 1);
  const int32_t pass = Pass();
  ASSERT_EQ(pass, 1);
  // Makes the pass the current walk, so the summary call that follows meets results already
  // computed under the number 1, but for the other store.
  ASSERT_EQ(VDDrawWalkDR(pass, 0, 1, 0), 1);
  EXPECT_EQ(CurrentWalk->DrResults.StepCount, 4);
  uint8_t first = 0;
  int32_t steps = 0;
  ASSERT_EQ(VDGetSummaryDRCalculation(1, &first, &steps), 1);
  EXPECT_EQ(steps, 2) << "record 1's own steps, not the pass's";
  TDrResultList list;
  ASSERT_EQ(VDResultDR(1, 0, 0, &list), 1);
  // One record for each of the 200 images and one more.
  EXPECT_EQ(list.size(), 201u);
}

TEST_F(WalkwayExports, TheCentreOfAStepInAnImage) {
  const int32_t key = Store(TDrawnWalk(200, {WalkStep(0, 0), WalkStep(1, 55)}));
  TDrResultList list;
  // VDGetCgCoordDR takes no record key and reads the current walk, so the record has to be made
  // current first.
  ASSERT_EQ(VDResultDR(key, 0, 0, &list), 1);
  // Odd starting values, to show that a refused call leaves the host's variables as they were.
  float x = 123, y = 456;
  EXPECT_EQ(VDGetCgCoordDR(0, 10, 1, &x, &y), -3) << "step 1 has no pressure in image 10";
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 456);
  EXPECT_EQ(VDGetCgCoordDR(0, 10, 2, &x, &y), -2);
  // A walk of 200 images has results 0 to 200, so 201 is the first number outside them.
  EXPECT_EQ(VDGetCgCoordDR(0, 201, 0, &x, &y), -1);
  ASSERT_EQ(VDGetCgCoordDR(0, 10, 0, &x, &y), 1);
  // Columns 6..31 and lines 20..27: the centre at column 19, line 24 (+ 0.5 each).
  const float pitch = TDrawnWalk::kPitch;
  // The plate is 192 columns by 64 lines, so its centre is at 96 and 32. That puts x at -77
  // pitches, left of the centre, and y at +8 pitches, above it. One pitch of tolerance takes up
  // the half cells.
  EXPECT_NEAR(x, (19.0f - 96.0f) * pitch, pitch) << "from the plate's centre, in mm";
  EXPECT_NEAR(y, (32.0f - 24.0f) * pitch, pitch) << "lines count upwards from the centre";
}

TEST_F(WalkwayExports, WithoutAWalkwayObjectThereIsNoCentre) {
  CurrentWalk.reset();
  float x = 0, y = 0;
  EXPECT_EQ(VDGetCgCoordDR(0, 0, 0, &x, &y), -1);
}

TEST_F(WalkwayExports, TwoStepsBecomeATwoFeetRecordLeftStepFirst) {
  // The right foot first: step 0 of 42 images (loaded in 41, its end image one past),
  // then the left foot, step 1, of 30.
  TFootprint right = WalkStep(0, 0, true);
  // In the drawn walk endImage is one past the last loaded image: images 0 to 40 carry load, and
  // the walk table counts 0 to 41, which makes 42.
  right.endImage = 41;
  TFootprint leftStep = WalkStep(1, 50, true);
  // Loaded from image 50 to 78, which is 29 images, or 30 with the end image.
  leftStep.endImage = 79;
  const int32_t key = Store(TDrawnWalk(150, {right, leftStep}));
  uint8_t first = 0;
  int32_t steps = 0;
  ASSERT_EQ(VDGetSummaryDRCalculation(key, &first, &steps), 1);
  ASSERT_EQ(steps, 2);
  // 2 means that the walk begins with the right foot; the simulated walk, left first, gives 1.
  ASSERT_EQ(first, 2);
  const TWalkTable e = CurrentWalk->DrResults.E;
  ASSERT_EQ(e[kWalkEndImage] - e[kWalkFirstImage] + 1, 42);
  ASSERT_EQ(e[kWalkEndImage + 1] - e[kWalkFirstImage + 1] + 1, 30);

  EXPECT_EQ(VDConvertTenD(key, 0, 5), -2) << "no step 5";
  EXPECT_EQ(VDConvertTenD(key, -1, 0), -2);
  // Step 0 is the right foot here, so the conversion has to order the halves by foot and not by
  // the order of the arguments.
  const int32_t tenD = VDConvertTenD(key, 0, 1);
  ASSERT_GT(tenD, key);
  ASSERT_GT(LoadCurrentAcqui(tenD), 0);
  const TAcqui& a = *CurrentAcqui;
  EXPECT_EQ(a.TypeAcq, TAcqType::TwoFeet);
  // 64 x 64 sensors for one foot, against 192 x 64 = 12288 for an image of the whole walkway.
  EXPECT_EQ(a.DimImage, 4096);
  // Both halves get the length of the longer step: 2 x 42. The shorter one is filled up with empty
  // images.
  EXPECT_EQ(a.NbImages, 84);
  const auto loaded = [&](int image) {
    for (uint8_t v : a.Image(image))
      if (v != 0) return true;
    return false;
  };
  // First half: the left step's 29 loaded images, then empty ones up to 42.
  EXPECT_TRUE(loaded(0));
  EXPECT_TRUE(loaded(28));
  for (int k = 29; k < 42; ++k) EXPECT_FALSE(loaded(k)) << "image " << k;
  EXPECT_TRUE(loaded(42)) << "second half: the right step";
  // The second half starts at 42, so the right step's last loaded image, 40, lands at 82 and its
  // end image at 83.
  EXPECT_TRUE(loaded(82));
  EXPECT_FALSE(loaded(83)) << "its end image, one past its last loaded one";
}

// --- Pictures ---

TEST_F(WalkwayExports, TheFootPictureTakesImagesOneToTheMaximumImage) {
  const int32_t key = StoredWalk();
  ASSERT_GE(key, 1);
  // The image number counts from 1 here and n + 1 stands for the maximum image, so with 300 images
  // the valid range is 1 to 301.
  const int n = CurrentAcqui->NbImages;
  EXPECT_EQ(VDDrawDRFoot(key, n + 1, 0, 1, 0), 1) << "the maximum image";
  EXPECT_EQ(VDDrawDRFoot(key, 0, 0, 1, 0), -5);
  EXPECT_EQ(VDDrawDRFoot(key, n + 2, 0, 1, 0), -5);
  EXPECT_EQ(VDDrawDRFoot(key, 1, 0, 4, 0), 1) << "mode 4 draws nothing and succeeds";
  const int32_t staticKey = [] {
    TAcqui s;
    s.TypeAcq = TAcqType::Static;
    s.Plate = ConnectedPlate;
    s.DimImage = s.Plate.SensorCount;
    s.NbImages = 1;
    s.Images.assign(2 * s.DimImage, 0);
    return s.AppendToDB(DataModule->TAcq);
  }();
  // The record exists but isn't a walkway one, which gives -4; a key without a record gives -3.
  EXPECT_EQ(VDDrawDRFoot(staticKey, 1, 0, 1, 0), -4);
  EXPECT_EQ(VDDrawDRFoot(9999, 1, 0, 1, 0), -3);
}

TEST_F(WalkwayExports, TheDatedFootPictureIsNamedFromTheHostsKeys) {
  const int32_t key = StoredWalk();
  ASSERT_GE(key, 1);
  struct Case {
    const char* patient;
    const char* measure;
    const char* part;
  };
  // A key that isn't a plain number becomes 00 in the file name, so "../x" can't add a folder to
  // the path. Each part of the name is replaced on its own: "4" stays beside a refused "1/2".
  for (const Case c : {Case{"12", "345", "_12_345_L.bmp"}, Case{"../x", "7", "_00_7_L.bmp"},
                       Case{"4", "1/2", "_4_00_L.bmp"}}) {
    home_.write("Vardbox.ini", std::string("[PLATE]\nInterface=USB\nNAME=DROVAN\nTransport=simulated\n") +
                                   "[Main]\nPatId=" + c.patient + "\nMesId=" + c.measure + "\n");
    // The name carries the minute of the drawing. The time is read before and after the call, and
    // either is accepted, in case the minute changes in between.
    const QString before = QDateTime::currentDateTime().toString("yyMMdd_HHmm");
    ASSERT_EQ(VDDrawDRFoot(key, 20, 0, 1, 3), 1) << c.part;
    const QString after = QDateTime::currentDateTime().toString("yyMMdd_HHmm");
    const std::string name = Drawing.DrawFileName;
    EXPECT_TRUE(name == before.toStdString() + c.part || name == after.toStdString() + c.part)
        << name;
    EXPECT_TRUE(std::filesystem::exists(name)) << name;
    EXPECT_FALSE(std::filesystem::exists("_system.bmp")) << "the drawing is gone";
    EXPECT_FALSE(Drawing.DrawToFile);
    EXPECT_EQ(name.find('/'), std::string::npos) << "nothing of the keys leaves the folder";
    std::filesystem::remove(name);
  }
  EXPECT_EQ(Drawing.DrawRect.Right, 400) << "the rectangle stays 400 x 400";
}

TEST_F(WalkwayExports, ThePhaseChartGoesToTheHomeFolderOrTheWindow) {
  const int32_t key = StoredWalk();
  ASSERT_GE(key, 1);
  // Removes any earlier chart, so the file found below must come from the call with mode 1.
  std::filesystem::remove(home_.folder() / "_bGraph.bmp");
  EXPECT_EQ(VDDisplayDRPhases(box_.get(), 0, 0, 384, 128, key, 2), -1);
  EXPECT_EQ(VDDisplayDRPhases(nullptr, 0, 0, 384, 128, key, 0), -2);
  EXPECT_EQ(VDDisplayDRPhases(box_.get(), 0, 0, 384, 128, key, 1), 1);
  EXPECT_TRUE(std::filesystem::exists(home_.folder() / "_bGraph.bmp"));
  EXPECT_FALSE(Drawing.DrawToFile);
  EXPECT_EQ(QImage(QString::fromStdString((home_.folder() / "_bGraph.bmp").string())).width(), 384);
  EXPECT_EQ(VDDisplayDRPhases(box_.get(), 0, 0, 384, 128, 9999, 1), -1) << "no such record";
  // The flag must also be cleared when the call fails, or the next drawing meant for the window
  // would go to a file.
  EXPECT_FALSE(Drawing.DrawToFile);
  CurrentWalk.reset();
  EXPECT_EQ(VDDisplayDRPhases(box_.get(), 0, 0, 384, 128, key, 0), -1) << "no walkway object";
}

TEST_F(WalkwayExports, AStoredWalkDrawnByVDDrawShowsItsStepPaths) {
  const int32_t key = StoredWalk();
  ASSERT_GE(key, 1);
  DisplayOptions.OptCopTrace = 1;
  DisplayOptions.OptJoinPoints = 1;
  DisplayOptions.OptMaxIcon = 0;
  // Starts from black, so each pure red pixel counted below was drawn by this call.
  box_->image().fill(Qt::black);
  // Image n + 1 is the maximum image, on which the paths of all steps can be looked for at once.
  ASSERT_EQ(VDDraw(key, CurrentAcqui->NbImages + 1, 0, 1), 1);
  int red = 0;
  const QImage& picture = box_->image();
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) red += picture.pixelColor(x, y) == QColor(255, 0, 0);
  EXPECT_GT(red, 0) << "the walkway object drew the overlay of the record";
}

TEST_F(WalkwayExports, ThePassIsDrawnOverItsStepMarks) {
  const int32_t pass = Pass();
  ASSERT_GE(pass, 1);
  EXPECT_EQ(VDDrawWalkDR(pass + 1, 0, 1, 0), -1) << "no such pass";
  DisplayOptions.OptCopTrace = 1;
  DisplayOptions.OptJoinPoints = 1;
  box_->image().fill(Qt::black);
  ASSERT_EQ(VDDrawWalkDR(pass, 0, 1, 0), 1);
  // The test doesn't set this option itself; the call is expected to leave the overlays on.
  EXPECT_EQ(DisplayOptions.OptOverlays, 1);
  int red = 0;
  const QImage& picture = box_->image();
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) red += picture.pixelColor(x, y) == QColor(255, 0, 0);
  EXPECT_GT(red, 0) << "the steps' centre paths";
  ASSERT_EQ(VDDrawWalkDR(pass, 0, 1, 1), 1);
  // A bare name, found here because SetUp moved the working folder.
  EXPECT_TRUE(std::filesystem::exists("_system.bmp"));
  EXPECT_FALSE(Drawing.DrawToFile);
}

}  // namespace
}  // namespace vardbox

// The sensor-ageing check: the two centres it compares, the ring of the last eight
// checks in [Old], the two stages and what a check writes into the coupled log.
#include "acquisition/sensor_ageing.h"

#include <gtest/gtest.h>

#include <QDate>
#include <array>
#include <string>
#include <vector>

#include "acquisition/kelmo_log.h"
#include "acquisition/tests/acquisition_fixture.h"
#include "plates/posture/posture_plate.h"
#include "platform/ini.h"
#include "settings/current_measure.h"
#include "settings/settings_text.h"
#include "settings/tests/scoped_locale.h"
#include "settings/unit_table.h"

namespace vardbox {
namespace {

using testing::EngineState;
using testing::LibraryHome;
using testing::ScopedLocale;

// Drives the ageing check at two levels: AdvanceAgeingRing with bare differences, and
// TAcqui::CheckSensorAgeing on a small acquisition built by AgeingCheck. The ring, its position
// and the stage flags live in the [Old] section of the settings file, so a test seeds that
// section, runs the check and reads the file again through Ring(), Idx() and Flag(). A test that
// expects a stage date in the log must call StartLog first, because reaching a stage fills in an
// existing log but creates none.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  // Text after the last CR LF is left out, so an unfinished line would show up as a missing one.
  return lines;
}

class SensorAgeing : public ::testing::Test {
 protected:
  // Replaces the whole file, so slots, idx and flags left by an earlier case are gone.
  void WriteSettings(const std::string& oldKeys) const {
    home_.write("Vardbox.ini", "[Old]\n" + oldKeys);
  }
  // Slots 1..8 as written: the value, or '-' for a slot never written.
  std::string Ring() const {
    const platform::IniFile ini(SettingsFilePath());
    std::string ring;
    for (int slot = 1; slot <= 8; ++slot) {
      const std::string key = std::to_string(slot);
      // The existence test keeps a slot that holds 0 apart from one never written, which matters
      // because emptying the ring writes zeros.
      ring += ini.valueExists("Old", key) ? std::to_string(ini.readInteger("Old", key, -1)) : "-";
    }
    return ring;
  }
  int Idx() const { return platform::IniFile(SettingsFilePath()).readInteger("Old", "idx", -1); }
  bool Flag(const char* key) const {
    return platform::IniFile(SettingsFilePath()).readBool("Old", key, false);
  }
  std::vector<std::string> Log() const { return LinesOf(home_.read("_kelmo.log")); }
  // The log of a first run: counters, stage lines and header.
  void StartLog() const {
    home_.write("_kelmo.log",
                std::string("0\r\n0\r\n0\r\n0\r\n0\r\nDate1\r\nDate2\r\n") + kKelmoHeader + "\r\n");
  }

  LibraryHome home_;
  EngineState state_;
  // Log lines take their decimal separator from the locale; "C" keeps the point that the expected
  // texts use.
  ScopedLocale locale_{"C"};
};

TEST_F(SensorAgeing, TheRingRaisesAStageWhenFiveOfTheLastEightChecksExceedItsThreshold) {
  // Rows without thresholds run on the defaults, 15 for seuil1 and 30 for seuil2. Both comparisons
  // are strict: 15 writes 0 and 15.001 writes 1.
  const struct {
    const char* name;
    const char* settings;
    // False stands for a check at load: idx still moves on, but no slot is written, so such checks
    // cannot raise a stage.
    bool store;
    std::vector<float> deltas;
    // One answer per delta. The check that raises the first stage already answers true, though the
    // four before it did not.
    std::vector<bool> compensated;
    const char* ring;
    // The slot of the latest check, from 1, going from 8 back to 1. Ten checks end at 2: the ninth
    // puts 0 over slot 1 and the tenth puts 1 over slot 2, so 11110000 becomes 01110000.
    int idx;
    // Raising the first stage empties the ring and sets idx to 1; raising the second leaves both
    // as they are, as in 111101-- with idx 6.
    bool flag1, flag2;
  } cases[] = {
      // clang-format off
      {"four checks above seuil1 raise nothing",
       "", true, {16, 16, 16, 16}, {0, 0, 0, 0}, "1111----", 4, false, false},
      {"the fifth check above seuil1 raises the first stage and empties the ring",
       "", true, {16, 16, 16, 16, 16}, {0, 0, 0, 0, 1}, "00000000", 1, true, false},
      {"a value equal to seuil1 does not exceed it",
       "", true, {15, 15, 15, 15, 15, 15.001f}, {0, 0, 0, 0, 0, 0}, "000001--", 6, false, false},
      {"the ring keeps eight checks: a ninth overwrites the first",
       "", true, {16, 16, 16, 16, 0, 0, 0, 0, 0, 16}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "01110000",
       2, false, false},
      {"checks at load advance idx and write no slot",
       "", false, {16, 16, 40}, {0, 0, 0}, "--------", 3, false, false},
      {"thresholds come from the settings",
       "seuil1=20\nseuil2=25\n", true, {16, 20, 21, 21, 21, 21, 21}, {0, 0, 0, 0, 0, 0, 1},
       "00000000", 1, true, false},
      {"first stage: between the thresholds compensates and writes 0",
       "flag1=1\n", true, {20, 10}, {1, 0}, "00------", 2, true, false},
      {"first stage: five above seuil2 raise the second stage; seuil2 itself is not above",
       "flag1=1\n", true, {31, 31, 31, 31, 30, 31}, {1, 1, 1, 1, 1, 1}, "111101--", 6, true, true},
      {"first stage at load: compensates above seuil1, writes no slot",
       "flag1=1\n", false, {10, 16, 40}, {0, 1, 1}, "--------", 3, true, false},
      {"second stage: compensates above seuil1 and writes no slot",
       "flag1=1\nflag2=1\n", true, {10, 20, 40}, {0, 1, 1}, "--------", 3, true, true},
      {"an idx beyond the ring starts it again",
       "idx=12\n", true, {16}, {0}, "1-------", 1, false, false},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettings(c.settings);
    // Reaching the first stage turns this library-wide flag on, so it is put back before the next
    // case.
    AgeingEnabled = false;
    std::vector<bool> compensated;
    // The deltas of a case share one settings file, so each call continues from the ring the
    // previous one left.
    for (const float d : c.deltas) compensated.push_back(AdvanceAgeingRing(d, c.store));
    EXPECT_EQ(compensated, c.compensated);
    EXPECT_EQ(Ring(), c.ring);
    EXPECT_EQ(Idx(), c.idx);
    EXPECT_EQ(Flag("flag1"), c.flag1);
    EXPECT_EQ(Flag("flag2"), c.flag2);
  }
}

TEST_F(SensorAgeing, TheFirstStageIsDatedInTheSettingsTheLibraryStateAndTheLog) {
  StartLog();
  AgeingEnabled = false;
  // An old date, so that the change to today is visible.
  AgeingDate = QDate(2001, 1, 1);
  // Four slots at 1 and idx at 4: the next check lands in slot 5, and 15.5 is above 15, which
  // makes the fifth.
  WriteSettings("1=1\n2=1\n3=1\n4=1\nidx=4\n");
  EXPECT_TRUE(AdvanceAgeingRing(15.5f, true));
  const std::string today = ShortDateText(QDate::currentDate());
  EXPECT_EQ(platform::IniFile(SettingsFilePath()).readString("Old", "Date1"), today);
  EXPECT_TRUE(AgeingEnabled);
  EXPECT_EQ(AgeingDate, QDate::currentDate());
  const std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 8u);
  EXPECT_EQ(log[5], today);
  EXPECT_EQ(log[6], "Date2");
}

TEST_F(SensorAgeing, TheSecondStageDatesLineSevenOfTheLog) {
  StartLog();
  // With flag1 set, a slot gets 1 only above seuil2, so the check needs 30.5 rather than 15.5 to
  // reach the second stage.
  WriteSettings("flag1=1\n1=1\n2=1\n3=1\n4=1\nidx=4\n");
  EXPECT_TRUE(AdvanceAgeingRing(30.5f, true));
  EXPECT_TRUE(Flag("flag2"));
  const std::vector<std::string> log = Log();
  EXPECT_EQ(log[5], "Date1");
  EXPECT_EQ(log[6], ShortDateText(QDate::currentDate()));
}

TEST_F(SensorAgeing, AStageReachedWithoutALogCreatesNone) {
  WriteSettings("1=1\n2=1\n3=1\n4=1\nidx=4\n");
  EXPECT_TRUE(AdvanceAgeingRing(16, true));
  EXPECT_TRUE(Flag("flag1"));
  EXPECT_FALSE(home_.exists("_kelmo.log"));
}

// A coupled acquisition on a plate of 2 x 2 sensors of 10 mm whose image centre sits
// at the middle of the plate, so that the pressure-plate centre is (0, O) with the
// plate offset O = 10 + 11 - 115.47 mm; three frames whose posture pair is (3, -70).
class AgeingCheck : public SensorAgeing {
 protected:
  void SetUp() override {
    a_.TypeAcq = TAcqType::Coupled;
    a_.IdAcq = 7;
    a_.Frequence = 10;
    a_.Taille = 170;
    a_.NbImages = 1;
    a_.Plate.NbCapX = a_.Plate.NbCapY = 2;
    a_.Plate.DimCapX = a_.Plate.DimCapY = 10;
    a_.Results.emplace_back(a_, CurrentMeasureSettings());
    a_.Results[0].Centre = {true, 0.5f, 0.5f};
    std::vector<float> frames;
    // Eight singles a frame, four pairs, with the posture pair last. It is the same in the three
    // frames, so their mean is also (3, -70).
    for (int i = 0; i < 3; ++i) frames.insert(frames.end(), {9, 9, 8, 8, 7, 7, 3, -70});
    a_.Samples = testing::Singles(frames);
    // The plate and the unit table are globals that the tests overwrite; TearDown puts these
    // copies back.
    savedOffsets_ = PosturePlate.Offsets;
    savedChannels_ = PosturePlate.RawChannels;
    savedLength_ = Units.LengthFactor;
  }
  void TearDown() override {
    PosturePlate.Offsets = savedOffsets_;
    PosturePlate.RawChannels = savedChannels_;
    Units.LengthFactor = savedLength_;
  }

  TAcqui a_;
  std::array<int32_t, 3> savedOffsets_{};
  std::array<std::vector<uint16_t>, 3> savedChannels_;
  float savedLength_ = 1;
};

TEST_F(AgeingCheck, DeltaYIsThePostureCentreLessThePressureCentreInMillimetres) {
  // 20 is the plate's length, two sensors of 10 mm; half of it enters the sum, which gives -94.47.
  EXPECT_NEAR(PlateCentreOffset(20), 10 + 11 - 115.4700538, 1e-6);
  Units.LengthFactor = 0.03937f;  // inches shown: the check still compares millimetres
  a_.CheckSensorAgeing(false);
  // -70 less -94.47 is 24.47, between the two default thresholds. The tests below rest on this
  // value.
  EXPECT_NEAR(a_.DeltaY, -70 - (10 + 11 - 115.4700538), 1e-4);
  EXPECT_FALSE(a_.AgeingComp);
  EXPECT_EQ(Idx(), 1);
  EXPECT_EQ(Ring(), "--------");
  EXPECT_FALSE(home_.exists("_kelmo.log")) << "a check without storing writes no log";
}

TEST_F(AgeingCheck, AStoredCheckWritesItsSlotAndItsLogLine) {
  PosturePlate.Offsets = {100, 200, 300};
  PosturePlate.RawChannels = {std::vector<uint16_t>{10, 20, 33, 99}, {1, 1, 2}, {5, 6, 7}};
  a_.CheckSensorAgeing(true);
  // 24.47 is above seuil1, so the first slot gets 1; a single one raises no stage.
  EXPECT_EQ(Ring(), "1-------");
  const std::vector<std::string> log = Log();
  // No log existed: unlike a stage date, a stored check creates the eight lines and then adds its
  // own.
  ASSERT_EQ(log.size(), 9u);
  EXPECT_EQ(log[4], "1");
  // Cells in the order G (0), C (2), D (1); the fourth reading of G has no frame.
  EXPECT_EQ(log[8],
            "1;" + ShortDateText(QDate::currentDate()) +
                ";10;100;10;21;33;300;5;6;7;200;1;1;2;0.00;-94.47;3.00;-70.00;3.00;24.47;0");
}

TEST_F(AgeingCheck, WithTheEvaluationOffTheLogIsWrittenAndTheRingUntouched) {
  AgeingOff = true;
  // With flag1 set, 24.47 would be compensated if the evaluation ran, so a false AgeingComp shows
  // that AgeingOff skipped it.
  WriteSettings("flag1=1\nidx=2\n");
  a_.CheckSensorAgeing(true);
  EXPECT_NEAR(a_.DeltaY, 24.47, 1e-2);
  EXPECT_FALSE(a_.AgeingComp);
  EXPECT_EQ(Idx(), 2);
  const std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 9u);
  EXPECT_EQ(log[8].substr(log[8].rfind(';')), ";0");
}

TEST_F(AgeingCheck, ACompensatedCheckMarksItsLogLine) {
  WriteSettings("flag1=1\n");
  a_.CheckSensorAgeing(true);
  EXPECT_TRUE(a_.AgeingComp);
  // Compensation compares with seuil1 and the slot with seuil2, so 24.47 is compensated and still
  // writes 0.
  EXPECT_EQ(Ring(), "0-------") << "24.47 is below seuil2";
  const std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 9u);
  EXPECT_EQ(log[8].substr(log[8].rfind(';')), ";1");
}

}  // namespace
}  // namespace vardbox

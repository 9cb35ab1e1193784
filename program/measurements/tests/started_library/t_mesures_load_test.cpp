// Loading measurements into the model's slots on the started library: acquisitions
// recorded from the simulated plates, their rows written by the test, on both engines.
#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "shell/app_log.h"
#include "measurements/t_mesures.h"
#include "shell/tests/started_library/stand_in_views.h"
#include "shell/tests/started_library/started_library_fixture.h"

namespace vard99::testing {
namespace {

// Serves both as the text of the input prompt and as the failure message shown when no height is
// given.
constexpr const char* kHeightQuestion =
    "La TAILLE du patient est obligatoire. Merci de renseigner ce champ.";
// A key far above those the tests record, so the library finds no acquisition for it.
constexpr int32_t kNoSuchAcquisition = 999999;

// Holds one model per test over the fixture's paint box, data module and configuration. Tests
// record an acquisition, write its rows, select them and then load, in that order, because
// LoadSlot reads the selected rows.
class LoadSlot : public StartedLibraryTest {
 protected:
  // Built on first use, so StartLibrary has to run before the first call. The model refers to
  // config_, so settings changed before a load take effect even when the model already exists.
  TMesures& Model() {
    if (!model_) model_ = std::make_unique<TMesures>(&box_, data(), config_);
    return *model_;
  }
  // Records an acquisition of the type, writes its rows and loads it into the slot.
  int32_t RecordAndLoad(int slot, uint8_t type, char kind) {
    // `type` tells the library what to record, `kind` is the letter stored in the measurement row;
    // the caller has to pass a matching pair, such as kStatic with 'S'.
    const int32_t key = Record(type);
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_GE(key, 1);
    const MeasureRows rows = AddMeasure(kind, key);
    Select(rows);
    EXPECT_EQ(Model().LoadSlot(slot, key), kSlotLoaded);
    return key;
  }
  // The acquisition keys in slot order, 0 for an empty slot, so one comparison checks the whole
  // layout.
  std::vector<int32_t> Keys() {
    std::vector<int32_t> keys;
    for (int slot = 1; slot <= kSlotCount; ++slot) keys.push_back(Model().Slot(slot).AcqKey);
    return keys;
  }

  // Belongs to the derived fixture, so it is destroyed before the base fixture's box and data that
  // it refers to.
  std::unique_ptr<TMesures> model_;
};

TEST_P(LoadSlot, AStaticMeasurementTakesItsRowsAndItsPlate) {
  StartLibrary();
  // Three different values, so percentages stored in the wrong field would show.
  config_.IsoPc1 = 75;
  config_.IsoPc2 = 50;
  config_.IsoPc3 = 25;
  config_.ShortDateFormat = "dd/mm/yyyy";
  const int32_t key = Record(kStatic);
  ASSERT_GE(key, 1);
  const MeasureRows rows = AddMeasure('S', key);
  Select(rows);
  // A slot of the second pair, so the checks don't rest on the first slot being the default.
  ASSERT_EQ(Model().LoadSlot(3, key), kSlotLoaded);
  const TMesureSlot& s = Model().Slot(3);
  EXPECT_EQ(s.AcqKey, key);
  EXPECT_EQ(s.Kind, MeasureKind::Static);
  EXPECT_EQ(s.ImageCount, 1);
  // A static measurement opens on its image 1 and not on the global position ImageCount + 1.
  EXPECT_EQ(s.CurrentImage, 1);
  EXPECT_EQ(s.DisplayMode, DisplayMode::Normal);
  EXPECT_EQ(s.Foot, 0);
  EXPECT_EQ(s.PatientName, "MARTIN Lea1");
  EXPECT_EQ(s.ExamDate, "14/03/2026");
  EXPECT_EQ(s.MeasureTime, "09:30:05");
  EXPECT_EQ(s.PatientNoteLine, "Hallux valgus");
  EXPECT_EQ(s.ExamNoteLine, "Bilan annuel");
  EXPECT_EQ(s.MeasureNoteLine, "Debout");
  EXPECT_EQ(s.PatientKey, rows.patient);
  EXPECT_EQ(s.ExamKey, rows.exam);
  EXPECT_EQ(s.MeasureKey, rows.measure);
  EXPECT_EQ(s.IsoPc1, 75);
  EXPECT_EQ(s.IsoPc3, 25);
  // Read from the program's Plates row for the plate that the library names after the load.
  EXPECT_EQ(s.PlateRows, 40) << "the simulated MELKA has 40 rows";
  EXPECT_EQ(Model().LoadedCount, 1);
}

// Two ways for the row count to be missing: a plate row with zero sensor rows, where the library
// itself stops the load, and a plate the program's list doesn't hold, where the slot falls back to
// one row.
TEST_P(LoadSlot, APlateWithoutRowsCountsOneRow) {
  StartLibrary();
  const int32_t key = Record(kStatic);
  ASSERT_GE(key, 1);
  Select(AddMeasure('S', key));
  {
    SCOPED_TRACE("a plate row of no sensor rows");
    // The library refuses images that its plate row contradicts: the load stops.
    ASSERT_TRUE(
        db().execute("CREATE TABLE \"KeptRows\" AS SELECT \"ID_Pla\", \"NbCapY\" FROM \"Plates\"")
            .ok());
    // Sets the count to 0 for every plate; the old values were kept in KeptRows so that they can
    // be put back.
    ASSERT_TRUE(db().execute("UPDATE \"Plates\" SET \"NbCapY\" = 0").ok());
    // The data module's table has to be refreshed to see a change made directly in the database.
    ASSERT_TRUE(data().tPlate.refresh().ok());
    EXPECT_EQ(Model().LoadSlot(1, key), kLoadDataFailed);
    EXPECT_EQ(Model().Slot(1).AcqKey, 0);
    // Restored before the second half, which needs a load that succeeds.
    ASSERT_TRUE(db().execute("UPDATE \"Plates\" SET \"NbCapY\" = (SELECT k.\"NbCapY\" FROM "
                             "\"KeptRows\" k WHERE k.\"ID_Pla\" = \"Plates\".\"ID_Pla\")")
                    .ok());
    ASSERT_TRUE(data().tPlate.refresh().ok());
  }
  {
    // The library cannot load an acquisition of a plate it has no row for: here the
    // program's plate list alone misses it.
    SCOPED_TRACE("no Plates row for the plate");
    // No plate has the key -1, so locate finds nothing in the program's table, while the database
    // rows the library needs stay in place.
    ASSERT_TRUE(
        data()
            .tPlate
            .setFilter({{"ID_Pla", platform::db::Condition::Op::Equal, platform::db::Value(-1)}})
            .ok());
    ASSERT_EQ(Model().LoadSlot(2, key), kSlotLoaded);
    EXPECT_EQ(Model().Slot(2).PlateRows, 1);
  }
}

TEST_P(LoadSlot, KeyZeroUnloadsTheSlot) {
  StartLibrary();
  RecordAndLoad(1, kStatic, 'S');
  // A key below 1 unloads before any row is read, so the cursors' position doesn't matter here.
  EXPECT_EQ(Model().LoadSlot(1, 0), kSlotUnloaded);
  EXPECT_EQ(Model().Slot(1).AcqKey, 0);
  EXPECT_EQ(Model().LoadedCount, 0);
}

TEST_P(LoadSlot, AFailedLoadEmptiesTheSlotAndSaysWhy) {
  StartLibrary();
  // Fills slots 1 and 2, so the failing load hits one half of a pair.
  const int32_t old = RecordAndLoad(1, kDynamic, 'D');
  ASSERT_EQ(Model().Slot(2).AcqKey, old);
  RecordAndLoad(3, kStatic, 'S');
  ASSERT_EQ(Model().LoadedCount, 2);
  // A static measurement whose acquisition is gone, loaded over the left foot.
  Select(AddMeasure('S', kNoSuchAcquisition));
  // The new row is static, so the slot beside it is not cleared for a second foot and the failure
  // is handled in slot 1 alone.
  EXPECT_EQ(Model().LoadSlot(1, kNoSuchAcquisition), kLoadDataFailed);
  EXPECT_EQ(home_.messages().back(), "Erreur LoadData : -1");
  EXPECT_EQ(Model().Slot(1).AcqKey, 0) << "not the old acquisition under the new kind";
  // The kind taken from the new row is reset along with the slot.
  EXPECT_EQ(Model().Slot(1).Kind, MeasureKind::Static);
  EXPECT_EQ(Model().Slot(2).AcqKey, old) << "its right foot is left as it was";
  // Slot 2 now has no left foot beside it and counts by itself; with slot 3 that makes 2.
  EXPECT_EQ(Model().LoadedCount, 2);
}

TEST_P(LoadSlot, ATwoFeetMeasurementMovesTheSlotBesideItToAFreeSlot) {
  StartLibrary();
  VardApplication app(config_);
  // Created before the loads, because the comparison windows are opened while a slot is being
  // loaded.
  StandInViews views(app);
  const int32_t second = RecordAndLoad(2, kStatic, 'S');
  const int32_t third = RecordAndLoad(3, kStatic, 'S');
  const int32_t pair = RecordAndLoad(1, kDynamic, 'D');
  // The static one in slot 2 had to leave. Slot 3 was taken, so it went to 4, and the pair took 1
  // and 2.
  EXPECT_EQ(Keys(), (std::vector<int32_t>{pair, pair, third, second}));
  EXPECT_EQ(Model().Slot(1).Foot, 1);
  EXPECT_EQ(Model().Slot(2).Foot, 2);
  // The copy to slot 4 happened before the pair was loaded, so it carries no foot mark.
  EXPECT_EQ(Model().Slot(4).Foot, 0);
  // The pair counts once, plus the two static ones.
  EXPECT_EQ(Model().LoadedCount, 3);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_NE(views.frame->TrouveFenetre(slot), nullptr) << "each loaded slot has its window";
  }
  EXPECT_EQ(views.frame->opened[4], 1) << "the moved measurement's window opened";
}

TEST_P(LoadSlot, ATwoFeetMeasurementDropsTheSlotBesideItWhenNoneIsFree) {
  StartLibrary();
  RecordAndLoad(2, kStatic, 'S');
  const int32_t third = RecordAndLoad(3, kStatic, 'S');
  const int32_t fourth = RecordAndLoad(4, kStatic, 'S');
  ASSERT_EQ(Model().LoadedCount, 3);
  // Slots 3 and 4 are both taken, so the measurement in slot 2 has nowhere to go and is reset.
  const int32_t pair = RecordAndLoad(1, kDynamic, 'D');
  EXPECT_EQ(Keys(), (std::vector<int32_t>{pair, pair, third, fourth}));
  // Still 3: one static measurement went and the pair, counted once, came.
  EXPECT_EQ(Model().LoadedCount, 3);
}

TEST_P(LoadSlot, UnloadingATwoFeetMeasurementEmptiesItsPair) {
  StartLibrary();
  const int32_t pair = RecordAndLoad(1, kDynamic, 'D');
  const int32_t third = RecordAndLoad(3, kStatic, 'S');
  ASSERT_EQ(Model().LoadedCount, 2);
  // The slot's kind is dynamic, so slot 2 is emptied along with it while the second pair is left
  // alone.
  Model().UnloadSlot(1);
  EXPECT_EQ(Keys(), (std::vector<int32_t>{0, 0, third, 0}));
  EXPECT_EQ(Model().LoadedCount, 1);
  // Loaded into the second slot of a pair, the left foot still goes first.
  Select(AddMeasure('D', pair));
  // Slot 3, the partner of 4, holds the static measurement; the search in the other pair starts at
  // slot 1, which is free.
  ASSERT_EQ(Model().LoadSlot(4, pair), kSlotLoaded);
  EXPECT_EQ(Keys(), (std::vector<int32_t>{third, 0, pair, pair})) << "the static one moved";
  EXPECT_EQ(Model().Slot(3).Foot, 1);
  EXPECT_EQ(Model().Slot(4).Foot, 2);
  EXPECT_EQ(Model().LoadedCount, 2);
  // Unloading works from the right foot's slot as well as from the left one's.
  Model().UnloadSlot(4);
  EXPECT_EQ(Keys(), (std::vector<int32_t>{third, 0, 0, 0}));
  EXPECT_EQ(Model().LoadedCount, 1);
}

TEST_P(LoadSlot, ATwoFeetMeasurementStepsBothFeetTogether) {
  StartLibrary();
  const int32_t pair = RecordAndLoad(1, kDynamic, 'D');
  TMesures& m = Model();
  EXPECT_EQ(m.Slot(1).ImageCount, VDNbImg(pair));
  EXPECT_EQ(m.Slot(1).ImageCount, 10) << "one second a foot at 10 images a second";
  EXPECT_EQ(m.Slot(1).Frequency, 10);
  EXPECT_EQ(m.Slot(1).DurationMs, 1000);
  // Ten images put the global one at position 11.
  EXPECT_EQ(m.Slot(1).CurrentImage, 11) << "the global image first";
  EXPECT_EQ(m.Slot(2).CurrentImage, 11);
  m.NextImage(1);
  // From 11 the step passes the end and wraps to 1, and the right foot's slot follows.
  EXPECT_EQ(m.Slot(2).CurrentImage, 1);
  // Stepping the right foot moves the left one too: both go from 1 to 2.
  m.NextImage(2);
  EXPECT_EQ(m.Slot(1).CurrentImage, 2);
}

TEST_P(LoadSlot, APostureSequenceGetsItsSummaryAndNoSpectrum) {
  StartLibrary();
  const int32_t key = RecordAndLoad(1, kSequence, 'P');
  // Asked of the library directly, so the slot is compared with the source and not with fixed
  // numbers.
  TPostResult expected{};
  ASSERT_EQ(VDResultPost(key, &expected), 1);
  const TMesureSlot& s = Model().Slot(1);
  EXPECT_TRUE(
      std::equal(std::begin(expected.Value), std::end(expected.Value), s.PostureStats.Value));
  // Without a value other than zero, the comparison above would also pass for a slot that was
  // never filled.
  EXPECT_TRUE(std::any_of(std::begin(expected.Value), std::end(expected.Value),
                          [](float v) { return v != 0; }));
  // The summary ends before value 24; what follows must keep the zeros of the reset.
  EXPECT_TRUE(std::all_of(s.PostureStats.Value + 24, std::end(s.PostureStats.Value),
                          [](float v) { return v == 0; }));
  EXPECT_TRUE(std::all_of(std::begin(s.PostureSpectrum.Value), std::end(s.PostureSpectrum.Value),
                          [](float v) { return v == 0; }));
  EXPECT_EQ(s.CurrentImage, s.ImageCount + 1);
}

TEST_P(LoadSlot, TheAcquisitionPageIsDrawnBeforeRefreshReturns) {
  StartLibrary();
  const int32_t key = RecordAndLoad(1, kStatic, 'S');
  int draws = 0;
  // A white start lets the pixel count below tell drawn pixels from untouched ones.
  box_.image().fill(Qt::white);
  box_.setDrawRoutine([&](platform::PaintBox& box) {
    ++draws;
    VDInitDraw(&box, 0, 0, 120, 160);
    VDDraw(key, Model().Slot(1).CurrentImage, 0, ModeByte(Model().Slot(1).DisplayMode));
  });
  // No event loop runs between this call and the checks, so the drawing has to be finished when
  // RefreshView returns.
  Model().RefreshView(kViewAcquisition);
  // Exactly one run: a second one would mean the page was painted twice for one refresh.
  EXPECT_EQ(draws, 1);
  const QImage picture = box_.image();
  int drawn = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) drawn += picture.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_GT(drawn, 0) << "the footprint is in the box";
}

INSTANTIATE_PROGRAM_DB_TEST(LoadSlot);

// --- Coupled measurements: the posture plate beside the pressure plate ---

class LoadCoupled : public LoadSlot {
 protected:
  // A coupled recording whose posture record knows no height, with its rows.
  MeasureRows Coupled(const Fields& patient = {}, const Fields& exam = {}) {
    // Remembered in key_, which PostureKey and RecordedPostureSamples read, so this has to be
    // called before either of them.
    key_ = RecordCoupled();
    EXPECT_GE(key_, 1);
    // Clears the height on every posture record, so a load has to find one in the examination, in
    // the patient or by asking.
    EXPECT_TRUE(db().execute("UPDATE \"Posturo\" SET \"Taille\" = NULL").ok());
    return AddMeasure('C', key_, patient, exam);
  }
  // The posture part has a key of its own, held in VP of the pressure acquisition's Data row; the
  // Posturo rows are looked up by it.
  int64_t PostureKey() { return std::stoll(FieldOf("Data", "ID_Acq", key_, "VP")); }
  // Whether a stored frame of the recording carries a posture sample: each frame holds
  // the three centres of the pressure image, then the posture plate's pair.
  bool RecordedPostureSamples() {
    constexpr std::size_t kFrameSingles = 8, kPostureSingle = 6;
    std::vector<float> singles;
    // Given a vector, the library also hands over the stored frames; LoadSlot passes nullptr
    // there.
    if (VDLoadDataPost(key_, &singles) < 0) return false;
    // Looks at singles 6 and 7, then 14 and 15, and so on; the size test covers a last frame that
    // breaks off after its first posture value.
    for (std::size_t i = kPostureSingle; i < singles.size(); i += kFrameSingles)
      if (singles[i] != 0 || (i + 1 < singles.size() && singles[i + 1] != 0)) return true;
    return false;
  }
  int32_t key_ = 0;
};

TEST_P(LoadCoupled, ACoupledMeasurementCountsItsSamplesAndLoadsItsChannel) {
  StartLibrary(true);
  const MeasureRows rows = Coupled();
  Select(rows);
  // The answer is queued beforehand, because the prompt opens inside LoadSlot.
  home_.responder.answer(platform::Answer::Ok, "172");
  ASSERT_EQ(Model().LoadSlot(2, key_), kSlotLoaded);
  const TMesureSlot& s = Model().Slot(2);
  const int32_t images = VDNbImg(key_);
  const int32_t frequency = VDGetFreq(key_);
  // At a frequency of 5 the sample count would equal the image count, and the scaling checked
  // below would prove nothing.
  ASSERT_GT(frequency, 5);
  EXPECT_EQ(s.Frequency, frequency);
  EXPECT_EQ(s.ImageCount, images * frequency / kCoupledFrequencyDivisor);
  // A coupled measurement opens on its global position, one past the last sample.
  EXPECT_EQ(s.CouplingIndex, s.ImageCount + 1);
  EXPECT_EQ(s.CurrentImage, Model().CouplingImageIndex(2));
  EXPECT_EQ(s.PostureKey, PostureKey());
  // The list follows slot order, so the key of slot 2 stands second and slots without a posture
  // recording give 0.
  EXPECT_EQ(Model().PostureKeyList, (std::array<int32_t, 4>{0, s.PostureKey, 0, 0}));
  EXPECT_EQ(s.ProtocolCode, "ROMBERG");
  EXPECT_EQ(s.SituationCode, 1);
  EXPECT_EQ(s.StimulationLabel, "Yeux Fermés");
  EXPECT_EQ(s.TypePatient, 1);
  // Zero statistics have two causes told apart here: a recording that kept no posture
  // sample, or a posture record without the height the statistics need.
  EXPECT_EQ(FieldOf("Posturo", "ID_Acq", PostureKey(), "Taille"), "172");
  EXPECT_TRUE(RecordedPostureSamples()) << "the posture plate's samples were kept";
  EXPECT_TRUE(std::any_of(std::begin(s.PostureStats.Value), std::end(s.PostureStats.Value),
                          [](float v) { return v != 0; }));

  // Copied elsewhere, the channels are loaded again from the new key list.
  Model().CopySlot(4, 2);
  // The source keeps its measurement, so the same key now stands in the places of slots 2 and 4.
  EXPECT_EQ(Model().PostureKeyList, (std::array<int32_t, 4>{0, s.PostureKey, 0, s.PostureKey}));

  // A posture sequence in its place keeps nothing of it.
  const int32_t sequence = Record(kSequence);
  Select(AddMeasure('P', sequence));
  ASSERT_EQ(Model().LoadSlot(2, sequence), kSlotLoaded);
  // `s` refers to slot 2 itself, so it now shows the new measurement; a posture sequence doesn't
  // read VP, and the reset left 0.
  EXPECT_EQ(s.PostureKey, 0);
  EXPECT_EQ(s.ProtocolCode, "");
  EXPECT_TRUE(std::all_of(std::begin(s.PostureSpectrum.Value), std::end(s.PostureSpectrum.Value),
                          [](float v) { return v == 0; }));
}

TEST_P(LoadCoupled, TheHeightIsAskedWhenNoRowHoldsItAndWrittenWhereItIsMissing) {
  StartLibrary(true);
  MeasureRows rows = Coupled();
  // The examination's second measurement is loaded: writing the heights must not move
  // the cursors back to its first one.
  rows.measure = add("Mesure", {{"FK_EXA", rows.exam},
                                {"TYPE", "C"},
                                {"HEURE", QTime(10, 15, 0)},
                                {"FK_DAT", int64_t{key_}}});
  // Selects the second measurement, whose time of 10:15 tells it apart when the texts are checked.
  Select(rows);
  home_.responder.answer(platform::Answer::Ok, "172");
  ASSERT_EQ(Model().LoadSlot(1, key_), kSlotLoaded);
  // One answer serves all three rows, so the user is asked once.
  ASSERT_EQ(home_.responder.asked().size(), 1u);
  const platform::PromptRequest& question = home_.responder.asked()[0];
  EXPECT_EQ(question.kind, platform::PromptKind::Input);
  EXPECT_EQ(question.text, kHeightQuestion);
  EXPECT_EQ(question.caption, "");
  EXPECT_EQ(question.defaultValue, "");
  // The height goes to the posture record, the examination and the patient, since none of them had
  // one.
  EXPECT_EQ(FieldOf("Posturo", "ID_Acq", PostureKey(), "Taille"), "172");
  EXPECT_EQ(FieldOf("Examen", "PK_EXA", rows.exam, "TAILLE"), "172");
  EXPECT_EQ(FieldOf("Patient", "PK_PAT", rows.patient, "TAILLE"), "172");
  // A cursor moved back to the examination's first measurement would give that one's key here.
  EXPECT_EQ(Model().Slot(1).MeasureKey, rows.measure) << "the measurement's rows are still read";
  EXPECT_EQ(Model().Slot(1).MeasureTime, "10:15:00");
}

TEST_P(LoadCoupled, TheExaminationsHeightServesWithoutAQuestion) {
  StartLibrary(true);
  // Two different heights show which one wins: the examination's 168 goes to the posture record
  // and the patient's 180 stays.
  const MeasureRows rows = Coupled({{"TAILLE", "180"}}, {{"TAILLE", "168"}});
  Select(rows);
  ASSERT_EQ(Model().LoadSlot(1, key_), kSlotLoaded);
  EXPECT_TRUE(home_.responder.asked().empty());
  EXPECT_EQ(FieldOf("Posturo", "ID_Acq", PostureKey(), "Taille"), "168");
  EXPECT_EQ(FieldOf("Patient", "PK_PAT", rows.patient, "TAILLE"), "180") << "not replaced";
}

TEST_P(LoadCoupled, WithoutAHeightTheLoadStops) {
  StartLibrary(true);
  const MeasureRows rows = Coupled();
  Select(rows);
  // Blanks alone count as no height, even though the prompt was confirmed.
  home_.responder.answer(platform::Answer::Ok, "  ");
  EXPECT_EQ(Model().LoadSlot(3, key_), kHeightMissing);
  // The same text appears twice: first as the prompt, then as the failure message from LoadSlot.
  EXPECT_EQ(home_.messages(), (std::vector<std::string>{kHeightQuestion, kHeightQuestion}));
  EXPECT_EQ(Model().Slot(3).AcqKey, 0);
  // The slot was marked coupled before the height was asked for; the failure has put it back to
  // the empty state.
  EXPECT_EQ(Model().Slot(3).Kind, MeasureKind::Static);
  EXPECT_EQ(Model().LoadedCount, 0);
  EXPECT_EQ(FieldOf("Posturo", "ID_Acq", PostureKey(), "Taille"), "");
  EXPECT_EQ(FieldOf("Examen", "PK_EXA", rows.exam, "TAILLE"), "");
}

// The library reads the height from the posture record: a height the database refuses
// to store stops the load, instead of loading zero statistics; the user reads why in
// French, the database's own reason goes to the application log.
TEST_P(LoadCoupled, AHeightThePostureRecordCannotKeepStopsTheLoad) {
  StartLibrary(true);
  // Opened in the test's own folder, where the log is read back below.
  OpenAppLog(home_.folder());
  const MeasureRows rows = Coupled();
  Select(rows);
  // The two engines need different triggers for the same refusal: SQLite raises the error in the
  // trigger body, PostgreSQL needs a function for it. Either is created after Coupled(), which
  // updates Posturo itself and would otherwise be refused.
  if (GetParam() == platform::db::Engine::Sqlite) {
    ASSERT_TRUE(db().execute("CREATE TRIGGER refuse BEFORE UPDATE ON \"Posturo\" "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .ok());
  } else {
    ASSERT_TRUE(db().execute("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE "
                             "EXCEPTION 'refused'; END $$ LANGUAGE plpgsql")
                    .ok());
    ASSERT_TRUE(db().execute("CREATE TRIGGER refuse BEFORE UPDATE ON \"Posturo\" FOR EACH "
                             "ROW EXECUTE FUNCTION refuse()")
                    .ok());
  }
  home_.responder.answer(platform::Answer::Ok, "172");
  EXPECT_EQ(Model().LoadSlot(2, key_), kHeightMissing);
  const std::vector<std::string> shown = home_.messages();
  // The prompt comes first and the failure message second; the database's own text appears in
  // neither.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], "La taille du patient n'a pas pu être enregistrée !");
  EXPECT_THAT(home_.read(kAppLogName), ::testing::HasSubstr("refused"));
  EXPECT_EQ(Model().Slot(2).AcqKey, 0);
  EXPECT_EQ(Model().LoadedCount, 0);
  EXPECT_EQ(FieldOf("Posturo", "ID_Acq", PostureKey(), "Taille"), "");
  // The examination had no height and still has none, so the refused posture update also kept the
  // height out of this row.
  EXPECT_EQ(FieldOf("Examen", "PK_EXA", rows.exam, "TAILLE"), "") << "nothing half-written";
}

TEST_P(LoadCoupled, TheExaminationsWeightReplacesTheRecordedOne) {
  StartLibrary(true);
  struct Case {
    const char* name;
    const char* examWeight;
    double stored;
  };
  const Case cases[] = {
      {"a decimal comma", "72,5", 72.5},
      {"a decimal point", "72.5", 72.5},
      {"the same weight", "70", 70},
      {"not a number: the recorded weight stays", "soixante-dix", 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Records a new acquisition for each case, so key_ changes and one case's weight can't carry
    // over into the next. The patient's height of 170 keeps the question away.
    const MeasureRows rows = Coupled({{"TAILLE", "170"}}, {{"POIDS", c.examWeight}});
    // Confirms the starting weight of 70; without it, the last two cases could not tell a kept
    // weight from a written one.
    ASSERT_EQ(std::stod(FieldOf("Data", "ID_Acq", key_, "Poids")), 70);
    Select(rows);
    // A weight that can't be read doesn't stop the load, unlike a missing height.
    EXPECT_EQ(Model().LoadSlot(1, key_), kSlotLoaded);
    EXPECT_DOUBLE_EQ(std::stod(FieldOf("Data", "ID_Acq", key_, "Poids")), c.stored);
  }
}

// The derived fixture is a test suite of its own, so it needs its own instantiation for the
// engines.
INSTANTIATE_PROGRAM_DB_TEST(LoadCoupled);

}  // namespace
}  // namespace vard99::testing

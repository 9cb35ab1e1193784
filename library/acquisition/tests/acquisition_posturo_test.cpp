// The Posturo record, the posture sample frames, what the acquisition takes from
// the reading threads, and the per-acquisition copy of the sensor trace.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "acquisition/posture_channels.h"
#include "acquisition/tests/acquisition_fixture.h"
#include "settings/data_module.h"
#include "settings/library_state.h"
#include "results/posture_input.h"
#include "results/result_posturo.h"

namespace vardbox {
namespace {

using namespace vardbox::testing;

// Sends posture recordings through their Posturo row and back, then exercises the frame handling
// that needs no table. The row tests append a record, edit single fields to spoil it or give it
// odd texts, and read it again through LoadPosturo, which uses the table cursor, or
// ReadPosturoHeader, which uses the database handle. Return codes and the fields left in the
// object are compared with the row. Globals such as PostureMode, PairsPerFrame and SaveSensor
// steer the calls, so a test sets them before the call that depends on them. The PostureFrames
// tests pass raw sample bytes straight to the clamp and take methods.
class PosturoRecord : public OnEngines {
 protected:
  // A posture acquisition with the given header texts, stored raw in Posturo.
  int32_t Store(const std::string& pointure = "42", const std::string& taille = "175",
                const std::string& situation = "2 YF") {
    // TAcqui holds both sizes as numbers, so texts such as "42,5" cannot go through the append.
    // The row is written first and its two texts are replaced afterwards.
    TAcqui a;
    a.TypeAcq = TAcqType::Stabilometry;
    a.TypePatient = 3;
    a.CodeType = "ROMBERG";
    a.Situation = situation;
    // Sixteen singles of 4 bytes make 64 bytes, the value a successful LoadPosturo of this row
    // returns.
    a.Samples = Singles({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    TThreadTiming thread{40, 25000};
    const int32_t key = a.AppendPosturoRecord(*db().posturo, thread);
    EXPECT_GT(key, 0);
    db().Update("Posturo", key, {{"Pointure", Value(pointure)}, {"Taille", Value(taille)}});
    return key;
  }
};

TEST_P(PosturoRecord, AppendWritesTheHeaderAndTheFrames) {
  PostureMode = true;
  TAcqui a;
  a.TypeAcq = TAcqType::Stabilometry;
  a.Pointure = 43;
  a.Taille = 181;
  a.CodeType = "C";
  a.Situation = "1";
  a.Samples = Singles({10.5f, -3.25f});
  const int32_t key = a.AppendPosturoRecord(*db().posturo, TThreadTiming{20, 12000});
  // The append sets IdAcq only in posture mode; the coupled append further down leaves it at -1
  // and hands the key back as its result alone.
  EXPECT_EQ(a.IdAcq, key) << "posture mode holds the posture key";
  EXPECT_EQ(db().Stored("Posturo", key, "Frequence").asInt(), 20);
  EXPECT_EQ(db().Stored("Posturo", key, "Duree").asInt(), 12000);
  EXPECT_EQ(db().Stored("Posturo", key, "ID_Pla").asInt(), 0);
  EXPECT_EQ(db().Stored("Posturo", key, "Pointure").asString(), "43");
  EXPECT_EQ(db().Stored("Posturo", key, "Taille").asString(), "181");
  EXPECT_EQ(db().Stored("Posturo", key, "Data").asBytes(), a.Samples);

  PostureMode = false;
  TAcqui coupled;
  const int32_t second = coupled.AppendPosturoRecord(*db().posturo, TThreadTiming{});
  EXPECT_GT(second, key);
  EXPECT_EQ(coupled.IdAcq, -1) << "a coupled record's key goes to the Data record's VP";
}

TEST_P(PosturoRecord, LoadIntoSamplesReadsTheHeaderAndTheThreadTiming) {
  PostureMode = true;
  PairsPerFrame = 1;
  const int32_t key = Store("42,5", "175");
  TAcqui a;
  TThreadTiming thread;
  // The result is the byte count of the blob, 16 x 4 = 64, and not a number of images or pairs.
  EXPECT_EQ(a.LoadPosturo(key, *db().posturo, kChannelToSamples, thread), 64);
  EXPECT_TRUE(a.Loaded);
  EXPECT_EQ(a.IdAcq, key);
  EXPECT_EQ(a.TypeAcq, TAcqType::Stabilometry);
  // NbImages is worked out from the stored timing, 40 x 25000 / 1000 = 1000, although the blob
  // holds only sixteen values.
  EXPECT_EQ(a.NbImages, 1000) << "40 samples a second for 25 s";
  EXPECT_EQ(thread.Frequency, 40);
  EXPECT_EQ(thread.DurationMs, 25000);
  EXPECT_EQ(a.TypePatient, 3);
  EXPECT_EQ(a.CodeType, "ROMBERG");
  EXPECT_EQ(a.Situation, "2 YF");
  EXPECT_EQ(a.SituationNo, 2);
  // The stored text is "42,5"; the part after the comma is dropped, not rounded.
  EXPECT_EQ(a.Pointure, 42);
  EXPECT_EQ(a.Taille, 175);
  EXPECT_EQ(AsSingles(a.Samples)[15], 16.0f);
}

TEST_P(PosturoRecord, HeaderTextsAndCodes) {
  struct Case {
    const char* name;
    std::string pointure, taille, situation;
    int32_t code;
    uint16_t expectedPointure;
    uint8_t situationNo;
  };
  // The size is cut at a comma if there is one, otherwise at a point, and what remains must be an
  // integer. "39.5,2" is cut to "39.5", which is none, so the row is refused, while "41.5" gives
  // 41. The situation is never a reason to refuse: without a leading digit its number is 0.
  const Case cases[] = {
      {"a size with a decimal comma", "38,5", "160", "0", 64, 38, 0},
      {"a size with a decimal point", "41.5", "160", "1", 64, 41, 1},
      {"a size with both: the comma counts", "39.5,2", "160", "3", -3, 0, 0},
      {"a signed height", "40", "+170", "9", 64, 40, 9},
      {"a height that is no integer", "40", "17a", "1", -3, 0, 0},
      {"an empty height", "40", "", "1", -3, 0, 0},
      {"a size whose integer part is no number", "x,5", "170", "1", -3, 0, 0},
      {"a situation that does not start with a digit", "40", "170", "TEST", 64, 40, 0},
      {"an empty situation", "40", "170", "", 64, 40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t key = Store(c.pointure, c.taille, c.situation);
    TAcqui a;
    TThreadTiming thread;
    EXPECT_EQ(a.LoadPosturo(key, *db().posturo, kChannelToSamples, thread), c.code);
    EXPECT_EQ(a.Loaded, c.code > 0);
    // Refused rows are checked by code and Loaded flag only; the zeros in their table entries are
    // fillers.
    if (c.code > 0) {
      EXPECT_EQ(a.Pointure, c.expectedPointure);
      EXPECT_EQ(a.SituationNo, c.situationNo);
    }
  }
}

TEST_P(PosturoRecord, AFrequencyThePlatesCannotStreamIsADamagedRecord) {
  // A rate of 40 loads in the other tests, so 41 is the first whole number above it and must
  // already be refused. 0 and -5 cover the lower end.
  for (const int frequency : {32767, 41, 0, -5}) {
    SCOPED_TRACE(frequency);
    const int32_t key = Store();
    db().Update("Posturo", key, {{"Frequence", Value(frequency)}});
    TAcqui a;
    // The slots are made beforehand so that the load into channel 2 is refused for its rate and
    // not for a missing slot.
    a.CreateChannelStreams(4);
    TThreadTiming thread;
    EXPECT_EQ(a.LoadPosturo(key, *db().posturo, kChannelToSamples, thread), kLoadDamaged);
    EXPECT_FALSE(a.Loaded);
    EXPECT_EQ(a.LoadPosturo(key, *db().posturo, 2, thread), kLoadDamaged)
        << "no smoothing block is sized from it";
  }
  // The highest rate itself is still accepted, so the upper bound is inclusive.
  const int32_t key = Store();
  db().Update("Posturo", key, {{"Frequence", Value(kHighestPostureRate)}});
  TAcqui a;
  TThreadTiming thread;
  EXPECT_GT(a.LoadPosturo(key, *db().posturo, kChannelToSamples, thread), 0);
}

TEST_P(PosturoRecord, ABlobShorterThanOneValueLoadsIntoAChannelWithoutValues) {
  const int32_t key = Store();
  // Two bytes are half a single: too short for a value, yet not empty, so the load succeeds and
  // returns 2 instead of the code for an empty blob.
  db().Update("Posturo", key, {{"Data", Value(TStream{1, 2})}});
  TAcqui a;
  a.CreateChannelStreams(4);
  TThreadTiming thread;
  EXPECT_EQ(a.LoadPosturo(key, *db().posturo, 2, thread), 2);
  EXPECT_EQ(a.ChannelFiltered[2]->size(), 2u);
}

TEST_P(PosturoRecord, MissingAndEmptyRecords) {
  TAcqui a;
  TThreadTiming thread;
  // The two readers report a missing row with different codes, -2 from the load and -1 from the
  // header read, so callers cannot share one comparison.
  EXPECT_EQ(a.LoadPosturo(4242, *db().posturo, kChannelToSamples, thread), -2);
  EXPECT_EQ(a.ReadPosturoHeader(4242, db().database->db(), thread), -1);

  const int32_t key = Store();
  db().Update("Posturo", key, {{"Data", Value(TStream{})}});
  // Loaded is set by hand, so the check after the load proves that a refusal clears the flag and
  // does not merely leave it alone.
  a.Loaded = true;
  EXPECT_EQ(a.LoadPosturo(key, *db().posturo, kChannelToSamples, thread), -4);
  EXPECT_FALSE(a.Loaded);
  // With its slot in place, the channel load gets as far as the empty blob and must report the
  // same -4.
  a.CreateChannelStreams(4);
  EXPECT_EQ(a.LoadPosturo(key, *db().posturo, 2, thread), -4);
}

TEST_P(PosturoRecord, AHeaderReadInPostureModeSetsTheFrequencyOnly) {
  PostureMode = true;
  const int32_t key = Store();
  TAcqui a;
  // These three values differ from what a full load would set (the key, Stabilometry and 1000
  // images), so an overwrite by the header read would show.
  a.IdAcq = 7;
  a.TypeAcq = TAcqType::Sequence;
  a.NbImages = 9;
  TThreadTiming thread;
  // Success is 1 here, as a header read has no blob length to report.
  EXPECT_EQ(a.ReadPosturoHeader(key, db().database->db(), thread), 1);
  EXPECT_EQ(a.Frequence, 40);
  EXPECT_EQ(thread.DurationMs, 25000);
  EXPECT_EQ(a.Taille, 175);
  EXPECT_EQ(a.IdAcq, 7);
  EXPECT_EQ(a.TypeAcq, TAcqType::Sequence);
  EXPECT_EQ(a.NbImages, 9);
  EXPECT_FALSE(a.Loaded);
}

// The header read takes the same texts and codes as the cursor's load, and changes
// nothing when the row is refused.
TEST_P(PosturoRecord, AHeaderReadGivesWhatTheLoadGivesAndChangesNothingOnRefusal) {
  struct Case {
    const char* name;
    std::string pointure, taille, situation;
    int frequency;
    int32_t code;  // of the header read
  };
  const Case cases[] = {
      {"a normal row", "42,5", "175", "2 YF", 40, 1},
      {"a situation that is no digit", "40", "+170", "TEST", 20, 1},
      {"an unreadable height", "40", "17a", "1", 40, kLoadFailed},
      {"an unreadable size", "x,5", "170", "1", 40, kLoadFailed},
      {"a rate of 0", "40", "170", "1", 0, kLoadDamaged},
      {"a rate above what the plates stream", "40", "170", "1", kHighestPostureRate + 1,
       kLoadDamaged},
  };
  // The mode must not change which rows are refused; it only decides whether the rate also reaches
  // Frequence.
  for (const bool postureMode : {false, true}) {
    PostureMode = postureMode;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (postureMode ? ", posture mode" : ", coupled"));
      const int32_t key = Store(c.pointure, c.taille, c.situation);
      db().Update("Posturo", key, {{"Frequence", Value(c.frequency)}, {"Duree", Value(12000)}});
      TAcqui read;
      // Each field starts with a value that the row does not hold, so a refused read that had
      // already copied part of the header would be caught.
      read.Pointure = 1;
      read.Taille = 2;
      read.Frequence = 3;
      read.TypePatient = 4;
      read.CodeType = "before";
      read.Situation = "5";
      read.SituationNo = 5;
      TThreadTiming thread{7, 8};
      EXPECT_EQ(read.ReadPosturoHeader(key, db().database->db(), thread), c.code);
      if (c.code < 0) {
        EXPECT_EQ(read.Pointure, 1);
        EXPECT_EQ(read.Taille, 2);
        EXPECT_EQ(read.Frequence, 3);
        EXPECT_EQ(read.CodeType, "before");
        EXPECT_EQ(read.SituationNo, 5);
        EXPECT_EQ(thread.Frequency, 7);
        EXPECT_EQ(thread.DurationMs, 8);
        continue;
      }
      TAcqui loaded;
      TThreadTiming loadThread;
      // The full load of the same row serves as the reference for the header read.
      ASSERT_GT(loaded.LoadPosturo(key, *db().posturo, kChannelToSamples, loadThread), 0);
      EXPECT_EQ(read.Pointure, loaded.Pointure);
      EXPECT_EQ(read.Taille, loaded.Taille);
      EXPECT_EQ(read.TypePatient, 3);
      EXPECT_EQ(read.TypePatient, loaded.TypePatient);
      EXPECT_EQ(read.CodeType, loaded.CodeType);
      EXPECT_EQ(read.Situation, loaded.Situation);
      EXPECT_EQ(read.SituationNo, loaded.SituationNo);
      EXPECT_EQ(thread.Frequency, c.frequency);
      EXPECT_EQ(thread.DurationMs, 12000);
      // Outside posture mode Frequence keeps the 3 it was given above, and the rate is handed over
      // in the thread timing only.
      EXPECT_EQ(read.Frequence, postureMode ? c.frequency : 3) << "posture mode only";
    }
  }
  TAcqui a;
  TThreadTiming thread;
  EXPECT_EQ(a.ReadPosturoHeader(4242, db().database->db(), thread), -1) << "no such row";
}

// The coupled drawing reads the header at every image: the library's Posturo cursor
// stays on its row and does not read its set again, and an edited row is seen.
TEST_P(PosturoRecord, TheAnalysisWindowReadsTheHeaderWithoutTheLibrarysCursor) {
  const int32_t first = Store("40", "170", "0 YO");
  const int32_t second = Store("44", "182", "3 YF");
  // The alias gives the data module the same folder as the fixture's database, so both work on the
  // same rows over separate connections.
  ASSERT_TRUE(db().database->writeAlias("VARDHEAD", home_.folder()));
  // Clears the global data module when the test ends, also when an ASSERT returns early. It stands
  // before the module is created so that no exit misses it.
  struct ModuleGuard {
    ~ModuleGuard() { DataModule.reset(); }
  } guard;
  DataModule = std::make_unique<TfmMain>();
  DataModule->OpenDatabase("VARDHEAD");
  DataModule->OpenPosturo();
  Table& cursor = DataModule->TPosturo;
  // The cursor is parked on the first row while the window asks for the second; a header read
  // through this cursor would have to move it.
  ASSERT_TRUE(cursor.findKey({Value(first)}));
  const int rows = cursor.recordCount();
  // The third row makes a re-read visible, because a fresh set would count one row more than the
  // number taken above.
  Store("38", "160", "1");  // through another connection, after the cursor read its set

  TAcqui a;
  a.CreateChannelStreams(4);
  // The channel is filled by hand, so the window's samples come from memory and the Posturo row
  // supplies only its header.
  a.ChannelId[2] = second;
  a.ChannelFreq[2] = 40;
  *a.ChannelRaw[2] = Singles({1, 2, 3, 4, 5, 6, 7, 8});
  *a.ChannelFiltered[2] = *a.ChannelRaw[2];
  CopyAnalysisWindow(a, 2, second);
  EXPECT_EQ(a.Pointure, 44);
  EXPECT_EQ(a.Taille, 182);
  EXPECT_EQ(a.SituationNo, 3);
  EXPECT_EQ(a.Samples, *a.ChannelRaw[2]);
  EXPECT_EQ(cursor.field("ID_Acq").asInt(), first) << "the cursor did not move";
  EXPECT_EQ(cursor.recordCount(), rows) << "nor read its set again";

  // Only the row changes here, not the channel, so a header kept from the first draw would still
  // give 182.
  db().Update("Posturo", second, {{"Taille", Value("185")}});
  CopyAnalysisWindow(a, 2, second);
  EXPECT_EQ(a.Taille, 185) << "the next draw sees the edited row";
  EXPECT_EQ(cursor.field("ID_Acq").asInt(), first);
}

TEST_P(PosturoRecord, AChannelLoadBuildsItsCentreOfGravityStream) {
  PostureMode = true;
  PairsPerFrame = 1;
  PostureSampleOffset = 0;
  TAcqui a;
  a.CreateChannelStreams(8);
  std::vector<float> sway;
  // The remainders by 17 and 23 give two uneven, repeating curves, x from -8 to 8 and y from 0 to
  // 11, so a swapped axis or a shifted pair would alter the result.
  for (int i = 0; i < 400; ++i)
    sway.insert(sway.end(), {float(i % 17) - 8.0f, float(i % 23) * 0.5f});
  a.Samples = Singles(sway);
  const int32_t key = a.AppendPosturoRecord(*db().posturo, TThreadTiming{40, 10000});
  db().Update("Posturo", key, {{"Taille", Value("170")}});

  TThreadTiming thread;
  // 400 pairs of two 4-byte singles are 3200 bytes.
  EXPECT_EQ(a.LoadPosturo(key, *db().posturo, 8, thread), 3200);
  EXPECT_TRUE(a.Loaded);
  EXPECT_EQ(a.ChannelId[8], key);
  EXPECT_EQ(a.ChannelFreq[8], 40);
  EXPECT_EQ(*a.ChannelRaw[8], a.Samples);

  // The expected stream is built directly from the same sway. The stored height of 170 corresponds
  // to the 1.7 passed here, and the rate is that of the row.
  TPostureInput input;
  TResultPosturo results(input);
  std::vector<float> cog(sway.size());
  results.BuildCogStream(sway, cog, 1.7f, 40);
  EXPECT_EQ(AsSingles(*a.ChannelFiltered[8]), cog);

  // Slots are numbered from 1. Making the streams anew with four slots also takes away slot 5,
  // which existed while there were eight.
  EXPECT_EQ(a.LoadPosturo(key, *db().posturo, 0, thread), -3) << "no slot 0";
  a.CreateChannelStreams(4);
  EXPECT_EQ(a.LoadPosturo(key, *db().posturo, 5, thread), -3) << "a slot that was not made";
}

TEST_P(PosturoRecord, TheSensorTraceIsKeptUnderThePostureKey) {
  DataFolder = db().database->folder();
  const auto trace = home_.folder() / "sensor.log";
  // The kept copy is named after the posture key and lies in the Sensor folder below DataFolder,
  // which is why DataFolder is set first.
  const auto kept = [this](int32_t key) {
    return DataFolder / "Sensor" / (std::to_string(key) + ".log");
  };
  const auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  TAcqui a;

  home_.write("sensor.log", "trace 1");
  SaveSensor = false;
  int32_t key = a.AppendPosturoRecord(*db().posturo, TThreadTiming{});
  EXPECT_TRUE(std::filesystem::exists(trace)) << "not kept without SaveSensor";
  EXPECT_FALSE(std::filesystem::exists(kept(key)));

  SaveSensor = true;
  // With SaveSensor the trace is moved: its text turns up under the new key and the source file is
  // gone, so it cannot be attached to the next recording as well.
  key = a.AppendPosturoRecord(*db().posturo, TThreadTiming{});
  EXPECT_EQ(read(kept(key)), "trace 1");
  EXPECT_FALSE(std::filesystem::exists(trace));

  // A file already kept under the next key stays; the new trace is dropped all the same.
  std::ofstream(kept(key + 1)) << "older";
  // The file above was placed under key + 1 on the expectation that the next append gets the
  // following key.
  home_.write("sensor.log", "trace 2");
  key = a.AppendPosturoRecord(*db().posturo, TThreadTiming{});
  EXPECT_EQ(read(kept(key)), "older");
  EXPECT_FALSE(std::filesystem::exists(trace));

  // The append before this one removed the trace, so there is nothing to keep even though
  // SaveSensor is still on.
  key = a.AppendPosturoRecord(*db().posturo, TThreadTiming{});
  EXPECT_FALSE(std::filesystem::exists(kept(key))) << "no trace, no copy";
}

INSTANTIATE_TEST_SUITE_P(Engines, PosturoRecord,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres), EngineCaseName);

// --- Frames in memory ---

class PostureFrames : public ::testing::Test {
 protected:
  EngineState state_;
};

TEST_F(PostureFrames, ClampZeroesOnlyTheLastPairBeyond200Millimetres) {
  // Four pairs make eight singles a frame, so the pair that is clamped sits at positions 6 and 7.
  PairsPerFrame = 4;
  // The limit is inclusive and each coordinate is judged alone: 200 and -200 stay, 200.5 becomes
  // 0, and an x out of range leaves its y as it was.
  const struct {
    float x, y, clampedX, clampedY;
  } cases[] = {
      {250.5f, 10.0f, 0.0f, 10.0f},
      {200.0f, -200.0f, 200.0f, -200.0f},
      {-200.5f, 200.5f, 0.0f, 0.0f},
      {12.0f, -300.0f, 12.0f, 0.0f},
  };
  std::vector<float> frames;
  for (const auto& c : cases)
    frames.insert(frames.end(), {250.5f, -250.5f, 300.0f, 1.0f, -999.0f, 2.0f, c.x, c.y});
  TAcqui a;
  a.Samples = Singles(frames);
  EXPECT_TRUE(a.ClampPosturoSamples());
  const std::vector<float> out = AsSingles(a.Samples);
  for (std::size_t f = 0; f < std::size(cases); ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(std::vector<float>(out.begin() + f * 8, out.begin() + f * 8 + 6),
              (std::vector<float>{250.5f, -250.5f, 300.0f, 1.0f, -999.0f, 2.0f}))
        << "the three coupled pairs are untouched";
    EXPECT_EQ(out[f * 8 + 6], cases[f].clampedX);
    EXPECT_EQ(out[f * 8 + 7], cases[f].clampedY);
  }
}

TEST_F(PostureFrames, ClampInPostureModeWorksOnTheOnePair) {
  PairsPerFrame = 1;
  TAcqui a;
  // With one pair a frame this is two frames, and in both the only pair is also the last, so both
  // are clamped.
  a.Samples = Singles({250.5f, 3.0f, 4.0f, -201.0f});
  a.ClampPosturoSamples();
  EXPECT_EQ(AsSingles(a.Samples), (std::vector<float>{0.0f, 3.0f, 4.0f, 0.0f}));
}

TEST_F(PostureFrames, TakePosturoSamplesSizesFromTheTimingAndCopiesTheCountedPairs) {
  const std::vector<float> pairs{1, 2, 3, 4, 5, 6, 7, 8};
  TAcqui a;
  // The old content is longer than the result and filled with ones, so leftovers would show in the
  // four values that must be zero.
  a.Samples = TStream(999, 1);
  // 10 a second for 500 ms gives room for 5 pairs, or 10 singles. The count of 3 fills the first 6
  // and the rest stay 0.
  EXPECT_EQ(a.TakePosturoSamples({10, 500, Singles(pairs), 3}), 1);
  EXPECT_EQ(AsSingles(a.Samples), (std::vector<float>{1, 2, 3, 4, 5, 6, 0, 0, 0, 0}))
      << "5 frames expected, 3 counted";
  // The timing expects one frame and the count claims nine, but the bytes hold four pairs: the
  // buffer grows past the timing and stops at the data.
  EXPECT_EQ(a.TakePosturoSamples({10, 100, Singles(pairs), 9}), 1);
  EXPECT_EQ(AsSingles(a.Samples), pairs) << "never more than the thread holds";
}

// A coupled recording of `count` 2 x 2 images, image i filled with i + 1.
struct CoupledRun {
  explicit CoupledRun(int count) {
    for (int i = 0; i < count; ++i) {
      // Images are single bytes, so the fill value stays distinct only up to 255 images; the runs
      // here have 16 and 6.
      images.insert(images.end(), 4, static_cast<uint8_t>(i + 1));
      pairs.insert(pairs.end(), {100.0f + i, -100.0f - i});
    }
    pairBytes = Singles(pairs);
  }
  TStream images;
  std::vector<float> pairs;
  TStream pairBytes;
};

TEST_F(PostureFrames, TakeCoupledDataBuildsFramesAndKeepsFiveImagesASecond) {
  const CoupledRun run(16);
  TAcqui a;
  a.TypeAcq = TAcqType::Coupled;
  a.DimImage = 4;
  a.Plate.NbCapX = 2;
  a.Plate.NbCapY = 2;
  a.NbImages = 16;
  EXPECT_EQ(a.TakeCoupledData({40, 400, run.images, 16, run.pairBytes}), 1);
  const std::vector<float> frames = AsSingles(a.Samples);
  // Only the images are thinned; the sixteen samples stay, each a frame of eight singles.
  ASSERT_EQ(frames.size(), 16u * 8);
  // An evenly loaded 2 x 2 image: centre between the four sensors, a half centre on
  // each column.
  EXPECT_EQ(std::vector<float>(frames.begin() + 3 * 8, frames.begin() + 4 * 8),
            (std::vector<float>{0.5f, 0.5f, 0, 0.5f, 1, 0.5f, 103, -103}));
  // 40 a second: every eighth image, then room for the maximum image.
  EXPECT_EQ(a.NbImages, 2);
  // Images 0 and 8 are kept, and one more image of 4 bytes is reserved for the maximum.
  ASSERT_EQ(a.Images.size(), 3u * 4);
  // The largest kept value is 9, so image 0 becomes 1 x 255 / 9 = 28.
  EXPECT_EQ(a.Images[0], 255 / 9) << "image 0 (1), rescaled with image 8 (9) as the largest";
  EXPECT_EQ(a.Images[4], 255);
}

TEST_F(PostureFrames, TakeCoupledDataBelowFiveASecondKeepsEveryImage) {
  const CoupledRun run(6);
  // Thinning at 40 a second keeps every eighth image, 40 / 5. For these rates the whole-number
  // quotient is 0 or 1, and both must keep each image; a step of 0 must not get through.
  for (int32_t frequency : {0, 3, 5, 9}) {
    SCOPED_TRACE(frequency);
    TAcqui a;
    a.TypeAcq = TAcqType::Coupled;
    a.DimImage = 4;
    a.NbImages = 6;
    // At frequency 0 the timing gives no frames, yet sample 5 is expected below, so a coupled take
    // goes by the counted data.
    EXPECT_EQ(a.TakeCoupledData({frequency, 2000, run.images, 6, run.pairBytes}), 1);
    EXPECT_EQ(a.NbImages, 6);
    EXPECT_EQ(a.Images.size(), 7u * 4);
    EXPECT_EQ(a.Images[5 * 4], 255);
    EXPECT_EQ(AsSingles(a.Samples)[8 * 5 + 6], 105.0f) << "the posture pair of sample 5";
  }
}

}  // namespace
}  // namespace vardbox

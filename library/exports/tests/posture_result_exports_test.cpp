// The posture result exports: channel loads and filters, the analysis window, the
// result blocks and the graph series, through the library's exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "settings/data_module.h"
#include "drawing/palette.h"
#include "settings/library_state.h"
#include "results/posture_analysis_window.h"
#include "acquisition/posture_channels.h"
#include "settings/unit_table.h"
#include "settings/drawing_state.h"
#include "numeric/posture_filter.h"
#include "acquisition/posture_input_from_acquisition.h"
#include "results/result_posturo.h"
#include "acquisition/tests/acquisition_fixture.h"
#include "results/tests/posture_test_frames.h"
#include "platform/canvas.h"
#include "platform/paint_box.h"
#include "platform/tests/qt_test_app.h"
#include "vardbox.h"

namespace vardbox {
namespace {

using posture_test::Frames;
using posture_test::Point;
using testing::AsSingles;
using testing::EngineState;
using testing::LibraryHome;
using testing::Singles;

// Put into outputs before a call, so that an output nobody touched can be told from one that was
// zeroed or computed.
constexpr float kSentinel = 123.0f;

// Frames whose x is the frame number and y minus it.
std::vector<Point> Numbered(int count, double shift = 0) {
  // With a shift of 0.5, frame 3 is (3.5, -3.5). As the value names the frame, the first number of
  // a copied stream tells where the copy began.
  std::vector<Point> points;
  for (int i = 0; i < count; ++i) points.emplace_back(i + shift, -i - shift);
  return points;
}

// Reads a byte stream as floats in the machine's own layout. The copy goes by the count of whole
// floats, so a tail of fewer than four bytes is dropped.
std::vector<float> FloatsOf(const std::vector<uint8_t>& bytes) {
  std::vector<float> v(bytes.size() / sizeof(float));
  std::memcpy(v.data(), bytes.data(), v.size() * sizeof(float));
  return v;
}

// The exports work on process-wide state: the current acquisition, its channels, the analysis
// limits and the drawing window. SetUp gives each test a known start and TearDown puts back what
// the fixture saved. Tests either fill channels directly with SetChannel or go through a real
// database with OpenDatabase, the Store helpers and the load exports.
class PostureExports : public ::testing::Test {
 protected:
  void SetUp() override {
    PostureMode = true;
    // One pair per frame at offset 0 makes a frame just its x and y, so 40 points are 80 floats.
    // Tests that need the wider coupled layout change these values before they build any frames.
    PairsPerFrame = 1;
    PostureSampleOffset = 0;
    ChannelSlots = 8;
    AnalysisStartSec = AnalysisEndSec = 0;
    // SetChannel writes through the channels' stream pointers, so this comes before any test fills
    // a channel.
    CurrentAcqui->CreateChannelStreams(ChannelSlots);
    CurrentAcqui->Frequence = 40;
    CurrentAcqui->Taille = 170;
    CurrentAcqui->Pointure = 40;
  }
  void TearDown() override {
    // The data module goes first, while the database it has open still exists: database_ is a
    // member and is destroyed only after TearDown.
    DataModule.reset();
    ChannelSlots = savedSlots_;
    AnalysisStartSec = savedStart_;
    AnalysisEndSec = savedEnd_;
    Units.LengthFactor = savedLength_;
    // The window belongs to the test body and is already destroyed here, so the global must not
    // keep its address for the next test.
    DrawWindow = kNoWindow;
    Drawing.DrawRect = {};
  }

  TAcqui& Acqui() { return *CurrentAcqui; }

  // The drawing window in a colour that no clearing gives, and its drawing rectangle.
  std::unique_ptr<platform::PaintBox> DrawingWindow() {
    // Qt needs its application object before any widget is made.
    platform::testing::qtApp();
    auto window = std::make_unique<platform::PaintBox>();
    window->resize(40, 30);
    window->ensureSize();
    window->image().fill(Qt::magenta);
    // The global only borrows the window. The caller has to hold the returned pointer for as long
    // as an export may draw.
    DrawWindow = window.get();
    // Left, top, right and bottom, the last two exclusive: pixel (24, 19) is the last one inside
    // and (25, 20) the first one outside.
    Drawing.DrawRect = {5, 5, 25, 20};
    return window;
  }
  // Whether the drawing rectangle, and only it, has the background colour.
  static bool Cleared(const platform::PaintBox& window) {
    // Three pixels stand for the whole: two opposite corners inside the rectangle, and the one
    // diagonally past its lower right corner, which must still be magenta.
    const QColor background = platform::colorFromRef(Palette.Color(kEntryBackground));
    return window.image().pixelColor(5, 5) == background &&
           window.image().pixelColor(24, 19) == background &&
           window.image().pixelColor(25, 20) == QColor(Qt::magenta);
  }

  // Channel n holds posture record `id` with these raw frames; its centre-of-gravity
  // stream is the raw one shifted by 10000 mm, so that every window is told apart.
  void SetChannel(int n, int32_t id, int32_t frequency, const std::vector<Point>& points) {
    // No database is involved. The frames are laid out with the PairsPerFrame and
    // PostureSampleOffset of this moment, so a test that changes them must do so before this call.
    Acqui().ChannelId[n] = id;
    Acqui().ChannelFreq[n] = frequency;
    *Acqui().ChannelRaw[n] = Singles(Frames(points, PairsPerFrame, PostureSampleOffset));
    // Only x is shifted. The y values of both streams are the same, so a test that must tell the
    // streams apart has to look at x.
    std::vector<Point> cog = points;
    for (Point& p : cog) p.first += 10000;
    *Acqui().ChannelFiltered[n] = Singles(Frames(cog, PairsPerFrame, PostureSampleOffset));
  }

  // The library's tables on a fresh database.
  void OpenDatabase() {
    // The alias is written to the home folder before the module opens the database by that name,
    // and the tables open only after the database.
    std::string whyNot;
    database_ = schema::TestDatabase::create(platform::db::Engine::Sqlite, true, &whyNot);
    ASSERT_TRUE(database_) << whyNot;
    ASSERT_TRUE(database_->writeAlias("VARDTEST", home_.folder()));
    DataModule = std::make_unique<TfmMain>();
    DataModule->OpenDatabase("VARDTEST");
    DataModule->OpenMainTables();
    DataModule->OpenPosturo();
  }
  // A posture record of these frames: its key.
  int32_t StorePosturo(const std::vector<Point>& points, int32_t frequency) {
    // Uses an acquisition of its own, so that storing leaves the current acquisition and its
    // channels alone.
    TAcqui record;
    record.Samples = Singles(Frames(points, PairsPerFrame, PostureSampleOffset));
    record.Taille = 170;
    record.Pointure = 40;
    record.Situation = "0";
    // The second figure is the duration in milliseconds: 50 frames at 10 Hz give 5000, 40 frames
    // at 25 Hz give 1600. Multiplying before dividing keeps the integer division from losing the
    // fraction of a second.
    const int32_t key = record.AppendPosturoRecord(
        DataModule->TPosturo, {frequency, 1000 * static_cast<int32_t>(points.size()) / frequency});
    // An EXPECT, since GoogleTest's ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_GT(key, 0);
    return key;
  }
  // A Data record of `images` images of plate model 9: its key.
  int32_t StoreAcquisition(uint8_t type, uint16_t images) {
    TAcqui record;
    testing::Prepare(record, DataModule->TPla, 9, type, images);
    return record.AppendToDB(DataModule->TAcq);
  }

  // Members are destroyed in reverse order, so the database goes before the engine state and the
  // home folder that holds its alias.
  LibraryHome home_;
  EngineState state_;
  std::unique_ptr<schema::TestDatabase> database_;
  // These initialisers run when the fixture is constructed, before SetUp changes the globals, so
  // they hold the values from before the test.
  uint8_t savedSlots_ = ChannelSlots;
  int32_t savedStart_ = AnalysisStartSec, savedEnd_ = AnalysisEndSec;
  float savedLength_ = Units.LengthFactor;
};

// Zero is also the id an emptied channel holds, so it must be refused and not looked up. Channel 1
// is filled to show that the refusal does not come from a lack of data.
TEST_F(PostureExports, AnIdOfZeroIsRefusedAndNothingIsWritten) {
  SetChannel(1, 5, 40, Numbered(100));
  TPostStats stats;
  TPostSpectrum spectrum;
  std::fill(std::begin(stats.Value), std::end(stats.Value), kSentinel);
  std::fill(std::begin(spectrum.Value), std::end(spectrum.Value), kSentinel);
  EXPECT_EQ(VDCalculPost(0, 0, &stats, &spectrum), -1);
  EXPECT_TRUE(std::all_of(std::begin(stats.Value), std::end(stats.Value),
                          [](float v) { return v == kSentinel; }));
  EXPECT_TRUE(std::all_of(std::begin(spectrum.Value), std::end(spectrum.Value),
                          [](float v) { return v == kSentinel; }));
  // Different lengths and fill values, so that a resize, an overwrite or a swap of the two streams
  // would show.
  std::vector<uint8_t> a(3, 7), b(2, 9);
  EXPECT_EQ(VDGraphPost(0, 0, 0, &a, &b), -1);
  EXPECT_EQ(a, std::vector<uint8_t>(3, 7));
  EXPECT_EQ(b, std::vector<uint8_t>(2, 9));
  EXPECT_TRUE(Acqui().Samples.empty()) << "no window was copied";
}

// A limit in seconds times the channel's rate gives a frame number, and the end is exclusive. The
// 1200 frames at 40 Hz last 30 s. Limits 25 and 40 give frames 1000 to 1600, cut at 1200, which
// leaves 200. A start of 30 s is frame 1200, one past the last, and falls back to the whole
// channel.
TEST_F(PostureExports, TheAnalysisWindowIsCutFromTheChannelInWholeSeconds) {
  const struct {
    const char* name;
    int32_t start, end;
    int first, count;
  } cases[] = {
      {"limits 0 and 0 take the whole channel", 0, 0, 0, 1200},
      {"10 to 20 s at 40 Hz are frames 400 to 799", 10, 20, 400, 400},
      {"equal limits take the whole channel", 12, 12, 0, 1200},
      {"a window past the end is cut at the end", 25, 40, 1000, 200},
      {"a window that starts past the end takes the whole channel", 30, 40, 0, 1200},
  };
  SetChannel(3, 77, 40, Numbered(1200));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnalysisStartSec = c.start;
    AnalysisEndSec = c.end;
    std::vector<uint8_t> x, y, cogX, cogY;
    // Graph type 0 copies the raw window and type 7 the centre-of-gravity window, both as separate
    // x and y streams.
    ASSERT_EQ(VDGraphPost(77, 0, 0, &x, &y), 1);
    ASSERT_EQ(VDGraphPost(77, 7, 0, &cogX, &cogY), 1);
    std::vector<float> expectedX(c.count), expectedY(c.count), expectedCog(c.count);
    for (int i = 0; i < c.count; ++i) {
      // x is the frame number, so c.first is also the first value expected. Whole numbers of this
      // size are exact in a float, which allows comparing with plain equality.
      expectedX[i] = static_cast<float>(c.first + i);
      expectedY[i] = -expectedX[i];
      expectedCog[i] = expectedX[i] + 10000;
    }
    EXPECT_EQ(FloatsOf(x), expectedX);
    EXPECT_EQ(FloatsOf(y), expectedY);
    EXPECT_EQ(FloatsOf(cogX), expectedCog) << "the same window of the centre-of-gravity stream";
    // The export leaves the cut window in the current acquisition, with x and y side by side: two
    // singles per frame.
    EXPECT_EQ(AsSingles(Acqui().Samples).size(), 2u * c.count);
  }
}

// Unlike an id of 0, an unknown id is no error here: the call returns 1 and gives the window of
// the previous call again. From 1 to 2 s at 40 Hz that window is frames 40 to 79, hence the first
// x of 40.
TEST_F(PostureExports, AnIdThatNoChannelHoldsComputesOnThePreviousWindow) {
  SetChannel(1, 5, 40, Numbered(80));
  AnalysisStartSec = 1;
  AnalysisEndSec = 2;
  std::vector<uint8_t> x, y;
  ASSERT_EQ(VDGraphPost(5, 0, 0, &x, &y), 1);
  std::vector<uint8_t> x2, y2;
  ASSERT_EQ(VDGraphPost(99, 0, 0, &x2, &y2), 1);
  EXPECT_EQ(x2, x);
  EXPECT_EQ(FloatsOf(x2).front(), 40.0f);
}

// With N = 43 frames, types 0 and 7 give N floats each, types 3 and 8 give N / 2 rounded down, 21,
// and types 4 and 5 are sized by M. Types 1 and 6 give 961 counters of two bytes, 1922 in all.
// Types 9 and 200 are unknown: they still return 1 but write nothing.
TEST_F(PostureExports, GraphTypesSizeTheirStreams) {
  SetChannel(1, 5, 40, Numbered(43));  // M = 21.5 rounded to even: 22
  const struct {
    uint8_t type;
    std::size_t bytesA, bytesB;  // bytesB 1 for a stream left as it was
  } cases[] = {{0, 4 * 43, 4 * 43}, {1, 1922, 1922}, {2, 148, 148},   {3, 4 * 21, 4 * 21},
               {4, 4 * 22, 4 * 22}, {5, 8 * 22, 1},  {6, 1922, 1922}, {7, 4 * 43, 4 * 43},
               {8, 4 * 21, 4 * 21}, {9, 1, 1},       {200, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Each stream starts as a single marked byte. No graph in the table yields one byte, so a size
    // of 1 means untouched, and the marker then confirms it.
    std::vector<uint8_t> a(1, 0xAB), b(1, 0xCD);
    EXPECT_EQ(VDGraphPost(5, c.type, 0, &a, &b), 1);
    EXPECT_EQ(a.size(), c.bytesA);
    EXPECT_EQ(b.size(), c.bytesB);
    if (c.bytesA == 1) {
      EXPECT_EQ(a[0], 0xAB) << "untouched";
    }
    if (c.bytesB == 1) {
      EXPECT_EQ(b[0], 0xCD) << "untouched";
    }
  }
  EXPECT_EQ(VDGraphPost(5, 5, 0, nullptr, nullptr), 1) << "a stream may be nil";
}

// A histogram has 961 counters, one per millimetre from -480 to 480, with zero at index 480. Type
// 1 counts around zero, so an x of 100 lands at index 580. Type 6 counts around the raw mean:
// every y is -20 and so is their mean, which puts all 30 frames at index 480.
TEST_F(PostureExports, TheHistogramsCountEveryFrameAroundZeroOrTheRawMean) {
  SetChannel(1, 5, 40, std::vector<Point>(30, Point{100, -20}));
  std::vector<uint8_t> a, b;
  ASSERT_EQ(VDGraphPost(5, 1, 0, &a, &b), 1);
  std::vector<uint16_t> counts(961);
  std::memcpy(counts.data(), a.data(), a.size());
  EXPECT_EQ(counts[480 + 100], 30);
  ASSERT_EQ(VDGraphPost(5, 6, 0, &a, &b), 1);
  std::memcpy(counts.data(), b.data(), b.size());
  EXPECT_EQ(counts[480], 30) << "every Y sits on the raw mean";
}

TEST_F(PostureExports, TheSpectrumSettingsKeepTheLowBytesAndAnUnknownKindWritesNothing) {
  // Only the low byte is kept: 0x103 becomes 3 and 0x207 becomes 7.
  VDSetParamFFT(0x103, 0x207);
  EXPECT_EQ(Acqui().SpectrumKind, 3);
  EXPECT_EQ(Acqui().SpectrumWindow, 7);
  SetChannel(1, 5, 40, Numbered(64));
  // Kind 4 is accepted by the setter but has no spectrum, so the graph call returns 1 and leaves
  // the stream alone. Kind 1 then gives half of the 64 frames, 32 floats.
  VDSetParamFFT(4, 7);
  std::vector<uint8_t> a(2, 1), b(2, 2);
  EXPECT_EQ(VDGraphPost(5, 3, 0, &a, &b), 1);
  EXPECT_EQ(a, std::vector<uint8_t>(2, 1));
  VDSetParamFFT(1, 7);
  EXPECT_EQ(VDGraphPost(5, 3, 0, &a, &b), 1);
  EXPECT_EQ(a.size(), 4u * 32);
}

// The export merges two passes into one block. The test runs both passes itself on the same input
// and checks for each entry which pass it came from: statistics 0 to 35 and spectrum entries 2 to
// 5 are raw, the others come from the centre of gravity.
TEST_F(PostureExports, TheBlocksTakeTheRawEntriesFromTheRawPassAndTheOthersFromTheCentreOfGravity) {
  std::vector<Point> points;
  for (int i = 0; i < 400; ++i) points.emplace_back(3 * std::sin(i * 0.3), 5 * std::cos(i * 0.11));
  SetChannel(2, 8, 40, points);
  TPostStats stats;
  TPostSpectrum spectrum;
  ASSERT_EQ(VDCalculPost(8, 0, &stats, &spectrum), 1);

  // Taken after the export, because it is the export that puts the channel's window into the
  // current acquisition. Same input and same code, so the values can be compared exactly.
  const TPostureInput input = PostureInputFrom(Acqui());
  TResultPosturo results(input);
  results.SetCentreBase(0);
  results.CountFrames();
  TPostStats raw{}, cog{};
  results.ComputeStats(true, kRawPass, raw);
  results.ComputeStats(true, kCogPass, cog);
  TPostSpectrum rawSpectrum{}, cogSpectrum{};
  results.ComputeFreqResults(kRawPass, rawSpectrum);
  results.ComputeFreqResults(kCogPass, cogSpectrum);
  for (int i = 0; i < kPostStatsCount; ++i)
    EXPECT_EQ(stats.Value[i], (i <= 35 ? raw : cog).Value[i]) << "stats " << i;
  for (int i = 0; i < kPostSpectrumCount; ++i)
    EXPECT_EQ(spectrum.Value[i], (i >= 2 && i <= 5 ? rawSpectrum : cogSpectrum).Value[i])
        << "spectrum " << i;
  // Guards the loops above: if both passes gave equal numbers, they would hold whichever pass an
  // entry was taken from.
  EXPECT_NE(stats.Value[kStatCogMeanX], raw.Value[kStatCogMeanX]) << "the passes differ";
}

TEST_F(PostureExports, TheCentreBaseOnThePressurePlateAddsTheVerticalCentring) {
  SetChannel(1, 5, 40, std::vector<Point>(50, Point{0, 40}));
  // A timed sequence of one image whose footprint fills lines 10 to 33 of 48: centred,
  // it moves down by 2 lines.
  TAcqui& a = Acqui();
  a.TypeAcq = TAcqType::Sequence;
  a.NbImages = 1;
  a.Plate.NbCapX = a.Plate.NbCapY = 48;
  a.Plate.DimCapX = a.Plate.DimCapY = 5;
  a.DimImage = 48 * 48;
  a.Images.assign(2 * a.DimImage, 0);
  for (int line = 10; line <= 33; ++line) a.Images[line * 48 + 20] = 100;
  a.BuildMaxImages();
  TPostStats base5{}, base4{};
  // Base 5 has to run first: base 4 moves the images of the current acquisition itself, and its
  // shift would remain for the next call.
  ASSERT_EQ(VDCalculPost(5, 5, &base5, nullptr), 1);
  EXPECT_EQ(a.ShiftY, 0) << "only base 4 centres";
  ASSERT_EQ(VDCalculPost(5, 4, &base4, nullptr), 1);
  EXPECT_EQ(a.ShiftY, 2);
  EXPECT_EQ(a.Images[12 * 48 + 20], 100);
  EXPECT_EQ(a.Images[11 * 48 + 20], 0);
  EXPECT_FLOAT_EQ(base4.Value[kStatMeanY], base5.Value[kStatMeanY] - 10) << "2 lines of 5 mm";
}

// The limit is inclusive: 1000 and -1000 pass. The log line gives the frame number, then x and y.
// The samples are exactly representable as floats, so their text is short and can be compared as a
// whole.
TEST_F(PostureExports, ASampleBeyond1000MmIsLoggedAndRefused) {
  const struct {
    const char* name;
    float x, y;
    int32_t result;
    const char* logged;
  } cases[] = {
      {"x of 1000.5", 1000.5f, -3.25f, -2, "Erreur VDLoadDataPost : 17 1000.5 -3.25\n"},
      {"y of -1000.25", 2.0f, -1000.25f, -2, "Erreur VDLoadDataPost : 17 2 -1000.25\n"},
      {"1000 itself passes", 1000.0f, -1000.0f, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is written only where the file already exists, so an empty one is put there first.
    // This also drops the line of the previous case.
    home_.write("_vardbox.log", "");
    std::vector<Point> points = Numbered(30);
    points[17] = {c.x, c.y};
    points[20] = {5000, 5000};  // only the first bad frame is told
    // The passing case needs every frame within the limit, so the second bad frame is replaced.
    if (c.result == 0) points[20] = {1, 1};
    SetChannel(4, 12, 10, points);
    std::vector<float> buffer(3, kSentinel);
    EXPECT_EQ(VDLoadDataPost(12, &buffer), c.result);
    EXPECT_EQ(home_.read("_vardbox.log"), c.logged);
    if (c.result == 0) {
      EXPECT_EQ(buffer, Frames(points));
    } else {
      EXPECT_EQ(buffer, std::vector<float>(3, kSentinel)) << "nothing copied";
    }
  }
}

// Four pairs make 8 floats per frame, and offset 6 makes floats 6 and 7 the pair in use. In frame
// 4, index 32 is the first float and is ignored, while index 39 is the y of the used pair and is
// refused at -1001. The buffer may be null in both outcomes.
TEST_F(PostureExports, TheSampleCheckWritesNoLogThatDoesNotExistAndReadsOnlyTheUsedPair) {
  PairsPerFrame = 4;
  PostureSampleOffset = 6;
  std::vector<Point> points = Numbered(10);
  SetChannel(1, 3, 10, points);
  std::vector<float> singles = AsSingles(*Acqui().ChannelRaw[1]);
  singles[8 * 4] = 5000;  // a pressure-plate centre of frame 4
  *Acqui().ChannelRaw[1] = Singles(singles);
  EXPECT_EQ(VDLoadDataPost(3, nullptr), 0);
  singles[8 * 4 + 7] = -1001;
  *Acqui().ChannelRaw[1] = Singles(singles);
  EXPECT_EQ(VDLoadDataPost(3, nullptr), -2);
  EXPECT_FALSE(home_.exists("_vardbox.log"));
}

TEST_F(PostureExports, ChannelsLoadOnceAndAFailedLoadStopsAfterClearingTheDrawing) {
  OpenDatabase();
  const int32_t first = StorePosturo(Numbered(50), 10);
  const int32_t second = StorePosturo(Numbered(60, 0.5), 20);
  // Entry i of the list goes to channel i + 1, as channels count from 1. A 0 empties its channel,
  // and the list has one entry per slot.
  int32_t ids[8] = {first, second, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(VDLoadMultiPost(ids), 1);
  EXPECT_EQ(Acqui().ChannelId[1], first);
  EXPECT_EQ(Acqui().ChannelFreq[2], 20);
  EXPECT_EQ(AsSingles(*Acqui().ChannelRaw[2]), Frames(Numbered(60, 0.5)));
  EXPECT_EQ(Acqui().ChannelFiltered[2]->size(), Acqui().ChannelRaw[2]->size());

  // The same keys again: the channels keep what they hold, even when the record changed.
  *Acqui().ChannelRaw[1] = Singles({1, 2});
  ASSERT_EQ(VDLoadMultiPost(ids), 1);
  EXPECT_EQ(AsSingles(*Acqui().ChannelRaw[1]), (std::vector<float>{1, 2}));

  // Made only now, after the loads that succeed, so that the cleared rectangle can only come from
  // the failing one.
  const auto window = DrawingWindow();
  // Channel 1 is emptied by the 0, channel 2 fails because its key does not exist, and channel 3
  // is never reached. The planted id 555 shows that: a load would have replaced it with the third
  // key.
  int32_t failing[8] = {0, first + 1000, second, 0, 0, 0, 0, 0};
  Acqui().ChannelId[3] = 555;
  EXPECT_EQ(VDLoadMultiPost(failing), -1);
  EXPECT_TRUE(Cleared(*window));
  EXPECT_EQ(Acqui().ChannelId[1], 0) << "emptied before the failure";
  EXPECT_EQ(Acqui().ChannelId[3], 555) << "later channels untouched";
}

// Speeds, spectra and centre-of-gravity figures of a channel at 5 Hz and one at 40 Hz,
// loaded together in a coupled session, whatever acquisition is current and whichever is
// computed first, equal those of the channel loaded alone.
TEST_F(PostureExports, EachChannelIsComputedAtItsOwnRateWhateverElseIsLoaded) {
  // The coupled layout must be set before the records are stored, since StorePosturo lays out its
  // frames with it. With 4 slots, the id lists below have 4 entries.
  PostureMode = false;
  PairsPerFrame = 4;
  PostureSampleOffset = 6;
  ChannelSlots = 4;
  OpenDatabase();
  const auto sway = [](int count, double period) {
    std::vector<Point> points;
    for (int i = 0; i < count; ++i)
      points.emplace_back(4 * std::sin(i * period), 3 * std::cos(i * period * 0.7));
    return points;
  };
  struct Channel {
    const char* name;
    int32_t frequency;
    int32_t key;
  };
  // The same movement sampled at two rates: 0.4 per frame at 5 Hz and 0.05 at 40 Hz are both 2
  // radians per second, and 128 and 1024 frames both last 25.6 s.
  Channel channels[] = {{"5 Hz", 5, StorePosturo(sway(128, 0.4), 5)},
                        {"40 Hz", 40, StorePosturo(sway(1024, 0.05), 40)}};
  const auto compute = [](int32_t key, TPostStats& stats, TPostSpectrum& spectrum) {
    // Cleared first, so that an entry the export leaves out compares as 0 and not as leftover
    // memory.
    stats = {};
    spectrum = {};
    ASSERT_EQ(VDCalculPost(key, 0, &stats, &spectrum), 1);
  };
  TPostStats aloneStats[2];
  TPostSpectrum aloneSpectrum[2];
  // The reference: each channel loaded alone, with the current acquisition at the channel's own
  // rate.
  for (int c = 0; c < 2; ++c) {
    int32_t ids[4] = {channels[c].key, 0, 0, 0};
    ASSERT_EQ(VDLoadMultiPost(ids), 1);
    Acqui().Frequence = channels[c].frequency;
    compute(channels[c].key, aloneStats[c], aloneSpectrum[c]);
  }
  // With zero speeds, the comparisons below would hold at any rate.
  ASSERT_GT(aloneStats[0].Value[kStatMeanSpeed], 0);
  ASSERT_GT(aloneStats[0].Value[kStatCogMeanSpeed], 0);

  const struct {
    const char* name;
    int first;
    bool reversedSlots;
  } orders[] = {{"5 Hz first", 0, false},
                {"40 Hz first", 1, false},
                {"5 Hz first, slots swapped", 0, true},
                {"40 Hz first, slots swapped", 1, true}};
  for (const auto& order : orders) {
    SCOPED_TRACE(order.name);
    int32_t ids[4] = {channels[order.reversedSlots ? 1 : 0].key,
                      channels[order.reversedSlots ? 0 : 1].key, 0, 0};
    ASSERT_EQ(VDLoadMultiPost(ids), 1);
    for (int step = 0; step < 2; ++step) {
      // The current acquisition is given the rate of the other channel. A speed computed with it
      // would be off by a factor of 8, the ratio of 40 Hz to 5 Hz.
      const int c = step == 0 ? order.first : 1 - order.first;
      SCOPED_TRACE(channels[c].name);
      // The current acquisition is the other measurement.
      Acqui().Frequence = channels[1 - c].frequency;
      TPostStats stats;
      TPostSpectrum spectrum;
      compute(channels[c].key, stats, spectrum);
      for (int i : {int{kStatPathLength}, int{kStatMeanSpeed}, int{kStatSpeedSd},
                    int{kStatCogMeanSpeed}, int{kStatCogPathLength}})
        EXPECT_FLOAT_EQ(stats.Value[i], aloneStats[c].Value[i]) << "stats " << i;
      for (int i = 0; i < kPostSpectrumCount; ++i)
        EXPECT_FLOAT_EQ(spectrum.Value[i], aloneSpectrum[c].Value[i]) << "spectrum " << i;
      // The spectrum graph has the channel's own frame count.
      std::vector<uint8_t> x, y;
      ASSERT_EQ(VDGraphPost(channels[c].key, 3, 0, &x, &y), 1);
      // Half of each channel's own frames: 128 / 2 and 1024 / 2.
      EXPECT_EQ(x.size() / sizeof(float), c == 0 ? 64u : 512u);
    }
  }
}

TEST_F(PostureExports, TheFiltersWorkOnFreshlyLoadedSamples) {
  OpenDatabase();
  const float c = 12.5f;
  const std::vector<Point> constant(40, Point{c, -c});
  const int32_t at10Hz = StorePosturo(constant, 10);
  const int32_t at25Hz = StorePosturo(constant, 25);
  int32_t ids[8] = {at10Hz, at25Hz, 0, 0, 0, 0, 0, 0};
  const std::vector<float> raw = Frames(constant);

  VDSetFilterPost(ids, 0);
  EXPECT_EQ(AsSingles(*Acqui().ChannelRaw[1]), raw);
  // A copy taken before any filter runs, to compare with after the low-pass.
  const TStream cogOfRaw = *Acqui().ChannelFiltered[1];

  // On a constant signal the filter's output is the constant times the sum of its taps. The sum is
  // built product by product in long double, and only the end result is narrowed to float, so that
  // it can be compared exactly.
  long double tapSum = 0;
  for (const double t : *FilterTapsFor(kFilterLowPass, 10))
    tapSum += static_cast<long double>(t) * c;
  VDSetFilterPost(ids, 1);
  const std::vector<float> once = AsSingles(*Acqui().ChannelRaw[1]);
  for (int n = 0; n < 40; ++n) {
    // The first 21 frames keep their raw value, and filtering shows from frame 21 on.
    const float expected = n < 21 ? c : static_cast<float>(tapSum);
    EXPECT_EQ(once[2 * n], expected) << n;
    EXPECT_EQ(once[2 * n + 1], -expected) << n;
  }
  EXPECT_EQ(*Acqui().ChannelFiltered[1], cogOfRaw) << "built from the unfiltered samples";
  EXPECT_EQ(AsSingles(*Acqui().ChannelRaw[2]), raw) << "25 Hz has no filter";
  // Each call starts again from the stored samples, so filters never pile up and 0 brings the raw
  // signal back.
  VDSetFilterPost(ids, 1);
  EXPECT_EQ(AsSingles(*Acqui().ChannelRaw[1]), once) << "twice is once";

  VDSetFilterPost(ids, 2);
  const std::vector<float> high = AsSingles(*Acqui().ChannelRaw[1]);
  // Under the high-pass the first 21 frames are zero, not raw: 42 floats for x and y.
  EXPECT_TRUE(std::all_of(high.begin(), high.begin() + 42, [](float v) { return v == 0; }));
  VDSetFilterPost(ids, 0);
  EXPECT_EQ(AsSingles(*Acqui().ChannelRaw[1]), raw) << "no filter gives the stored samples back";

  const auto window = DrawingWindow();
  // The first key does not exist, so the call stops at channel 1. The lone 9 put into channel 2
  // would be replaced if loading went on.
  int32_t failing[8] = {at10Hz + 1000, at25Hz, 0, 0, 0, 0, 0, 0};
  *Acqui().ChannelRaw[2] = Singles({9});
  VDSetFilterPost(failing, 1);
  EXPECT_TRUE(Cleared(*window));
  EXPECT_EQ(AsSingles(*Acqui().ChannelRaw[2]), std::vector<float>{9}) << "later channels untouched";
}

// The export loads the record into the current acquisition, which is why the expected block can be
// computed from there afterwards. On a missing key the block is zeroed, whereas VDCalculPost
// leaves its blocks untouched for an id of 0.
TEST_F(PostureExports, TheSequenceResultsReloadAndZeroTheBlockOnFailure) {
  OpenDatabase();
  const int32_t key = StoreAcquisition(2, 6);
  TPostResult block;
  std::fill(std::begin(block.Value), std::end(block.Value), kSentinel);
  ASSERT_EQ(VDResultPost(key, &block), 1);
  EXPECT_EQ(Acqui().IdAcq, key);
  const TPostureInput input = PostureInputFrom(Acqui());
  TResultPosturo results(input);
  results.Compute();
  const TPostResult expected = results.ResultBlock();
  EXPECT_TRUE(
      std::equal(std::begin(block.Value), std::end(block.Value), std::begin(expected.Value)));
  // Guards the comparison above against two blocks that are both empty.
  EXPECT_NE(block.Value[kResPathLength], 0.0f);

  std::fill(std::begin(block.Value), std::end(block.Value), kSentinel);
  EXPECT_EQ(VDResultPost(key + 100, &block), -1);
  EXPECT_TRUE(
      std::all_of(std::begin(block.Value), std::end(block.Value), [](float v) { return v == 0; }));
}

// A record that is not a timed sequence gives -5 and a missing one -1, and both leave the stream
// as it was. The sum of both keys plus 100 lies above either key, so no record has it.
TEST_F(PostureExports, TheInstabilityIsGivenForTimedSequencesOnly) {
  OpenDatabase();
  const int32_t sequence = StoreAcquisition(2, 6);
  const int32_t still = StoreAcquisition(0, 1);
  std::vector<float> stream(2, kSentinel);
  EXPECT_EQ(VDInstabilitePost(still, &stream), -5);
  EXPECT_EQ(VDInstabilitePost(still + sequence + 100, &stream), -1);
  EXPECT_EQ(stream, std::vector<float>(2, kSentinel));

  // The results hold unscaled lengths and the export multiplies them by the unit factor. A factor
  // of 2 makes that visible, and TearDown restores the old one.
  Units.LengthFactor = 2;
  ASSERT_EQ(VDInstabilitePost(sequence, &stream), 1);
  const TPostureInput input = PostureInputFrom(Acqui());
  TResultPosturo results(input);
  results.Compute();
  ASSERT_EQ(stream.size(), static_cast<std::size_t>(results.Instability.Count()));
  ASSERT_LE(stream.size(), 6u);
  EXPECT_EQ(stream[0], 0.0f);
  for (std::size_t i = 1; i < stream.size(); ++i)
    EXPECT_FLOAT_EQ(stream[i], results.Instability.Get(static_cast<uint16_t>(i)) * 2) << i;
}

}  // namespace
}  // namespace vardbox

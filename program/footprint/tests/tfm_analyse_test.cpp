// The single footprint view on the started library: drawing, results, split line,
// zoom, speed, framing, notes and the line switches, on both engines.
#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <cmath>
#include <filesystem>

#include "platform/canvas.h"
#include "shell/main_window_link.h"
#include "settings/tfm_options.h"
#include "shell/long_lived.h"
#include "footprint/tests/footprint_fixture.h"
#include "shell/value_format.h"
#include "shell/tests/started_library/library_call_log.h"

namespace vard99::testing {
namespace {

// Walks the recorded configuration calls from the newest back, so the first match is the value
// sent last for that key. It returns -1 when the key was not sent since the calls were last
// cleared. A test that wants the effect of one action must clear the calls just before it, or it
// may read an older value.
int32_t LastConfiguration(uint16_t key) {
  for (auto it = ConfigurationCalls().rbegin(); it != ConfigurationCalls().rend(); ++it)
    if (it->key == key) return it->value;
  return -1;
}

using SingleView = FootprintTest;

// The expected texts are not written out as numbers. The test asks the library for the same result
// the view should show and formats it with the same format, so it still holds if the fixture's
// measurement changes.
TEST_P(SingleView, AStaticFootprintIsDrawnWithItsResults) {
  Start();
  Load(1, kStatic, 'S');
  LayOut(400);
  auto* box = view<platform::PaintBox>("pbDessin2");
  box->drawNow();
  EXPECT_GT(ColourCount(box->image()), 4) << "the footprint's pressure colours";
  analyse_->AfficheResultats();
  TDoraResult whole;
  // Image 1 and foot 0 give the figures of the whole footprint; the split-line test passes 1 and 2
  // for the single feet. A return of 0 or less means there is no result, and the comparisons below
  // would then have nothing to compare with, hence the ASSERT.
  ASSERT_GT(VDResult(model_->Slot(1).AcqKey, 1, 0, &whole), 0);
  EXPECT_GT(whole.Surface, 0);
  EXPECT_EQ(text("T_SurfaceT").toStdString(), FormatValue(SurfaceFormat(), whole.Surface));
  EXPECT_EQ(text("T_PMax").toStdString(), FormatValue(PressureFormat(), whole.PMax));
  // isVisibleTo asks whether the panel would show if analyse_ were shown, so the check does not
  // depend on the window being on screen.
  EXPECT_FALSE(view<QWidget>("P_Anime")->isVisibleTo(analyse_)) << "a static has no animation";
  EXPECT_FALSE(view<QWidget>("P_DataPosturo")->isVisibleTo(analyse_));
}

// The line is dropped at 100 of 400 pixels, which is 100 / 400 = 0.25: the label reads 25 and
// SplitRatio holds 0.25. The part results of both feet must then be those the library gives for
// that same ratio.
TEST_P(SingleView, TheSplitLineDroppedAtAQuarterSplitsBothFeetThere) {
  Start();
  const MeasureRows rows = Load(1, kStatic, 'S');
  LayOut(400);
  auto* line = view<QWidget>("pLigne");
  // The arithmetic below rests on this height: in an area of another height, 100 pixels would not
  // be a quarter.
  ASSERT_EQ(view<QWidget>("pDessin2")->height(), 400);
  // Press on the line, drag it up, release at 100 of the area's 400 pixels.
  Mouse(line, QEvent::MouseButtonPress, QPoint(10, 1));
  // The mouse position is relative to the line, which moves with the drag. Subtracting the line's
  // current y turns a height in the drawing area into a position on the line, and y has to be read
  // again for the release because the move may have changed it.
  Mouse(line, QEvent::MouseMove, QPoint(10, 50 - line->y()));
  Mouse(line, QEvent::MouseButtonRelease, QPoint(10, 100 - line->y()));
  EXPECT_EQ(text("pHauteur"), "25");
  EXPECT_EQ(line->y(), 100);
  EXPECT_FLOAT_EQ(model_->SplitRatio, 0.25f);
  const int32_t key = model_->Slot(1).AcqKey;
  const std::string surface = SurfaceFormat();
  // Per foot, the fields stand in the order the loop checks them: surface of part a, surface of
  // part b, the sum of both surfaces, the sum of both load shares. A field put out of order would
  // be compared with the wrong figure.
  const std::pair<uint8_t, std::array<const char*, 4>> feet[] = {
      {1, {"T_GHS", "T_GBS", "T_GTS", "T_GTP"}}, {2, {"T_DHS", "T_DBS", "T_DTS", "T_DTP"}}};
  for (const auto& [foot, fields] : feet) {
    SCOPED_TRACE(foot);
    TRepartResult a, b;
    // The ratio is passed as a literal and not read from the model, so the fields are checked
    // against the quarter itself and not against whatever the drag left behind.
    VDResultRepart(key, 1, foot, 0.25f, &a, &b);
    EXPECT_EQ(text(fields[0]).toStdString(), FormatValue(surface, a.Surface));
    EXPECT_EQ(text(fields[1]).toStdString(), FormatValue(surface, b.Surface));
    EXPECT_EQ(text(fields[2]).toStdString(), FormatValue(surface, a.Surface + b.Surface));
    EXPECT_EQ(text(fields[3]).toStdString(), FormatValue("%5.0f", a.LoadShare + b.LoadShare));
  }
  (void)rows;
  // A double-click on the percentage puts the line back in the middle.
  Mouse(view<QWidget>("pHauteur"), QEvent::MouseButtonDblClick, QPoint(5, 5));
  EXPECT_EQ(text("pHauteur"), "50");
  // Going back to the middle must reset the model as well as the label, since the ratio in the
  // model is what the part results are computed with.
  EXPECT_FLOAT_EQ(model_->SplitRatio, 0.5f);
}

// The load shown for a foot is the examination's weight times that foot's share in percent: 70 kg
// with a + b = 50 gives 35. An empty or unreadable weight counts as 0 and so gives a load of 0,
// not an error.
TEST_P(SingleView, TheLoadPerFootComesFromTheSlotsOwnExaminationWeight) {
  Start();
  struct Case {
    const char* name;
    const char* weight;
    float kg;
  };
  const Case cases[] = {{"no weight", "", 0}, {"70 kg", "70", 70}, {"unreadable", "abc", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Slot 1 is loaded again for each weight, so the weight under test belongs to the examination
    // of the slot itself.
    Load(1, kStatic, 'S', {{"POIDS", std::string(c.weight)}});
    // The examination cursor stands on another examination, of another weight.
    Select(AddMeasure('S', model_->Slot(1).AcqKey, {}, {{"POIDS", "95"}}));
    LayOut(400);
    analyse_->AfficheResultats();
    TRepartResult a, b;
    VDResultRepart(model_->Slot(1).AcqKey, 1, 1, model_->SplitRatio, &a, &b);
    // LoadShare is a percentage, hence the factor 0.01. Had the view taken the weight of the
    // examination under the cursor, 95 would stand here in place of c.kg and each of the three
    // cases would fail.
    EXPECT_EQ(text("Poids_G").toStdString(),
              FormatValue("%5.0f", c.kg * (a.LoadShare + b.LoadShare) * 0.01));
  }
}

// At position 0 the interval is the time of one image: 1000 / 100 = 10. A positive position
// shortens it, down to 1 for position 10 at frequency 60, and a negative one lengthens it: at
// frequency 50 an image lasts 20, and position -2 makes that 150.
TEST_P(SingleView, TheAnimationIntervalFollowsTheSpeedAndTheFrequency) {
  Start();
  Load(1, kStatic, 'S');
  auto* timer = controls_->findChild<QTimer*>("timerAnime");
  auto* speed = view<QSlider>("tbSpeed");
  struct Case {
    int position;
    uint16_t frequency;
    int interval;
  };
  for (const Case& c : {Case{10, 60, 1}, Case{0, 100, 10}, Case{-2, 50, 150}}) {
    SCOPED_TRACE(c.position);
    model_->Slot(1).Frequency = c.frequency;
    speed->setValue(c.position);
    // The handler is called directly because a slider signals only a change of its own value, and
    // writing Frequency into the slot signals nothing. Without the call the interval could still
    // be that of the earlier frequency.
    analyse_->tbSpeedChange(speed);
    EXPECT_EQ(timer->interval(), c.interval);
  }
}

// Key 41 carries the zoom position and key 42 the offset, packed twice into one 32-bit value. At
// 250 percent a 400 pixel area becomes 1000 pixels, and half of the extra 600 is 300, so the value
// is 300 << 16 | 300 = 19661100. At 100 percent there is no extra and the offset is 0.
TEST_P(SingleView, TheZoomOffsetIsSentInBothWords) {
  Start();
  Load(1, kStatic, 'S');
  LayOut(400);
  auto* zoom = view<QSlider>("tbZoom");
  // 250 comes first so that 100 is a real change afterwards; a slider set to the value it already
  // has sends no signal, and no configuration call would be recorded.
  for (const auto& [position, offset] : {std::pair{250, 300}, std::pair{100, 0}}) {
    SCOPED_TRACE(position);
    ClearLibraryCalls();
    zoom->setValue(position);
    EXPECT_EQ(LastConfiguration(41), position);
    EXPECT_EQ(LastConfiguration(42), offset << 16 | offset);
  }
}

TEST_P(SingleView, AWidePostureImageIsOffsetByHalfAcross) {
  Start();
  Load(1, kSequence, 'P');
  LayOut(400);
  // The expectation follows the size of the image that was loaded: only one of 8192 bytes has its
  // low word halved, and for another size the test asks for two equal words.
  const bool wide = VDSize(model_->Slot(1).AcqKey) == 8192;
  ClearLibraryCalls();
  view<QSlider>("tbZoom")->setValue(250);
  // The offset of 300 belongs to a width of 400, so it is scaled to the actual width. At 400
  // pixels d is 300, and a wide image gets 300 in the high word and 150 in the low one.
  const int d = 300 * view<QWidget>("pDessin2")->width() / 400;
  EXPECT_EQ(LastConfiguration(42), d << 16 | (wide ? d / 2 : d)) << "image bytes "
                                                                  << VDSize(model_->Slot(1).AcqKey);
}

TEST_P(SingleView, PostureRatiosOverZeroShowAHash) {
  config_.ResultLight = true;
  Start();
  Load(1, kSequence, 'P');
  // A reference, not a copy: the values written through s are the ones AfficheResultats reads from
  // the slot.
  TMesureSlot& s = model_->Slot(1);
  // Each zero is a divisor of one field: the duration for edLengthTime, Value[1] for edLS.
  // Value[17] is left usable, so edLES shows 120 / 4 = 30 and proves that a hash in one ratio does
  // not spread to the others.
  s.DurationMs = 0;
  s.PostureStats.Value[0] = 120;
  s.PostureStats.Value[1] = 0;
  s.PostureStats.Value[17] = 4;
  analyse_->AfficheResultats();
  EXPECT_EQ(text("edLengthTime"), "#");
  EXPECT_EQ(text("edLS"), "#");
  EXPECT_EQ(text("edLES").toStdString(),
            FormatValue(PathFormat(), 30) + " 1/" + config_.Units.Length.toStdString());
  EXPECT_TRUE(view<QWidget>("P_ParamDetail")->isVisibleTo(analyse_));
  EXPECT_TRUE(view<QWidget>("P_DataPosturo")->isVisibleTo(analyse_));
}

// At each image only the fields whose text changed are written again: an unchanged field
// keeps its cursor (a rewrite would move it to the end and repaint), a changed one shows
// the new value.
TEST_P(SingleView, AnUnchangedResultLeavesItsFieldAloneAndAChangedOneIsShown) {
  config_.ResultLight = true;
  Start();
  Load(1, kSequence, 'P');
  LayOut(400);
  TMesureSlot& s = model_->Slot(1);
  s.PostureStats.Value[0] = 120;
  s.PostureStats.Value[1] = 0;
  analyse_->AfficheResultats();
  const char* fields[] = {"T_SurfaceT", "T_PMax", "edLong", "edLS", "edMoyX", "edLengthTime"};
  for (const char* name : fields) {
    auto* field = view<QLineEdit>(name);
    ASSERT_NE(field, nullptr) << name;
    // In an empty field the end of the text is position 0 too, so a rewrite could not be told from
    // no rewrite. The fields therefore need text before the cursor is placed.
    ASSERT_FALSE(field->text().isEmpty()) << name;
    // QLineEdit puts the cursor at the end when its text is set. A cursor still at 0 after the
    // second display shows that setText was not called.
    field->setCursorPosition(0);
  }
  analyse_->AfficheResultats();
  for (const char* name : fields) EXPECT_EQ(view<QLineEdit>(name)->cursorPosition(), 0) << name;
  s.PostureStats.Value[0] = 60;
  s.PostureStats.Value[1] = 4;
  analyse_->AfficheResultats();
  EXPECT_EQ(text("edLong").toStdString(),
            FormatValue(PathFormat(), 60) + " " + config_.Units.Length.toStdString());
  // The ratio follows both new values: 60 / 4 = 15. The field held a hash before, because Value[1]
  // was 0.
  EXPECT_EQ(text("edLS").toStdString(),
            FormatValue(PathFormat(), 15) + " 1/" + config_.Units.Length.toStdString());
}

TEST_P(SingleView, AnotherMeasurementsValuesAreNotKeptWhenItsResultFails) {
  Start();
  Load(1, kStatic, 'S');
  LayOut(400);
  analyse_->AfficheResultats();
  // The fields must first hold the values of slot 1; otherwise finding them empty at the end would
  // prove nothing.
  ASSERT_FALSE(text("T_SurfaceT").isEmpty());
  // Slot 2 holds a key the library cannot load.
  model_->Slot(2).AcqKey = 999999;
  // Only the current slot changes here. The display must notice that the result of slot 2 fails
  // and blank the fields, since the figures still standing there belong to slot 1.
  model_->CurrentSlot = 2;
  analyse_->AfficheResultats();
  EXPECT_EQ(text("T_SurfaceT"), "");
  EXPECT_EQ(text("T_PMax"), "");
}

TEST_P(SingleView, EnterIsDroppedInANoteOfFourLines) {
  Start();
  Load(1, kStatic, 'S');
  auto* note = view<QPlainTextEdit>("ed_Note");
  note->setPlainText("un\ndeux\ntrois\nquatre");
  // Setting the text leaves the cursor at the start. It is moved to the end so that the x typed
  // later lands after "quatre" and shows that neither key added a line.
  note->moveCursor(QTextCursor::End);
  // Qt has two key codes here, Key_Return for the main keyboard and Key_Enter for the keypad, and
  // both have to be dropped.
  QTest::keyClick(note, Qt::Key_Return);
  QTest::keyClick(note, Qt::Key_Enter);
  QTest::keyClicks(note, "x");
  EXPECT_EQ(note->toPlainText(), "un\ndeux\ntrois\nquatrex");
  // The limit also holds for text set in one go, where no key press could be refused: of 250
  // characters, 200 remain.
  note->setPlainText(QString(250, 'a'));
  EXPECT_EQ(note->toPlainText().size(), 200) << "a note keeps 200 characters";
}

// A dynamic pair shares one measurement row between slots 1 and 2. The note typed with slot 2
// current must go to that row and to both slots, while the other row keeps its text and the table
// cursor stays where it was.
TEST_P(SingleView, ANoteIsStoredInTheSlotsOwnRowWhereverTheCursorStands) {
  Start("step");
  const MeasureRows pair = Load(1, kDynamic, 'D');
  // The chooser was cancelled: the measurement cursor stands on another measurement.
  const MeasureRows other = AddMeasure('S', model_->Slot(1).AcqKey);
  Select(other);
  model_->CurrentSlot = 2;
  auto* note = view<QPlainTextEdit>("ed_Note");
  note->setPlainText("Appui externe");
  // The exit handler writes only when this flag is set, so the test first makes sure that changing
  // the text has set it.
  ASSERT_TRUE(model_->NoteModified);
  analyse_->ed_NoteExit(note);
  EXPECT_EQ(FieldOf("Mesure", "PK_MES", pair.measure, "NOTE"), "Appui externe");
  EXPECT_EQ(FieldOf("Mesure", "PK_MES", other.measure, "NOTE"), "Debout\nyeux ouverts");
  EXPECT_EQ(model_->Slot(1).MeasureNoteLine, "Appui externe") << "the left foot's slot too";
  EXPECT_EQ(model_->Slot(2).MeasureNoteLine, "Appui externe");
  EXPECT_FALSE(model_->NoteModified);
  EXPECT_EQ(data().tMes.field("PK_MES").asInt(), other.measure) << "the cursor did not move";
}

// Filling the page from the slot must not count as typing. The exit handler runs here after a
// plain display, and the stored note keeps both of its lines.
TEST_P(SingleView, ANoteIsNotWrittenWithoutAChange) {
  Start();
  const MeasureRows rows = Load(1, kStatic, 'S');
  analyse_->AfficheResultats();
  analyse_->ed_NoteExit(view<QPlainTextEdit>("ed_Note"));
  EXPECT_EQ(FieldOf("Mesure", "PK_MES", rows.measure, "NOTE"), "Debout\nyeux ouverts");
}

TEST_P(SingleView, MaxLineOnAStaticUnticksGaitLineExceptOnFamilyThree) {
  for (const PlateFamilyCode family : {PlateFamilyCode::Standard, PlateFamilyCode::Single}) {
    SCOPED_TRACE(int(family));
    // The family is set before Start, so the program comes up with it and each round needs a fresh
    // start.
    config_.PlateFamily = family;
    Start();
    Load(1, kStatic, 'S');
    auto* gait = controls_->findChild<QAbstractButton*>("cbGaitLine");
    auto* max = controls_->findChild<QAbstractButton*>("cbMaxLine");
    // Both buttons are ticked before the handler runs, so it meets the conflict it has to settle.
    // With Standard the gait line gives way; with Single both stay ticked.
    gait->setChecked(true);
    max->setChecked(true);
    analyse_->SynchroMaxLine(max);
    EXPECT_EQ(gait->isChecked(), family == PlateFamilyCode::Single);
    EXPECT_TRUE(max->isChecked());
    EXPECT_TRUE(controls_->findChild<QAbstractButton*>("cbMaxLineS")->isChecked())
        << "the static set follows";
    EXPECT_EQ(footprint::TagOf(max), 0) << "the guard is lifted afterwards";
    // The next round calls Start again, so this round's application, model and library session are
    // ended first.
    app_.reset();
    model_.reset();
    VDExit();
  }
}

TEST_P(SingleView, MovingAStaticRightStoresItOneSensorFurtherRight) {
  Start();
  Load(1, kStatic, 'S');
  const int32_t key = model_->Slot(1).AcqKey;
  // The table is opened anew on each call, so the bytes come from the stored row and not from a
  // cursor that was open before the move. The checks are EXPECT because ASSERT can only be used in
  // a function returning void.
  const auto blob = [&] {
    platform::db::Table acquisition(db());
    EXPECT_TRUE(acquisition.open("Data"));
    EXPECT_TRUE(acquisition.locate("ID_Acq", platform::db::Value(int64_t{key})));
    return acquisition.field("Data").asBytes();
  };
  const auto stored = blob();
  ASSERT_FALSE(stored.empty());
  // Reloading first matters: without it the centre could come from images still held in memory,
  // and the test would pass even if the move was never stored.
  const auto centreX = [&] {
    VDLoadData(key, nullptr);  // read back from the stored record
    float x = 0, y = 0;
    EXPECT_GT(VDGetCgCoord(key, 1, 0, &x, &y), 0);
    return x;
  };
  const float before = centreX();
  auto* right = view<QAbstractButton>("B_MoveRight");
  right->click();
  const float once = centreX();
  right->click();
  const float twice = centreX();
  EXPECT_NE(blob(), stored) << "the moved images are stored";
  EXPECT_GT(once, before);
  // The size of a sensor is not needed: two equal steps, each greater than zero, show that a click
  // moves by a fixed amount and that a second click adds to the first.
  EXPECT_NEAR(twice - once, once - before, 0.01) << "one sensor each time";
}

// The drawing finds its swatches once: a swatch recoloured in the settings window, or
// the library's entry changed behind the view (a colour reset), shows at the next
// drawing, on screen and in print.
TEST_P(SingleView, TheDrawingColoursFollowTheSwatchesAndTheLibrarysPalette) {
  Start();
  Load(1, kStatic, 'S');
  LayOut(200);
  TfmOptions* options = LongLived<TfmOptions>();
  auto* box = view<platform::PaintBox>("pbDessin2");
  // Each case ties a swatch to the palette entry it feeds. Number 0 goes to entry 0, while 36 goes
  // to 116 and 31 to 111, both 80 higher, so the cases cover the two ranges on screen and in
  // print.
  struct Case {
    const char* swatch;
    int number;
    uint8_t entry;
    bool forPrint;
    QColor colour;
  } const cases[] = {
      {"Shape0", 0, 0, false, QColor(12, 34, 56)},
      {"Shape36", 36, 116, false, QColor(200, 10, 20)},
      {"si0", 0, 0, true, QColor(70, 80, 90)},
      {"si31", 31, 111, true, QColor(1, 2, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.swatch);
    // The height goes before the width in this call.
    VDInitDraw(box, 0, 0, static_cast<uint16_t>(box->height()), static_cast<uint16_t>(box->width()));
    // This first drawing lets the view find its swatches, so the edit that follows meets a view
    // that already knows them. Without it the case of a swatch recoloured later would not be
    // tested.
    analyse_->Dessine(1, c.forPrint);
    options->Edit([&c](Settings& s) {
      (c.forPrint ? s.si : s.Shape)[static_cast<size_t>(c.number)] = c.colour;
    });
    analyse_->Dessine(1, c.forPrint);
    EXPECT_EQ(VDGetColor(c.entry), platform::colorToRef(c.colour));
    // The value differs from the colour of each case, so the entry can only match again if the
    // next drawing sends the swatch's colour once more, although the swatch itself has not
    // changed.
    VDSetColor(c.entry, 0x123456);
    analyse_->Dessine(1, c.forPrint);
    EXPECT_EQ(VDGetColor(c.entry), platform::colorToRef(c.colour))
        << "sent again over another colour";
  }
  // Removing a file that is not there is no error, so this works whether or not a drawing left
  // one.
  std::filesystem::remove(std::filesystem::current_path() / "_system.bmp");
}

// Tests written with TEST_P run only once their suite is instantiated, under the name used in the
// tests.
INSTANTIATE_PROGRAM_DB_TEST(SingleView);

}  // namespace
}  // namespace vard99::testing

// The two-feet page, the iso-pressure thresholds and the zoom-zone chooser on the
// started library, on both engines.
#include <QFrame>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "footprint/tests/footprint_fixture.h"
#include "footprint/tf_iso.h"
#include "footprint/tfm_select_zoom.h"
#include "shell/value_format.h"
#include "platform/ini.h"

namespace vard99::testing {
namespace {

// Reads in binary mode so that line ends count in a comparison. A file that cannot be opened gives
// an empty string, the same as an empty file.
std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

using TwoFeetPage = FootprintTest;

// The side is what the width leaves: 8 + 473 + 10 + 473 + 4 = 968 is where pColor starts, which
// keeps 32 of the 1000 pixels for it. The height would allow up to 580 below the top of 20, so it
// sets no limit here.
TEST_P(TwoFeetPage, SquaresFollowTheFormSize) {
  Start();
  dyn_->resize(1000, 600);
  // Qt holds back the resize event of a widget that is not shown, so the handler is called
  // directly.
  dyn_->FormResize();
  auto* left = dyn_->control<QWidget>("pDessin3");
  auto* right = dyn_->control<QWidget>("pDessin4");
  EXPECT_EQ(left->geometry(), QRect(8, 20, 473, 473)) << "the width limits the side";
  EXPECT_EQ(right->geometry(), QRect(8 + 473 + 10, 20, 473, 473));
  EXPECT_EQ(dyn_->control<QWidget>("pColor")->x(), right->x() + 473 + 4);
  EXPECT_GT(controls_->shows, 0) << "the main window shows the current measurement again";
}

TEST_P(TwoFeetPage, BothFeetOfAPairAreDrawnWithTheirResults) {
  Start("step");
  // Loading a pair into slot 3 fills slot 4 as well: the left foot is read from 3 and the right
  // one from 4.
  Load(3, kDynamic, 'D');
  dyn_->resize(1000, 600);
  dyn_->FormResize();
  for (const char* name : {"pbDessin3", "pbDessin4"}) {
    SCOPED_TRACE(name);
    auto* box = dyn_->control<platform::PaintBox>(name);
    box->drawNow();
    EXPECT_GT(ColourCount(box->image()), 4) << "a foot's pressure colours";
  }
  EXPECT_EQ(model_->CurrentSlot, 3) << "the current slot comes back after each box";
  dyn_->AfficheResultats();
  const std::string surface = SurfaceFormat();
  for (const auto& [slot, field] : {std::pair{3, "ed_Surf_Left"}, std::pair{4, "ed_Surf_Right"}}) {
    SCOPED_TRACE(field);
    TDoraResult r;
    const TMesureSlot& s = model_->Slot(slot);
    // The expected figures are taken at the slot's own image and foot, the same two values the
    // page must use. With another image the surface could still look plausible but would differ.
    VDResult(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), s.Foot, &r);
    EXPECT_GT(r.Surface, 0);
    EXPECT_EQ(dyn_->control<QLineEdit>(field)->text().toStdString(), FormatValue(surface, r.Surface));
  }
  EXPECT_EQ(dyn_->control<QPlainTextEdit>("ed_Note")->toPlainText(), "Debout");
}

// After each of 30 steps the six fields are compared with what the library gives for the image
// then current in each slot. This guards the skipping of unchanged fields: a field skipped by
// mistake would keep the figure of an earlier image.
TEST_P(TwoFeetPage, ResultsFollowEveryImageAndUnchangedOnesAreNotWrittenAgain) {
  Start("step");
  Load(3, kDynamic, 'D');
  const std::string surface = SurfaceFormat(), pressure = PressureFormat();
  struct Field {
    int slot;
    const char* name;
    bool isSurface;
    // A pointer to member lets one loop read a different figure of TDoraResult for each field, as
    // r.*f.value.
    float TDoraResult::*value;
  };
  const Field fields[] = {{3, "ed_Surf_Left", true, &TDoraResult::Surface},
                          {3, "ed_PMax_Left", false, &TDoraResult::PMax},
                          {3, "ed_PMoy_Left", false, &TDoraResult::PMoy},
                          {4, "ed_Surf_Right", true, &TDoraResult::Surface},
                          {4, "ed_PMax_Right", false, &TDoraResult::PMax},
                          {4, "ed_PMoy_Right", false, &TDoraResult::PMoy}};
  std::set<std::string> seen;
  for (int step = 0; step < 30; ++step) {
    // Only slot 3 is named in the step. The image of slot 4 is read from its own CurrentImage
    // below, so the check holds whichever image that slot is on.
    model_->NextImage(3);
    dyn_->AfficheResultats();
    for (const Field& f : fields) {
      SCOPED_TRACE(std::string(f.name) + " at step " + std::to_string(step));
      TDoraResult r;
      const TMesureSlot& s = model_->Slot(f.slot);
      VDResult(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), s.Foot, &r);
      const std::string expected = FormatValue(f.isSurface ? surface : pressure, r.*f.value);
      // ASSERT ends the test at the first difference; otherwise one wrong field could be reported
      // again at each of the following steps.
      ASSERT_EQ(dyn_->control<QLineEdit>(f.name)->text().toStdString(), expected);
      seen.insert(expected);
    }
  }
  EXPECT_GT(seen.size(), 3u) << "the values move with the images";
  // Shown again on the same image: a value selected to be copied stays selected.
  auto* peak = dyn_->control<QLineEdit>("ed_PMax_Left");
  // Setting the text of a QLineEdit drops its selection, so a selection that survives the second
  // display shows the field was not written.
  peak->selectAll();
  dyn_->AfficheResultats();
  EXPECT_TRUE(peak->hasSelectedText());
}

TEST_P(TwoFeetPage, ANoteTypedHereIsStoredAsWithTheSingleView) {
  Start("step");
  const MeasureRows rows = Load(1, kDynamic, 'D');
  auto* note = dyn_->control<QPlainTextEdit>("ed_Note");
  note->setPlainText("Pronation");
  // The event is sent straight to the note, so the test does not depend on the window being active
  // or on where the focus really is. sendEvent returns once the event is handled, which is why an
  // object on the stack will do.
  QFocusEvent out(QEvent::FocusOut);
  QCoreApplication::sendEvent(note, &out);
  EXPECT_EQ(FieldOf("Mesure", "PK_MES", rows.measure, "NOTE"), "Pronation");
  // Slot 2 holds the other foot of the pair and must get the same note line, although the pair was
  // loaded through slot 1.
  EXPECT_EQ(model_->Slot(2).MeasureNoteLine, "Pronation");
}

using IsoThresholds = FootprintTest;

// A value beyond a neighbour is brought back to that neighbour. From 75, 50, 25: the second set to
// 80 stops at 75 and is put back to 50; the third set to 60 stops at 50; the first set to 40 stops
// at 50. All three end at 50, so equal thresholds are allowed.
TEST_P(IsoThresholds, EachThresholdIsKeptBetweenItsNeighbours) {
  Start();
  Load(1, kStatic, 'S');
  config_.IsoPc1 = 75;
  config_.IsoPc2 = 50;
  config_.IsoPc3 = 25;
  TF_Iso iso(config_, model_.get());
  iso.show();
  auto* pc1 = iso.control<QSpinBox>("eIso1");
  auto* pc2 = iso.control<QSpinBox>("eIso2");
  auto* pc3 = iso.control<QSpinBox>("eIso3");
  ASSERT_EQ(pc1->value(), 75);
  pc2->setValue(80);
  EXPECT_EQ(pc2->text(), "75");
  pc2->setValue(50);
  pc3->setValue(60);
  EXPECT_EQ(pc3->value(), 50);
  pc1->setValue(40);
  EXPECT_EQ(pc1->value(), 50);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(model_->Slot(slot).IsoPc1, 50) << "every slot takes the thresholds";
    EXPECT_EQ(model_->Slot(slot).IsoPc3, 50);
  }
  // The first threshold has no neighbour above it, so its upper limit stays 100 whatever the other
  // two do.
  EXPECT_EQ(pc1->maximum(), 100);
}

TEST_P(IsoThresholds, TheResetGivesTheDefaultsAndAlwaysCountsAsAChange) {
  Start();
  TF_Iso iso(config_, model_.get());
  // The second set already equals the defaults. The reset then changes no spin box and no value
  // signal comes, so Modified has to be set by the button itself.
  for (const auto& start : {std::array{90, 80, 70}, std::array{75, 50, 0}}) {
    SCOPED_TRACE(start[0]);
    for (int slot = 1; slot <= kSlotCount; ++slot)
      model_->SetSlotView(slot, start[0], start[1], start[2]);
    iso.show();
    // In the second round the flag is still set from the first reset, so this also checks that
    // showing the window clears it.
    ASSERT_FALSE(iso.Modified);
    iso.control<QPushButton>("btnDefault")->click();
    EXPECT_EQ(iso.control<QSpinBox>("eIso1")->value(), 75);
    EXPECT_EQ(iso.control<QSpinBox>("eIso2")->value(), 50);
    EXPECT_EQ(iso.control<QSpinBox>("eIso3")->value(), 0);
    EXPECT_TRUE(iso.Modified);
    for (int slot = 1; slot <= kSlotCount; ++slot) {
      EXPECT_EQ(model_->Slot(slot).IsoPc1, 75);
      EXPECT_EQ(model_->Slot(slot).IsoPc3, 0);
    }
    iso.hide();
  }
}

// Shown, the window's zone panels take the palette's colours of the moment (a zone colour
// changed in the settings since), and it stands beside the analysis page's drawing, not
// over what is above it.
TEST_P(IsoThresholds, ShownItHasTheZonesColoursOfTheMomentBesideTheDrawing) {
  Start();
  analyse_->move(0, 0);
  analyse_->resize(900, 600);
  analyse_->show();
  QCoreApplication::processEvents();
  TF_Iso iso(config_, model_.get());
  // The entry is changed after the window is built and before it is shown, so a window that read
  // its colours only on construction would fail. With blue in the high byte, 0x336699 is red 0x99,
  // green 0x66 and blue 0x33.
  VDSetColor(105, 0x00336699);  // 0x00BBGGRR
  iso.show();
  QCoreApplication::processEvents();
  auto* zone2 = iso.control<QFrame>("P_Iso2");
  // Qt applies styles to a widget late; polishing it first makes sure the palette read below is
  // the final one.
  zone2->ensurePolished();
  EXPECT_EQ(zone2->palette().color(zone2->backgroundRole()), QColor(0x99, 0x66, 0x33));
  const QWidget* drawing = analyse_->control<QWidget>("pDessin2");
  // The drawing and the window belong to different top-level widgets, so their places can only be
  // compared in screen coordinates.
  const QRect drawn(drawing->mapToGlobal(QPoint(0, 0)), drawing->size());
  // Beside the footprint where the screen has room for it there, else kept on the screen.
  const QRect room = iso.screen()->availableGeometry();
  if (drawn.right() + iso.frameGeometry().width() + 8 <= room.right()) {
    EXPECT_FALSE(iso.frameGeometry().intersects(drawn)) << "beside the footprint";
  }
  EXPECT_TRUE(room.contains(iso.frameGeometry())) << "on the screen";
  EXPECT_GE(iso.geometry().top(), drawn.top()) << "not above the page";
  EXPECT_GE(iso.width(), 240) << "its caption fits its title bar";
  iso.hide();
  // Entry 105 was changed for this test alone, so the colours are initialised again at the end.
  VDInitColors();
}

TEST_P(IsoThresholds, OnlyAChangeIsWrittenToTheLibrarySettings) {
  Start();
  config_.IsoPc1 = 75;
  config_.IsoPc2 = 50;
  config_.IsoPc3 = 25;
  const std::filesystem::path file = config_.ProgramFolder / "Vardbox.ini";
  // The file has to exist before its bytes are taken. The stream is a temporary and closes at the
  // end of the statement, so its text is on disk when the file is read.
  if (!std::filesystem::exists(file)) std::ofstream(file) << "[IsoPression]\nPC1=75\n";
  const std::string before = FileBytes(file);
  {
    // The block ends the window's life before the file is read back, so nothing it still held can
    // be written afterwards.
    TF_Iso iso(config_, model_.get());
    iso.show();
    iso.close();
    EXPECT_EQ(FileBytes(file), before) << "shown and closed unchanged";
    iso.show();
    iso.control<QSpinBox>("eIso3")->setValue(10);
    iso.close();
  }
  const platform::IniFile ini(file);
  EXPECT_EQ(ini.readString("IsoPression", "PC3", ""), "10");
  EXPECT_FALSE(ini.readString("IsoPression", "PC1", "").empty());
}

using ZoomZone = FootprintTest;

TEST_P(ZoomZone, TheChosenZoneIsRememberedAndChosenAgainNextTime) {
  Start();
  // The section is written without a ZoomZone key, which is the case where the chooser falls back
  // to zone 0.
  std::ofstream(config_.ProgramSettings()) << "[Options]\n";
  auto chooser = std::make_unique<TfmSelectZoom>(config_);
  EXPECT_TRUE(chooser->control<QRadioButton>("rb0")->isChecked()) << "zone 0 when absent";
  QWidget anchor;
  anchor.setGeometry(100, 100, 80, 30);
  anchor.show();
  chooser->ShowUnder(anchor);
  ASSERT_TRUE(chooser->isVisible());
  // The anchor is 30 pixels high, so the point (0, 30) is the first one below its left edge.
  EXPECT_EQ(chooser->pos(), anchor.mapToGlobal(QPoint(0, 30)));
  chooser->control<QRadioButton>("rb2")->click();
  EXPECT_EQ(chooser->Zone, 2);
  EXPECT_FALSE(chooser->isVisible()) << "the chooser closes";
  EXPECT_EQ(platform::IniFile(config_.ProgramSettings()).readString("Options", "ZoomZone", ""), "2");
  // The new chooser is built before the assignment destroys the old one, so the zone must have
  // been stored at the click and not when the old chooser goes.
  chooser = std::make_unique<TfmSelectZoom>(config_);
  EXPECT_TRUE(chooser->control<QRadioButton>("rb2")->isChecked());
}

// Before a recording the main window sets the middle zone without opening the chooser.
TEST_P(ZoomZone, TheMiddleZoneIsSetWithoutTheChooser) {
  Start();
  auto chooser = std::make_unique<TfmSelectZoom>(config_);
  chooser->SelectZone(1);
  EXPECT_EQ(chooser->Zone, 1);
  EXPECT_TRUE(chooser->control<QRadioButton>("rb1")->isChecked());
  EXPECT_FALSE(chooser->isVisible());
  // An unknown zone leaves the earlier choice standing; it is neither stored in Zone nor brought
  // to the nearest valid one.
  chooser->SelectZone(3);  // no such zone
  EXPECT_EQ(chooser->Zone, 1);
}

// The three suites are aliases of one fixture class, and each needs its own instantiation because
// its tests are registered under the alias name.
INSTANTIATE_PROGRAM_DB_TEST(TwoFeetPage);
INSTANTIATE_PROGRAM_DB_TEST(IsoThresholds);
INSTANTIATE_PROGRAM_DB_TEST(ZoomZone);

}  // namespace
}  // namespace vard99::testing

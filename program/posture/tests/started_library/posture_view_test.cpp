// The combined posture view on the started library, with coupled recordings of the
// simulated plate and the posture-plate peer: values, split line, slot markers, filters,
// unloading, drawing switches and colours, the hand-over picture, the zoom drags and the
// measuring cursor passed on by the single view, on both engines.
#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "platform/canvas.h"
#include "shell/main_window_link.h"
#include "settings/tfm_options.h"
#include "shell/long_lived.h"
#include "posture/tests/started_library/posture_view_fixture.h"
#include "shell/value_format.h"
#include "platform/files.h"
#include "shell/library_switches.h"

namespace vard99::testing {
namespace {

// Drives the combined posture view through its own methods, its controls and simulated mouse
// events, and compares what it shows with the model, the database and the footprint library. A
// test starts the view, loads recordings into slots, changes one input and then calls
// AfficheResultats, MajBoutons or Dessine, because the labels, buttons and colours are checked
// after such a call. The slots, the current slot and the split ratio live in the shared model,
// while the units come from the configuration. The zoom and the library's switches and colours are
// reached through calls outside the view, so tests set them explicitly where they matter.
const char* const kValueLabels[] = {"lSurface", "lLongueur", "lXMoyen",  "lYMoyen",   "lEcartTypeX",
                                    "lEcartTypeY", "lLFS",   "lVFY",     "lVitMoy",   "lVarVit",
                                    "lXmoy_CG", "lYmoy_CG", "lSurf_CG", "lLong_CG",  "lVitMoy_CG",
                                    "lAn02x_CG", "lAn02y_CG"};

class PostureView : public PostureViewTest {};

TEST_P(PostureView, ACoupledSlotShowsItsValuesAndAnEmptyModelShowsNone) {
  StartPosture();
  LoadCoupled(1);
  kelmo_->AfficheResultats();
  const TMesureSlot& s = model_->Slot(1);
  // The expected texts are rebuilt from the slot with the label's own format, so the test does not
  // depend on the numbers the simulated plate yields. A surface of 42 reads as 42.0, a space and
  // the area unit.
  EXPECT_EQ(postureText("lSurface"), QString::asprintf("%.01f ", s.PostureStats.Value[1]) + config_.Units.Area);
  EXPECT_EQ(postureText("lLFS"), QString::asprintf("%.02f", s.PostureStats.Value[25]));
  EXPECT_EQ(postureText("lAn02x_CG"), QString::asprintf("%.02f %%", s.PostureSpectrum.Value[0]));
  EXPECT_EQ(postureText("eDuration"), "1");
  EXPECT_EQ(postureText("eFrequence"), QString::number(s.Frequency));
  EXPECT_EQ(postureText("eType"), "ROMBERG");
  EXPECT_FALSE(postureText("T_SurfaceT").isEmpty());

  // With the four slots empty the view must blank what it wrote before, hints included; a label
  // left alone would go on showing the values of the unloaded recording.
  for (int n = 1; n <= 4; ++n) model_->UnloadSlot(n);
  model_->CurrentSlot = 1;
  kelmo_->AfficheResultats();
  for (const char* name : kValueLabels) EXPECT_EQ(postureText(name), "") << name;
  for (const char* name : {"eType", "eDuration", "eFrequence", "lSituation", "T_SurfaceT", "T_GHS", "Poids_G"})
    EXPECT_EQ(postureText(name), "") << name;
  for (const QLabel* label : kelmo_->findChildren<QLabel*>())
    EXPECT_TRUE(label->toolTip().isEmpty()) << label->objectName().toStdString();
}

TEST_P(PostureView, AValueOutsideItsNormIsRedWithTheNormAsItsHint) {
  StartPosture();
  LoadCoupled(1);
  // The surface is set by hand to 20, so each case below is decided by its bounds alone.
  model_->Slot(1).PostureStats.Value[1] = 20.0f;  // the surface
  auto* value = posture<QLabel>("lSurface");
  auto* caption = posture<QLabel>("LabelSurf");
  struct Case {
    const char* name;
    bool withNorm;
    double min, max, mean;
    bool red;
    const char* hint;
  };
  // The bounds themselves count as inside: 20 is red against 25 to 35, but not against 20 to 35 or
  // 12 to 20. The hint gives minimum, mean and maximum with two decimals, and it appears for a
  // value within its norm too.
  const Case cases[] = {
      {"no norm", false, 0, 0, 0, false, ""},
      {"outside", true, 25, 35, 30, true, "(25.00 > 30.00 < 35.00)"},
      {"on the lower bound", true, 20, 35, 27.5, false, "(20.00 > 27.50 < 35.00)"},
      {"on the upper bound", true, 12, 20, 16, false, "(12.00 > 16.00 < 20.00)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A norm key of 0 stands for no norm. The same slot is reused from case to case, so the hint
    // and the colour must be replaced or cleared each time.
    model_->Slot(1).NormKey = c.withNorm ? AddSurfaceNorm(c.min, c.max, c.mean) : 0;
    kelmo_->AfficheResultats();
    EXPECT_EQ(value->styleSheet().contains("red"), c.red);
    EXPECT_EQ(value->toolTip(), c.hint);
    EXPECT_EQ(caption->toolTip(), c.hint);
    EXPECT_TRUE(posture<QLabel>("lLongueur")->toolTip().isEmpty()) << "no bound for the length";
  }
}

TEST_P(PostureView, TheSplitLineAtAQuarterSplitsBothFeetAndWeighsThemByTheSlotsOwnExamination) {
  StartPosture();
  LoadCoupled(1, {{"POIDS", "80"}});
  // The examination cursor stands on another examination, of another weight.
  Select(AddMeasure('C', model_->Slot(1).AcqKey, {}, {{"POIDS", "95"}}));
  auto* line = posture<QWidget>("pLigne");
  const int side = posture<QWidget>("pDessin2")->height();
  ASSERT_GT(side, 100);
  posture<QCheckBox>("cbAxes")->click();  // the line shows with "Axe Dora"
  ASSERT_TRUE(line->isVisibleTo(kelmo_));
  // The release point is in the line's own coordinates, so the line's position is taken off the
  // wanted height. With a drawing 400 high and the line at 200, the release is at 100 - 200 =
  // -100, a quarter of the way down.
  Mouse(line, QEvent::MouseButtonPress, QPoint(10, 1));
  Mouse(line, QEvent::MouseButtonRelease, QPoint(10, side / 4 - line->y()));
  EXPECT_EQ(postureText("pHauteur"), "25");
  // Mouse positions are whole pixels, so the ratio can miss a quarter slightly; hence the
  // tolerance.
  EXPECT_NEAR(model_->SplitRatio, 0.25f, 0.01f);
  const TMesureSlot& s = model_->Slot(1);
  const std::string surface = SurfaceFormat();
  const std::pair<uint8_t, std::array<const char*, 5>> feet[] = {
      {1, {"T_GHS", "T_GBS", "T_GTS", "T_GTP", "Poids_G"}},
      {2, {"T_DHS", "T_DBS", "T_DTS", "T_DTP", "Poids_D"}}};
  for (const auto& [foot, fields] : feet) {
    SCOPED_TRACE(foot);
    TRepartResult a, b;
    // The library returns the two parts of one foot on either side of the split, a for the first
    // surface field and b for the second. The total fields are their sums.
    VDResultRepart(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), foot, model_->SplitRatio, &a, &b);
    EXPECT_EQ(postureText(fields[0]).toStdString(), FormatValue(surface, a.Surface));
    EXPECT_EQ(postureText(fields[1]).toStdString(), FormatValue(surface, b.Surface));
    EXPECT_EQ(postureText(fields[2]).toStdString(), FormatValue(surface, a.Surface + b.Surface));
    EXPECT_EQ(postureText(fields[3]).toStdString(), FormatValue("%5.0f", a.LoadShare + b.LoadShare));
    // The load shares are percentages, so the weight is scaled by 0.01: parts of 30 and 20 with a
    // weight of 80 give 40. The slot's own examination says 80; using the one under the cursor
    // would give 47.5.
    EXPECT_EQ(postureText(fields[4]).toStdString(),
              FormatValue("%5.0f", 80 * (a.LoadShare + b.LoadShare) * 0.01));
  }
  Mouse(posture<QWidget>("pHauteur"), QEvent::MouseButtonDblClick, QPoint(5, 5));
  // A double click on the height field puts the split back to the middle, in the field and in the
  // model alike.
  EXPECT_EQ(postureText("pHauteur"), "50");
  EXPECT_FLOAT_EQ(model_->SplitRatio, 0.5f);
}

// The view keeps the weight and the norm from one image to the next: an edit of the
// examination or another base of analysis must still show at the next image.
TEST_P(PostureView, AnEditedWeightAndAnotherBaseShowAtTheNextImage) {
  StartPosture();
  LoadCoupled(1, {{"POIDS", "80"}});
  const TMesureSlot& s = model_->Slot(1);
  kelmo_->AfficheResultats();
  TRepartResult a, b;
  VDResultRepart(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), 1, model_->SplitRatio, &a, &b);
  const double share = a.LoadShare + b.LoadShare;
  // A foot without load would show zero for either weight, and the comparison after the edit would
  // prove nothing. With a share of 50 the text must go from 40 to 20.
  ASSERT_GT(share, 1.0);
  EXPECT_EQ(postureText("Poids_G").toStdString(), FormatValue("%5.0f", 80 * share * 0.01));
  platform::db::Table& exam = data().tExa;
  // The table is first moved to the slot's own examination, since edit and post act on the row
  // under the cursor.
  ASSERT_TRUE(exam.locate("PK_EXA", platform::db::Value(int64_t{s.ExamKey})));
  ASSERT_TRUE(exam.edit().ok());
  ASSERT_TRUE(exam.setValue("POIDS", platform::db::Value(std::string("40"))).ok());
  ASSERT_TRUE(exam.post().ok());
  kelmo_->AfficheResultats();
  EXPECT_EQ(postureText("Poids_G").toStdString(), FormatValue("%5.0f", 40 * share * 0.01));

  // An 85 norm holds only about the polygon centre.
  model_->Slot(1).NormKey = static_cast<int32_t>(
      add("Norme", {{"NOM", "N85-A-YO"}, {"SURF_Min", 25.0}, {"SURF_Max", 35.0}, {"SURF_Moy", 30.0}}));
  auto* base = posture<QComboBox>("cbBaseAna");
  // The test relies on the view starting at the polygon centre; the hint and the red colour seen
  // there must both vanish when index 0 is chosen.
  ASSERT_EQ(base->currentIndex(), kPolygonCentreBase);
  kelmo_->AfficheResultats();
  EXPECT_EQ(posture<QLabel>("lSurface")->toolTip(), "(25.00 > 30.00 < 35.00)");
  EXPECT_TRUE(posture<QLabel>("lSurface")->styleSheet().contains("red"));
  base->setCurrentIndex(0);
  kelmo_->AfficheResultats();
  EXPECT_TRUE(posture<QLabel>("lSurface")->toolTip().isEmpty());
  EXPECT_FALSE(posture<QLabel>("lSurface")->styleSheet().contains("red"));
}

// The values are written again only when what they are made of changed: each input, one
// after the other, must still show at the next image.
TEST_P(PostureView, EveryInputOfThePostureValuesStillRefreshesThem) {
  StartPosture();
  LoadCoupled(1);
  LoadCoupled(2);
  model_->CurrentSlot = 1;
  auto* surface = posture<QLabel>("lSurface");
  auto* base = posture<QComboBox>("cbBaseAna");
  int32_t norm = 0;  // the norm the current slot is expected under
  // Redraws the values and checks them against the current slot, the current units and the norm
  // held in the variable above. Everything is captured by reference, so a step changes one input
  // and calls this again. The step name goes into the trace because a failure would otherwise
  // point to the same lines for each step.
  const auto expectShown = [&](const char* step) {
    SCOPED_TRACE(step);
    kelmo_->AfficheResultats();
    const TMesureSlot& s = model_->Slot(model_->CurrentSlot);
    const float* v = s.PostureStats.Value;
    const UnitLabels& u = config_.Units;
    EXPECT_EQ(postureText("lSurface"), QString::asprintf("%.01f ", v[1]) + u.Area);
    EXPECT_EQ(postureText("lXMoyen"), QString::asprintf("%.01f ", v[11]) + u.Length);
    EXPECT_EQ(postureText("lVitMoy"), QString::asprintf("%.02f ", v[2]) + u.Speed);
    EXPECT_EQ(postureText("lAn02x_CG"), QString::asprintf("%.02f %%", s.PostureSpectrum.Value[0]));
    // The hint depends on the norm and the base together, while red also needs a value outside 25
    // to 35. A surface of 30 therefore keeps its hint without being red.
    const bool normed = norm != 0 && base->currentIndex() == kPolygonCentreBase;
    EXPECT_EQ(surface->toolTip(), normed ? "(25.00 > 30.00 < 35.00)" : "");
    EXPECT_EQ(surface->styleSheet().contains("red"), normed && (v[1] < 25 || v[1] > 35));
  };
  expectShown("first image");
  expectShown("the next image, nothing changed");

  model_->Slot(1).PostureStats.Value[1] = 20.0f;
  expectShown("a value of the slot");
  model_->Slot(1).PostureStats.Value[11] += 1.5f;
  expectShown("another value of the slot");

  config_.Units = UnitLabelsFor(1, 1);
  expectShown("imperial units");
  // If both unit systems had the same area label, the step before would pass even with a stale
  // text.
  ASSERT_NE(config_.Units.Area, UnitLabelsFor(1, 0).Area);

  norm = static_cast<int32_t>(
      add("Norme", {{"NOM", "N85-A-YO"}, {"SURF_Min", 25.0}, {"SURF_Max", 35.0}, {"SURF_Moy", 30.0}}));
  model_->Slot(1).NormKey = norm;
  expectShown("the slot's own norm");
  model_->Slot(1).PostureStats.Value[1] = 30.0f;
  expectShown("back inside the norm");
  model_->Slot(1).PostureStats.Value[1] = 20.0f;
  expectShown("outside again");
  base->setCurrentIndex(0);
  expectShown("another base of analysis");
  base->setCurrentIndex(kPolygonCentreBase);
  expectShown("the polygon centre again");

  // Slot 2 has no norm, so the expected key goes back to 0 and the hint left by slot 1 has to
  // disappear.
  model_->Slot(2).PostureStats.Value[1] = 33.0f;
  model_->CurrentSlot = 2;
  norm = 0;
  expectShown("another slot");

  auto* low = static_cast<QAbstractButton*>(mainControl("B_Ana_Filtre1"));
  low->setChecked(true);
  // Filtering may replace the values of the slot, so the expected texts are read from the model
  // afterwards and not from the 33 written above.
  kelmo_->AppliqueFiltre(low);
  expectShown("a filter");

  // Emptied, then the same recording again: the same values must come back.
  const TMesureSlot kept = model_->Slot(2);
  model_->UnloadSlot(2);
  kelmo_->AfficheResultats();
  EXPECT_EQ(postureText("lSurface"), "");
  // The copy taken before unloading brings back identical values. A view that remembered only the
  // last values it wrote, and not that it had blanked the labels since, would leave them empty
  // here.
  model_->Slot(2) = kept;
  model_->CurrentSlot = 2;
  expectShown("loaded again");
}

TEST_P(PostureView, SlotButtonsFollowTheCoupledSlotsAndTheirFrequencies) {
  StartPosture();
  LoadCoupled(1);
  // The outside posture program takes 40 Hz recordings only.
  struct Case {
    const char* name;
    uint16_t frequency;
    bool enabled;
  };
  for (const Case& c : {Case{"40 Hz", 40, true}, Case{"5 Hz", 5, false}}) {
    SCOPED_TRACE(c.name);
    model_->Slot(1).Frequency = c.frequency;
    // The frequency is changed directly in the slot, so the buttons have to be brought up to date
    // by hand before they are read.
    kelmo_->MajBoutons(true);
    EXPECT_EQ(mainControl("B_Graph_PPro")->isEnabled(), c.enabled);
  }

  // A static measurement in slot 2 gets no button.
  Load(2, kStatic, 'S');
  model_->CurrentSlot = 1;
  kelmo_->MajBoutons(false);
  EXPECT_TRUE(posture<QWidget>("B_Ana_1")->isVisibleTo(kelmo_));
  // The buttons appear for coupled slots only, on this view and on the main window's graph bar;
  // being loaded is not enough.
  EXPECT_FALSE(posture<QWidget>("B_Ana_2")->isVisibleTo(kelmo_));
  EXPECT_FALSE(mainControl("B_Graph_2")->isVisibleTo(controls_));
  EXPECT_FALSE(mainControl("B_Graph_PPro")->isEnabled()) << "slot 2 is no 40 Hz recording";
  EXPECT_TRUE(posture<QAbstractButton>("B_Ana_1")->isChecked());
  EXPECT_TRUE(posture<QWidget>("P_Ana_1")->toolTip().startsWith("MARTIN"));
  EXPECT_EQ(posture<QWidget>("P_Ana_1")->palette().color(QPalette::Window), QColor(Qt::red))
      << "the main window's marker colour";
}

TEST_P(PostureView, ARightClickHidesTheMarkerAndMovesToTheNextShownSlot) {
  StartPosture();
  LoadCoupled(1);
  LoadCoupled(2);
  model_->CurrentSlot = 1;
  kelmo_->MajBoutons(false);
  auto* marker1 = posture<QWidget>("P_Ana_1");
  QTest::mousePress(marker1, Qt::RightButton);
  // One right click acts on both markers of the slot, the view's and the main window's. As the
  // hidden slot was the current one, the selection moves on, and the slot's colour is reported as
  // -1.
  EXPECT_TRUE(marker1->isHidden());
  EXPECT_TRUE(mainControl("P_Graph_1")->isHidden());
  EXPECT_EQ(model_->CurrentSlot, 2) << "the next shown slot";
  EXPECT_EQ(kelmo_->CouleurMesure(1, 0), -1);

  // Hiding the last shown slot keeps the selection.
  QTest::mousePress(posture<QWidget>("P_Ana_2"), Qt::RightButton);
  EXPECT_EQ(model_->CurrentSlot, 2);
  // A click on a hidden slot's button leaves the current one pressed.
  posture<QAbstractButton>("B_Ana_1")->click();
  EXPECT_EQ(model_->CurrentSlot, 2);
  // A click would normally leave the pressed button checked, so the view has to put the checked
  // state back on the button of the slot that stays current.
  EXPECT_TRUE(posture<QAbstractButton>("B_Ana_2")->isChecked());
  EXPECT_FALSE(posture<QAbstractButton>("B_Ana_1")->isChecked());
  // A right click shows it again, and its button selects it.
  QTest::mousePress(marker1, Qt::RightButton);
  posture<QAbstractButton>("B_Ana_1")->click();
  EXPECT_EQ(model_->CurrentSlot, 1);
  EXPECT_GE(controls_->shows, 1);
}

TEST_P(PostureView, LowPassReleasesHighPassRefiltersAndMarksTheTitles) {
  StartPosture();
  LoadCoupled(1);
  // Marks in the result blocks: a recomputed slot loses its mark, an empty slot keeps it.
  constexpr float kMark = 12345.0f;
  // Writes a recognisable number over the surface in the four slots. If it is still there after a
  // filter change, that slot was not recomputed.
  const auto mark = [this] {
    for (int n = 1; n <= 4; ++n) model_->Slot(n).PostureStats.Value[1] = kMark;
  };
  mark();
  auto* low = static_cast<QAbstractButton*>(mainControl("B_Ana_Filtre1"));
  auto* high = static_cast<QAbstractButton*>(mainControl("B_Ana_Filtre2"));
  // The state is set before AppliqueFiltre is called with the button, which then has to carry it
  // over to the matching button of the graph bar.
  high->setChecked(true);
  kelmo_->AppliqueFiltre(high);
  EXPECT_TRUE(static_cast<QAbstractButton*>(mainControl("B_Graph_Filtre2"))->isChecked());
  EXPECT_EQ(postureText("lParamAnalyse"), "Paramètres - PH");

  low->setChecked(true);
  kelmo_->AppliqueFiltre(low);
  EXPECT_FALSE(high->isChecked()) << "one group";
  EXPECT_FALSE(static_cast<QAbstractButton*>(mainControl("B_Graph_Filtre2"))->isChecked());
  EXPECT_TRUE(static_cast<QAbstractButton*>(mainControl("B_Graph_Filtre1"))->isChecked());
  EXPECT_EQ(postureText("lParamAnalyse"), "Paramètres - PB");
  EXPECT_NE(model_->Slot(1).PostureStats.Value[1], kMark) << "the loaded slot was recomputed";
  EXPECT_EQ(model_->Slot(2).PostureStats.Value[1], kMark) << "an empty slot is left as it was";
  // Slot 1 lost its mark in the recomputation, so it is marked again to show that releasing the
  // filter computes the values once more.
  mark();

  // Released, the group may be all up: no filter, no suffix.
  low->setChecked(false);
  kelmo_->AppliqueFiltre(low);
  // Qt ignores unchecking the checked button of an exclusive group, so both buttons can be up only
  // if the group allows it.
  EXPECT_FALSE(low->isChecked());
  EXPECT_FALSE(high->isChecked());
  EXPECT_EQ(postureText("lParamAnalyse"), "Paramètres");
  EXPECT_NE(model_->Slot(1).PostureStats.Value[1], kMark);
}

TEST_P(PostureView, UnloadingTheOnlySlotLeavesSlotOneAndAnEmptyView) {
  StartPosture();
  LoadCoupled(2);
  kelmo_->AfficheResultats();
  ASSERT_FALSE(postureText("lSurface").isEmpty());
  // The answer is prepared before the call because DechargeMesure asks its question while it runs.
  // Cancel must leave the slot loaded, and Ok empties it.
  home_.responder.answer(platform::Answer::Cancel);
  kelmo_->DechargeMesure();
  EXPECT_EQ(model_->Slot(2).AcqKey > 0, true) << "a refusal keeps the slot";
  home_.responder.answer(platform::Answer::Ok);
  kelmo_->DechargeMesure();
  EXPECT_EQ(model_->Slot(2).AcqKey, 0);
  // No loaded slot remains, so the selection falls back to slot 1 although that one is empty too.
  EXPECT_EQ(model_->CurrentSlot, 1);
  kelmo_->AfficheResultats();
  EXPECT_EQ(postureText("lSurface"), "");
}

TEST_P(PostureView, TheDrawingSetsTheSwitchesAndFlagsOfTheOptions) {
  StartPosture();
  LoadCoupled(1);
  // Unticking the boxes first makes the switches below depend on the two that are ticked next,
  // whatever state the view started in.
  for (QCheckBox* box : kelmo_->findChildren<QCheckBox*>()) box->setChecked(false);
  posture<QCheckBox>("cbEllipse")->setChecked(true);
  posture<QCheckBox>("cbRef")->setChecked(true);
  kelmo_->Dessine(1, true, kOutputWindow);
  EXPECT_EQ(LibrarySwitches::LastTools(), 73);
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::JoinPoints), 1) << "\"Points\" unticked";
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::StatoGlobal), 0);

  // "Réf" unticked hides the reference markers, and they stay hidden after a redraw.
  posture<QCheckBox>("cbRef")->click();
  kelmo_->Dessine(1, true, kOutputWindow);
  EXPECT_FALSE(posture<QWidget>("Peson1")->isVisibleTo(kelmo_));
  // At a zoom other than 1 the markers and the line hide whatever the boxes say.
  posture<QCheckBox>("cbRef")->click();
  posture<QCheckBox>("cbAxes")->setChecked(true);
  // The third member is the factor. Both boxes are ticked at this point, so a marker or line that
  // stays hidden can only be due to the zoom of 2.
  footprint::SetMainZoom({0, 0, 2.0f});
  kelmo_->Dessine(1, true, kOutputWindow);
  EXPECT_FALSE(posture<QWidget>("Peson1")->isVisibleTo(kelmo_));
  EXPECT_FALSE(posture<QWidget>("pLigne")->isVisibleTo(kelmo_));
}

TEST_P(PostureView, PathColoursFollowTheShownSlots) {
  StartPosture();
  LoadCoupled(1);
  LoadCoupled(2);
  const auto colour = [](QColor c) {
    return static_cast<int32_t>(c.red() | c.green() << 8 | c.blue() << 16);
  };
  // One slot alone: its own line colour, the others not drawn.
  kelmo_->Dessine(2, false, kOutputWindow);
  // The array counts from 0, so slot 2 is at index 1; -1 marks a path that is not drawn.
  EXPECT_EQ(kelmo_->PathColours()[0], -1);
  EXPECT_NE(kelmo_->PathColours()[1], -1);
  EXPECT_EQ(kelmo_->PathColours()[2], -1);
  EXPECT_EQ(kelmo_->PathColours()[3], -1);
  // All slots with the marker of slot 2 hidden.
  mainControl("P_Graph_2")->hide();
  kelmo_->Dessine(1, true, kOutputWindow);
  // When all slots are drawn, a path takes the colour of its slot's marker, not the line colour
  // used for a slot drawn alone. Pure red packs to 255, as red is the lowest byte.
  EXPECT_EQ(kelmo_->PathColours()[0], colour(Qt::red));
  EXPECT_EQ(kelmo_->PathColours()[1], -1);
}

// The drawing finds its swatches and the slot markers once: a swatch or a marker
// recoloured, a marker replaced by another of its name, or the library's entry changed
// behind the view, shows at the next drawing.
TEST_P(PostureView, TheDrawingColoursFollowTheSwatchesAndTheMarkers) {
  StartPosture();
  LoadCoupled(1);
  LoadCoupled(2);
  const auto colour = [](QColor c) { return static_cast<int32_t>(platform::colorToRef(c)); };
  const auto paint = [](QWidget* w, QColor c) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, c);
    w->setPalette(palette);
  };
  TfmOptions* options = LongLived<TfmOptions>();
  // This first drawing makes the view look up its swatches and markers, so the changes below test
  // what happens after that look-up.
  kelmo_->Dessine(2, false, kOutputWindow);  // swatches and markers found
  // The setting arrays count from 0, so index 1 belongs to slot 2, the one drawn alone. Its path
  // must then read 4 + 5 * 256 + 6 * 65536 = 394500.
  options->Edit([](Settings& s) {
    s.shOutil[1] = QColor(1, 2, 3);
    s.shLigne[1] = QColor(4, 5, 6);
    s.Shape[21] = QColor(7, 8, 9);
  });
  kelmo_->Dessine(2, false, kOutputWindow);
  EXPECT_EQ(kelmo_->ToolColours()[1], colour(QColor(1, 2, 3)));
  EXPECT_EQ(kelmo_->PathColours()[1], colour(QColor(4, 5, 6)));
  EXPECT_EQ(VDGetColor(101), static_cast<uint32_t>(colour(QColor(7, 8, 9))));
  // The library's entry is overwritten without the view knowing. The next drawing must send the
  // colour again, even though the setting has not changed since it was last sent.
  VDSetColor(101, 0x123456);
  kelmo_->Dessine(2, false, kOutputWindow);
  EXPECT_EQ(VDGetColor(101), static_cast<uint32_t>(colour(QColor(7, 8, 9)))) << "sent again";

  kelmo_->Dessine(1, true, kOutputWindow);
  paint(mainControl("P_Graph_1"), QColor(10, 11, 12));
  kelmo_->Dessine(1, true, kOutputWindow);
  EXPECT_EQ(kelmo_->PathColours()[0], colour(QColor(10, 11, 12)));
  // The old marker is destroyed, so a view that kept a plain pointer to it would read freed memory
  // at the next drawing. The replacement has the same name and parent, and is owned by that
  // parent.
  delete mainControl("P_Graph_1");
  auto* marker = new QFrame(controls_);
  marker->setObjectName("P_Graph_1");
  paint(marker, QColor(13, 14, 15));
  kelmo_->Dessine(1, true, kOutputWindow);
  EXPECT_EQ(kelmo_->PathColours()[0], colour(QColor(13, 14, 15))) << "the new marker";

  // File output takes its colours from the siLigne and siOutil settings, even with all slots
  // drawn, where the window output follows the markers.
  kelmo_->Dessine(1, true, kOutputFile);
  options->Edit([](Settings& s) {
    s.siLigne[0] = QColor(16, 17, 18);
    s.siOutil[0] = QColor(19, 20, 21);
  });
  kelmo_->Dessine(1, true, kOutputFile);
  EXPECT_EQ(kelmo_->PathColours()[0], colour(QColor(16, 17, 18)));
  EXPECT_EQ(kelmo_->ToolColours()[0], colour(QColor(19, 20, 21)));
  // Drawing to the file output leaves this picture in the working folder; it is removed so that
  // later tests do not find it.
  std::filesystem::remove(std::filesystem::current_path() / "_system.bmp");
}

TEST_P(PostureView, TheFileOutputDrawsInPrintColoursIntoTheHandOverFile) {
  StartPosture();
  LoadCoupled(1);
  LongLived<TfmOptions>()->Edit([](Settings& s) { s.si[0] = QColor(10, 200, 30); });
  const std::filesystem::path file = std::filesystem::current_path() / "_system.bmp";
  // A picture left by an earlier run would satisfy the existence check, so it is deleted before
  // the drawing.
  std::filesystem::remove(file);
  kelmo_->Dessine(1, false, kOutputFile);
  ASSERT_TRUE(std::filesystem::exists(file));
  const QImage picture(QString::fromStdString(file.string()));
  // The corner pixel lies on the ground, which must have the print colour si[0] and not the one
  // used on screen.
  EXPECT_EQ(QColor(picture.pixel(0, 0)), QColor(10, 200, 30));
  std::filesystem::remove(file);
}

TEST_P(PostureView, ADragZoomsByTheRectangleAndSmallOrBackwardDragsDoNot) {
  StartPosture();
  LoadCoupled(1);
  model_->Slot(1).DisplayMode = DisplayMode::IsoPlain;  // the zoomed state of a coupled slot
  platform::PaintBox box;
  box.resize(400, 400);
  box.show();
  auto* timer = controls_->findChild<QTimer*>("timerAnime");
  struct Case {
    const char* name;
    QPoint to;
    float factorBefore;
    float factorAfter;
    QPoint offsetsAfter;
  };
  // Each drag starts at (100, 100). Ending at x = 200 selects 100 of 400 pixels, so the factor
  // becomes 400 / 100 = 4 and the offsets are the rectangle's corner. A 20 pixel drag changes
  // nothing, nor does one at a factor of 100. Dragging leftwards resets a factor of 2 to 1.
  const Case cases[] = {
      {"100 of 400 pixels", {200, 150}, 1.0f, 4.0f, {100, 100}},
      {"20 pixels", {120, 110}, 1.0f, 1.0f, {0, 0}},
      {"already 100", {200, 150}, 100.0f, 100.0f, {0, 0}},
      {"leftwards", {40, 150}, 2.0f, 1.0f, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    footprint::SetMainZoom({0, 0, c.factorBefore});
    // The timer must be running before the press, otherwise neither its stop during the drag nor
    // its restart on release could be observed.
    timer->start(1000);
    kelmo_->pbDessin2MouseDown(&box, Qt::LeftButton, 100, 100);
    EXPECT_FALSE(timer->isActive()) << "the animation waits for the drag";
    EXPECT_EQ(QWidget::mouseGrabber(), &box) << "the cursor stays over the drawing";
    kelmo_->pbDessin2MouseMove(&box, c.to.x(), c.to.y());
    // The rectangle is normalised, so the leftward drag to x = 40 is still expected with its left
    // edge at 40 and its right edge at 100.
    EXPECT_EQ(kelmo_->DragRect(), QRect(QPoint(100, 100), c.to).normalized());
    kelmo_->pbDessin2MouseUp(&box, Qt::LeftButton, c.to.x(), c.to.y());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_TRUE(timer->isActive());
    const footprint::Zoom zoom = footprint::MainZoom();
    EXPECT_FLOAT_EQ(zoom.factor, c.factorAfter);
    EXPECT_EQ(QPoint(zoom.offsetX, zoom.offsetY), c.offsetsAfter);
  }
  // The right button pans by the mouse's way back.
  footprint::SetMainZoom({10, 10, 2.0f});
  kelmo_->pbDessin2MouseDown(&box, Qt::RightButton, 50, 50);
  kelmo_->pbDessin2MouseMove(&box, 40, 45);
  kelmo_->pbDessin2MouseUp(&box, Qt::RightButton, 40, 45);
  const footprint::Zoom panned = footprint::MainZoom();
  // The mouse went 10 left and 5 up, and the offsets grow by the same amounts: 10 + 10 = 20 and 10
  // + 5 = 15. The movement is not divided by the factor of 2, which stays as it was.
  EXPECT_EQ(QPoint(panned.offsetX, panned.offsetY), QPoint(20, 15));
  EXPECT_FLOAT_EQ(panned.factor, 2.0f);
  timer->stop();
}

TEST_P(PostureView, NothingIsPaintedWhileTheMainWindowCloses) {
  StartPosture();
  LoadCoupled(1);
  auto* area = posture<platform::PaintBox>("pbDessin2");
  area->ensureSize();
  // One flat colour makes painting visible: the image still has a single colour if nothing was
  // drawn over it, and more than one once the view paints again.
  area->image().fill(Qt::cyan);
  controls_->closing = true;
  kelmo_->pbDessin2Paint(area);
  EXPECT_EQ(ColourCount(area->image()), 1);
  controls_->closing = false;
  kelmo_->pbDessin2Paint(area);
  EXPECT_GT(ColourCount(area->image()), 1);
}

TEST_P(PostureView, AMoveOverTheSingleViewShowsThePressureUnderTheCursorThere) {
  StartPosture();
  Load(1, kStatic, 'S');
  LayOut(400);
  auto* area = view<platform::PaintBox>("pbDessin2");
  const TMesureSlot& s = model_->Slot(1);
  analyse_->pbDessin2Paint(area);  // the library's drawing rectangle is the area's
  QMouseEvent move(QEvent::MouseMove, QPointF(200, 200), area->mapToGlobal(QPointF(200, 200)),
                   Qt::NoButton, Qt::NoButton, {});
  // sendEvent delivers the move at once, so the field can be read on the next lines without
  // running the event loop.
  QCoreApplication::sendEvent(area, &move);
  // The library is asked for the same image, foot and point as the cursor, so the text must match
  // whatever pressure the recording has there.
  const double value = VDGetValue(s.AcqKey, s.CurrentImage, s.Foot, 200, 200);
  EXPECT_EQ(text("edVal").toStdString(), FormatValue(PressureFormat(), value));
  EXPECT_TRUE(postureText("edVal").isEmpty()) << "a static measurement's value stays on its view";
}

INSTANTIATE_PROGRAM_DB_TEST(PostureView);

}  // namespace
}  // namespace vard99::testing

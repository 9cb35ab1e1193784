// The footprint pages (static, one foot, two feet, the image pages and the static page
// with a typed text) filled from measurements of the simulated plate.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QFrame>
#include <QPlainTextEdit>

#include "footprint/tf_iso.h"
#include "reports/result_blocks.h"
#include "reports/tests/started_library/report_fixture.h"
#include "reports/tfm_input_phrase.h"

namespace vard99::testing {
namespace {

namespace report = platform::report;
using ::testing::HasSubstr;
using ::testing::Not;

using FootprintReports = ReportTest;

// Checks the text helpers on fixed numbers, without a measurement, so the halves that decide the
// rounding are known exactly.
TEST_P(FootprintReports, PercentagesRoundHalvesToEvenAndAFootsThrustIsTheirSum) {
  StartReports();
  const UnitLabels& units = config_.Units;
  // The foot's thrust is added before rounding: 24.5 + 26.4 = 50.9 gives 51 %, while the rounded
  // parts, 24 and 26, would give only 50.
  TRepartResult front{10, 24.5f, 40.4f}, rear{12, 26.4f, 59.6f};
  const FrontRearTexts t = FrontRearTextsOf(front, rear, units);
  EXPECT_EQ(t.frontThrust, "24 %");
  EXPECT_EQ(t.rearThrust, "26 %");
  EXPECT_EQ(t.footThrust, "51 %");
  EXPECT_EQ(t.frontShare, "40 %");
  EXPECT_EQ(t.rearShare, "60 %");
  // A half goes to the even neighbour: 25.5 to 26, 0.5 to 0, 99.5 to 100 and -1.5 to -2.
  for (const auto& [value, text] : {std::pair{25.5, "26 %"}, std::pair{0.5, "0 %"},
                                    std::pair{99.5, "100 %"}, std::pair{-1.5, "-2 %"}})
    EXPECT_EQ(PercentText(value), text) << value;
  // A divisor of zero or below has no meaningful quotient and gives "#" without a unit.
  for (const double divisor : {0.0, -3.0})
    EXPECT_EQ(QuotientText(10, divisor, "%5.2f", "1/mm"), "#") << divisor;
  // The width of five in the format puts a space before 2.50.
  EXPECT_EQ(QuotientText(10, 4, "%5.2f", "1/mm"), " 2.50 1/mm");
}

TEST_P(FootprintReports, TheStaticLegendsFollowTheDisplayMode) {
  StartReports();
  auto iso = std::make_unique<TF_Iso>(config_, model_.get());
  // The window must be known to the application before the page is filled, because the colours of
  // the level legend are compared with its panels.
  app_->AdoptWindow("TF_Iso", std::move(iso));
  Load(1, kStatic, 'S');
  model_->SetSlotView(1, 30, 20, 10);
  struct Case {
    DisplayMode mode;
    const char* firstLevel;
    double scaleWidth;
    const char* minus;
  };
  // The same layout is filled four times in a row. Iso comes back at the end to show that the
  // legend emptied by the other modes is filled again, and the modes between show that nothing of
  // it stays.
  for (const Case& c :
       {Case{DisplayMode::Iso, "1 : 30 %", 0, ""}, Case{DisplayMode::Normal, "", 679, "-"},
        Case{DisplayMode::IsoPlain, "", 0, ""}, Case{DisplayMode::Iso, "1 : 30 %", 0, ""}}) {
    SCOPED_TRACE(int(ModeByte(c.mode)));
    model_->Slot(1).DisplayMode = c.mode;
    report::Report* r = reports().PrepareStaticReport();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Text(*r, "ppStaticIsoNiv1"), c.firstLevel);
    // The colour scale is hidden by a width of 0 and gets its 679 back in Normal mode, so the
    // width has to be set on each filling.
    EXPECT_EQ(Find<report::Picture>(*r, "ppStaticImg_Ech").bounds.width(), c.scaleWidth);
    EXPECT_EQ(Text(*r, "ppStaticMoins"), c.minus);
    EXPECT_EQ(Text(*r, "ppStaticPlus"), c.scaleWidth > 0 ? "+" : "");
    EXPECT_EQ(Find<report::Picture>(*r, "ppStaticImg_Ech").image.isNull(), c.scaleWidth == 0);
    if (c.mode == DisplayMode::Iso) {
      EXPECT_EQ(Text(*r, "ppStaticIsoNiv2"), "2 : 20 %");
      EXPECT_EQ(Text(*r, "ppStaticIsoNiv3"), "3 : 10 %");
      const char* shapes[] = {"ppStaticShapeIso1", "ppStaticShapeIso2", "ppStaticShapeIso3"};
      const char* panels[] = {"P_Iso1", "P_Iso2", "P_Iso3"};
      for (int i = 0; i < 3; ++i) {
        auto* panel = app_->Window("TF_Iso")->findChild<QFrame*>(panels[i]);
        // A style sheet reaches the palette only when the widget is polished, which otherwise
        // waits until it is shown.
        panel->ensurePolished();
        EXPECT_EQ(Find<report::Shape>(*r, shapes[i]).brush,
                  panel->palette().color(panel->backgroundRole()));
      }
      EXPECT_EQ(Find<report::Shape>(*r, "ppStaticShapeIso1").brush, QColor(255, 0, 0));
    } else {
      // An invalid colour stands for no fill, so the swatches disappear together with their texts.
      EXPECT_FALSE(Find<report::Shape>(*r, "ppStaticShapeIso1").brush.isValid());
    }
    EXPECT_FALSE(HandOverLeft());
  }
}

TEST_P(FootprintReports, TheStaticPageHoldsTheResultsThePictureAndThePatient) {
  StartReports();
  add("Clefs", {{"Nom", "Cabinet Lenoir"}, {"Adresse", "3 place du Marché"}});
  // The practice's rows were added straight to the database; without the refresh the open table
  // would not show them to the report.
  ASSERT_OK(data().tClefs.refresh());
  Load(1, kStatic, 'S', {{"POIDS", "70"}});
  LayOut(400);
  // Fills the result labels of the analysis view, so that the weight on the page can be compared
  // with the one on the screen, which is shown without its unit.
  analyse_->AfficheResultats();
  report::Report* r = reports().PrepareStaticReport();
  ASSERT_NE(r, nullptr);
  const int32_t key = model_->Slot(1).AcqKey;
  const FootResultTexts left = FootResults(key, 1, 1, config_.Units);
  EXPECT_EQ(Text(*r, "ppStaticSurfPG"), left.surface);
  EXPECT_THAT(left.surface.toStdString(), HasSubstr("cm²"));
  EXPECT_EQ(Text(*r, "ppStaticPoidsPG"), view<QLabel>("Poids_G")->text() + " kg");
  const FrontRearTexts right = FrontRearResults(key, 1, 2, model_->SplitRatio, config_.Units);
  EXPECT_EQ(Text(*r, "ppStaticThrust_Bot_Right"), right.rearThrust);
  EXPECT_EQ(Text(*r, "ppStaticThrustPD"), right.footThrust);
  const report::Picture& foot = Find<report::Picture>(*r, "ppStaticFootImage");
  ASSERT_FALSE(foot.image.isNull());
  EXPECT_EQ(foot.image.size(), QSize(320, 320));
  // A blank or two-coloured picture would also have the right size, so the number of colours shows
  // that the footprint was really drawn.
  EXPECT_GT(ColourCount(foot.image), 4);

  const QString pdf = folder_.filePath("static.pdf");
  ASSERT_TRUE(r->printToPdf(pdf));
  const std::string text = pdfText(pdf).toStdString();
  for (const char* expected :
       {"Analyse statique", "Cabinet Lenoir", "3 place du Marché", "MARTIN", "Age :", "70 kg",
        "Résultats pied gauche", "Répartition :"})
    EXPECT_THAT(text, HasSubstr(expected)) << expected;
  // The footprint prints in its pressure colours where the page places it.
  EXPECT_GT(ColouredPixels(pdf, Find<report::Picture>(*r, "ppStaticFootImage").bounds), 50);
}

TEST_P(FootprintReports, AFailedDrawingLeavesNoEarlierPicture) {
  StartReports();
  Load(1, kStatic, 'S');
  report::Report* r = reports().PrepareStaticReport();
  // Makes sure that there is a picture to lose; otherwise the check after the second filling would
  // prove nothing.
  ASSERT_FALSE(Find<report::Picture>(*r, "ppStaticFootImage").image.isNull());
  // Another patient's measurement whose acquisition cannot be loaded.
  const MeasureRows other = AddMeasure('S', model_->Slot(1).AcqKey, {{"NOM", "DURAND"}});
  // No acquisition has this key, so the drawing fails, while the measurement key leads to a valid
  // row. The texts must then be those of the other patient and the picture empty.
  model_->Slot(1).AcqKey = 987654;
  model_->Slot(1).MeasureKey = int32_t(other.measure);
  r = reports().PrepareStaticReport();
  EXPECT_TRUE(Find<report::Picture>(*r, "ppStaticFootImage").image.isNull());
  const QString pdf = folder_.filePath("other.pdf");
  ASSERT_TRUE(r->printToPdf(pdf));
  EXPECT_THAT(pdfText(pdf).toStdString(), HasSubstr("DURAND"));
  // Checked on the printed page too: the earlier patient's footprint under another name would be
  // the worst outcome.
  EXPECT_EQ(ColouredPixels(pdf, Find<report::Picture>(*r, "ppStaticFootImage").bounds), 0);
}

// The table cursors are moved to another patient after the slot is loaded; the page must follow
// the keys kept in the slot, giving 64 kg and not 90.
TEST_P(FootprintReports, TheSlotsOwnPatientPrintsWhateverTheCursorsStandOn) {
  StartReports();
  Load(1, kStatic, 'S', {{"POIDS", "64"}});
  // As after a chooser cancelled on another patient.
  Select(AddMeasure('S', model_->Slot(1).AcqKey, {{"NOM", "DURAND"}}, {{"POIDS", "90"}}));
  ASSERT_TRUE(reports().PrintToPdf("ppStatic", folder_.filePath("attach.pdf")));
  const std::string text = pdfText(folder_.filePath("attach.pdf")).toStdString();
  EXPECT_THAT(text, HasSubstr("MARTIN"));
  EXPECT_THAT(text, HasSubstr("64 kg"));
  EXPECT_THAT(text, Not(HasSubstr("DURAND")));
}

TEST_P(FootprintReports, TheGaitLineSwatchOfAWhiteLinePrintsBlack) {
  StartReports("step");
  Load(1, kDynamic, 'D');
  // The library's colours keep red in the lowest byte, so 0xFF0000 is blue, QColor(0, 0, 255).
  const uint32_t white = 0xFFFFFF, blue = 0xFF0000;
  struct Case {
    bool ticked;
    uint32_t colour;
    QColor swatch;
  };
  // White is replaced by black on the page, other colours are kept, and with the box unticked the
  // swatch has no fill and its label is hidden.
  for (const Case& c : {Case{true, white, Qt::black}, Case{true, blue, QColor(0, 0, 255)},
                        Case{false, white, QColor()}}) {
    SCOPED_TRACE(c.ticked);
    controls_->findChild<QCheckBox*>("cbGaitLineD")->setChecked(c.ticked);
    VDSetColor(111, c.colour);
    report::Report* r = reports().PrepareDyn1Report();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Find<report::Shape>(*r, "ppDyn1ColGaitLine").brush, c.swatch);
    EXPECT_EQ(Find<report::Label>(*r, "ppDyn1LabGaitLine").visible, c.ticked);
    EXPECT_FALSE(Find<report::Label>(*r, "ppDyn1LabMaxLine").visible);
  }
  report::Report* r = reports().PrepareDyn1Report();
  EXPECT_EQ(Text(*r, "ppDyn1Foot"), "Pied gauche");
  EXPECT_FALSE(Find<report::Picture>(*r, "ppDyn1FootImage").image.isNull());
}

TEST_P(FootprintReports, TheImagesPrintedFollowTheSlotsAndThePage) {
  StartReports("step");
  PrintedPdfs pdfs;
  TfmInputPhrase phrase(config_);
  // Returns the text of the newest PDF only if this call printed one. An empty string otherwise
  // keeps an earlier page from satisfying the next check.
  auto printed = [&] {
    const int before = pdfs.count();
    EXPECT_TRUE(reports().PrintMeasureImages(false, phrase));
    return pdfs.count() > before ? pdfText(pdfs.last()).toStdString() : std::string();
  };
  Load(1, kStatic, 'S');
  Load(2, kStatic, 'S');
  model_->CurrentSlot = 1;
  EXPECT_THAT(printed(), HasSubstr("Comparaison de 2 mesures"));
  Load(3, kStatic, 'S');
  // Set again after the loading, so that the print starts from slot 1 as before. A third loaded
  // slot is enough to move from the page of two images to the page of four.
  model_->CurrentSlot = 1;
  EXPECT_THAT(printed(), HasSubstr("Comparaison de 4 mesures"));

  // A dynamic pair in slots 1-2 and another in 3-4.
  for (int slot = 1; slot <= 4; ++slot) model_->ResetSlot(slot);
  Load(1, kDynamic, 'D');
  Load(3, kDynamic, 'D');
  // Loading a dynamic measurement in slot 1 also fills slot 2 with the other foot, so two loads
  // occupy all four slots.
  ASSERT_EQ(model_->Slot(2).Kind, MeasureKind::Dynamic);
  model_->CurrentSlot = 1;
  model_->CurrentView = kViewAnalysis;
  const std::string twoFeet = printed();
  EXPECT_THAT(twoFeet, HasSubstr("Dynamique - Analyse des 2 pieds"));
  EXPECT_THAT(twoFeet, HasSubstr("Résultats pied droit"));
  // The slots are the same as for the page of two feet; only the current view changes, and it
  // alone selects the comparison.
  model_->CurrentView = kViewComparison;
  EXPECT_THAT(printed(), HasSubstr("Comparaison de 4 mesures"));
  EXPECT_FALSE(HandOverLeft());
}

TEST_P(FootprintReports, TheImagePagesShowEachSlotAsItIsNow) {
  StartReports();
  Load(2, kStatic, 'S');
  report::Report* r = reports().FillTwoImages();
  ASSERT_NE(r, nullptr);
  // The cell of an empty slot is closed by a width of 0. Loading slot 1 afterwards must open it
  // again to 320, which shows that the width is set on each filling.
  EXPECT_EQ(Find<report::Picture>(*r, "pp2imgsImg1").bounds.width(), 0);
  EXPECT_EQ(Text(*r, "PatNom1"), "");
  EXPECT_EQ(Text(*r, "TypeMes2"), "Statique");
  EXPECT_FALSE(Find<report::Picture>(*r, "pp2imgsImg2").image.isNull());
  Load(1, kStatic, 'S');
  r = reports().FillTwoImages();
  const report::Picture& first = Find<report::Picture>(*r, "pp2imgsImg1");
  EXPECT_EQ(first.bounds.width(), 320);
  EXPECT_FALSE(first.image.isNull());
  EXPECT_EQ(Text(*r, "PatNom1").toStdString(), model_->Slot(1).PatientName);

  // The four-image page: a posture sequence keeps a square picture on this plate, drawn
  // at twice the size of its cell; an empty slot's cell is cleared.
  Load(3, kSequence, 'P');
  r = reports().FillFourImages();
  const report::Picture& posture = Find<report::Picture>(*r, "pp4imgsImage3");
  const double width = posture.bounds.width();
  // An acquisition of size 8192 is twice as wide as high, so its picture takes half the height;
  // for other sizes the cell is square.
  EXPECT_EQ(posture.bounds.height(),
            VDSize(model_->Slot(3).AcqKey) == 8192 ? width / 2 : width);
  EXPECT_EQ(Text(*r, "TypeMes30"), "Posturologique");
  EXPECT_TRUE(Find<report::Picture>(*r, "pp4imgsImage4").image.isNull());
  EXPECT_EQ(Text(*r, "TypeMes40"), "");
  const report::Picture& cell = Find<report::Picture>(*r, "pp4imgsImage1");
  // The image has twice the pixels of its cell in both directions, so a cell 300 wide would hold
  // an image of 600.
  EXPECT_EQ(cell.image.size(), QSize(2 * int(cell.bounds.width()), 2 * int(cell.bounds.height())));
}

TEST_P(FootprintReports, TheStaticPageWithATypedTextStoresTheNote) {
  StartReports();
  const MeasureRows rows = Load(1, kStatic, 'S');
  // The reply carries two texts: the first is printed under Note, and the second is the report
  // text, which is also stored as the measurement's note.
  home_.responder.answer(platform::Answer::Ok, "Semelles à revoir", "Appui médian");
  TfmInputPhrase phrase(config_);
  PrintedPdfs pdfs;
  reports().PrintStaNote(phrase);
  ASSERT_EQ(pdfs.count(), 1);
  const std::string text = pdfText(pdfs.last()).toStdString();
  EXPECT_THAT(text, HasSubstr("Note"));
  EXPECT_THAT(text, HasSubstr("Semelles à revoir"));
  EXPECT_THAT(text, HasSubstr("Compte rendu"));
  EXPECT_THAT(text, HasSubstr("Appui médian"));
  EXPECT_THAT(text, HasSubstr("100 %"));
  // The stored note has to agree in three places: the database row, the loaded slot and the editor
  // on the screen. The first typed text goes to none of them.
  EXPECT_EQ(FieldOf("Mesure", "PK_MES", rows.measure, "NOTE"), "Appui médian");
  EXPECT_EQ(model_->Slot(1).MeasureNoteLine, "Appui médian");
  EXPECT_EQ(view<QPlainTextEdit>("ed_Note")->toPlainText(), "Appui médian");
  report::Report* r = reports().Layout("ppStaNote");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Find<report::Picture>(*r, "ppStaImg_Ech").bounds.width(), 679);
}

// Runs the tests above once for each database engine.
INSTANTIATE_PROGRAM_DB_TEST(FootprintReports);

}  // namespace
}  // namespace vard99::testing

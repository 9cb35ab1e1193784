// The posture pages: the posture sequence's page with its quotients and optional
// surfaces, and the coupled page with its header, norms and reference line.
#include <gmock/gmock.h>

#include <QComboBox>
#include <QLocale>
#include <QPushButton>

#include "posture/tfm_ana_kelmo.h"
#include "platform/numeric_locale.h"
#include "shell/posture_figures.h"
#include "shell/value_format.h"
#include "shell/posture_services.h"
#include "reports/tests/started_library/report_fixture.h"

namespace vard99::testing {
namespace {

namespace report = platform::report;
using ::testing::HasSubstr;

// Checks the posture sequence page, the coupled page and the comparison pages by preparing a
// report and reading its labels, pictures or PDF text. Most figures are written straight into slot
// 1, so a test can change a value and prepare the page again to see the effect; the last two tests
// use a simulated recording instead. Norms and the coupled picture come from callbacks set with
// SetPostureServices. These callbacks, the default locale and the decimal separator belong to the
// whole process, so they must be put back after use.
class PostureReports : public ReportTest {
 protected:
  void TearDown() override {
    // The callbacks capture local variables of the test bodies by reference, and those no longer
    // exist at this point.
    SetPostureServices({});
    // The norms test switches the default locale to C; later tests must not inherit that.
    QLocale::setDefault(QLocale::system());
    ReportTest::TearDown();
  }
};

TEST_P(PostureReports, APathSurfaceOfZeroPrintsAHashForItsQuotient) {
  StartReports();
  Load(1, kSequence, 'P');
  // Points into the slot itself, so each write below is seen by the next PreparePosturoReport.
  float* v = model_->Slot(1).PostureStats.Value;
  v[0] = 300;
  v[1] = 0;
  report::Report* r = reports().PreparePosturoReport();
  ASSERT_NE(r, nullptr);
  // The quotient is path length over surface, 300 / 0 here, and a hash replaces a division that
  // has no result.
  EXPECT_EQ(Text(*r, "ppPosturoLS"), "#");
  // A negative surface is treated like zero.
  v[1] = -2;
  EXPECT_EQ(Text(*reports().PreparePosturoReport(), "ppPosturoLS"), "#");
  // With a usable divisor the quotient is 300 / 150 = 2, and its unit, mm over mm², is 1/mm.
  v[1] = 150;
  EXPECT_THAT(Text(*reports().PreparePosturoReport(), "ppPosturoLS").toStdString(),
              HasSubstr("1/mm"));
  EXPECT_THAT(Text(*r, "ppPosturoLength").toStdString(), HasSubstr("300"));
}

TEST_P(PostureReports, TheLightResultsShowOnlyWithTheirSetting) {
  StartReports();
  Load(1, kSequence, 'P');
  TMesureSlot& s = model_->Slot(1);
  s.PostureStats.Value[0] = 300;
  // Zero divisors for two of the quotients: this one belongs to ppPosturoLES, the duration below
  // to ppPosturoLT.
  s.PostureStats.Value[17] = 0;
  s.DurationMs = 0;
  const char* light[] = {"ppPosturoEnvArea", "ppPosturoRectArea", "ppPosturoRMSArea",
                         "ppPosturoLES", "ppPosturoLT"};
  config_.ResultLight = false;
  report::Report* r = reports().PreparePosturoReport();
  for (const char* name : light) {
    EXPECT_FALSE(Find<report::Label>(*r, name).visible) << name;
    // The caption is a separate label, named like the value with "Cap" added; it must hide too, or
    // a caption would print without its figure.
    EXPECT_FALSE(
        Find<report::Label>(*r, (std::string(name) + "Cap").c_str()).visible) << name;
  }
  QString pdf = folder_.filePath("off.pdf");
  ASSERT_TRUE(r->printToPdf(pdf));
  // Looks at the printed text as well, since the flag alone does not prove that the label is left
  // out of the output.
  EXPECT_THAT(pdfText(pdf).toStdString(), ::testing::Not(HasSubstr("Surface env. :")));

  config_.ResultLight = true;
  r = reports().PreparePosturoReport();
  for (const char* name : light) {
    EXPECT_TRUE(Find<report::Label>(*r, name).visible) << name;
    EXPECT_TRUE(Find<report::Label>(*r, (std::string(name) + "Cap").c_str()).visible) << name;
  }
  // Both quotients have a divisor of 0 here: the envelope surface and the duration.
  EXPECT_EQ(Text(*r, "ppPosturoLES"), "#");
  EXPECT_EQ(Text(*r, "ppPosturoLT"), "#");
  s.DurationMs = 5000;
  // 300 mm in 5000 ms is 300 / 5 = 60 mm/s. The expected text comes from the program's own format,
  // so the test does not fix the number of decimals.
  EXPECT_EQ(Text(*reports().PreparePosturoReport(), "ppPosturoLT").toStdString(),
            ShownValue(PathFormat(), 60) + " mm/s")
      << "as the Analyse page shows it";
  pdf = folder_.filePath("on.pdf");
  ASSERT_TRUE(r->printToPdf(pdf));
  for (const char* caption : {"Surface env. :", "Surface rect. :", "Surface RMS :",
                              "Long./Surf. env. :", "Long./Durée :"})
    EXPECT_THAT(pdfText(pdf).toStdString(), HasSubstr(caption)) << caption;
}

TEST_P(PostureReports, ThePosturePictureLeavesTheLibraryDrawingOnScreen) {
  StartReports();
  Load(1, kSequence, 'P');
  LayOut(400);
  report::Report* r = reports().PreparePosturoReport();
  const report::Picture& picture = Find<report::Picture>(*r, "ppPosturoFootImage");
  // A plate of type 13 has pictures half as high as wide; the simulated plate another.
  EXPECT_EQ(picture.bounds.height(), VDGetPlateMeasure() == 13 ? picture.bounds.width() / 2
                                                                : picture.bounds.width());
  EXPECT_FALSE(picture.image.isNull());
  // The library's drawing reaches the page through a file, which must be gone once the picture is
  // loaded.
  EXPECT_FALSE(HandOverLeft());
  // A static measurement shown next is drawn on screen, not into the hand-over file.
  Load(1, kStatic, 'S');
  auto* box = view<platform::PaintBox>("pbDessin2");
  // Paints at once instead of waiting for an event, so the image can be examined on the next line.
  box->drawNow();
  // A blank surface would hold very few colours; more than four shows that the measurement was
  // drawn into the view.
  EXPECT_GT(ColourCount(box->image()), 4);
  EXPECT_FALSE(HandOverLeft());
}

TEST_P(PostureReports, TheCoupledPageMarksValuesOutsideTheirNorms) {
  StartReports();
  Load(1, kStatic, 'S');
  TMesureSlot& s = model_->Slot(1);
  s.Kind = MeasureKind::Coupled;
  s.DurationMs = 51200;
  s.Frequency = 40;
  s.StimulationLabel = "Yeux fermés";
  // One value everywhere, so the marks can come only from the norm callback's answer.
  for (float& value : s.PostureStats.Value) value = 12;
  std::vector<int> asked;
  // Every value is outside its norm here; the surface's norm has a text.
  SetPostureServices({nullptr,
                      [&](int slot, int parameter, double) {
                        EXPECT_EQ(slot, 1);
                        asked.push_back(parameter);
                        return false;
                      },
                      [](int, int parameter) {
                        return parameter == 0 ? QStringLiteral("250 (100..400)") : QString();
                      },
                      nullptr, nullptr, nullptr});
  // The C locale gives a decimal point, which the exact text "51.20 s" for 51200 ms relies on.
  QLocale::setDefault(QLocale::c());
  report::Report* r = reports().PrepareCouplageReport();
  ASSERT_NE(r, nullptr);
  // Pins which parameters are checked against a norm and in what order, each of them once.
  EXPECT_EQ(asked, (std::vector<int>{0, 1, 5, 6, 7, 2, 3}));
  EXPECT_EQ(Text(*r, "ppCouDuree"), "51.20 s");
  EXPECT_EQ(Text(*r, "ppCouFreq"), "40 Hz");
  EXPECT_EQ(Text(*r, "ppCouStimu"), "Yeux fermés");
  const report::Label& surface = Find<report::Label>(*r, "ppCouSurf");
  EXPECT_TRUE(surface.font.bold());
  EXPECT_EQ(surface.color, QColor(Qt::red));
  EXPECT_EQ(Text(*r, "ppCouNormSurf"), "250 (100..400)");
  // These figures keep regular black although the callback answers false to everything, because
  // the page does not mark them by a norm.
  for (const char* never : {"ppCouETX", "ppCouETY", "ppCouVitMoy"}) {
    EXPECT_FALSE(Find<report::Label>(*r, never).font.bold()) << never;
    EXPECT_EQ(Find<report::Label>(*r, never).color, QColor(Qt::black)) << never;
  }
  // Inside the norm again: regular black.
  SetPostureServices({nullptr, [](int, int, double) { return true; }, nullptr, nullptr, nullptr, nullptr});
  // Preparing again has to undo the bold red of the first run, not merely leave new marks out.
  r = reports().PrepareCouplageReport();
  EXPECT_FALSE(Find<report::Label>(*r, "ppCouSurf").font.bold());
  EXPECT_EQ(Find<report::Label>(*r, "ppCouSurf").color, QColor(Qt::black));
  // No norm text callback is set now, so the label must be emptied rather than keep "250
  // (100..400)".
  EXPECT_EQ(Text(*r, "ppCouNormSurf"), "");
}

TEST_P(PostureReports, TheCoupledPicturePassesThroughThePostureViewsDrawing) {
  StartReports();
  Load(1, kStatic, 'S');
  model_->Slot(1).Kind = MeasureKind::Coupled;
  // Without the posture view's drawing the picture stays empty, never an earlier one.
  report::Report* r = reports().PrepareCouplageReport();
  EXPECT_TRUE(Find<report::Picture>(*r, "ppCouFootImage").image.isNull());
  std::vector<int> drawn;
  // Stands in for the posture view's drawing: it leaves its picture as _system.bmp in the current
  // folder, where the report picks it up.
  SetPostureServices({[&](int slot) {
                        drawn.push_back(slot);
                        QImage picture(60, 40, QImage::Format_RGB32);
                        picture.fill(Qt::blue);
                        picture.save("_system.bmp", "BMP");
                      },
                      nullptr, nullptr, nullptr, nullptr, nullptr});
  r = reports().PrepareCouplageReport();
  EXPECT_EQ(drawn, std::vector<int>{1});
  // The unusual size of 60 by 40 identifies the image as the one the callback wrote.
  EXPECT_EQ(Find<report::Picture>(*r, "ppCouFootImage").image.size(), QSize(60, 40));
  EXPECT_FALSE(HandOverLeft());
}

TEST_P(PostureReports, TheReferenceLineNamesTheBaseAndTheFilterDown) {
  StartReports();
  Load(1, kStatic, 'S');
  model_->Slot(1).Kind = MeasureKind::Coupled;
  // The posture view as the start creates it, on a base other than its first.
  auto kelmo = std::make_unique<TfmAnaKelmo>(config_, &data());
  // Chosen before the window is handed over, because the pointer is empty after the move.
  kelmo->control<QComboBox>("cbBaseAna")->setCurrentIndex(1);
  app_->AdoptWindow("TfmAnaKelmo", std::move(kelmo));
  // The filter button sits among the shared controls, not in the posture view; pressed, it adds
  // "PB" to the reference line.
  auto* low = controls_->findChild<QPushButton*>("B_Ana_Filtre1");
  ASSERT_NE(low, nullptr);
  low->setChecked(true);
  report::Report* r = reports().PrepareCouplageReport();
  const QString pdf = folder_.filePath("ref.pdf");
  ASSERT_TRUE(r->printToPdf(pdf));
  EXPECT_THAT(pdfText(pdf).toStdString(),
              HasSubstr("Référentiel : Centre Stat. des Forces - Filtrage : PB"));
}

TEST_P(PostureReports, ACoupledRecordingPrintsItsHeaderAndStatistics) {
  StartReports("standing", true);
  const int32_t key = RecordCoupled();
  ASSERT_GE(key, 1);
  Select(AddMeasure('C', key));
  // Queued before loading, because LoadSlot asks for the height and needs the answer waiting.
  home_.responder.answer(platform::Answer::Ok, "172");  // the height the statistics need
  ASSERT_EQ(model_->LoadSlot(1, key), kSlotLoaded);
  model_->CurrentSlot = 1;
  const TMesureSlot& s = model_->Slot(1);
  ASSERT_TRUE(reports().PrintToPdf("ppCouplage", folder_.filePath("coupled.pdf")));
  const std::string text = pdfText(folder_.filePath("coupled.pdf")).toStdString();
  for (const std::string& expected :
       {std::string("Analyse couplée"), std::string("ROMBERG"), s.StimulationLabel,
        QString("%1 Hz").arg(s.Frequency).toStdString(), std::string("Ecart Type X :")})
    EXPECT_THAT(text, HasSubstr(expected)) << expected;
  // PrintToPdf has already filled this page, so its labels can be read without preparing it again.
  report::Report* r = reports().Layout("ppCouplage");
  ASSERT_NE(r, nullptr);
  // A recording has no figures known in advance, so the expected text is formatted from the slot's
  // own values, with one decimal for the length and two for the mean speed.
  EXPECT_EQ(Text(*r, "ppCouLength").toStdString(),
            PostureFigure(s.PostureStats.Value[0], 1) + " mm");
  EXPECT_EQ(Text(*r, "ppCouVitMoy").toStdString(),
            PostureFigure(s.PostureStats.Value[2], 2) + " mm/s");
  EXPECT_FALSE(HandOverLeft());

  // The decimals the posture view shows, in the user's decimal separator.
  platform::setUserDecimalSeparator(',');
  model_->Slot(1).PostureStats.Value[25] = 0.76f;    // LFS
  model_->Slot(1).PostureStats.Value[1] = 484.44f;   // surface
  model_->Slot(1).PostureStats.Value[2] = 17.3249f;  // mean speed
  r = reports().PrepareCouplageReport();
  ASSERT_NE(r, nullptr);
  const std::string lfs = Text(*r, "ppCouLFS").toStdString();
  const std::string surface = Text(*r, "ppCouSurf").toStdString();
  const std::string speed = Text(*r, "ppCouVitMoy").toStdString();
  // The texts were copied above, so the separator can be put back before the comparisons.
  platform::setUserDecimalSeparator(0);
  EXPECT_EQ(lfs, "0,76");
  // 484.44 is shown with one decimal; only the first five characters are compared, which leaves
  // the unit out.
  EXPECT_EQ(surface.substr(0, 5), "484,4");
  // 17.3249 is cut to two decimals, with the comma as separator.
  EXPECT_EQ(speed, "17,32 mm/s");
}

// The comparison pages name each coupled picture's protocol, eyes and time, so that the
// eyes-open and eyes-closed recordings of a Romberg series are told apart.
TEST_P(PostureReports, TheComparisonPagesNameTheProtocolTheEyesAndTheTime) {
  StartReports("standing", true);
  const int32_t key = RecordCoupled();
  ASSERT_GE(key, 1);
  Select(AddMeasure('C', key));
  home_.responder.answer(platform::Answer::Ok, "172");
  ASSERT_EQ(model_->LoadSlot(1, key), kSlotLoaded);
  const TMesureSlot& s = model_->Slot(1);
  // Both pages are filled before the loop body first runs, so filling the second must not disturb
  // the first.
  for (report::Report* r : {reports().FillTwoImages(), reports().FillFourImages()}) {
    ASSERT_NE(r, nullptr);
    // Layout returns the same object that the fill returned, so comparing pointers tells the pages
    // apart; their labels for the first picture have different names.
    const bool four = r == reports().Layout("pp4imgs");
    const char* type = four ? "TypeMes10" : "TypeMes1";
    const char* date = four ? "ExaDate10" : "ExaDate1";
    EXPECT_EQ(Text(*r, type), QString::fromUtf8("Couplage - ROMBERG - Yeux fermés"));
    // The time follows the date, as recordings of one series share their day.
    EXPECT_EQ(Text(*r, date).toStdString(), s.ExamDate + " 09:30:05");
  }
}

// Runs the tests above for the database engines the macro lists; without it their bodies would
// never execute.
INSTANTIATE_PROGRAM_DB_TEST(PostureReports);

}  // namespace
}  // namespace vard99::testing

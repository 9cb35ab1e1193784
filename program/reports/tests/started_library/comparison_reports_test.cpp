// The comparison pages filled from measurements of the simulated plate and from the
// comparison windows: the footprint comparison with its loads, the posture comparison
// with its norms, and the two-measurement posture page with its Romberg quotients.
#include <gmock/gmock.h>

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

#include "footprint/foot_loads.h"
#include "footprint/tfm_dora_comp.h"
#include "posture/tfm_post_comp.h"
#include "reports/result_blocks.h"
#include "reports/tests/started_library/report_fixture.h"
#include "shell/posture_services.h"

namespace vard99::testing {
namespace {

namespace db = platform::db;
namespace report = platform::report;
using ::testing::HasSubstr;

// Fills the comparison pages from loaded slots and checks them three ways: against values computed
// again from the measurement library, against the widgets of the comparison windows, and against
// the text of the printed PDF. Some tests replace process-wide settings, which TearDown puts back.
class ComparisonReports : public ReportTest {
 protected:
  // The posture services and the default locale outlive the fixture, so they are reset here even
  // when a test stops early. Otherwise the stub norms or the French decimal comma would reach the
  // next test.
  void TearDown() override {
    SetPostureServices({});
    QLocale::setDefault(QLocale::system());
    ReportTest::TearDown();
  }
  // The examination cursor's row, to see that a fill does not move it.
  int64_t examRow() { return data().tExa.value("PK_EXA").asInt64(); }
};

// Checks the text helpers on fixed numbers first; the page tests below then rely on them for their
// expected values.
TEST_P(ComparisonReports, LoadsRoundLikeTheWindowsAndABadWeightCountsAsNothing) {
  StartReports();
  const TRepartResult front{10, 24.5f, 48}, rear{12, 26.4f, 52};
  // A half goes to the even number, so 24.5 gives 24 and not 25.
  EXPECT_EQ(PercentText(front.LoadShare), "24 %");
  // The shares are added before rounding: 24.5 + 26.4 = 50.9 gives 51, while adding the rounded 24
  // and 26 would give 50.
  EXPECT_EQ(FrontRearTextsOf(front, rear, config_.Units).footThrust, "51 %");
  // 62.5 kg times 50.9 % is 31.8, rounded to 32 and padded on the left to five characters.
  EXPECT_EQ(LoadText(62.5f, front, rear, "kg"), "   32 kg");
  Load(1, kStatic, 'S', {{"POIDS", "abc"}});
  // The weight "abc" is no number and counts as 0, so the load is 0 kg and keeps the same padding.
  EXPECT_EQ(LoadText(ExamWeight(&data(), model_->Slot(1).ExamKey), front, rear, "kg"), "    0 kg");
}

TEST_P(ComparisonReports, TheFootprintComparisonFillsTwoOrFourBlocksWithoutMovingTheExamination) {
  StartReports();
  Load(1, kStatic, 'S', {{"POIDS", "62,5"}});
  Load(2, kStatic, 'S', {{"POIDS", "abc"}});
  // Noted before the fill, which has to read the weights of two examinations and still leave the
  // cursor on this row.
  const int64_t shown = examRow();
  TfmDoraComp window(config_, &data());
  // The page takes its headings from the window's labels, so they are given texts here that could
  // come from nowhere else.
  window.control<QLabel>("Label1")->setText("DURAND - 14/03/2026 - 09:30 - S");
  window.control<QLabel>("Situation2")->setText("Yeux fermés");

  report::Report* r = reports().PrepareDoraCompReport(window, 2);
  ASSERT_NE(r, nullptr);
  // The sub-report holds the second half of the page, measurements 3 and 4, and stays hidden for
  // two.
  EXPECT_FALSE(Find<report::SubReport>(*r, "ppSubDoraComp").visible);
  EXPECT_EQ(examRow(), shown);
  EXPECT_EQ(Text(*r, "ppComp_Mes1"), "DURAND - 14/03/2026 - 09:30 - S");
  EXPECT_EQ(Text(*r, "ppComp_Situation2"), "Yeux fermés");
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    const TMesureSlot& s = model_->Slot(n);
    TRepartResult front, rear;
    // The expected shares are computed again from the acquisition and the slot's current image,
    // not read back from the window.
    VDResultRepart(s.AcqKey, uint16_t(s.CurrentImage), 1, model_->SplitRatio, &front, &rear);
    const FrontRearTexts left = FrontRearTextsOf(front, rear, config_.Units);
    const std::string p = std::to_string(n);
    EXPECT_EQ(Text(*r, ("ppComp_GHP" + p).c_str()), left.frontThrust);
    EXPECT_EQ(Text(*r, ("ppComp_GTP" + p).c_str()), left.footThrust);
    // Slot 1 was stored as "62,5" with a decimal comma and must be read as 62.5; slot 2 holds
    // "abc" and counts as 0.
    const float weight = n == 1 ? 62.5f : 0.0f;
    EXPECT_EQ(Text(*r, ("ppComp_GPoi" + p).c_str()), LoadText(weight, front, rear, "kg"));
    const FootResultTexts global = FootResults(s.AcqKey, s.CurrentImage, s.Foot, config_.Units);
    EXPECT_EQ(Text(*r, ("ppComp_PMax" + p).c_str()), global.maxPressure);
    EXPECT_FALSE(Find<report::Picture>(*r, ("ppDoraCompImage" + p).c_str()).image.isNull());
  }
  EXPECT_FALSE(HandOverLeft());

  // Four: the second half shows; a dynamic slot keeps its picture and global values only.
  LoadDynamic(1, 50, 3);
  Load(4, kStatic, 'S', {{"POIDS", "70"}});
  // The same window is prepared again with four, so the half hidden by the first call has to come
  // back.
  r = reports().PrepareDoraCompReport(window, 4);
  EXPECT_TRUE(Find<report::SubReport>(*r, "ppSubDoraComp").visible);
  for (const char* value : {"ppComp_GHS3", "ppComp_GHP3", "ppComp_GTS3", "ppComp_GPoi3",
                            "ppComp_DHR3", "ppComp_DBS3", "ppComp_DPoi3"})
    EXPECT_EQ(Text(*r, value), "") << value;
  EXPECT_FALSE(Text(*r, "ppComp_S3").isEmpty());
  EXPECT_FALSE(Find<report::Picture>(*r, "ppDoraCompImage3").image.isNull());
  // The static in slot 4 still gets a load, which shows that the blanks above belong to the
  // dynamic slot and not to the whole second half.
  EXPECT_THAT(Text(*r, "ppComp_GPoi4").toStdString(), HasSubstr(" kg"));

  const QString pdf = folder_.filePath("doracomp.pdf");
  // Reading the PDF back covers the fixed captions of the layout, which the label checks above do
  // not touch.
  ASSERT_TRUE(r->printToPdf(pdf));
  const std::string text = pdfText(pdf).toStdString();
  for (const char* expected : {"Comparaison des résultats podologiques", "Mesure 1", "Mesure 4",
                               "Pied gauche :", "Pied droit :", "Global :", "Répartition",
                               "P maximale", "P moyenne", "14/03/2026"})
    EXPECT_THAT(text, HasSubstr(expected)) << expected;
}

TEST_P(ComparisonReports, ThePostureComparisonMarksOnlyCoupledValuesOutsideTheirNorms) {
  StartReports();
  Load(1, kStatic, 'S');
  Load(2, kStatic, 'S');
  // Both slots are loaded as statics and then relabelled by hand, so one becomes a coupled
  // recording and the other a posture one with known texts. This is done before the window is
  // built on the model.
  TMesureSlot& coupled = model_->Slot(1);
  coupled.Kind = MeasureKind::Coupled;
  coupled.DurationMs = 1234;
  coupled.Frequency = 40;
  coupled.StimulationLabel = "Yeux fermés";
  coupled.ProtocolCode = "ROMBERG";
  TMesureSlot& posture = model_->Slot(2);
  posture.Kind = MeasureKind::Posture;
  posture.MeasureNoteLine = "Après la marche";
  // Only the coupled slot's surface lies outside its norm.
  SetPostureServices({[](int) {}, [](int, int parameter, double) { return parameter != 0; },
                      [](int, int parameter) { return "norme " + QString::number(parameter); },
                      nullptr, nullptr, nullptr});
  TfmPostComp window(config_, *model_, [](int slot) { return QString::number(slot); });
  window.Fill();
  // French formatting turns 1234 ms into "1,234 s" with a decimal comma. TearDown restores the
  // system locale.
  QLocale::setDefault(QLocale(QLocale::French));
  report::Report* r = reports().PreparePostCompReport(window, 2);
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(Find<report::SubReport>(*r, "ppSubPostComp").visible);
  EXPECT_EQ(Text(*r, "ppPostCompDur1"), "1,234 s");
  EXPECT_EQ(Text(*r, "ppPostCompFreq1"), "40 Hz");
  EXPECT_EQ(Text(*r, "ppPostCompProtocol1"), "ROMBERG");
  EXPECT_EQ(Text(*r, "ppPostCompStimu1"), "Yeux fermés");
  // The same field shows the stimulation label for the coupled slot and the note line for the
  // posture slot.
  EXPECT_EQ(Text(*r, "ppPostCompStimu2"), "Après la marche");
  EXPECT_EQ(Text(*r, "ppPostCompProtocol2"), "");
  // Row 0 of the grid holds the captions and row 1 the values. The report labels are named by slot
  // and then column, so ppPostComp13 matches column 3 of grille1.
  const auto* grid = window.control<QTableWidget>("grille1");
  for (int c = 0; c < 10; ++c) {
    const std::string cell = "ppPostComp1" + std::to_string(c);
    EXPECT_EQ(Text(*r, cell.c_str()), grid->item(1, c)->text()) << cell;
    EXPECT_EQ(Text(*r, ("ppPostCompLab1" + std::to_string(c)).c_str()), grid->item(0, c)->text());
  }
  // Slot 1, column 0. The stub accepts every parameter except 0, so this value is bold and red
  // while its neighbour in column 1 stays plain.
  const auto& surface = Find<report::Label>(*r, "ppPostComp10");
  EXPECT_TRUE(surface.font.bold());
  EXPECT_EQ(surface.color, QColor(Qt::red));
  EXPECT_FALSE(Find<report::Label>(*r, "ppPostComp11").font.bold());
  EXPECT_EQ(Text(*r, "ppPostCompNormSurf1"), "norme 0");
  // The stub puts the parameter number into its text, so the label also proves which norm was
  // asked for: 7 here, 0 for the surface.
  EXPECT_EQ(Text(*r, "ppPostCompNormVarVit1"), "norme 7");
  // The posture slot: no norms, nothing marked.
  EXPECT_EQ(Text(*r, "ppPostCompNormSurf2"), "");
  // The stub would refuse parameter 0 for slot 2 as well, so the plain font comes from the kind of
  // the slot and not from its value.
  EXPECT_FALSE(Find<report::Label>(*r, "ppPostComp20").font.bold());
  // The quotient's caption comes from the window's button, and its value from row 1 of the
  // quotient grid.
  EXPECT_EQ(Text(*r, "ppLabQ1"), window.control<QPushButton>("B_Q21")->text());
  EXPECT_EQ(Text(*r, "ppQ21S"), window.control<QTableWidget>("sgQuotient1")->item(1, 0)->text());

  // The printed page: its French captions, the patient, the day as dd/MM/yyyy and the
  // values of the window's grids.
  const QString pdf = folder_.filePath("postcomp.pdf");
  ASSERT_TRUE(r->printToPdf(pdf));
  const QString text = pdfText(pdf);
  for (const char* caption : {"Comparaison des résultats posturologiques", "Mesure 1", "Mesure 2",
                              "Durée :", "Fréquence :", "1,234 s", "40 Hz", "ROMBERG",
                              "Yeux fermés", "Après la marche", "norme 0"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption;
  // The hidden half must be missing from the printed page too, not just flagged as invisible.
  EXPECT_FALSE(text.contains("Mesure 3"));
  EXPECT_TRUE(text.contains(QString::fromStdString(coupled.PatientName)));
  // Checks the form of the slot's own date first, so that finding it in the page text also proves
  // the printed format.
  EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d\\d\\d\\d$")
                  .match(QString::fromStdString(coupled.ExamDate))
                  .hasMatch())
      << coupled.ExamDate;
  EXPECT_TRUE(text.contains(QString::fromStdString(coupled.ExamDate)));
  for (int n = 1; n <= 2; ++n)
    for (int c = 0; c < 10; ++c) {
      const QString value =
          window.control<QTableWidget>(("grille" + std::to_string(n)).c_str())->item(1, c)->text();
      EXPECT_TRUE(text.contains(value)) << n << " " << c << " " << value.toStdString();
    }
}

// Calls the calculation directly with made-up summaries, so StartReports and loaded measurements
// are not needed.
TEST_P(ComparisonReports, RombergQuotientsPrintAHashForEveryZeroDivisor) {
  struct Case {
    const char* what;
    // The fields that vary between cases; each of the zero cases sets one of them to 0.
    float openLength, openEnvelope;
    double closedSeconds;
    RombergTexts expected;
  };
  // Eyes closed: length 300, envelope 150, rectangle 200, RMS 50, over 30 s.
  const Case cases[] = {
      {"all set", 200, 100, 30, {"150.0", "150.0", "100.0", "125.0", "100.0", "150.0"}},
      {"open envelope 0", 200, 0, 30, {"150.0", "#", "100.0", "125.0", "#", "150.0"}},
      {"open length 0", 0, 100, 30, {"#", "150.0", "100.0", "125.0", "#", "#"}},
      {"closed duration 0", 200, 100, 0, {"150.0", "150.0", "100.0", "125.0", "100.0", "#"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float a[24] = {}, b[24] = {};
    // In these summaries index 0 is the length, 17 the envelope, 15 the rectangle and 16 the RMS
    // surface. The array a is eyes closed and b eyes open.
    a[0] = 300, a[17] = 150, a[15] = 200, a[16] = 50;
    b[0] = c.openLength, b[17] = c.openEnvelope, b[15] = 200, b[16] = 40;
    // A quotient is closed over open times 100: length 300 / 200 gives 150.0 and RMS 50 / 40 gives
    // 125.0. Length per envelope is 300 / 150 = 2 over 200 / 100 = 2, so 100.0. Length per time is
    // 10 over 6.67, so 150.0. An open length of 0 makes both derived open values 0, hence three
    // hashes in that case.
    const RombergTexts t = RombergQuotients(a, b, c.closedSeconds, 30);
    EXPECT_EQ(t.length, c.expected.length);
    EXPECT_EQ(t.envelope, c.expected.envelope);
    EXPECT_EQ(t.rectangle, c.expected.rectangle);
    EXPECT_EQ(t.rms, c.expected.rms);
    EXPECT_EQ(t.lengthPerEnvelope, c.expected.lengthPerEnvelope);
    EXPECT_EQ(t.lengthPerTime, c.expected.lengthPerTime);
  }
}

TEST_P(ComparisonReports, TheRombergPageGivesHashesWhereADivisorIsZero) {
  StartReports();
  Load(1, kStatic, 'S');
  Load(2, kStatic, 'S');
  // Different durations, so that a mix-up of the two columns would show.
  model_->Slot(1).DurationMs = 1234;
  model_->Slot(2).DurationMs = 1000;
  report::Report* r = reports().PreparePostCompFullReport();
  ASSERT_NE(r, nullptr);
  // This page gives the duration in whole milliseconds, where the comparison page above writes
  // seconds.
  EXPECT_EQ(Text(*r, "ppPostCompFullDur1"), "1234 ms");
  EXPECT_EQ(Text(*r, "ppPostCompFullLESU"), "1/mm");
  EXPECT_EQ(Text(*r, "ppPostCompFullAvgSpeedU"), "mm/s");
  // Statics have no posture summary: every value is 0, every quotient "#".
  for (const char* hash :
       {"ppPostCompFullRL", "ppPostCompFullREnv", "ppPostCompFullRRect", "ppPostCompFullRRMS",
        "ppPostCompFullRLSE", "ppPostCompFullRLT", "ppPostCompFullLES1", "ppPostCompFullLES2"})
    EXPECT_EQ(Text(*r, hash), "#") << hash;
  // The length is 0 but the duration is not, so the speed is a real 0.00; the hash is kept for a
  // zero divisor.
  EXPECT_EQ(Text(*r, "ppPostCompFullAvgSpeed1"), "0.00");
  // The printed page: the three columns and the rows under their French captions, the
  // patient and the day as dd/MM/yyyy, and the values as filled.
  const QString pdf = folder_.filePath("postcompfull.pdf");
  ASSERT_TRUE(r->printToPdf(pdf));
  const QString text = pdfText(pdf);
  for (const char* caption :
       {"Comparaison des résultats posturologiques", "Fermés", "Ouverts", "Romberg",
        "Longueur trace :", "Surface enveloppe :", "Surface rectangle :", "Surface RMS :",
        "Long./Surf. Env. :", "Long./Durée :", "X moy. :", "Y moy. :", "X0 :", "Y0 :", "Durée :",
        "Fréquence :", "1234 ms", "1000 ms"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption;
  const TMesureSlot& closed = model_->Slot(1);
  EXPECT_TRUE(text.contains(QString::fromStdString(closed.PatientName)));
  EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d\\d\\d\\d$")
                  .match(QString::fromStdString(closed.ExamDate))
                  .hasMatch())
      << closed.ExamDate;
  // The day and the time of the measurement are printed as one text joined by a dash.
  EXPECT_TRUE(text.contains(QString::fromStdString(closed.ExamDate + " - " + closed.MeasureTime)));
  for (const char* value :
       {"ppPostCompFullLength1", "ppPostCompFullEnvArea2", "ppPostCompFullXAvg1",
        "ppPostCompFullY02", "ppPostCompFullLengthU", "ppPostCompFullRL"})
    EXPECT_TRUE(text.contains(Text(*r, value))) << value;
  // A duration of 0 leaves no speed to divide.
  model_->Slot(1).DurationMs = 0;
  // The page has to be prepared again, because the changed duration does not reach texts that are
  // already filled.
  r = reports().PreparePostCompFullReport();
  EXPECT_EQ(Text(*r, "ppPostCompFullAvgSpeed1"), "#");
  EXPECT_EQ(Text(*r, "ppPostCompFullRLT"), "#");
  EXPECT_FALSE(HandOverLeft());
}

// Needs recordings with a sequence of images, unlike the statics of the test above. The expected
// picture is drawn by the library into a file and compared pixel by pixel with the one in the
// report.
TEST_P(ComparisonReports, TheRombergPagesPicturesAreEachSlotsSummaryImage) {
  StartReports();
  Load(1, kSequence, 'P');
  Load(2, kSequence, 'P');
  report::Report* r = reports().PreparePostCompFullReport();
  ASSERT_NE(r, nullptr);
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    const TMesureSlot& s = model_->Slot(n);
    const QImage shown =
        Find<report::Picture>(*r, ("ppPostCompFullImage" + std::to_string(n)).c_str()).image;
    ASSERT_FALSE(shown.isNull());
    // The image after the recorded ones, of foot n, in slot 1's display mode.
    const std::string drawn = folder_.filePath("summary.bmp").toStdString();
    // The reference is drawn at the size of the report's picture, since images of different sizes
    // are never equal. Slot 1's display mode is used for both, so passing slot n's own mode would
    // break the comparison when the two differ.
    ASSERT_EQ(
        VDSaveToFile(s.AcqKey, s.ImageCount + 1, uint8_t(n), ModeByte(model_->Slot(1).DisplayMode),
                     0, 0, shown.width(), shown.height(), drawn.c_str(), 0),
        1);
    // QImage equality also takes the pixel format into account, and a loaded BMP may have another
    // one than the picture in memory. Both are brought to RGB32 first.
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
              QImage(QString::fromStdString(drawn)).convertToFormat(QImage::Format_RGB32));
  }
  EXPECT_FALSE(HandOverLeft());
}

INSTANTIATE_PROGRAM_DB_TEST(ComparisonReports);

}  // namespace
}  // namespace vard99::testing

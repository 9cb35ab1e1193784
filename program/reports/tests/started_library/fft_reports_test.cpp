// The spectral reports on coupled recordings of the simulated plates: the band report's
// tables and slot lines, and the peak report's spectra of each measurement with the part
// of measurements 3 and 4 hidden; both engines.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTableWidget>
#include <memory>

#include "platform/report/report.h"
#include "posture/tests/started_library/posture_graph_fixture.h"
#include "reports/measure_reports.h"
#include "reports/tests/report_test_support.h"
#include "reports/tf_print.h"

namespace vard99::testing {
namespace {

namespace report = platform::report;

// Adds the report window to the posture graph fixture, whose band and peak windows compute the
// tables that the reports copy.
class SpectralReports : public PostureGraphTest {
 protected:
  void StartReports() {
    StartGraph();
    print_ = std::make_unique<TF_Print>(config_, true);
    print_->Reports().setMeasures(model_.get());
    print_->Reports().setData(&data());
  }
  void TearDown() override {
    // The reports hold plain pointers to the model and the data module, so they must go before the
    // base class takes those down.
    print_.reset();
    PostureGraphTest::TearDown();
  }
  static QString Text(const report::Report& r, const QString& name) {
    const auto* label = r.find<report::Label>(name);
    return label != nullptr ? label->text : QStringLiteral("<none>");
  }
  std::unique_ptr<TF_Print> print_;
};

TEST_P(SpectralReports,
       ThePeakReportOfTwoMeasurementsHasFourSpectraAndHidesMeasurementsThreeAndFour) {
  StartReports();
  LoadCoupled(1);
  LoadCoupled(2);
  Choose(3);
  // Numbers in the 100s belong to the peak report and those in the 200s to the band report; the
  // last digit of a table's number is its slot, so R102 holds the peaks of slot 2.
  report::Report* r = print_->Reports().PrepareFFTReport(100);
  ASSERT_NE(r, nullptr);
  for (int a = 101; a <= 104; ++a)
    EXPECT_FALSE(r->find<report::Picture>(QStringLiteral("ppBmpFFT_%1").arg(a))->image.isNull())
        << a;
  for (int a = 105; a <= 108; ++a)
    EXPECT_TRUE(r->find<report::Picture>(QStringLiteral("ppBmpFFT_%1").arg(a))->image.isNull())
        << a;
  EXPECT_FALSE(r->findComponent("ppSub100")->visible);
  EXPECT_EQ(Text(*r, "ppPicX_R102_11"), peaks_->Grid('X', 2)->item(1, 1)->text());
  const TMesureSlot& s = model_->Slot(1);
  // %f writes six decimals: a recording of 20000 ms at 100 Hz reads "20.000000s-100Hz", with the
  // stimulation on the next line.
  EXPECT_EQ(Text(*r, "ppStimu101"),
            QString::fromStdString(s.PatientName + "-" + s.ExamDate + "-") +
                QString::asprintf("%fs-%dHz\n", s.DurationMs / 1000.0, int(s.Frequency)) +
                QString::fromStdString(s.StimulationLabel));
  EXPECT_EQ(Text(*r, "ppTypeFFT_R100"), graph_->control<QComboBox>("cbType")->currentText());
  EXPECT_FALSE(graph_->Printing) << "the page's screen colours are back";
  EXPECT_EQ(r->orientation, QPageLayout::Landscape);
  const QString pdf = QString::fromStdString((home_.folder() / "pics.pdf").string());
  ASSERT_TRUE(r->printToPdf(pdf));
  EXPECT_TRUE(pdfText(pdf).contains("Pics FFT"));
}

TEST_P(SpectralReports, TheBandReportCopiesEachSlotsTablesUnderItsLine) {
  StartReports();
  LoadCoupled(1);
  LoadCoupled(3);
  report::Report* r = print_->Reports().PrepareFFTReport(200);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->findComponent("ppSub200")->visible) << "slot 3 holds a measurement";
  EXPECT_EQ(Text(*r, "ppFFTX_R203_11"), bands_->Grid('X', 3)->item(1, 1)->text());
  EXPECT_FALSE(Text(*r, "ppFFTX_R201_11").isEmpty());
  // Slot 2 was left empty between two loaded ones, so its line must be blank rather than take over
  // a neighbour's text.
  EXPECT_EQ(Text(*r, "ppStimu202"), "");
}

// Runs both reports on each database engine.
INSTANTIATE_PROGRAM_DB_TEST(SpectralReports);

}  // namespace
}  // namespace vard99::testing

// The balance report, filled from the live balance window as it stands.
#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>
#include <cmath>
#include <filesystem>

#include "platform/report/report.h"
#include "posture/tests/started_library/balance_fixture.h"
#include "reports/print_or_preview.h"
#include "reports/tests/report_test_support.h"
#include "reports/tf_print.h"

namespace vard99::testing {
namespace {

namespace report = platform::report;

// Runs the balance window on given loads, pauses it and compares the prepared report with what the
// window shows. The working directory is moved to a temporary folder for the length of a test, so
// a file written under a relative name can be found there.
class BalanceReport : public BalanceTest {
 protected:
  void SetUp() override {
    BalanceTest::SetUp();
    // The base set-up may skip or fail, and a return there does not stop this override. Leaving
    // early keeps print_ null and previous_ empty, which TearDown copes with.
    if (IsSkipped() || HasFatalFailure()) return;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path().toStdString());
    WritePrintOptions(config_, false, false);
    print_ = std::make_unique<TF_Print>(config_, true);
  }
  // Releases print_ before the base class takes its part down, and leaves the temporary folder
  // before folder_ is destroyed and removes it.
  void TearDown() override {
    print_.reset();
    if (!previous_.empty()) std::filesystem::current_path(previous_);
    BalanceTest::TearDown();
  }
  // The window paused after the loads given.
  void ShowPaused(std::vector<BalanceLoads> loads) {
    // Start, feed, settle, then pause: the last load given is the current one when the report is
    // filled. A failed ASSERT leaves just this helper, so callers check HasFatalFailure before
    // going on.
    TfmBalance& w = Open();
    w.btStartClick();
    Give(std::move(loads));
    ASSERT_TRUE(Settle());
    QTest::mouseClick(ctl<QPushButton>("btPause"), Qt::LeftButton);
  }
  report::Shape& Shape(report::Report& r, const char* name) {
    auto* shape = r.find<report::Shape>(QLatin1String(name));
    EXPECT_NE(shape, nullptr) << name;
    return *shape;
  }
  static QString Text(report::Report& r, const char* name) {
    return r.find<report::Label>(QLatin1String(name))->text;
  }

  std::unique_ptr<TF_Print> print_;
  QTemporaryDir folder_;
  // Empty as long as the directory has not been changed, which tells TearDown whether there is one
  // to restore.
  std::filesystem::path previous_;
};

TEST_P(BalanceReport, GaugesGridsAndChartAsTheWindowShowsThem) {
  ShowPaused({{50, 50}, {70, 30}, {60, 40}});
  if (HasFatalFailure()) return;
  report::Report* r = print_->PrepareBalanceReport(&data());
  ASSERT_NE(r, nullptr);
  const report::Shape& barG = Shape(*r, "ppShapeG");
  const report::Shape& coverG = Shape(*r, "ppInsideG");
  EXPECT_EQ(coverG.bounds.top(), barG.bounds.top());
  // The cover hides the upper part of the bar. The last load is 60 left and 40 right, so 40 % of
  // the left bar is covered and 60 % of the right one.
  EXPECT_EQ(coverG.bounds.height(), std::nearbyint(barG.bounds.height() * 40 / 100));
  EXPECT_EQ(Shape(*r, "ppInsideD").bounds.height(),
            std::nearbyint(Shape(*r, "ppShapeD").bounds.height() * 60 / 100));
  EXPECT_EQ(barG.brush, window_->GaugeColour(true));
  EXPECT_EQ(Shape(*r, "ppShapeD").brush, window_->GaugeColour(false));
  // Rows 0, 1 and 2 of each result grid are the maximum, mean and minimum.
  const struct {
    const char* label;
    const char* grid;
    int row;
  } cells[] = {{"ppMaxG", "sgResG", 0}, {"ppMoyG", "sgResG", 1}, {"ppMinG", "sgResG", 2},
               {"ppMaxD", "sgResD", 0}, {"ppMoyD", "sgResD", 1}, {"ppMinD", "sgResD", 2}};
  for (const auto& c : cells) EXPECT_EQ(Text(*r, c.label), Cell(c.grid, c.row)) << c.label;
  // The largest of the left values 50, 70 and 60. A fixed number keeps the comparison above from
  // passing on two equally empty texts.
  EXPECT_EQ(Text(*r, "ppMaxG"), "70");
  const QImage chart = r->find<report::Picture>(QStringLiteral("ppBalanceImg"))->image;
  ASSERT_FALSE(chart.isNull());
  // A pixel close to the corner, taken as background.
  EXPECT_EQ(QColor(chart.pixel(2, 2)), QColor(Qt::white)) << "the chart prints on white";
  // Checked in folder_ because SetUp made it the working directory.
  EXPECT_FALSE(std::filesystem::exists(folder_.path().toStdString() + "/_SYSTEM.BMP"));

  PrintedPdfs printed;
  PrintOrPreview(config_, *r);
  // One call must give exactly one PDF, whose text is then searched for the captions.
  ASSERT_EQ(printed.count(), 1);
  const QString text = pdfText(printed.last());
  for (const char* caption : {"Poussée Gauche / Droite", "Maximum :", "Moyenne :", "Minimum :"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption;
}

// As the other reports, the page tells whose reading it is and when it was taken.
TEST_P(BalanceReport, ThePageNamesThePatientAndTheDayOfTheReading) {
  // The patient is selected before the window opens and the readings are taken.
  Select(AddMeasure('P', 0, {{"NOM", "MARTIN"}, {"PRENOM", "Léa"}}));
  // The program's format writes the month as mm, whereas QDate needs MM, since mm means minutes in
  // Qt. The label is compared by its beginning because more text may follow the day.
  config_.ShortDateFormat = "dd/mm/yyyy";
  ShowPaused({{50, 50}, {60, 40}});
  if (HasFatalFailure()) return;
  report::Report* r = print_->PrepareBalanceReport(&data());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Text(*r, "ppBalancePatient"), "MARTIN Léa");
  EXPECT_TRUE(Text(*r, "ppBalanceDate").startsWith(QDate::currentDate().toString("dd/MM/yyyy")))
      << Text(*r, "ppBalanceDate").toStdString();
}

// A single reading does not move the gauges: both covers keep the full height of their bars,
// although 60 and 40 were given.
TEST_P(BalanceReport, OneLeftValueLeavesBothBarsCovered) {
  ShowPaused({{60, 40}});
  if (HasFatalFailure()) return;
  report::Report* r = print_->PrepareBalanceReport(&data());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Shape(*r, "ppInsideG").bounds.height(), Shape(*r, "ppShapeG").bounds.height());
  EXPECT_EQ(Shape(*r, "ppInsideD").bounds.height(), Shape(*r, "ppShapeD").bounds.height());
}

// ShowPaused is not called here, so there is no balance window to read and the result is null.
TEST_P(BalanceReport, NothingIsPreparedWithoutTheWindow) {
  EXPECT_EQ(print_->PrepareBalanceReport(&data()), nullptr);
}

// A TEST_P body runs only once its suite is instantiated, here with the database engine as the
// parameter.
INSTANTIATE_PROGRAM_DB_TEST(BalanceReport);

}  // namespace
}  // namespace vard99::testing

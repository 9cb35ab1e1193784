// The analysis reports on the started library: the graph page's report with one or both
// charts, the phases and the legend of the measurements; the medio-lateral report with
// its second measure absent; the left/right curves report; each through its window's
// print button to a PDF; both engines.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>

#include "footprint/tfm_ana_lateral.h"
#include "footprint/tfm_ana_seq.h"
#include "footprint/tfm_dyn2_zones.h"
#include "footprint/tfm_graph_dyn_lr.h"
#include "footprint/tfrm_anal_zone.h"
#include "footprint/twelve_zone_table.h"
#include "main_window/footprint_service_routines.h"
#include "platform/report/report.h"
#include "posture/tests/started_library/graph_page_fixture.h"
#include "posture/tests/started_library/modal_window_probe.h"
#include "posture/tests/started_library/twelve_zone_fixture.h"
#include "reports/measure_reports.h"
#include "reports/tests/report_test_support.h"
#include "reports/tf_print.h"
#include "shell/configuration.h"
#include "shell/footprint_services.h"

namespace vard99::testing {
namespace {

namespace report = platform::report;

// Checks the printed reports against the windows they are drawn from. SetUp gives the application
// and the fixture one shared TF_Print and copies the test's settings into the program's; the tests
// then load measurements, open a window, press its print button and look at both the PDF and the
// report layout that was filled. Modal windows are examined inside a ModalProbe, which must exist
// before the click that opens them. WritePrintOptions is called again after loading, since the
// options must hold at the moment of printing. TearDown puts the program's settings and services
// back.
class AnalysisReports : public GraphPageTest {
 protected:
  void SetUp() override {
    GraphPageTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The program's own date pattern, where mm is the month; the test below writes the same date
    // for Qt, where the month is MM and mm would be minutes.
    config_.ShortDateFormat = "dd/mm/yyyy";
    WritePrintOptions(config_, false, true);
    print_ = std::make_shared<TF_Print>(config_, true);
    app_->AdoptPrint(print_);
    print_->Reports().setData(&data());
    GiveFootprintServices();
    // The program's routines read the print options from the program's settings.
    saved_ = Config();
    Config() = config_;
  }
  void TearDown() override {
    Config() = saved_;
    SetFootprintServices({});
    GraphPageTest::TearDown();
  }
  MeasureReports& reports() { return print_->Reports(); }
  template <typename Component>
  static Component& Find(const report::Report& r, const QString& name) {
    // A missing component throws and so fails the test with its name, where returning a reference
    // through a null pointer would crash the run.
    auto* c = r.find<Component>(name);
    if (c == nullptr) throw std::runtime_error("no component " + name.toStdString());
    return *c;
  }
  // False for a component that is missing as well as for a hidden one, so expecting false does not
  // prove that the layout has the component.
  static bool Shown(const report::Report& r, const QString& name) {
    const report::Component* c = r.findComponent(name);
    return c != nullptr && c->visible;
  }

  std::shared_ptr<TF_Print> print_;
  Configuration saved_;
};

TEST_P(AnalysisReports, TheGraphReportTakesBothChartsOrOneAndTheDynamicPhasesWidenOrNarrowIt) {
  LoadTwoMeasures();
  ShowDynamic(0);
  // The options as the settings window left them after the loading: printed at once.
  WritePrintOptions(config_, false, true);
  {
    PrintedPdfs printed;
    graph_->PrintGraphs();
    // An assertion rather than an expectation, because the next line reads the last PDF and needs
    // one to be there.
    ASSERT_EQ(printed.count(), 1);
    const QString text = pdfText(printed.last());
    EXPECT_TRUE(text.contains("Forces")) << text.toStdString();
    EXPECT_TRUE(text.contains(QDate::currentDate().toString("dd/MM/yyyy")));
  }
  report::Report* r = reports().Layout("ppGraph");
  ASSERT_NE(r, nullptr);
  // These references are reused after each later preparation. That holds because
  // PrepareGraphReport is asserted to return this same report every time.
  auto& x = Find<report::Picture>(*r, "ppGraphImgX");
  auto& y = Find<report::Picture>(*r, "ppGraphImgY");
  EXPECT_EQ(Find<report::Label>(*r, "ppGraphTitre").text, "Forces");

  const struct {
    const char* phase;  // the left foot's first phase text on the page
    double width;
    bool phases;
  } widths[] = {{"", 697, false}, {"120", 545, true}};
  // The first round has no first-phase text and expects charts 697 wide; the second has 120 on the
  // left foot and expects 545, which leaves 152 for the phases. The wide round comes first, so the
  // second also shows that a report already laid out is narrowed again.
  for (const auto& c : widths) {
    graph_->control<QLabel>("Ph1_G")->setText(c.phase);
    graph_->control<QLabel>("Ph1_D")->setText("");
    // Filled in both rounds, yet the phases stay hidden in the first: a T1 text alone does not
    // bring them onto the page.
    graph_->control<QLabel>("T1_D")->setText("40");
    ASSERT_EQ(reports().PrepareGraphReport(*graph_), r);
    SCOPED_TRACE(c.phase);
    EXPECT_EQ(x.bounds.size(), QSizeF(c.width, 228)) << "both charts";
    EXPECT_EQ(y.bounds.width(), c.width);
    EXPECT_TRUE(y.visible);
    EXPECT_FALSE(y.image.isNull());
    EXPECT_EQ(Shown(*r, "ppRDyn"), c.phases);
    if (c.phases) {
      EXPECT_EQ(Find<report::Label>(*r, "ppGraphLeftPh1").text, "120");
      EXPECT_EQ(Find<report::Label>(*r, "ppGraphRightT1").text, "40");
    }
  }
  // The measurement legend: measure 1 and measure 2, no more.
  EXPECT_TRUE(Shown(*r, "ppRLegMesure"));
  // Marks 1 and 2 are expected and 3 and 4 not, for both the text and its legend sign.
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Shown(*r, QStringLiteral("ppGraphMes%1").arg(k)), k <= 2);
    EXPECT_EQ(Shown(*r, QStringLiteral("ppGraphLegMes%1").arg(k)), k <= 2);
  }
  EXPECT_FALSE(Find<report::Label>(*r, "ppGraphMes1").text.contains('\n'));

  // One chart on the whole height.
  graph_->PopPleinePageClick(graph_->grX());
  ASSERT_EQ(reports().PrepareGraphReport(*graph_), r);
  // Twice the 228 that each chart has when both are shown.
  EXPECT_EQ(x.bounds.height(), 456);
  EXPECT_FALSE(y.visible);
  EXPECT_FALSE(x.image.isNull());
}

TEST_P(AnalysisReports, TheMedialReportOfOneMeasureLeavesTheSecondsPicturesEmptyAndCopiesItsTexts) {
  LoadOneMeasure();
  main().PC_PAGE()->setCurrentIndex(kPageGraphes);
  WritePrintOptions(config_, false, true);
  // Starts at -1 so that a probe body that never reached the print is told apart from a print that
  // gave no PDF, which would leave 0.
  int printed = -1;
  ModalProbe<TfmAnaLateral> probe([&](TfmAnaLateral& w) {
    // An assertion that fails in here leaves only the lambda; the checks on seen() and printed
    // after the click are what catch a body cut short.
    report::Report* r = reports().PrepareMedialReport(w);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(Find<report::Picture>(*r, "ppMedial_ch_L").image.isNull());
    EXPECT_FALSE(Find<report::Picture>(*r, "ppMedial_Im_L1").image.isNull());
    EXPECT_FALSE(Find<report::Picture>(*r, "ppMedial_Im_R1").image.isNull());
    EXPECT_TRUE(Find<report::Picture>(*r, "ppMedial_Im_L2").image.isNull());
    EXPECT_TRUE(Find<report::Picture>(*r, "ppMedial_Im_R2").image.isNull());
    // The second measure is compared too although it is absent: its texts must still be those of
    // the window, whatever they are.
    for (int n = 1; n <= 2; ++n) {
      const QString d = QString::number(n);
      EXPECT_EQ(Find<report::Label>(*r, "ppMedialMes" + d).text,
                w.control<QLabel>(("lMes" + d).toLatin1().constData())->text());
      EXPECT_EQ(Find<report::Label>(*r, "ppMedial_Total_L" + d).text,
                w.control<QLineEdit>(("eL" + d).toLatin1().constData())->text());
      EXPECT_EQ(Find<report::Label>(*r, "ppMedial_Total_R" + d).text,
                w.control<QLineEdit>(("eR" + d).toLatin1().constData())->text());
    }
    // Two empty texts would also be equal above, so this makes sure that the first measure really
    // has a total.
    EXPECT_FALSE(Find<report::Label>(*r, "ppMedial_Total_L1").text.isEmpty());
    EXPECT_EQ(r->orientation, QPageLayout::Landscape);
    auto* button = w.control<QAbstractButton>("B_Print");
    EXPECT_FALSE(button->isHidden());
    PrintedPdfs pdfs;
    button->click();
    printed = pdfs.count();
    if (printed == 1) {
      EXPECT_TRUE(pdfText(pdfs.last()).contains("Analyse médio-latérale"));
    }
    EXPECT_TRUE(button->isEnabled());
  });
  ctl<QAbstractButton>("B_AnaLat")->click();
  ASSERT_TRUE(probe.seen());
  EXPECT_EQ(printed, 1);
}

TEST_P(AnalysisReports, TheCurvesReportHasTheThreeChartsAndBothFeetOfTheCursorsImage) {
  LoadOneMeasure();
  main().PC_PAGE()->setCurrentIndex(kPageGraphes);
  WritePrintOptions(config_, false, true);
  int printed = -1;
  ModalProbe<TfmGraphDynLR> probe([&](TfmGraphDynLR& w) {
    auto* button = w.control<QAbstractButton>("btnPrint");
    EXPECT_FALSE(button->isHidden());
    PrintedPdfs pdfs;
    button->click();
    printed = pdfs.count();
    // Fetched after the click, so the pictures looked at are those the print itself filled in.
    report::Report* r = reports().Layout("ppGrDynLR");
    ASSERT_NE(r, nullptr);
    for (const char* name :
         {"ppGrDynLRSurf", "ppGrDynLRAvg", "ppGrDynLRMax", "ppGrDynLRLeft", "ppGrDynLRRight"})
      EXPECT_FALSE(Find<report::Picture>(*r, name).image.isNull()) << name;
    // The chart is on white in the report and in its own colours again on screen.
    const QImage surface = Find<report::Picture>(*r, "ppGrDynLRSurf").image;
    // A pixel near the corner, expected to show the chart's background rather than a curve.
    EXPECT_EQ(surface.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_FALSE(w.chSurf()->PaperLook());
    if (printed == 1) {
      EXPECT_TRUE(pdfText(pdfs.last()).contains("superposition pied gauche - pied droit"));
    }
  });
  ctl<QAbstractButton>("B_Synthese")->click();
  ASSERT_TRUE(probe.seen());
  EXPECT_EQ(printed, 1);
}

TEST_P(AnalysisReports, TheZoneReportsTakeEachFootsZonesAndChartsAndTheTwoZonesIsoLegend) {
  LoadOneMeasure();
  ShowDynamic(0);
  WritePrintOptions(config_, false, true);
  // Set before the window opens, since the print inside the probe is expected to come out on
  // Letter paper with this code.
  config_.EditionCode = 0;
  int printed = -1;
  ModalProbe<TfrmAnalZone> probe([&](TfrmAnalZone& w) {
    auto* button = w.control<QAbstractButton>("B_Print");
    EXPECT_FALSE(button->isHidden());
    PrintedPdfs pdfs;
    button->click();
    printed = pdfs.count();
    report::Report* r = reports().Layout("ppZone");
    ASSERT_NE(r, nullptr);
    for (const char* name :
         {"ppZLeft", "ppZRight", "ppForceLeft", "ppSurfLeft", "ppPMaxLeft", "ppPmoyLeft",
          "ppForceRight", "ppSurfRight", "ppPMaxRight", "ppPMoyRight"})
      EXPECT_FALSE(Find<report::Picture>(*r, name).image.isNull()) << name;
    EXPECT_EQ(r->paper, report::Paper::Letter);
    EXPECT_EQ(r->pageLimit, 0);
    if (printed == 1) {
      EXPECT_TRUE(pdfText(pdfs.last()).contains("PIED GAUCHE"));
    }
  });
  ctl<QAbstractButton>("B_AnaZone")->click();
  ASSERT_TRUE(probe.seen());
  EXPECT_EQ(printed, 1);

  // The two zones in iso: the levels and their colours.
  TMesureSlot& s = model().Slot(model().CurrentSlot);
  s.IsoPc1 = 30;
  s.IsoPc2 = 60;
  s.IsoPc3 = 90;
  // QPointer turns null if the window is destroyed by its own closing; the delete at the end then
  // does nothing instead of freeing it twice.
  QPointer<TfmDyn2Zones> window = new TfmDyn2Zones(config_, model(), 2);
  window->show();
  window->control<QAbstractButton>("sbtIso")->click();
  // Checked before the report is prepared, because the legend expected below is that of the iso
  // display.
  ASSERT_EQ(s.DisplayMode, DisplayMode::Iso);
  report::Report* r = reports().PrepareDyn2ZonesReport(*window);
  ASSERT_NE(r, nullptr);
  const char* levels[] = {"1 : 30 %", "2 : 60 %", "3 : 90 %"};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(Find<report::Label>(*r, QStringLiteral("ppDyn2ZonesIso%1").arg(i)).text,
              levels[i - 1]);
    const auto& shape = Find<report::Shape>(*r, QStringLiteral("ppDyn2ZonesShapeIso%1").arg(i));
    EXPECT_TRUE(shape.visible);
    EXPECT_TRUE(shape.brush.isValid());
  }
  for (const char* name : {"ppDyn2ZonesImage1", "ppDyn2ZonesImage2", "ppGraphL", "ppGraphR"})
    EXPECT_FALSE(Find<report::Picture>(*r, name).image.isNull()) << name;
  EXPECT_FALSE(Find<report::Label>(*r, "ppDyn2ZonesL_SurfG").text.isEmpty());
  {
    PrintedPdfs pdfs;
    auto* button = window->control<QAbstractButton>("btPrint");
    EXPECT_FALSE(button->isHidden());
    button->click();
    EXPECT_EQ(pdfs.count(), 1);
  }
  window->close();
  delete window.data();
}

INSTANTIATE_PROGRAM_DB_TEST(AnalysisReports);

// Wires the print, the services and the program's settings as AnalysisReports does, but on the
// twelve-zone fixture, where the report is printed from a page of the main window and no modal
// probe is needed.
class TwelveZoneReport : public TwelveZoneTest {
 protected:
  void SetUp() override {
    TwelveZoneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    WritePrintOptions(config_, false, true);
    print_ = std::make_shared<TF_Print>(config_, true);
    app_->AdoptPrint(print_);
    print_->Reports().setData(&data());
    GiveFootprintServices();
    // The program's routines read the print options from the program's settings.
    saved_ = Config();
    Config() = config_;
  }
  void TearDown() override {
    Config() = saved_;
    SetFootprintServices({});
    TwelveZoneTest::TearDown();
  }
  std::shared_ptr<TF_Print> print_;
  Configuration saved_;
};

TEST_P(TwelveZoneReport, AStaticPrintsNoChartsTheGridInZoneColoursAndLeavesTheClipboard) {
  LoadStatic();
  EnterSequence();
  WritePrintOptions(config_, false, true);
  ASSERT_TRUE(page_->IsActive());
  // A known text put there before printing; finding it again afterwards shows that the print did
  // not leave its own content on the clipboard.
  QApplication::clipboard()->setText("the user's copy");
  auto* button = main().control<QAbstractButton>("B_Seq_Print");
  EXPECT_FALSE(button->isHidden());
  PrintedPdfs pdfs;
  button->click();
  EXPECT_EQ(pdfs.count(), 1);
  EXPECT_EQ(QApplication::clipboard()->text(), "the user's copy");
  report::Report* r = print_->Reports().Layout("ppAnaSeq");
  ASSERT_NE(r, nullptr);
  for (const char* name : {"ppForce", "ppSurface", "ppPMax", "ppPMoy"})
    EXPECT_FALSE(r->findComponent(name)->visible) << name;
  EXPECT_FALSE(r->find<report::Picture>("ppAnaSeq_Im")->image.isNull());
  EXPECT_FALSE(r->find<report::Picture>("ppChiffre")->image.isNull());
  // The label's name is the row followed by the column, so row 12, column 4 is ppResGrid124. The
  // column is a single digit, which keeps the names distinct.
  for (int row = 0; row < 13; ++row)
    for (int column = 0; column < 5; ++column) {
      const auto* label =
          r->find<report::Label>(QStringLiteral("ppResGrid%1%2").arg(row).arg(column));
      ASSERT_NE(label, nullptr);
      const QTableWidgetItem* item = page_->control<QTableWidget>("ResGrid")->item(row, column);
      // A cell without an item counts as empty, and its label must then be empty too.
      EXPECT_EQ(label->text, item != nullptr ? item->text() : QString()) << row << "," << column;
      // Row 0 has no zone colour, so rows 1 to 12 take entries 0 to 11 of the colour table; only
      // the first column is checked for it.
      if (column == 0 && row >= 1) {
        const auto& c = footprint::ZoneColors12[size_t(row - 1)];
        EXPECT_EQ(label->color, QColor(c.red, c.green, c.blue)) << row;
      }
    }
}

INSTANTIATE_PROGRAM_DB_TEST(TwelveZoneReport);

}  // namespace
}  // namespace vard99::testing

// The walkway reports on a walk of the simulated walkway, on both engines: the detail
// printed by the analysis page's print button, attached as a PDF and written into the
// link folder, and the comparison of two walks.
#include <QAbstractButton>
#include <QMenu>
#include <QTableWidget>
#include <filesystem>

#include "footprint/tfm_spacio_temp.h"
#include "footprint/tfm_synthese.h"
#include "main_window/tests/started_library/walkway_fixture.h"
#include "platform/files.h"
#include "platform/report/report.h"
#include "reports/measure_reports.h"
#include "reports/tests/report_test_support.h"
#include "reports/tf_print.h"
#include "reports/tf_print2.h"
#include "shell/graph_chart.h"
#include "vardbox.h"

namespace vard99::testing {
namespace {

namespace fs = std::filesystem;
namespace report = platform::report;

// Gives the walkway tests a print module working on the fixture's own configuration and loaded
// data. The tests start a print or prepare a layout, then look up the layout's components by name
// and compare them with what the analysis page or the slots show.
class WalkwayReports : public WalkwayTest {
 protected:
  void SetUp() override {
    WalkwayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    config_.ShortDateFormat = "dd/mm/yyyy";
    WritePrintOptions(config_, false, true);
    print_ = std::make_shared<TF_Print>(config_, true);
    // The application and the test share this one object, so a print started from the main window
    // fills the same layouts that the tests read through print_.
    app_->AdoptPrint(print_);
    // The measure reports and the second print module each hold their own data source, so both
    // must be given the loaded data.
    print_->Reports().setData(&data());
    print_->Print2().setData(&data());
  }
  TF_Print2& module() { return print_->Print2(); }
  // A scratch picture of the library's or the reports' left in a folder.
  static bool ScratchLeft(const fs::path& folder) {
    // The names are looked up without regard to case, so a scratch file written in other letters
    // is found too.
    for (const char* name : {"_system.bmp", "_carto.bmp", "_bgraph.bmp"})
      if (platform::findFileNoCase(folder, name)) return true;
    return false;
  }
  template <typename Component>
  static Component& Find(const report::Report& r, const char* name) {
    auto* c = r.find<Component>(QLatin1String(name));
    // A reference cannot stand for "not found", so a missing name throws; gtest reports that as a
    // failure of the test with the name in its text.
    if (c == nullptr) throw std::runtime_error(std::string("no component ") + name);
    return *c;
  }
  static QString Text(const report::Report& r, const char* name) {
    return Find<report::Label>(r, name).text;
  }

  std::shared_ptr<TF_Print> print_;
};

TEST_P(WalkwayReports, ThePrintButtonPrintsTheDetailOfTheWalkWithItsPicturesResultsAndLines) {
  LoadWalk();
  // LoadWalk may skip the test as well as fail it, and neither leaves this function by itself.
  if (IsSkipped() || HasFatalFailure()) return;
  // The options as the settings window left them after the loading: printed at once.
  WritePrintOptions(config_, false, true);
  // Made before the click so that the print falls within its lifetime and is counted.
  PrintedPdfs printed;
  ctl("B_Ana_Print")->click();
  ASSERT_EQ(printed.count(), 1);
  const QString text = pdfText(printed.last());
  EXPECT_TRUE(text.contains("Analyse de la marche")) << text.toStdString();
  EXPECT_TRUE(text.contains("P. moyenne"));
  EXPECT_TRUE(text.contains(QDate::currentDate().toString("dd/MM/yyyy")));

  // The layout is read after the click, so its components hold what was just printed.
  report::Report* r = module().Layout("ppDRDetail");
  ASSERT_NE(r, nullptr);
  const TMesureSlot& s = model().Slot(1);
  const auto& carto = Find<report::Picture>(*r, "ppCarto");
  // The footprint picture keeps the walkway's proportions: twice as wide as high for images of
  // 8192 bytes, three times for the others.
  EXPECT_EQ(carto.bounds.width(), (VDSize(s.AcqKey) == 8192 ? 2 : 3) * carto.bounds.height());
  EXPECT_FALSE(carto.image.isNull());
  EXPECT_FALSE(Find<report::Picture>(*r, "ppGraph").image.isNull());
  EXPECT_FALSE(Find<report::Picture>(*r, "ppBargraph").image.isNull());
  // The report's surfaces and maxima must repeat rows 0 and 2 of the page's results, columns 1 to
  // 3.
  for (int col = 1; col <= 3; ++col) {
    EXPECT_EQ(Text(*r, ("ppSurface" + std::to_string(col)).c_str()), Cell(0, col));
    EXPECT_EQ(Text(*r, ("ppMax" + std::to_string(col)).c_str()), Cell(2, col));
  }
  TfmSpacioTemp spacio(config_, model());
  // The window is run first, and its grid then serves as the expected text for the report's line.
  spacio.ShowModal(0);
  const QTableWidget* grid = spacio.Grid(1);
  const QString first = Text(*r, "ppSpacio0");
  // The line is laid out in fixed columns: the grid's first cell is right-aligned to 28 characters
  // (a text of 10 gets 18 spaces before it) and the cell of column 2 closes the 40.
  EXPECT_EQ(first.size(), 40);
  EXPECT_TRUE(first.startsWith(QString(28 - grid->item(1, 0)->text().size(), ' ') +
                               grid->item(1, 0)->text()))
      << first.toStdString();
  EXPECT_TRUE(first.endsWith(grid->item(1, 2)->text()));
  // Display mode 1 has its scale.
  EXPECT_TRUE(Find<report::Label>(*r, "ppDyn1Plus").visible);
  EXPECT_EQ(Text(*r, "ppDyn1Plus"), "+");
  EXPECT_FALSE(Find<report::Picture>(*r, "ppDyn1Img_Ech").image.isNull());
  // Both the working folder and the program folder are searched, since a scratch picture could be
  // left in either.
  EXPECT_FALSE(ScratchLeft(fs::current_path()));
  EXPECT_FALSE(ScratchLeft(config_.ProgramFolder));

  // Iso: no "+", "-" or scale.
  model().Slot(1).DisplayMode = DisplayMode::Iso;
  // Preparing again must return the same layout, refilled. The scale checked above was set in it,
  // so the checks below also show that old content is taken away.
  ASSERT_EQ(module().PrepareDRDetail(), r);
  EXPECT_FALSE(Find<report::Label>(*r, "ppDyn1Plus").visible);
  EXPECT_FALSE(Find<report::Label>(*r, "ppDyn1Moins").visible);
  EXPECT_TRUE(Find<report::Picture>(*r, "ppDyn1Img_Ech").image.isNull());
}

TEST_P(WalkwayReports, TheDetailIsAttachedAsATrkPdfAndWrittenAsTheLinkFoldersReport) {
  LoadWalk();
  if (IsSkipped() || HasFatalFailure()) return;
  // The options as the settings window left them after the loading: printed at once.
  WritePrintOptions(config_, false, true);
  config_.AttachedFolder = home_ / "Attached";
  fs::create_directories(config_.AttachedFolder);
  auto* menu = main().control<QMenu>("PopPrint");
  // The arrow's click handler opens the print menu; it is hidden again and the attach entry's
  // handler is called directly.
  main().B_Ana_PrintDownClick(ctl("B_Ana_PrintDown"));
  menu->hide();
  main().popPrintAttachClick();
  std::vector<fs::path> attached;
  // The full name of the attached file is not fixed here, so the folder is listed; it has to hold
  // exactly one file with the right prefix and extension.
  for (const auto& entry : fs::directory_iterator(config_.AttachedFolder))
    attached.push_back(entry.path());
  ASSERT_EQ(attached.size(), 1u);
  EXPECT_EQ(attached[0].filename().string().substr(0, 4), "TRK_");
  EXPECT_EQ(attached[0].extension(), ".pdf");
  EXPECT_TRUE(
      pdfText(QString::fromStdString(attached[0].string())).contains("Analyse de la marche"));

  // Unlike the attachment, the link folder's report has a fixed name.
  main().ExportToLinkFolder();
  const fs::path written = home_ / "link" / "TRK_Report.pdf";
  ASSERT_TRUE(fs::exists(written));
  EXPECT_TRUE(pdfText(QString::fromStdString(written.string())).contains("Analyse de la marche"));
}

TEST_P(WalkwayReports, TheComparisonStandsBothWalksUprightAndAnEmptySecondSlotPrintsNothingOfIt) {
  LoadWalk();
  if (IsSkipped() || HasFatalFailure()) return;
  // The options as the settings window left them after the loading: printed at once.
  WritePrintOptions(config_, false, true);
  // Slot 2 becomes a copy of slot 1, so the right half of the report can be checked against the
  // values of slot 1.
  model().CopySlot(2, 1);
  report::Report* r = module().PrepareDRCompare();
  ASSERT_NE(r, nullptr);
  const bool small = VDSize(model().Slot(1).AcqKey) == 8192;
  for (const char* name : {"ppPict1", "ppPict2"}) {
    const auto& picture = Find<report::Picture>(*r, name);
    SCOPED_TRACE(name);
    // The character at index 6 of "ppPict1" is its digit, which selects the expected left edge.
    EXPECT_EQ(picture.bounds.left(), name[6] == '1' ? 104 : 474);
    // The width is fixed and the height follows the walkway: 186 * 2 = 372 or 186 * 3 = 558.
    EXPECT_EQ(picture.bounds.size(), QSizeF(186, small ? 372 : 558));
    // Upright: as tall as the rendering was wide, a half or a third of that wide.
    EXPECT_EQ(picture.image.size(), small ? QSize(300, 600) : QSize(300, 900));
  }
  EXPECT_EQ(Text(*r, "ppNomPatient2"), QString::fromStdString(model().Slot(1).PatientName));
  EXPECT_TRUE(Text(*r, "ppCompLabel1").endsWith(Text(*r, "ppCompRight1")));
  EXPECT_FALSE(ScratchLeft(fs::current_path()));

  // The layout is already filled with two walks, so emptying the slot and preparing again shows
  // that the second half is cleared and not merely left unset.
  model().ResetSlot(2);
  module().PrepareDRCompare();
  EXPECT_TRUE(Find<report::Picture>(*r, "ppPict2").image.isNull());
  for (const char* name : {"ppNomPatient2", "ppMes2", "ppDateExam2", "ppNoteMes2"})
    EXPECT_EQ(Text(*r, name), "") << name;
  // Clearing the second half must not touch the first.
  EXPECT_FALSE(Find<report::Picture>(*r, "ppPict1").image.isNull());
  EXPECT_FALSE(Text(*r, "ppNomPatient1").isEmpty());

  const QString pdf = QString::fromStdString((home_ / "compare.pdf").string());
  // A layout with an empty half must still print.
  ASSERT_TRUE(r->printToPdf(pdf));
  EXPECT_TRUE(pdfText(pdf).contains("Comparaison de 2 mesures"));
}

TEST_P(WalkwayReports,
       TheSynthesisPrintsAtOnceWithItsChartsAndStepsAndGivesTheChartsTheirColoursBack) {
  // The synthesis window takes its content from the loaded walk, so the walk comes first.
  LoadWalk();
  if (IsSkipped() || HasFatalFailure()) return;
  // The options as the settings window left them after the loading: printed at once.
  WritePrintOptions(config_, false, true);
  TfmSynthese synthesis(config_, model(), false, 2, &main());
  synthesis.Prepare(QStringLiteral("Vard - MARTIN Lea"));
  synthesis.resize(1000, 700);
  // The window is sized and shown before printing, as it would be when a user prints from it.
  synthesis.show();
  {
    // The block ends the capture of prints before the layout and the charts are examined.
    PrintedPdfs printed;
    EXPECT_TRUE(print_->Reports().PrintSynthese(synthesis));
    ASSERT_EQ(printed.count(), 1) << "printed directly, the preview option off";
    EXPECT_TRUE(pdfText(printed.last()).contains("superposition pied gauche - pied droit"));
  }
  // Read after the print, because the pictures checked here are those that PrintSynthese put into
  // the layout.
  report::Report* r = print_->Reports().Layout("ppGrDynLR");
  ASSERT_NE(r, nullptr);
  for (const char* name :
       {"ppGrDynLRSurf", "ppGrDynLRAvg", "ppGrDynLRMax", "ppGrDynLRLeft", "ppGrDynLRRight"})
    EXPECT_FALSE(Find<report::Picture>(*r, name).image.isNull()) << name;

  // The charts are in their own colours again.
  for (int n = 0; n < 3; ++n) EXPECT_FALSE(synthesis.Chart(n)->PaperLook()) << n;
}

INSTANTIATE_PROGRAM_DB_TEST(WalkwayReports);

}  // namespace
}  // namespace vard99::testing

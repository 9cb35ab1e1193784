// Pictures of the mosaic with its gait phases, the 3D view, the real-size window with its
// rectangle, and the mosaic and real-size pages, as a clinician sees them; and the 3D
// picture that the automatic export and the reports take without showing the window.
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <vector>

#include "exchange/kostra_export.h"
#include "footprint/mosaic_paging.h"
#include "footprint/tests/footprint_fixture.h"
#include "footprint/tfm_3d.h"
#include "footprint/tfm_mosaiq.h"
#include "footprint/tfm_real_size.h"
#include "main_window/footprint_service_routines.h"
#include "platform/files.h"
#include "platform/report/report.h"
#include "platform/report/tests/pdf_tools.h"
#include "reports/measure_reports.h"
#include "reports/tf_print.h"
#include "shell/main_window_link.h"
#include "shell/measure_views_link.h"
#include "shell/tests/started_library/quiet_main_link.h"

namespace vard99::testing {
namespace {

namespace report = platform::report;
namespace fs = std::filesystem;

// The controls with the part of the main window's link the real-size window draws with.
class DrawingControls : public AnalysisControls, public QuietMainLink {
 public:
  // Takes the address of the fixture's pointer, not its value: StartWith fills that pointer only
  // after Start has returned, and Mesures reads it afresh at each call.
  explicit DrawingControls(TMesures** model) : model_(model) {}
  TMesures* Mesures() const override { return *model_; }
  void pbDessin1Paint(platform::PaintBox& box) override {
    const TMesureSlot& s = (*model_)->Slot((*model_)->CurrentSlot);
    // The height goes before the width, both cut to 16 bits.
    VDInitDraw(&box, 0, 0, static_cast<uint16_t>(box.height()), static_cast<uint16_t>(box.width()));
    VDDraw(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), s.Foot, ModeByte(s.DisplayMode));
  }

 private:
  TMesures** model_;
};

class FootprintDetailPictures : public FootprintTest {
 protected:
  void SetUp() override {
    FootprintTest::SetUp();
    // The stream is a temporary, closed at the end of the statement, so the settings are complete
    // on disk before a test starts its scene.
    std::ofstream(config_.ProgramSettings())
        << "[Couleurs]\nShape0=16777215\nShape21=0\nShape22=0\nShape23=0\n"
           "Shape24=255\nShape25=65280\nShape26=16711680\nShape36=0\n";
  }
  std::unique_ptr<AnalysisControls> MakeControls() override {
    return std::make_unique<DrawingControls>(&modelPointer_);
  }
  // Tests start their scene through this and not through Start, or the controls would be left with
  // a null model.
  void StartWith(const char* scene) {
    Start(scene);
    modelPointer_ = model_.get();
  }
  static void Save(const QImage& picture, const char* name) {
    QDir().mkpath(SCREENSHOT_FOLDER);
    // A failed ASSERT leaves this helper alone; the calling test is marked as failed but runs on.
    ASSERT_TRUE(picture.save(QString(SCREENSHOT_FOLDER) + "/" + name));
  }
  // The page printed to a PDF file and drawn as a picture.
  static void SavePage(report::Report& r, const char* name) {
    // The process number keeps test runs at the same time from writing the same file.
    const QString pdf = QDir::temp().filePath(QStringLiteral("%1_%2.pdf").arg(name).arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(r.printToPdf(pdf));
    Save(platform::report::testing::pdfPageImage(pdf, 1, 60), name);
    QFile::remove(pdf);
  }
  // Built at the first call and kept for the test. It takes the model's address at that moment, so
  // StartWith must come before it.
  MeasureReports& Reports() {
    if (!print_) {
      print_ = std::make_unique<TF_Print>(config_, true);
      print_->Reports().setMeasures(model_.get());
      print_->Reports().setData(&data());
    }
    return print_->Reports();
  }
  void TearDown() override {
    // The reports hold plain pointers to the model and the data, so they go before the base class
    // tears down.
    print_.reset();
    FootprintTest::TearDown();
  }
  TMesures* modelPointer_ = nullptr;
  std::unique_ptr<TF_Print> print_;
};

TEST_P(FootprintDetailPictures, TheMosaicWithItsPhasesAndItsPage) {
  StartWith("step");
  Load(1, kDynamic, 'D');
  auto* w = new TfmMosaiq(config_, *model_, &data());
  w->resize(1200, 800);
  w->Prepare();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  w->btRAZClick();
  auto* box = w->control<QWidget>("pbMos");
  for (int image : {4, 9}) {
    // The cell is worked out from the box's present size, so the window must have been laid out
    // and exposed first; the click lands in the cell's middle.
    const mosaic::Cell c = mosaic::CellOf(image, box->width(), box->height(), w->Range());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(c.left + c.width / 2, c.top + c.height / 2));
  }
  EXPECT_FALSE(w->control<QLabel>("stPH2")->text().isEmpty());
  Save(w->grab().toImage(), "mosaic_phases.png");
  // The report is prepared from the open window, which is closed only after the page is saved.
  report::Report* r = Reports().PrepareMosaicReport(*w);
  ASSERT_NE(r, nullptr);
  SavePage(*r, "mosaic_page.png");
  w->close();
}

TEST_P(FootprintDetailPictures, TheThreeDimensionalViewShownAndPreparedOnly) {
  StartWith("standing");
  Load(1, kStatic, 'S');
  {
    Tfm3D prepared(config_, *model_, &data());
    ASSERT_TRUE(prepared.HasChart()) << "OpenGL under the virtual display";
    prepared.SetMode(0);
    EXPECT_EQ(prepared.ShowModal(nullptr), 0);
    EXPECT_FALSE(prepared.isVisible()) << "never shown";
    // A fixed name in the current folder, removed again below once its size is checked.
    const fs::path file = fs::current_path() / "_SYSTEM.bmp";
    ASSERT_TRUE(prepared.SaveChart(file));
    EXPECT_GT(fs::file_size(file), 1000u);
    fs::remove(file);
  }
  auto* view = new Tfm3D(config_, *model_, &data());
  view->resize(1000, 700);
  view->show();
  view->LoadSurface();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
  QCoreApplication::processEvents();
  QPixmap picture = view->grab();
  {
    QWidget* chart = view->findChild<QWidget*>("Ch3dView");
    QPainter painter(&picture);
    painter.drawImage(QRect(chart->mapTo(view, QPoint(0, 0)), chart->size()), view->ChartPicture());
  }
  Save(picture.toImage(), "three_d_view.png");
  const QImage surface = view->ChartPicture();
  EXPECT_GT(ColourCount(surface), 8) << "a coloured surface";
  view->close();
}

// The animation rewrites the heights of the points it already has: what the chart draws
// must be what a surface built afresh for the same image draws.
TEST_P(FootprintDetailPictures, TheAnimatedSurfaceDrawsAsOneBuiltAfreshForItsImage) {
  StartWith("step");
  Load(1, kDynamic, 'D');
  // Starts from the first image, so that the ticks have the whole step before them.
  model_->Slot(1).CurrentImage = 1;
  Tfm3D animated(config_, *model_, &data());
  ASSERT_TRUE(animated.HasChart()) << "OpenGL under the virtual display";
  animated.ShowModal(nullptr);
  const QImage first = animated.ChartPicture();
  // A copy, because Doubled returns a reference to the image that later ticks rewrite.
  const std::vector<uint8_t> firstCells = animated.Doubled().cells;
  // Drawn at each tick, turned and back on the way, until the step has moved on the plate.
  const char* turns[] = {"B_RotRight", "B_RotLeft"};
  int tick = 0;
  // Ticks 0 and 1 turn the view right and then left, back to orientation 0. After the third tick
  // the loop stops as soon as the cells differ from the first image's, and at the latest after
  // ImageCount ticks.
  do {
    animated.tmAnimTimer();
    if (tick < 2) animated.control<QPushButton>(turns[tick])->click();
    // Drawing at each tick makes the chart take up every rewrite in place, not just the last one.
    ASSERT_FALSE(animated.ChartPicture().isNull());
  } while (++tick < model_->Slot(1).ImageCount && (tick < 3 || animated.Doubled().cells == firstCells));
  ASSERT_NE(animated.Doubled().cells, firstCells) << "the step moved on the plate";
  // A new window must be compared under the same turn, or the pictures would differ for that
  // reason alone.
  ASSERT_EQ(animated.Orientation(), 0);
  const QImage last = animated.ChartPicture();
  EXPECT_NE(last, first);
  // Shares the model with the animated window, so it shows the image at which the animation
  // stopped.
  Tfm3D fresh(config_, *model_, &data());
  fresh.ShowModal(nullptr);
  EXPECT_TRUE(fresh.ChartPicture() == last) << "image " << model_->Slot(1).CurrentImage;
}

TEST_P(FootprintDetailPictures, TheAutomaticExportWritesTheStatic3DPicture) {
  StartWith("standing");
  Load(1, kStatic, 'S');
  GiveFootprintServices();
  const fs::path destination = config_.ProgramFolder / "export";
  fs::create_directories(destination);
  // Written before the exporter is made, with one enabled item: the static 3D picture as bmp.
  std::ofstream(config_.ProgramFolder / "exportcfg.xml", std::ios::binary)
      << "<?xml version=\"1.0\"?>\n<export><configuration><destination_path>" << destination.string()
      << "</destination_path></configuration><item name=\"static 3d\" enable=\"1\"><file_ext>bmp</file_ext>"
         "</item></export>\n";
  TKostraExport exporter(data(), *model_, config_);
  exporter.ExportStatic();
  bool found = false;
  // Searches below the destination too, so the test does not depend on the folders the export
  // creates. The size limit rules out a file with little more than a header.
  for (const auto& entry : fs::recursive_directory_iterator(destination))
    if (entry.path().filename().string().ends_with("_STA_3d.bmp")) found = fs::file_size(entry.path()) > 1000;
  EXPECT_TRUE(found) << "a non-empty <name>_STA_3d.bmp";
}

TEST_P(FootprintDetailPictures, TheRealSizeWindowWithItsRectangleAndItsPage) {
  StartWith("standing");
  Load(1, kStatic, 'S');
  auto* w = new TfmRealSize(config_, *model_, &data());
  w->Prepare();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  auto* box = w->control<platform::PaintBox>("pbDessin");
  // Drags from (20, 20) to (60, 70), a rectangle 40 wide and 50 high.
  QTest::mousePress(box, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseMove(box, QPoint(60, 70));
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(60, 70));
  // Paints at once, so that the grab below shows the finished rectangle.
  box->drawNow();
  Save(w->grab().toImage(), "real_size_window.png");
  // Leaves the picture of the cut in LastCut, which the report then takes; the rectangle must
  // therefore be drawn first.
  w->btPrintClick();
  ASSERT_FALSE(w->LastCut().isNull());
  report::Report* r = Reports().PrepareRealSizeReport("ppRealSizeA4P", "ppRealSizeA4PImg", w->LastCut());
  ASSERT_NE(r, nullptr);
  SavePage(*r, "real_size_page.png");
  w->close();
}

// One engine only, so each picture is made once.
INSTANTIATE_TEST_SUITE_P(Sqlite, FootprintDetailPictures, ::testing::Values(platform::db::Engine::Sqlite));

}  // namespace
}  // namespace vard99::testing

// The composer's dynamic page of six frames (the two footprints, the forces and the
// surfaces of both feet, the results and a photo) filled and written as a PDF, against
// the floor of its two library drawings, its two chart captures and a bare QPainter on a
// QPdfWriter drawing the same page. Printed as "composed page / floor = <ratio>" (goal 1.5).
//
// The page needs the started library, the database rows and the application's windows
// that the program's tests build, so the measurement runs inside one test of that
// fixture, on SQLite.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

#include "footprint/tests/footprint_fixture.h"
#include "platform/report/report.h"
#include "posture/tfm_graph.h"
#include "ratio_reporter.h"
#include "reports/pizza_report.h"
#include "reports/t_prints.h"
#include "reports/tf_print.h"
#include "reports/tfm_pizza.h"

namespace vard99::testing {
namespace {

constexpr int kSeconds = 1;
constexpr int kRate = 100;

class ComposedPage : public FootprintTest {
 protected:
  void TearDown() override {
    print_.reset();
    FootprintTest::TearDown();
  }
  void Compose() {
    Start("step");
    std::filesystem::current_path(folder_.path().toStdString());
    ASSERT_GE(LoadDynamic(kSeconds, kRate, 1), 1);
    print_ = std::make_unique<TF_Print>(config_, true);
    auto graph = std::make_unique<TfmGraph>(config_);
    graph_ = graph.get();
    graph_->setMeasures(model_.get());
    app_->AdoptWindow("TfmGraph", std::move(graph));
    graph_->resize(1100, 760);
    graph_->UpdateMeasureButtons();
    auto composer = std::make_unique<TfmPizza>(config_, &data());
    composer_ = composer.get();
    composer_->setMeasures(model_.get());
    composer_->setPrint(print_.get());
    app_->AdoptWindow("TfmPizza", std::move(composer));
    print_->Pizza().setMeasures(model_.get());
    print_->Pizza().setData(&data());
    print_->Pizza().setComposer(composer_);
    composer_->show();
    composer_->UpdatePalette();
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(QColor(225, 190, 160));
    const QString photoFile = folder_.filePath("pied.jpg");
    photo.save(photoFile);
    home_.responder.answer(platform::Answer::Ok, photoFile.toStdString());
    composer_->PopImageClipClick(5);
    for (const auto& [frame, kind] : {std::pair{0, 7}, {1, 11}, {2, 65}, {3, 47}, {4, 22}})
      ASSERT_TRUE(composer_->shRapport_DragDrop(frame, kind)) << kind;
    ASSERT_EQ(composer_->Prints()->Occupant(5), 1);
  }

  QTemporaryDir folder_;
  std::unique_ptr<TF_Print> print_;
  TfmGraph* graph_ = nullptr;
  TfmPizza* composer_ = nullptr;
};

void ComposedPdf(benchmark::State& state, TF_Print* print, QString path) {
  for (auto _ : state) {
    platform::report::Report* page = print->PreparePizzaReport(1);
    if (page == nullptr || !page->printToPdf(path)) state.SkipWithError("no page");
  }
}

// The floor: what the page cannot do without (the library's two footprints, the graph
// page's two captures) and a PDF of the same pictures and about as many texts drawn by
// hand.
void Floor(benchmark::State& state, TMesures* model, TfmGraph* graph, QString path, QImage photo) {
  const TMesureSlot& s = model->Slot(1);
  for (auto _ : state) {
    QImage feet[2];
    for (int foot = 1; foot <= 2; ++foot) {
      VDSaveToFile(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), static_cast<uint8_t>(foot), 1,
                   0, 0, 512, 512, "_SYSTEM.BMP", 0);
      feet[foot - 1].load(QStringLiteral("_SYSTEM.BMP"));
      std::remove("_SYSTEM.BMP");
    }
    graph->DrawDynamicCurves(-1, 0);
    const QImage forces = graph->RenderCharts(2, QSize(420, 150));
    graph->DrawDynamicCurves(-1, 1);
    const QImage surfaces = graph->RenderCharts(2, QSize(420, 150));
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(96);
    QPainter painter(&writer);
    const QImage pictures[] = {feet[0], feet[1], forces, surfaces, photo};
    for (int f = 0; f < 5; ++f)
      painter.drawImage(QRectF(15 + (f % 2) * 355, 250 + (f / 2) * 251, 350, 200), pictures[f]);
    for (int line = 0; line < 40; ++line)
      painter.drawText(QPointF(20, 20 + line * 5), QStringLiteral("Surface : 123.4 cm²"));
  }
}

TEST_P(ComposedPage, AgainstItsDrawingsAndABarePdf) {
  Compose();
  if (HasFatalFailure()) return;
  const QString composed = folder_.filePath("composed.pdf");
  const QString bare = folder_.filePath("bare.pdf");
  QImage photo(640, 480, QImage::Format_RGB32);
  photo.fill(QColor(225, 190, 160));
  benchmark::RegisterBenchmark("composed_page", ComposedPdf, print_.get(), composed)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(2.0);
  benchmark::RegisterBenchmark("floor", Floor, model_.get(), graph_, bare, photo)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(2.0);
  int argc = 2;
  char name[] = "vard99_composer_bench";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char* argv[] = {name, interleave, nullptr};
  bench::Times times;
  ASSERT_TRUE(bench::RunAll(&argc, argv, &times));
  bench::PrintRatio(times, "composed_page", "floor",
                    "composed page / two VDSaveToFile, two RenderCharts, bare PDF (goal 1.5)");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, ComposedPage, ::testing::Values(platform::db::Engine::Sqlite));

}  // namespace
}  // namespace vard99::testing

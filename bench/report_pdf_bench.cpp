// A four-page report to PDF (a detail band over rows, one 679-unit picture per page)
// against the same texts and pictures drawn by a bare QPainter on a QPdfWriter.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/ratio_reporter.h"
#include "platform/report/pager.h"
#include "platform/report/record_source.h"
#include "platform/report/report.h"

namespace report = platform::report;

namespace {

constexpr int kPictureWidth = 679;  // units, as a report's colour scale or foot image
constexpr int kPictureHeight = 300;
constexpr int kRowHeight = 18;
constexpr int kColumns = 3;
constexpr double kColumnWidth = 230;
constexpr double kMarginMm = 10;

// The report keeps a plain pointer to `source`, which this struct owns. Members are destroyed in
// reverse order, so `source` has to stay declared before `report` to outlive it.
struct Fixture {
  QTemporaryDir dir;
  QImage picture{kPictureWidth, kPictureHeight, QImage::Format_RGB32};
  QVector<QStringList> rows;
  std::unique_ptr<report::TableSource> source;
  report::Report report;

  explicit Fixture(int rowCount) {
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        picture.setPixel(x, y, qRgb(x * 255 / kPictureWidth, y * 255 / kPictureHeight, 160));
    // The number in the third text is padded to three digits and wraps at 1000: row 7 gives "69007
    // Lyon", and so does row 1007.
    for (int i = 0; i < rowCount; ++i)
      rows.push_back({QString("PATIENT %1").arg(i), QString("Prénom %1").arg(i),
                      QString("69%1 Lyon").arg(i % 1000, 3, 10, QChar('0'))});
    source = std::make_unique<report::TableSource>(QStringList{"A", "B", "C"}, rows);
    report.marginsMm = QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm);
    report.source = source.get();
    report::Band& header = report.band(report::BandKind::PageHeader);
    // Ten units more than the picture, which leaves a gap before the first row.
    header.height = kPictureHeight + 10;
    auto image = std::make_unique<report::Picture>();
    image->bounds = QRectF(0, 0, kPictureWidth, kPictureHeight);
    image->image = picture;
    header.components.push_back(std::move(image));
    report::Band& detail = report.band(report::BandKind::Detail);
    detail.height = kRowHeight;
    // Columns start at 0, 230 and 460, each label 226 wide, so neighbours stay 4 units apart. The
    // field names must match those given to the TableSource.
    for (int c = 0; c < kColumns; ++c) {
      auto label = std::make_unique<report::DataLabel>();
      label->field = QStringList{"A", "B", "C"}[c];
      label->font = QFont("DejaVu Sans", 9);
      label->bounds = QRectF(c * kColumnWidth, 1, kColumnWidth - 4, kRowHeight - 2);
      detail.components.push_back(std::move(label));
    }
  }
};

// The most rows that still fit four pages.
int rowsForFourPages() {
  // 100 rows are taken to fit; each turn lays out one row more than `rows`. If 161 rows were the
  // first to need a fifth page, 160 would be returned.
  int rows = 100;
  while (true) {
    Fixture f(rows + 1);
    if (report::Pager::build(f.report).size() > 4) return rows;
    ++rows;
  }
}

// Built on the first call and shared by both benchmarks, so they draw the same rows. It makes
// fonts, so that call must come after the QGuiApplication exists.
Fixture& fixture() {
  static Fixture f(rowsForFourPages());
  return f;
}

void BM_ReportToPdf(benchmark::State& state) {
  Fixture& f = fixture();
  const QString path = f.dir.filePath("report.pdf");
  for (auto _ : state) {
    if (!f.report.printToPdf(path)) state.SkipWithError("PDF not written");
  }
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond);

// The floor: the same pictures and texts at the same places, placed beforehand.
struct Placed {
  QRectF rect;
  QString text;  // empty: the picture
};

void BM_BarePainterToPdf(benchmark::State& state) {
  Fixture& f = fixture();
  const QString path = f.dir.filePath("bare.pdf");
  std::vector<std::vector<Placed>> pages;
  // Laid out before the timed loop, so the floor pays for drawing and writing only.
  for (const report::Page& page : report::Pager::build(f.report)) {
    pages.emplace_back();
    for (const report::PlacedItem& item : page.items)
      pages.back().push_back({item.rect, item.lines.isEmpty() ? QString() : item.lines.first()});
  }
  for (auto _ : state) {
    // The painter is declared after the writer and so ends first, which completes the PDF within
    // each iteration.
    QPdfWriter writer(path);
    writer.setPageLayout(f.report.pageLayout());
    QPainter painter(&writer);
    // Places are in units of 1/96 inch. At the writer's default 1200 dpi the scale is 12.5 and the
    // font is set to 0.72 points, which the scale brings back to 9.
    const double scale = writer.logicalDpiX() / 96.0;
    QFont font("DejaVu Sans", 9);
    font.setPointSizeF(9 * 96.0 / writer.logicalDpiY());  // points, once the scale applies
    for (size_t page = 0; page < pages.size(); ++page) {
      // The writer opens with its first page, so four pages need three calls.
      if (page > 0) writer.newPage();
      // Without the save and restore the scale would multiply from page to page.
      painter.save();
      painter.scale(scale, scale);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setFont(font);
      for (const Placed& p : pages[page]) {
        if (p.text.isEmpty())
          painter.drawImage(p.rect, f.picture);
        else
          painter.drawText(p.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, p.text);
      }
      painter.restore();
    }
  }
}
BENCHMARK(BM_BarePainterToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt reads this when the application is constructed, so it must be set before; a value already
  // in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // This first call also runs the search for the row count, ahead of the benchmarks.
  std::printf("four pages: %d rows, %zu pages\n", int(fixture().rows.size()),
              report::Pager::build(fixture().report).size());
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times)) return 1;
  // The names must equal the registered functions'; if a filter leaves one out, no ratio is
  // printed.
  bench::PrintRatio(times, "BM_ReportToPdf", "BM_BarePainterToPdf",
                    "report to PDF / bare QPainter (goal 1.5)");
  return 0;
}

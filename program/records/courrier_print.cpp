/*
 * Prints a letter either directly through a printer or, when a preview is wanted, as page images
 * placed in a report. For the preview the letter is cut into pages, each is drawn to an image, and
 * the report gets one picture component and one row per image. The row source shows only the
 * picture belonging to the current row. The report refers to that source without owning it, so
 * both travel together in one structure.
 */
#include "records/courrier_print.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <memory>

#include "platform/prompt.h"
#include "platform/report/printer_choice.h"
#include "reports/print_options.h"
#include "reports/print_or_preview.h"
#include "reports/report_layouts.h"
#include "shell/configuration.h"

namespace vard99 {

namespace report = platform::report;

namespace {

// An A4 sheet's height for its width, as the letter's pages are cut.
constexpr int kSheetHeight = 1140;
constexpr int kSheetWidth = 807;
constexpr const char* kPicture = "ppLettreImg";

// One row a page: only that page's picture prints on it.
class LetterPageRows : public report::RecordSource {
 public:
  explicit LetterPageRows(std::vector<report::Picture*> pictures) : pictures_(std::move(pictures)) {}
  int rowCount() const override { return static_cast<int>(pictures_.size()); }
  void moveTo(int row) override {
    // The pictures share the same bounds, so all but the current one must be hidden or they would
    // print over each other.
    for (size_t i = 0; i < pictures_.size(); ++i) pictures_[i]->visible = static_cast<int>(i) == row;
  }
  QString text(const QString&) const override { return {}; }

 private:
  std::vector<report::Picture*> pictures_;
};

}  // namespace

std::vector<QImage> LetterPages(const QTextDocument& letter, int width, int scale) {
  // The page size is set on a copy, which leaves the layout of the letter being edited alone.
  std::unique_ptr<QTextDocument> pages(letter.clone());
  const int w = std::max(1, width);
  // Integer division, so a width of 600 gives pages 847 high.
  const int h = w * kSheetHeight / kSheetWidth;
  pages->setPageSize(QSizeF(w, h));
  std::vector<QImage> images;
  const int count = std::max(1, pages->pageCount());
  for (int i = 0; i < count; ++i) {
    QImage image(w * scale, h * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Scaling comes first, so the shift and the clip below are in document units: page i starts at
    // i * h and is moved up to the top of its image.
    p.scale(scale, scale);
    p.translate(0, -i * h);
    const QRectF page(0, i * h, w, h);
    p.setClipRect(page);
    QAbstractTextDocumentLayout::PaintContext context;
    // The layout gets the clip as well, so it can leave out blocks that lie outside this page.
    context.clip = page;
    pages->documentLayout()->draw(&p, context);
    images.push_back(std::move(image));
  }
  return images;
}

void PrintLetter(const Configuration& config, const QTextDocument& letter, int editorWidth,
                 QWidget* owner) {
  if (!PreviewWanted(config)) {
    std::unique_ptr<QPrinter> printer = report::makePrinter();
    // A null printer means none is installed; the user is told and nothing is printed.
    if (!printer) {
      platform::showMessage(
          "Aucune imprimante n'est installée : le document n'a pas été imprimé.");
      return;
    }
    printer->setDocName(config.ApplicationTitle);
    letter.print(printer.get());
    return;
  }
  QString error;
  LetterReport letterReport = MakeLetterReport(LetterPages(letter, editorWidth), &error);
  if (!letterReport.report) {
    platform::showMessage(error.toStdString());
    return;
  }
  // The report and its rows belong to the local letterReport, so they live until this call
  // returns.
  PrintOrPreview(config, *letterReport.report, owner);
}

LetterReport MakeLetterReport(const std::vector<QImage>& images, QString* error) {
  LetterReport made;
  std::unique_ptr<report::Report> r = LoadReportLayout(QStringLiteral("ppCourrier"), error);
  auto* first = r ? r->find<report::Picture>(kPicture) : nullptr;
  // Without the layout or its picture there is nothing to copy from, and the result holds a null
  // report.
  if (first == nullptr) return made;
  std::vector<report::Picture*> pictures{first};
  auto& band = r->band(report::BandKind::Detail).components;
  for (size_t i = 1; i < images.size(); ++i) {
    auto copy = std::make_unique<report::Picture>();
    // The layout's own picture serves page 1, so the copies are numbered from 2: the second page
    // gets "ppLettreImg2".
    copy->name = QStringLiteral("%1%2").arg(kPicture).arg(i + 1);
    copy->bounds = first->bounds;
    copy->stretch = first->stretch;
    // The plain pointer is taken before ownership moves to the band, which keeps the picture alive
    // for the row source.
    pictures.push_back(copy.get());
    band.push_back(std::move(copy));
  }
  for (size_t i = 0; i < images.size(); ++i) pictures[i]->image = images[i];
  made.rows = std::make_unique<LetterPageRows>(pictures);
  // The report keeps only a plain pointer, so the rows must stay alive for as long as it is
  // printed or shown.
  r->source = made.rows.get();
  made.report = std::move(r);
  return made;
}

}  // namespace vard99

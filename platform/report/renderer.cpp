// The one painter of reports: the same pages on PDF, on the printer and in the preview.
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include "platform/report/pager.h"
#include "platform/report/printer_choice.h"
#include "platform/report/report.h"

namespace platform::report {

namespace {

constexpr double kUnitsPerInch = 96;

// Static in a function, so the factory exists from the first call on, whoever asks first. While it
// is empty, makePrinter uses the default printer.
PrinterFactory& printerFactory() {
  static PrinterFactory factory;
  return factory;
}

// The system's default printer, or none.
std::unique_ptr<QPrinter> defaultPrinter() {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return nullptr;
  return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

// Needs a painter already begun on the device. The scale turns units into device dots: at 1200 dpi
// it is 12.5, so 96 units cover one inch.
void paintAll(QPainter& painter, QPagedPaintDevice& device, const std::vector<Page>& pages) {
  const double scale = painter.device()->logicalDpiX() / kUnitsPerInch;
  for (size_t i = 0; i < pages.size(); ++i) {
    // painter.begin has opened the first page; a call for that one too would give an empty sheet.
    if (i > 0) device.newPage();
    // Restored after the page, or the scale would multiply from one page to the next.
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PlacedItem& item : pages[i].items) {
      painter.save();
      item.component->paint(painter, item.rect, item.lines);
      painter.restore();
    }
    painter.restore();
  }
}

// Has to run before painter.begin, so that the first page gets this layout. A document name the
// printer already has is kept.
void preparePrinter(QPrinter& printer, const Report& report) {
  printer.setFullPage(true);  // report margins are ours; coordinates start at the sheet's corner
  printer.setPageLayout(report.pageLayout());
  if (printer.docName().isEmpty()) printer.setDocName(report.title);
}

}  // namespace

void setPrinterFactory(PrinterFactory factory) {
  printerFactory() = std::move(factory);
}

std::unique_ptr<QPrinter> makePrinter() {
  return printerFactory() ? printerFactory()() : defaultPrinter();
}

bool Report::printToPdf(const QString& path, QString* error) {
  // The file is written whole or not at all: a failure leaves an earlier one as it was.
  QSaveFile file(path);
  const auto failed = [&] {
    if (error) *error = QStringLiteral("Le fichier PDF %1 ne peut pas être écrit.").arg(path);
    return false;
  };
  if (!file.open(QIODevice::WriteOnly)) return failed();
  {
    // The block ends before commit, so that writer and painter are done with the file by then. A
    // return from inside it leaves the file uncommitted, and QSaveFile drops what was written.
    QPdfWriter writer(&file);
    writer.setPageLayout(pageLayout());
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Vard"));
    QPainter painter;
    if (!painter.begin(&writer)) return failed();
    paintAll(painter, writer, Pager::build(*this));
    painter.end();
  }
  if (!file.commit()) return failed();
  return true;
}

PrintResult Report::print() {
  std::unique_ptr<QPrinter> printer = makePrinter();
  if (!printer)
    return {false,
            QStringLiteral("Aucune imprimante n'est installée : le document n'a pas été imprimé.")};
  preparePrinter(*printer, *this);
  QPainter painter;
  if (!painter.begin(printer.get()))
    return {false, QStringLiteral("L'impression sur %1 a échoué.").arg(printer->printerName())};
  paintAll(painter, *printer, Pager::build(*this));
  painter.end();
  return {true, {}};
}

// Builds the pages anew on each call, which moves the report's source through its rows and changes
// the page number. The caller keeps the printer; nothing is drawn when painting cannot begin on
// it.
void Report::paintPages(QPrinter* printer) {
  preparePrinter(*printer, *this);
  QPainter painter;
  if (!painter.begin(printer)) return;
  paintAll(painter, *printer, Pager::build(*this));
  painter.end();
}

}  // namespace platform::report

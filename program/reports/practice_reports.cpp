// The reports of the practice windows: statistics, patient lists and examination notes.
// Each prints the rows its window shows, read again by the window's own statement.
#include "platform/db/query_model.h"
#include "platform/prompt.h"
#include "platform/report/report.h"
#include "reports/print_or_preview.h"
#include "reports/report_layouts.h"
#include "reports/report_sources.h"
#include "reports/report_texts.h"
#include "reports/tf_print.h"
#include "shell/configuration.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace report = platform::report;

// Runs from loading the layout to the end of printing in one call, because the report reads
// through local objects. False means only that the layout could not be loaded; a failed print is
// announced by PrintOrPreview and still returns true.
bool TF_Print::PrintPracticeReport(const QString& layout, const platform::db::QueryModel* rows,
                                   TF_Data& data, const PracticeFill& fill, QWidget* owner) {
  QString error;
  std::unique_ptr<report::Report> r = LoadReportLayout(layout, &error);
  if (!r) {
    platform::showMessage(error.toStdString(), config_.ApplicationTitle.toStdString(),
                          platform::PromptIcon::Error);
    return false;
  }
  std::unique_ptr<StatementSource> source;
  if (rows != nullptr) {
    source = std::make_unique<StatementSource>(*rows, config_.ShortDateFormat);
    // The report holds a plain pointer, so the source has to live until PrintOrPreview returns.
    // Without rows the layout's own source is left as it is.
    r->source = source.get();
  }
  CursorSource practice(data.tClefs, config_.ShortDateFormat);
  const QImage logo(QString::fromStdString(data.tClefs.value("Logo").asString()));
  PreparePageFrame(*r, practice, logo);
  // Names that the layout does not contain are passed over.
  for (const auto& [name, text] : fill.labels)
    if (auto* label = r->find<report::Label>(name)) label->text = text;
  for (const auto& [name, image] : fill.pictures)
    if (auto* picture = r->find<report::Picture>(name)) picture->image = image;
  const report::Report& pages = *r;
  // The page number is read each time the text is asked for, so it follows the page being
  // rendered.
  if (auto* number = r->find<report::SystemVariable>(layout + QStringLiteral("Pages")))
    number->onGetText = [&pages](const QString&) { return PageText(pages.pageNumber()); };
  PrintOrPreview(config_, *r, owner);
  return true;
}

}  // namespace vard99

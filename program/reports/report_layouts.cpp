/*
 * Builds a report from the XML resource named after it, so "ppReferSta" reads
 * ":/reports/layouts/ppReferSta.xml".
 */
#include "reports/report_layouts.h"

#include "platform/report/layout_reader.h"

namespace vard99 {

std::unique_ptr<platform::report::Report> LoadReportLayout(const QString& name, QString* error) {
  platform::report::LayoutResult layout =
      platform::report::readLayout(QStringLiteral(":/reports/layouts/%1.xml").arg(name));
  // Success leaves `error` untouched; test the returned pointer.
  if (!layout.report && error) *error = layout.error;
  return std::move(layout.report);
}

}  // namespace vard99

// The multi-step acquisition's page: the window hands over its chosen steps and its
// curves; the practice header and the footer are the module's.
#include "platform/report/report.h"
#include "reports/measure_reports.h"
#include "reports/print_options.h"
#include "shell/configuration.h"
#include "shell/date_text.h"
#include "shell/footprint_services.h"
#include "shell/logo_picture.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/tfm_cab.h"

namespace vard99 {

namespace report = platform::report;

// Fills the layout that Begin returns and hands it back unprinted; without a layout it returns
// null and touches nothing else. A component the layout lacks is skipped, so a renamed one stays
// blank without an error.
report::Report* MeasureReports::PrepareMultiDynReport(const MultiDynPictures& pictures) {
  report::Report* r = Begin(QStringLiteral("ppMultiDyn"), false);
  if (!r) return nullptr;
  const TfmCab* cab = LongLived<TfmCab>();
  auto* logo = cab != nullptr ? cab->imLogo() : nullptr;
  // With no practice window or no logo control an empty image is assigned, which replaces whatever
  // picture the component held.
  if (auto* picture = r->find<report::Picture>(QStringLiteral("ppMultiAcqLogo")))
    picture->image = logo ? logo->picture() : QImage();
  if (auto* date = r->find<report::SystemVariable>(QStringLiteral("ppMultiAcqSystemVariable"))) {
    date->visible = PrintDateWanted(config_);
    // The date is formatted when the text is asked for, so it uses the report's print date at that
    // moment. The callback keeps this and r, so both must outlive the printing.
    date->onGetText = [this, r](const QString&) {
      return QString::fromStdString(FormatDate(r->printDate, config_.ShortDateFormat));
    };
  }
  const std::pair<const char*, const QImage*> parts[] = {{"ppLeft", &pictures.left},
                                                         {"ppRight", &pictures.right},
                                                         {"ppChartPG", &pictures.chartLeft},
                                                         {"ppChartPD", &pictures.chartRight}};
  for (const auto& [name, image] : parts)
    if (auto* picture = r->find<report::Picture>(QLatin1String(name))) picture->image = *image;
  return r;
}

}  // namespace vard99

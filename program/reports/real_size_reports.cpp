// The four pages of the footprint at scale 1:1: the picture cut out by the real-size
// window at one report unit a pixel, and the title.
#include <QLabel>

#include "measurements/t_mesures.h"
#include "platform/report/report.h"
#include "reports/measure_reports.h"
#include "reports/report_pictures.h"
#include "reports/report_sources.h"
#include "reports/tf_print.h"
#include "shell/main_window_link.h"

namespace vard99 {

namespace report = platform::report;

report::Report* MeasureReports::PrepareRealSizeReport(const QString& name, const QString& picture,
                                                      const QImage& cut) {
  // No practice header nor footer: the page is the picture.
  report::Report* r = Begin(name, false);
  if (!r) return nullptr;
  const TMesures& m = *Measures();
  rows_->load(m.Slot(m.CurrentSlot).MeasureKey);
  SetText(*r, (name + QStringLiteral("Title")).toLatin1().constData(),
          print_.ppRealSizeTitleGetText(rows_->text(QStringLiteral("Examen.POINTURE"))));
  if (auto* image = r->find<report::Picture>(picture)) {
    image->image = cut;
    image->stretch = true;
    image->bounds.setSize(QSizeF(cut.width(), cut.height()));
  }
  return r;
}

}  // namespace vard99

// The sample page in a print preview, as a person sees it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "platform/report/layout_reader.h"
#include "platform/report/record_source.h"

using namespace platform::report;

TEST(ReportScreenshot, SamplePageInAPreview) {
  // QApplication keeps references to argc and argv, so they must outlive it. The test makes its
  // own application because reportApp selects the offscreen platform when none is set; a process
  // can hold one application, so the two must not be mixed.
  int argc = 1;
  char name[] = "report_screenshot_tests";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);

  LayoutResult layout = readLayout(QString(LAYOUT_FOLDER) + "/sample.xml");
  ASSERT_TRUE(layout.report) << layout.error.toStdString();
  Report& report = *layout.report;
  TableSource patient({"NOM", "AGE"}, {{"DUPONT Marie", "42 ans"}});
  report.source = &patient;
  TableSource measures({"DATE", "TYPE"},
                       {{"12/03/2026", "Statique"}, {"12/03/2026", "Dynamique"}, {"14/03/2026", "Posturologie"}});
  report.find<SubReport>("ppMeasures")->child->source = &measures;
  report.find<Memo>("ppNote")->text =
      QString::fromUtf8("Appui plantaire équilibré, légère surcharge de l'avant-pied droit. "
                        "Contrôle conseillé dans six mois, avec une mesure dynamique.");
  QImage foot(200, 300, QImage::Format_RGB32);
  foot.fill(QColor("#2e86c1"));
  report.find<Picture>("ppImage")->image = foot;

  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewWidget preview(&printer);
  // The preview asks for its pages through this signal, possibly more than once. The report and
  // the printer are declared before the preview and so outlive it.
  QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
                   [&report](QPrinter* target) { report.paintPages(target); });
  preview.resize(900, 1100);
  preview.fitInView();
  preview.show();
  preview.updatePreview();
  // No event loop runs here, so pending layout and paint events are handled in a fixed number of
  // rounds before the grab.
  for (int i = 0; i < 20; ++i) app.processEvents();
  EXPECT_EQ(preview.pageCount(), 1);

  // Saving an image does not create missing folders.
  QDir().mkpath(SCREENSHOT_FOLDER);
  const QString path = QString(SCREENSHOT_FOLDER) + "/report_sample_page.png";
  ASSERT_TRUE(preview.grab().save(path));
}

// The practice identity form with a logo, as a person sees it (run under xvfb-run).
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "maintenance/schema/test_database.h"
#include "platform/tests/qt_test_app.h"
#include "shell/configuration.h"
#include "shell/tests/screenshot_home.h"
#include "shell/logo_picture.h"
#include "shell/tf_about.h"
#include "shell/tf_data.h"
#include "shell/tfm_cab.h"

namespace vard99 {
namespace {

// A small logo of our own: a footprint and the practice's initials.
QImage drawLogo() {
  // A new image holds undefined pixels, so the white fill must come before any drawing.
  QImage logo(240, 240, QImage::Format_RGB32);
  logo.fill(Qt::white);
  QPainter p(&logo);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 120, 170));
  p.drawEllipse(QRectF(70, 60, 80, 150));
  // Five toes, each 15 wide and 17 apart, so 2 pixels stay between them: the first at x 68, y 24,
  // the last at x 136, y 26.
  for (int i = 0; i < 5; ++i) p.drawEllipse(QRectF(68 + i * 17, 30 - (i == 0 ? 6 : i), 15, 20));
  // The ellipses needed no outline, but text is drawn with the pen: without a new one no letters
  // would show.
  p.setPen(QColor(0, 80, 120));
  p.setFont(QFont("DejaVu Sans", 28, QFont::Bold));
  p.drawText(QRectF(140, 150, 100, 60), Qt::AlignCenter, "CP");
  return logo;
}

TEST(PracticeIdentityScreenshot, WithALogo) {
  // The application must exist before the logo is drawn, since its text needs fonts, and before
  // any widget is built.
  platform::testing::qtApp();
  std::unique_ptr<schema::TestDatabase> fresh;
  Configuration config;
  testing::MakeScreenshotHome(fresh, config);
  // A fatal failure inside the helper ends only the helper, so the test has to stop itself before
  // it uses `fresh`.
  if (HasFatalFailure()) return;
  const QString logo = QString::fromStdString((fresh->folder() / "logo.png").string());
  ASSERT_TRUE(drawLogo().save(logo));
  // The row keeps the path of the file saved above, not its pixels, and goes in before the data
  // module and the form are built.
  ASSERT_TRUE(fresh->db()
                  .execute("INSERT INTO \"Clefs\" (\"Nom\", \"Adresse\", \"Tel\", \"Mail\", "
                           "\"Web\", \"Logo\") VALUES (?, ?, ?, ?, ?, ?)",
                           {"Cabinet de podologie\ndu Parc", "12 rue des Tilleuls\n69003 Lyon",
                            "04 78 00 00 00 / 04 78 00 00 01", "contact@podo-parc.fr",
                            "www.podo-parc.fr", logo.toStdString()})
                  .ok());
  TF_About splash(config);  // the style of the standard edition, as at start
  TF_Data data(config);
  ASSERT_FALSE(config.TerminateRequested);

  TfmCab form(config, data);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::qWait(100);
  // Without this check a logo that failed to load would still give a picture file, and the test
  // would pass.
  ASSERT_FALSE(form.imLogo()->picture().isNull());
  QDir().mkpath(SCREENSHOT_FOLDER);
  const QString file = QString(SCREENSHOT_FOLDER) + "/tfm_cab.png";
  ASSERT_TRUE(form.grab().save(file));
  EXPECT_TRUE(QFileInfo::exists(file));
  form.hide();
}

}  // namespace
}  // namespace vard99

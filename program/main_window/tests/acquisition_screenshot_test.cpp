// A picture of the Acquisition page while the library's live preview runs, under a
// virtual display, written into the build folder's screenshots/.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "maintenance/schema/test_database.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paint_box.h"
#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
#include "shell/configuration.h"
#include "shell/tests/fresh_database.h"
#include "measurements/t_mesures.h"
#include "shell/tf_data.h"
#include "main_window/tfm_type.h"
#include "main_window/tfm_vard_main.h"
#include "vardbox.h"

namespace vard99 {
namespace {

// Samples every second pixel in both directions and stops at the first whose channels differ.
// White, black and grey do not count: (200, 200, 200) is passed over, (200, 200, 190) is colour.
// An empty image gives false.
bool HasColour(const QImage& image) {
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) {
      const QRgb p = image.pixel(x, y);
      if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) return true;
    }
  return false;
}

// Returns the new row's key so that the next row can refer to it, as the examination does to its
// patient.
int64_t Add(platform::db::Database& db, const char* table,
            const std::map<std::string, platform::db::Value>& values) {
  platform::db::Table t(db);
  EXPECT_TRUE(t.open(table).ok());
  EXPECT_TRUE(t.append().ok());
  for (const auto& [field, value] : values) EXPECT_TRUE(t.field(field).setValue(value).ok());
  EXPECT_TRUE(t.post().ok());
  return t.lastInsertId();
}

TEST(AcquisitionScreenshot, TheAcquisitionPageDuringALivePreview) {
  platform::testing::qtApp();
  std::unique_ptr<schema::TestDatabase> fresh;
  Configuration config;
  const std::filesystem::path home = platform::homeFolder();
  testing::MakeFreshDatabase(fresh, config, home);
  if (HasFatalFailure()) return;
  std::ofstream(home / "Vardbox.ini") << "[PLATE]\nInterface=USB\nName=LOVRA\nTransport=simulated\n";
  const int64_t patient = Add(fresh->db(), "Patient", {{"NOM", "MARTIN"}, {"PRENOM", "Léa"}});
  const int64_t exam = Add(fresh->db(), "Examen",
                           {{"FK_PAT", patient}, {"DATE_EXA", QDate::currentDate()}, {"POIDS", "64"}});
  platform::ScriptedResponder responder;
  // Prompts go to the scripted responder instead of waiting for a user. It is a local object, so
  // it is unregistered before the test ends.
  platform::setResponderForTests(&responder);
  TF_Data data(config);
  bool saved = false;
  {
    // The inner scope destroys the window before VDExit shuts the library down.
    TfmVardMain window(config, &data);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.setWindowState(Qt::WindowNoState);
    window.resize(1024, 740);
    ASSERT_TRUE(data.tPat.locate("PK_PAT", platform::db::Value(patient)));
    ASSERT_TRUE(data.tExa.locate("PK_EXA", platform::db::Value(exam)));
    window.activatePage(kPageAcquisition);
    window.Mesures()->CurrentView = kPageAcquisition;
    auto* box = window.control<platform::PaintBox>("pbDessin1");
    QTimer steps;
    int ticks = 0;
    // Drives the dialogs while B_NewClick is still running. It first picks the static kind in the
    // chooser, then waits for the Cancel button and for colour in the box. Ticks count just while
    // the box is still colourless; past 1000 of them, about ten seconds at 10 ms, it goes on
    // regardless.
    QObject::connect(&steps, &QTimer::timeout, [&] {
      if (window.Chooser()->isVisible()) {
        window.Chooser()->findChild<QAbstractButton*>("B_Stat")->click();
      } else if (window.control<QWidget>("B_Mes_Cancel")->isEnabled() &&
                 (HasColour(box->image()) || ++ticks > 1000)) {
        // Stopped before events are processed below, or the timer could enter this handler again.
        steps.stop();
        window.control<QPlainTextEdit>("ed_Note")->setPlainText("Bipodal, yeux ouverts");
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
        QDir().mkpath(SCREENSHOT_FOLDER);
        saved = window.grab().save(QDir(SCREENSHOT_FOLDER).filePath("acquisition_preview.png"));
        // A wait that ran out fails here, yet Cancel is still clicked so that B_NewClick can
        // return.
        EXPECT_TRUE(HasColour(box->image())) << "the preview painted the box";
        window.control<QAbstractButton>("B_Mes_Cancel")->click();
      }
    });
    steps.start(10);
    window.B_NewClick();
    steps.stop();
  }
  // Stays false when the handler never reached the picture or the file could not be written.
  EXPECT_TRUE(saved);
  VDExit();
  platform::setResponderForTests(nullptr);
}

}  // namespace
}  // namespace vard99

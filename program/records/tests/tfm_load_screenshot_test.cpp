// A picture of the measurement chooser previewing a static recorded on the simulated
// plate, under a virtual display, written into the build folder's screenshots/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "maintenance/schema/test_database.h"
#include "platform/clock.h"
#include "platform/db/table.h"
#include "platform/files.h"
#include "platform/paint_box.h"
#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
#include "records/tests/record_screenshot_home.h"
#include "records/tfm_load.h"
#include "shell/configuration.h"
#include "shell/tf_data.h"
#include "vardbox.h"

namespace vard99 {
namespace {

namespace db = platform::db;
using testing::AddRow;
using testing::SavePicture;

using ChooserScreenshot = testing::RecordScreenshotTest;

// Records a static on the simulated plate, stores a measurement pointing at it, then walks the
// chooser from patient to exam to measurement as a user would and saves the preview.
TEST_F(ChooserScreenshot, PreviewOfAStatic) {
  QObject host;
  {
    const platform::FakeClock settle;  // the plate's settle waits pass at once
    // VDInit must return 1 before any other call to the library. The fake clock ends with this
    // block, so the recording below runs on real time.
    ASSERT_EQ(VDInit(0, &host, kMainAlias, 3), 1);
  }
  // The recording draws its live preview: without a drawing window it refuses (-2).
  platform::PaintBox live;
  live.resize(160, 120);
  live.ensureSize();
  VDInitDraw(&live, 0, 0, 120, 160);
  // The library shows its preview until the host validates it.
  QTimer validate;
  QObject::connect(&validate, &QTimer::timeout, [] { VDValidate(); });
  // VDCreate returns only when the preview has been validated, so the timer has to be running
  // beforehand. It repeats every 100 ms: a tick that comes too early is simply followed by
  // another.
  validate.start(100);
  // A positive result is the key of the recorded data; a refusal is negative, such as the -2
  // mentioned above.
  const int32_t key = VDCreate(0, 70, nullptr, true, false);
  validate.stop();
  ASSERT_GT(key, 0);

  db::Database& base = fresh_->db();
  const int64_t patient = AddRow(base, "Patient", {{"NOM", db::Value("DURAND")}, {"PRENOM", db::Value("Léa")},
                                                {"BIRTHDT", db::Value(QDate(1979, 5, 2))}});
  AddRow(base, "Patient", {{"NOM", db::Value("MARTIN")}, {"PRENOM", db::Value("Paul")}});
  const int64_t exam = AddRow(base, "Examen", {{"FK_PAT", db::Value(patient)},
                                            {"DATE_EXA", db::Value(QDate(2026, 3, 14))},
                                            {"INTITULE", db::Value("Bilan podologique annuel")},
                                            {"POIDS", db::Value("64")}});
  // FK_DAT is the link between this row and the recording, and the only way the chooser can arrive
  // at `key`.
  const int64_t measure = AddRow(base, "Mesure", {{"FK_EXA", db::Value(exam)},
                                               {"TYPE", db::Value("S")},
                                               {"HEURE", db::Value(QTime(9, 30))},
                                               {"NBIMAGE", db::Value(int64_t{1})},
                                               {"NOTE", db::Value("Debout, yeux ouverts")},
                                               {"FK_DAT", db::Value(int64_t{key})}});
  {
    TF_Data data(config_);
    TfmLoad chooser(config_, data);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    // The levels are opened from the top down: each locate puts the table on the row, and the
    // click handler then reacts to the current row.
    ASSERT_TRUE(data.tPat.locate("PK_PAT", db::Value(patient)));
    chooser.dbgPatientCellClick();
    chooser.dbgExamenCellClick();
    ASSERT_TRUE(data.tMes.locate("PK_MES", db::Value(measure)));
    chooser.dbgMesureCellClick();
    // Checks the recording's key, not the measurement's, so it fails if the chooser previews the
    // wrong data.
    EXPECT_EQ(chooser.PreviewKey, key);
    SavePicture(chooser, "chooser_static_preview.png");
    chooser.done(2);
    for (const auto& asked : responder_.asked()) ADD_FAILURE() << asked.text;
  }
  // The chooser is already gone here, while `host` and `live`, which were handed to the library,
  // still exist until the test returns.
  VDExit();
  platform::setResponderForTests(nullptr);
}

}  // namespace
}  // namespace vard99

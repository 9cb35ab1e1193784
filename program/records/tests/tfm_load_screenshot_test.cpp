// A picture of the measurement chooser previewing a static measurement recorded on the
// simulated plate, under a virtual display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "maintenance/schema/test_database.h"
#include "platform/clock.h"
#include "platform/db/table.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
#include "records/tfm_load.h"
#include "shell/configuration.h"
#include "shell/t_mesures.h"
#include "shell/tf_about.h"
#include "shell/tf_data.h"
#include "shell/tfm_vard_main.h"
#include "vardbox.h"

namespace vard99 {
namespace {

int64_t Add(platform::db::Database& db, const char* table,
            const std::map<std::string, platform::db::Value>& values) {
  platform::db::Table t(db);
  EXPECT_TRUE(t.open(table).ok());
  EXPECT_TRUE(t.append().ok());
  for (const auto& [field, value] : values) EXPECT_TRUE(t.field(field).setValue(value).ok());
  EXPECT_TRUE(t.post().ok());
  return t.lastInsertId();
}

TEST(ChooserScreenshot, PreviewingAStaticMeasurement) {
  platform::testing::qtApp();
  std::string why;
  auto fresh = schema::TestDatabase::create(platform::db::Engine::Sqlite, true, &why);
  ASSERT_TRUE(fresh) << why;
  Configuration config;
  const std::filesystem::path home = platform::homeFolder();
  config.ProgramFolder = home;
  config.DatabaseAlias = kMainAlias;
  config.CreateAlias = false;
  ASSERT_TRUE(fresh->writeAlias(kMainAlias, home));
  std::ofstream(home / "Vardbox.ini") << "[PLATE]\nInterface=USB\nName=LOVRA\nTransport=simulated\n";
  std::filesystem::copy_file(std::filesystem::path(BRANDING_FOLDER) / "vard_podo.png",
                             home / "vard_podo.png",
                             std::filesystem::copy_options::overwrite_existing);
  TF_About splash(config);  // the style of the edition, as at start
  platform::ScriptedResponder responder;
  platform::setResponderForTests(&responder);
  {
    TF_Data data(config);
    const platform::FakeClock settle;
    TfmVardMain window(config, &data);  // starts the library on the simulated plate
    QTimer validate;
    QObject::connect(&validate, &QTimer::timeout, [] { VDValidate(); });
    validate.start(100);
    const int32_t key = VDCreate(0, 70, nullptr, true, false);
    validate.stop();
    ASSERT_GE(key, 1);
    platform::db::Database& db = fresh->db();
    const int64_t patient = Add(db, "Patient",
                                {{"NOM", std::string("MARTIN")},
                                 {"PRENOM", std::string("Léa")},
                                 {"DATE_PAT", QDate(2025, 11, 2)},
                                 {"BIRTHDT", QDate(1984, 5, 21)}});
    Add(db, "Patient", {{"NOM", std::string("BERNARD")}, {"PRENOM", std::string("Paul")}});
    const int64_t exam = Add(db, "Examen",
                             {{"FK_PAT", patient},
                              {"DATE_EXA", QDate(2026, 3, 14)},
                              {"Intitule", std::string("Bilan podologique")},
                              {"POIDS", std::string("62")}});
    const int64_t measure = Add(db, "Mesure",
                                {{"FK_EXA", exam},
                                 {"TYPE", std::string("S")},
                                 {"HEURE", QTime(9, 30, 5)},
                                 {"NBIMAGE", int64_t{1}},
                                 {"NOTE", std::string("Debout, yeux ouverts")},
                                 {"FK_DAT", int64_t{key}}});
    TfmLoad chooser(config, data);
    chooser.setMeasures(window.Mesures());
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    ASSERT_TRUE(data.tPat.locate("PK_PAT", patient));
    ASSERT_TRUE(data.tMes.locate("PK_MES", measure));
    chooser.dbgMesureCellClick();
    QDir().mkpath(SCREENSHOT_FOLDER);
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    ASSERT_TRUE(chooser.grab().save(QDir(SCREENSHOT_FOLDER).filePath("chooser_static.png")));
    for (const auto& asked : responder.asked()) ADD_FAILURE() << asked.text;
    chooser.hide();
  }
  VDExit();
  platform::setResponderForTests(nullptr);
}

}  // namespace
}  // namespace vard99

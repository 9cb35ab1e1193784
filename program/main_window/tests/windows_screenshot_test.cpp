// Pictures of the splash and of the main window with its pages, under a virtual display,
// written into the build folder's screenshots/ for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include <QTest>

#include "maintenance/schema/test_database.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
#include "shell/tf_data.h"
#include "vardbox.h"
#include "shell/configuration.h"
#include "shell/tests/fresh_database.h"
#include "shell/form_style.h"
#include "shell/tf_about.h"
#include "measurements/t_mesures.h"
#include "main_window/tfm_vard_main.h"

namespace vard99 {
namespace {

// The one application of the screenshot tests, shared with the other windows' pictures.
QApplication& App() {
  return platform::testing::qtApp();
}

void Save(QWidget& window, const char* name) {
  QDir().mkpath(SCREENSHOT_FOLDER);
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  const QString file = QDir(SCREENSHOT_FOLDER).filePath(QString::fromLatin1(name));
  ASSERT_TRUE(window.grab().save(file)) << file.toStdString();
}

class Screenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    config_.ProgramFolder = home_.path().toStdString();
    std::ofstream(config_.ProgramFolder / "Vardbox.ini") << "[PLATE]\nName=LOVRA\n";
  }
  void install(const char* branding) {
    std::filesystem::copy_file(std::filesystem::path(BRANDING_FOLDER) / branding,
                               config_.ProgramFolder / branding);
  }

  QTemporaryDir home_;
  Configuration config_;
};

TEST_F(Screenshots, SplashOfTheStandardEdition) {
  install("vard_podo.png");
  TF_About splash(config_);
  splash.AdvanceGauge(45);
  splash.show();
  Save(splash, "splash.png");
  EXPECT_EQ(config_.ApplicationTitle, "Vard Podo") << "the edition's name, not the family's";
}

TEST_F(Screenshots, LightSplashOfABrandedEdition) {
  install("vard_sport.png");
  TF_About splash(config_);
  splash.AdvanceGauge(80);
  splash.show();
  Save(splash, "splash_light.png");
  EXPECT_EQ(config_.EditionCode, 2);
}

TEST_F(Screenshots, MainWindowOnASimulatedPlate) {
  std::unique_ptr<schema::TestDatabase> fresh;
  // The library reads its settings and aliases in the test program's own home.
  const std::filesystem::path home = platform::homeFolder();
  testing::MakeFreshDatabase(fresh, config_, home);
  if (HasFatalFailure()) return;
  std::ofstream(home / "Vardbox.ini") << "[PLATE]\nInterface=USB\nName=LOVRA\nTransport=simulated\n";
  std::filesystem::copy_file(std::filesystem::path(BRANDING_FOLDER) / "vard_podo.png",
                             home / "vard_podo.png",
                             std::filesystem::copy_options::overwrite_existing);
  {
    // A patient for the Patient page to show.
    platform::db::Table patient(fresh->db());
    ASSERT_TRUE(patient.open("Patient").ok());
    ASSERT_TRUE(patient.append().ok());
    const std::pair<const char*, platform::db::Value> fields[] = {
        {"NOM", "MARTIN"},          {"PRENOM", "Léa"},           {"BIRTHDT", QDate(1984, 5, 4)},
        {"BIRTHPLACE", "Lyon"},     {"SEXE", "F"},               {"ADRESSE", "2 rue Haute"},
        {"CP", "75001"},            {"VILLE", "Paris"},          {"TELPRV", "01 02 03 04 05"},
        {"MOBILE", "06 07 08 09 10"}, {"MAIL", "lea.martin@example.org"},
        {"POIDS", "0"},             {"TAILLE", "165"},           {"POINTURE", "38,5"},
        {"DATE_PAT", QDate(2026, 3, 14)}, {"NOTE", "Hallux valgus\nopérée en 2019"}};
    for (const auto& [field, value] : fields) ASSERT_TRUE(patient.setValue(field, value).ok());
    ASSERT_TRUE(patient.post().ok());
  }
  TF_About splash(config_);  // the style of the edition, as at start
  platform::ScriptedResponder responder;  // no message is expected; none may block
  platform::setResponderForTests(&responder);
  TF_Data data(config_);
  {
    const platform::FakeClock settle;  // the plate's settle waits pass at once
    TfmVardMain window(config_, &data);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.setWindowState(Qt::WindowNoState);
    window.resize(1024, 740);
    window.activatePage(kPageAcquisition);
    Save(window, "main_window.png");
    window.activatePage(kPagePatient);
    window.Mesures()->CurrentView = kPagePatient;
    Save(window, "main_window_patient.png");
    // A new patient being typed: the fields open, Valider and Annuler on.
    window.NewPatient();
    window.control<QLineEdit>("T_Nom")->setText(QStringLiteral("DURAND"));
    window.control<QLineEdit>("T_Prenom")->setText(QStringLiteral("Paul"));
    Save(window, "main_window_patient_new.png");
    window.B_CancelClick();
    EXPECT_EQ(window.PC_PAGE()->count(), 13);
    EXPECT_TRUE(config_.MainWindowReady);
    EXPECT_TRUE(config_.AcquisitionsEnabled);
    for (const auto& asked : responder.asked()) ADD_FAILURE() << asked.text;
  }
  VDExit();
  platform::setResponderForTests(nullptr);
}

}  // namespace
}  // namespace vard99

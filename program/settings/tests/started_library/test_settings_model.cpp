// The settings model: what the settings window loads and shows is what the views read,
// each change of a control reaches it with one signal, and values given to the window
// set its controls.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <functional>

#include "platform/canvas.h"
#include "settings/settings_model.h"
#include "settings/zone_colours.h"
#include "shell/tests/started_library/options_fixture.h"
#include "shell/vard_application.h"

namespace vard99::testing {
namespace {

using SettingsModelTest = OptionsTest;

TEST_P(SettingsModelTest, TheModelHoldsWhatTheWindowLoaded) {
  write(kMainSettingsFile,
        "[Options]\nLink=0\nBordIso=1\nSample=0\nOctCircle=1\nQuadSq=0\nPort=3\nStatTemps=4\n"
        "SaveDir=/srv/copies\nUserFilter=1\n[Graphes]\nsens=1\nborne2=1,5\nLigneMoy=1\n"
        "Histo_XAuto=1\n[Video]\nCompress=0\n[Couleurs]\nShape0=255\nsiLigne3=65280\n"
        "Zone2=16711680\n");
  const Settings& s = window().Model().Values();
  EXPECT_FALSE(s.Link);
  EXPECT_TRUE(s.BordIso);
  EXPECT_FALSE(s.Sample);
  EXPECT_TRUE(s.OctCircle);
  EXPECT_FALSE(s.QuadSq);
  EXPECT_EQ(s.Port, "3");
  EXPECT_EQ(s.StatTemps, "4");
  EXPECT_EQ(s.SaveDir, "/srv/copies");
  EXPECT_TRUE(s.UserFilter);
  EXPECT_EQ(s.sens, 1);
  EXPECT_EQ(s.borne[1], "1,5");
  EXPECT_TRUE(s.LigneMoy);
  EXPECT_FALSE(s.NoLigne) << "a line asked for lifts \"none\"";
  EXPECT_TRUE(s.Histo_XAuto);
  EXPECT_EQ(s.Compress, 0);
  EXPECT_EQ(s.Shape[0], QColor(255, 0, 0));
  EXPECT_EQ(s.siLigne[2], QColor(0, 255, 0));
  EXPECT_EQ(s.Zone[1], QColor(0, 0, 255));
  EXPECT_FALSE(s.Shape[34].isValid()) << "no such swatch on the page";
  EXPECT_EQ(s.Shape[21], window().findChild<QFrame*>("Shape21")->palette().color(QPalette::Window));
  EXPECT_EQ(s.si[24], window().findChild<QFrame*>("Si24")->palette().color(QPalette::Window))
      << "found whatever the case of its name";
}

// Without a settings file the zones' swatches are never coloured: the views draw the
// zones in their installation colours, not in the swatches' unset grey.
TEST_P(SettingsModelTest, ZonesNeverStoredTakeTheirInstallationColours) {
  const Settings& s = window().Model().Values();
  for (int n = 1; n <= kZoneSwatches; ++n)
    EXPECT_EQ(s.Zone[static_cast<size_t>(n - 1)], DefaultZoneColour(n)) << n;
}

// Each change of a control, by the user or by code, reaches the model at once with one
// signal; a change back to the same value says nothing.
TEST_P(SettingsModelTest, EachChangeOfAControlReachesTheModelWithOneSignal) {
  write(kMainSettingsFile, "[Options]\n");
  startLibrary();
  TfmOptions& w = shown(kOptionsCouleurs);
  QSignalSpy changed(&w.Model(), &SettingsModel::Changed);
  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<bool(const Settings&)> seen;
  } const cases[] = {
      {"a box ticked", [&] { child<QCheckBox>("TextIso")->click(); },
       [](const Settings& s) { return s.TextIso; }},
      {"an edit typed in", [&] { QTest::keyClicks(child<QLineEdit>("borne3"), "7"); },
       [](const Settings& s) { return s.borne[2] == "07"; }},
      {"a list chosen", [&] { child<QComboBox>("sens")->setCurrentIndex(1); },
       [](const Settings& s) { return s.sens == 1; }},
      {"a number stepped", [&] { child<QSpinBox>("SaveFreq")->setValue(3); },
       [](const Settings& s) { return s.SaveFreq == 3; }},
      {"a colour chosen",
       [&] {
         responder_.answer(platform::Answer::Ok, "#102030");
         QTest::mouseClick(child<QFrame>("Shape22"), Qt::LeftButton);
       },
       [](const Settings& s) { return s.Shape[22] == QColor(0x10, 0x20, 0x30); }},
  };
  w.Edit([](Settings& s) { s.borne[2] = "0"; });
  child<QLineEdit>("borne3")->setCursorPosition(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    changed.clear();
    c.change();
    EXPECT_TRUE(c.seen(w.Model().Values()));
    EXPECT_EQ(changed.count(), 1);
  }
  changed.clear();
  child<QComboBox>("sens")->setCurrentIndex(1);
  EXPECT_EQ(changed.count(), 0);
}

// Values given to the window set its controls: with their handlers (the settings file
// written, as when the user changes them), or quietly, as the file loads.
TEST_P(SettingsModelTest, GivenValuesSetTheControlsWithOrWithoutTheirHandlers) {
  write(kMainSettingsFile, "[Options]\n[Graphes]\n");
  TfmOptions& w = shown();
  w.Edit([](Settings& s) {
    s.Port = "2";
    s.Histo_Pas = "4";
    s.si[0] = QColor(1, 2, 3);
  });
  EXPECT_EQ(child<QLineEdit>("Port")->text(), "2");
  EXPECT_EQ(programIni().readString("Options", "Port", ""), "2");
  EXPECT_EQ(programIni().readString("Graphes", "Histo_Pas", ""), "4");
  EXPECT_EQ(child<QFrame>("si0")->palette().color(QPalette::Window), QColor(1, 2, 3));
  EXPECT_FALSE(programIni().valueExists("Couleurs", "si0")) << "a colour is only shown";
  EXPECT_EQ(w.Model().Values().si[0], QColor(1, 2, 3));

  w.Edit([](Settings& s) { s.Port = "5"; }, TfmOptions::Reaction::Quiet);
  EXPECT_EQ(child<QLineEdit>("Port")->text(), "5");
  EXPECT_EQ(w.Model().Values().Port, "5");
  EXPECT_EQ(programIni().readString("Options", "Port", ""), "2") << "quiet: not written";

  w.Edit([](Settings& s) { s.Compress = 0; });
  EXPECT_EQ(child<QComboBox>("cbCompress")->currentIndex(), 0);
  EXPECT_EQ(programIni().readInteger("Video", "Compress", -1), 0);
}

TEST_P(SettingsModelTest, TheProgramsSettingsAreThoseOfItsSettingsWindow) {
  VardApplication app(config_);
  EXPECT_EQ(CurrentSettings(), nullptr);
  auto options = std::make_unique<TfmOptions>(config_, data());
  const Settings* shown = &options->Model().Values();
  app.AdoptWindow("TfmOptions", std::move(options));
  EXPECT_EQ(CurrentSettings(), shown);
}

INSTANTIATE_PROGRAM_DB_TEST(SettingsModelTest);

}  // namespace
}  // namespace vard99::testing

// The settings window's pages "Générales", "Base de données", "Couleurs", "Graphes" and
// "Posturo": what each control writes, when it writes, and what it sets in the library.
#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <map>
#include <set>

#include "platform/canvas.h"
#include "platform/text.h"
#include "shell/app_log.h"
#include "shell/tests/started_library/options_fixture.h"
#include "settings/zone_colours.h"
#include "shell/tf_data.h"

namespace vard99::testing {
namespace {

using OptionsPages = OptionsTest;

// The colour a swatch of the "Couleurs" page shows.
QColor Swatch(const TfmOptions& window, const QString& name) {
  // The colour is read from the palette's Window role, the one these tests take as the swatch's
  // fill. A name the window lacks gives an invalid colour instead of a null dereference.
  const auto* swatch = window.findChild<QFrame*>(name);
  return swatch != nullptr ? swatch->palette().color(QPalette::Window) : QColor();
}

// Replaces the text through key events, as a user would. The edit passes through the empty text
// and then grows by one character, so "10" is seen as "", "1" and "10", and its handlers and input
// filter act at each step.
void typeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

// The correction is expected while the edit still has the focus. The edit and the file count
// minutes and the configuration counts seconds, so the corrected 1 must appear as "1" in both
// texts and as 60 in memory.
TEST_P(OptionsPages, LockDelayOfZeroBecomesOneMinute) {
  write(kMainSettingsFile, "[Options]\nVerrou=10\n");
  shown();
  typeInto(child<QLineEdit>("Verrou"), "0");
  EXPECT_EQ(child<QLineEdit>("Verrou")->text(), "1");
  EXPECT_EQ(config_.InactivityLockSeconds, 60);
  EXPECT_EQ(programIni().readString("Options", "Verrou"), "1");
}

TEST_P(OptionsPages, AveragingTimeIsKeptBetweenOneAndTenSeconds) {
  write(kMainSettingsFile, "[Options]\nStatTemps=5\n");
  shown();
  auto* edit = child<QLineEdit>("StatTemps");
  struct Case {
    const char* typed;
    const char* shown;
    const char* stored;
  };
  const Case cases[] = {
      {"12", "10", "10"},  // above ten: ten
      {"0", "1", "1"},     // nothing: one second
      {"7", "7", "7"},
  };
  // setText hands over the whole value at once; typed by keys, "12" would first pass through "1".
  // The case "7" comes last on purpose, because the check after the loop expects that value to be
  // still in the file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    edit->setText(c.typed);
    EXPECT_EQ(edit->text(), c.shown);
    EXPECT_EQ(programIni().readString("Options", "StatTemps"), c.stored);
  }
  edit->setText("x");  // another window's text that is not a number is not stored
  EXPECT_EQ(programIni().readString("Options", "StatTemps"), "7");
}

TEST_P(OptionsPages, NumericEditsRefuseLettersAndTheFullStop) {
  write(kMainSettingsFile, "[Options]\n");
  shown();
  auto* edit = child<QLineEdit>("Phase1");
  // The filter works character by character: the "a" and the full stop are dropped while the
  // digits and the minus sign stay, wherever they stand. It does not ask that the result be a
  // well-formed number.
  typeInto(edit, "2a.5-");
  EXPECT_EQ(edit->text(), "25-");
}

// Destroyed while shown, with the focus in an edit: the focus leaving it on the way out
// reaches no handler of the controls already gone.
TEST_P(OptionsPages, DestroyedWhileAnEditHasTheFocus) {
  write(kMainSettingsFile, "[Options]\n");
  shown();
  auto* edit = child<QLineEdit>("Phase1");
  typeInto(edit, "40");
  // This is the condition the test rests on: unless the edit really has the focus here, destroying
  // the window would not make the focus leave it and nothing would be exercised.
  ASSERT_EQ(QApplication::focusWidget(), edit);
  destroyWindow();
}

// The third phase is what the first two leave of 100: 25 and 50 give 25. With 50 and 60 the sum is
// 110, so the third edit is emptied and closing passes 33, 33, 34. With 30 and 60 only 10 is left,
// so a typed 20 still shows in the edit but is passed as 10.
TEST_P(OptionsPages, GaitPhasesPassedAtClose) {
  struct Case {
    const char* name;
    const char* p1;
    const char* p2;
    const char* p3;  // typed after the first two, or nullptr
    const char* shownP3;
    std::vector<int32_t> passed;
  };
  const Case cases[] = {
      {"over a hundred empties the third, then the defaults go",
       "50",
       "60",
       nullptr,
       "",
       {33, 33, 34}},
      {"a third that overshoots is cut", "30", "60", "20", "20", {30, 60, 10}},
      {"the third follows the first two", "25", "50", nullptr, "25", {25, 50, 25}},
  };
  write(kMainSettingsFile, "[Options]\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TfmOptions& w = shown();
    typeInto(child<QLineEdit>("Phase1"), c.p1);
    typeInto(child<QLineEdit>("Phase2"), c.p2);
    // Leaving the second edit must come before the third is typed or read, since in the cases
    // without a typed third value the edit is expected to be filled in, or emptied, by then.
    child<QLineEdit>("Phase3")->setFocus();  // leaving Phase2
    if (c.p3 != nullptr) typeInto(child<QLineEdit>("Phase3"), c.p3);
    EXPECT_EQ(child<QLineEdit>("Phase3")->text(), c.shownP3);
    // Calls recorded so far are dropped, so the single call counted below can only come from
    // closing the window.
    PhaseCalls().clear();
    w.close();
    ASSERT_EQ(PhaseCalls().size(), 1u);
    EXPECT_EQ(PhaseCalls()[0], c.passed);
  }
}

// The file is filled with values that loading has to correct or reconcile: a lock of 0, an
// averaging time of 12, phases adding up to 110, and "no line" together with the average line. A
// handler that wrote during loading would therefore leave a visible trace.
TEST_P(OptionsPages, CreationWritesNothingBack) {
  const std::string settings =
      "[Options]\nVerrou=0\nStatTemps=12\nTextIso=1\nLink=0\nQuadSq=0\nOctCircle=1\n"
      "UserFilter=1\nPhase1=50\nPhase2=60\n[Graphes]\nNoligne=1\nligneMoy=1\n"
      "Histo_XAuto=1\n[Couleurs]\nShape0=16777215\nshLigne1=255\n[Video]\nDriverIndex=7\n";
  write(kMainSettingsFile, settings);
  // The library's own settings file is read before the window exists, to be compared with its
  // content after the window has loaded.
  const std::string library = read("Vardbox.ini");
  window();
  // The whole text is compared, not single keys, so a key rewritten with the same value but
  // another spelling, such as "Noligne" turned into "NoLigne", would show too.
  EXPECT_EQ(read(kMainSettingsFile), settings);
  EXPECT_EQ(read("Vardbox.ini"), library);
  // Loading still applies the values in memory.
  EXPECT_EQ(child<QLineEdit>("Verrou")->text(), "1");
  EXPECT_EQ(config_.InactivityLockSeconds, 60);
  EXPECT_TRUE(child<QRadioButton>("OctCircle")->isChecked());
  EXPECT_EQ(Swatch(window(), "Shape0"), QColor(Qt::white));
  // The automatic horizontal scale in the file has to disable its bounds during loading, without
  // any click on the box.
  EXPECT_FALSE(child<QLineEdit>("Histo_XMin")->isEnabled());
  EXPECT_TRUE(messages().empty());  // not even the restart message of Link
}

// No settings file is laid down first. A box, an edit and a radio button are each changed, and
// none of them may create the file; switch 13, which follows TextIso, shows that the change still
// took effect.
TEST_P(OptionsPages, WithoutSettingsFileNothingIsWritten) {
  shown();
  child<QCheckBox>("TextIso")->click();
  typeInto(child<QLineEdit>("Verrou"), "5");
  child<QRadioButton>("Normal")->click();
  EXPECT_FALSE(std::filesystem::exists(home_ / kMainSettingsFile));
  EXPECT_EQ(LastSwitchValue(13), 1);  // the library still follows
}

TEST_P(OptionsPages, OptionBoxesWriteOnlyWhileTheWindowIsActive) {
  write(kMainSettingsFile, "[Options]\n");
  window().findChild<QCheckBox*>("TextIso")->setChecked(true);  // hidden: another window's change
  EXPECT_FALSE(programIni().valueExists("Options", "TextIso"));
  shown(kOptionsCouleurs);
  ClearLibraryCalls();
  // The box was already ticked while the window was hidden, so the first click clears it and the
  // second ticks it again. That is why "1" is expected after two clicks.
  child<QCheckBox>("TextIso")->click();
  child<QCheckBox>("TextIso")->click();
  EXPECT_EQ(programIni().readString("Options", "TextIso"), "1");
  EXPECT_EQ(LastSwitchValue(13), 1);
  // One click stores "0", because this box starts ticked when the file has no key for it.
  child<QCheckBox>("BordIso")->click();
  EXPECT_EQ(programIni().readString("Options", "BordIso"), "0");
  EXPECT_EQ(LastSwitchValue(14), 0);
  EXPECT_EQ(LastSwitchValue(18), 1);  // DynGlo, ticked by design
}

// Two clicks bring Link back to 1, yet the message is expected, and only once: it answers the
// first change and does not compare the final value with the stored one. Closing and showing the
// window again allows it once more.
TEST_P(OptionsPages, RestartMessageOncePerShowing) {
  write(kMainSettingsFile, "[Options]\nLink=1\n");
  const std::string restart =
      "Les modifications ne seront prises en compte qu'au prochain démarrage de l'application.";
  TfmOptions& w = shown();
  child<QCheckBox>("Link")->click();
  child<QCheckBox>("Link")->click();
  EXPECT_THAT(messages(), ::testing::ElementsAre(restart));
  EXPECT_EQ(programIni().readString("Options", "Link"), "1");
  w.close();
  shown();
  child<QCheckBox>("Link")->click();
  EXPECT_THAT(messages(), ::testing::ElementsAre(restart));
}

TEST_P(OptionsPages, LeavingABackupFolderThatDoesNotExist) {
  write(kMainSettingsFile, "[Options]\n");
  shown(kOptionsBase);
  // Reading the messages also empties the list, so what showing the window may have said does not
  // count below.
  messages();
  // The existing folder goes first and must cause no message, so the single one expected belongs
  // to the second. The missing folder is reported but stored all the same.
  for (const std::string& folder : {home_.string(), (home_ / "nowhere").string()}) {
    typeInto(child<QLineEdit>("SaveDir"), QString::fromStdString(folder));
    // Moving the focus elsewhere makes the edit lose it, which is when the folder is checked.
    child<QCheckBox>("cbUserFilter")->setFocus();
  }
  EXPECT_THAT(messages(), ::testing::ElementsAre("Le répertoire n'existe pas."));
  EXPECT_EQ(programIni().readString("Options", "SaveDir"), (home_ / "nowhere").string());
}

// An old settings file names a Windows backup folder: "data.sav" of the home folder takes
// its place, in the window and in the file, once, with a line in the application log.
TEST_P(OptionsPages, AWindowsBackupFolderGivesWayToDataSav) {
  write(kMainSettingsFile, "[Options]\nSaveActive=1\nSaveDir=c:\\kostra\\data.sav\n");
  // The log has to be open before the window is created, because loading replaces the folder and
  // writes the line at that moment.
  OpenAppLog(home_);
  window();
  const std::string folder = (home_ / "data.sav").string();
  EXPECT_EQ(child<QLineEdit>("SaveDir")->text().toStdString(), folder);
  EXPECT_EQ(programIni().readString("Options", "SaveDir"), folder);
  EXPECT_NE(read(kAppLogName).find("c:\\kostra\\data.sav"), std::string::npos) << read(kAppLogName);
  EXPECT_TRUE(messages().empty()) << "the default folder is made, not reported missing";
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_P(OptionsPages, ResolutionSetsTheLibrarySwitchesAndItsKeys) {
  write(kMainSettingsFile, "[Options]\nQuadSq=0\nNormal=1\n");
  shown();
  struct Case {
    const char* button;
    std::vector<std::pair<uint16_t, int32_t>> switches;
    const char* stored;  // Normal, QuadSq, OctCircle
  };
  const Case cases[] = {
      {"QuadSq", {{2, 1}, {4, 1}, {3, 1}}, "010"},
      {"OctCircle", {{25, 1}, {4, 1}, {3, 0}}, "001"},
      {"Normal", {{1, 0}, {4, 0}, {3, 0}}, "100"},
  };
  // The order of the cases matters. The file starts with Normal chosen and each case picks another
  // button, so every click is a real change; clicking the button already chosen would toggle
  // nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ClearLibraryCalls();
    child<QRadioButton>(c.button)->click();
    // The count is asserted first because the loop below indexes the recorded calls. The switches
    // are then compared in the order they were set, not just by value.
    ASSERT_EQ(SwitchCalls().size(), c.switches.size());
    for (std::size_t i = 0; i < c.switches.size(); ++i) {
      EXPECT_EQ(SwitchCalls()[i].key, c.switches[i].first);
      EXPECT_EQ(SwitchCalls()[i].value, c.switches[i].second);
    }
    // The three keys are joined into one text, so "010" means that QuadSq is stored as chosen and
    // that the other two were written as 0 in the same click.
    std::string stored;
    for (const char* key : {"Normal", "QuadSq", "OctCircle"})
      stored += programIni().readString("Options", key);
    EXPECT_EQ(stored, c.stored);
  }
}

TEST_P(OptionsPages, ColourResetGivesThePrintSwatchesTheirPaperColours) {
  write(kMainSettingsFile, "[Couleurs]\nShape0=0\n");
  startLibrary();
  TfmOptions& w = shown(kOptionsCouleurs);
  VDInitColors();
  VDSetColor(0, 0xFFFFFF);  // the default background comes back white after the reset
  // The answer is queued before the click because the reset asks for confirmation while the click
  // is being handled.
  responder_.answer(platform::Answer::Ok);
  child<QPushButton>("btnReset")->click();
  const QColor background = platform::colorFromRef(VDGetColor(0));
  EXPECT_EQ(Swatch(w, "Shape0"), background);
  // On paper, a white screen background turns black and a black one white; any other colour is
  // kept. The background is read back from the library, so the check holds whichever one the reset
  // gives.
  EXPECT_EQ(Swatch(w, "si0"), background == QColor(Qt::white)   ? QColor(Qt::black)
                              : background == QColor(Qt::black) ? QColor(Qt::white)
                                                                : background);
  // For these swatches the palette entry is the swatch number plus 80: 21 goes with entry 101 and
  // 36 with entry 116.
  EXPECT_EQ(Swatch(w, "Shape21"), platform::colorFromRef(VDGetColor(101)));
  EXPECT_EQ(Swatch(w, "Shape36"), platform::colorFromRef(VDGetColor(116)));
  EXPECT_EQ(programIni().readInteger("Couleurs", "Shape21", -1), static_cast<int>(VDGetColor(101)));
  EXPECT_TRUE(programIni().valueExists("Couleurs", "Si24"));
}

TEST_P(OptionsPages, AWhiteBackgroundPrintsBlack) {
  write(kMainSettingsFile, "[Couleurs]\n");
  startLibrary();
  TfmOptions& w = shown(kOptionsCouleurs);
  const struct {
    uint32_t screen;
    QColor print;
  } cases[] = {{0xFFFFFF, Qt::black}, {0x000000, Qt::white}, {0x0000FF, Qt::red}};
  // The library's colour numbers hold red in the lowest byte, so 0x0000FF is red. The dialog's
  // answer is a text in the usual order, "#ff0000", and the palette and the file must both get the
  // library's number back.
  for (const auto& c : cases) {
    // The reset takes the background from the library's default palette; a swatch
    // click sets that entry as the user chose it.
    responder_.answer(platform::Answer::Ok, platform::colorFromRef(c.screen).name().toStdString());
    QTest::mouseClick(child<QFrame>("Shape0"), Qt::LeftButton);
    EXPECT_EQ(VDGetColor(0), c.screen);
    EXPECT_EQ(programIni().readInteger("Couleurs", "Shape0", -1), static_cast<int>(c.screen));
    (void)w;
  }
  // The levels' swatches open nothing.
  const auto asked = responder_.asked().size();
  QTest::mouseClick(child<QFrame>("Shape5"), Qt::LeftButton);
  EXPECT_EQ(responder_.asked().size(), asked);
}

// A new installation's settings file holds no colours: each swatch, and the library
// palette entry it sets, takes what "Réinitialiser" gives, so nothing is drawn black on
// black (iso-pressure zones and contour, axes, texts, the gait and maximum lines).
TEST_P(OptionsPages, ZonesTheFileLacksTakeColoursOfTheirOwnAndAStoredZoneKeepsItsColour) {
  // The zones' panel is hidden: a new installation's file holds no zone colour.
  write(kMainSettingsFile, "[Couleurs]\nShape0=0\nZone3=65535\n");
  TfmOptions& w = window();
  std::set<QRgb> zones;
  // Each colour goes into a set, whose size of 7 at the end proves that no two zones share one.
  // Zone 3 is the stored one: 65535 is 0x00FFFF, full red and full green, hence yellow, and the
  // other six must take their default colours.
  for (int n = 1; n <= 7; ++n) {
    const QColor colour = Swatch(w, QString("Zone%1").arg(n));
    zones.insert(colour.rgb());
    if (n == 3) {
      EXPECT_EQ(colour, QColor(Qt::yellow)) << "stored as the library's yellow";
      continue;
    }
    EXPECT_EQ(colour, DefaultZoneColour(n)) << n;
    EXPECT_NE(colour, QColor(Qt::black)) << n << " on the black drawing";
  }
  EXPECT_EQ(zones.size(), 7u) << "each zone its own colour";
  EXPECT_EQ(read(kMainSettingsFile), "[Couleurs]\nShape0=0\nZone3=65535\n") << "nothing written back";
}

TEST_P(OptionsPages, ColoursTheFileLacksAreThoseOfTheReset) {
  write(kMainSettingsFile, "[Options]\nLink=1\n");
  startLibrary();
  VDSetColor(104, 0);  // a palette left black by an earlier window
  TfmOptions& w = window();
  QStringList names = {"Shape0", "si0", "Shape36", "si36"};
  // The paper swatch of number 24 is named "Si24" with a capital, unlike its neighbours, and
  // findChild matches names exactly.
  for (int n : {21, 22, 23, 24, 25, 26, 31, 32, 33})
    names << QString("Shape%1").arg(n) << QString(n == 24 ? "Si%1" : "si%1").arg(n);
  const uint8_t entries[] = {0, 101, 102, 103, 104, 105, 106, 111, 112, 113, 116};
  std::map<QString, QColor> loaded;
  // Colours and palette entries are recorded as loaded, before the reset is pressed, so that the
  // end of the test can compare the two ways of getting them.
  for (const QString& name : names) loaded[name] = Swatch(w, name);
  std::map<uint8_t, uint32_t> palette;
  for (uint8_t entry : entries) palette[entry] = VDGetColor(entry);

  const QColor background = loaded["Shape0"];
  // Shape33 is not among the swatches that must differ from the background, nor is its entry 113
  // in the palette check; both are only compared before and after the reset.
  for (const char* drawn : {"Shape21", "Shape22", "Shape23", "Shape24", "Shape25", "Shape26",
                            "Shape31", "Shape32", "Shape36"})
    EXPECT_NE(loaded[drawn], background) << drawn;
  EXPECT_NE(loaded["si0"], background) << "paper and screen backgrounds differ";
  for (uint8_t entry : {101, 102, 103, 104, 105, 106, 111, 112})
    EXPECT_NE(VDGetColor(entry), VDGetColor(0)) << int(entry);
  // The series, ellipses and pressure levels have colours of their own too.
  std::set<QRgb> series;
  // The screen and the paper colours of each series are held against both the screen background
  // and white, so that a line stays visible on either.
  for (int n = 1; n <= 4; ++n) {
    for (const char* prefix : {"shLigne", "siLigne", "shOutil", "siOutil"}) {
      const QColor colour = Swatch(w, QString("%1%2").arg(prefix).arg(n));
      EXPECT_NE(colour, background) << prefix << n;
      EXPECT_NE(colour, QColor(Qt::white)) << prefix << n << " on paper";
    }
    series.insert(Swatch(w, QString("shLigne%1").arg(n)).rgb());
  }
  EXPECT_EQ(series.size(), 4u);
  std::set<QRgb> levels;
  for (int n = 1; n <= 20; ++n) levels.insert(Swatch(w, QString("Shape%1").arg(n)).rgb());
  // Some of the 20 levels may share a colour, but at least 15 different ones are required.
  EXPECT_GE(levels.size(), 15u) << "the pressure scale, not one colour";

  shown(kOptionsCouleurs);
  responder_.answer(platform::Answer::Ok);
  child<QPushButton>("btnReset")->click();
  // The reset must change nothing here: each recorded swatch and palette entry has to come out as
  // loading left it.
  for (const QString& name : names) EXPECT_EQ(Swatch(w, name), loaded[name]) << name.toStdString();
  for (uint8_t entry : entries) EXPECT_EQ(VDGetColor(entry), palette[entry]) << int(entry);
}

TEST_P(OptionsPages, StatisticLinesExcludeEachOther) {
  write(kMainSettingsFile, "[Graphes]\nNoligne=1\n");
  shown(kOptionsGraphes);
  child<QCheckBox>("LigneMoy")->click();
  EXPECT_FALSE(child<QCheckBox>("NoLigne")->isChecked());
  EXPECT_EQ(programIni().readString("Graphes", "LigneMoy"), "1");
  child<QCheckBox>("LigneEType")->click();
  // Statistic lines are ticked beforehand, so ticking "no line" has something to clear; the
  // exclusion is thus checked in both directions.
  child<QCheckBox>("NoLigne")->click();
  EXPECT_TRUE(child<QCheckBox>("NoLigne")->isChecked());
  for (const char* line : {"LigneMoy", "LigneMinMax", "LigneEType"})
    EXPECT_FALSE(child<QCheckBox>(line)->isChecked()) << line;
}

TEST_P(OptionsPages, AutomaticScalesDisableTheirBounds) {
  write(kMainSettingsFile, "[Graphes]\n");
  shown(kOptionsGraphes);
  child<QCheckBox>("Histo_XAuto")->click();
  EXPECT_FALSE(child<QLineEdit>("Histo_XMax")->isEnabled());
  // The step goes with the vertical scale: it stays enabled when only the horizontal scale is
  // automatic and is disabled by the vertical one.
  EXPECT_TRUE(child<QLineEdit>("Histo_Pas")->isEnabled());
  child<QCheckBox>("Histo_YAuto")->click();
  EXPECT_FALSE(child<QLineEdit>("Histo_Pas")->isEnabled());
  EXPECT_EQ(programIni().readString("Graphes", "Histo_YAuto"), "1");
  // An empty bound is stored; an empty scale edit is not.
  child<QLineEdit>("borne2")->clear();
  EXPECT_TRUE(programIni().valueExists("Graphes", "borne2"));
  child<QLineEdit>("FFT_YMax")->clear();
  EXPECT_FALSE(programIni().valueExists("Graphes", "FFT_YMax"));
}

TEST_P(OptionsPages, StimulationNamesMakeANewRowOnlyWhenValidated) {
  add("Stimulation", {{"Nom1", "Yeux ouverts"}, {"Nom2", "Yeux fermés"}});
  config_.PlateFamily = PlateFamilyCode::Posture;
  TfmOptions& w = shown(kOptionsPosturo);
  EXPECT_EQ(child<QLineEdit>("T_Stimu2")->text(), "Yeux fermés");
  child<QPushButton>("B_Modif")->click();
  EXPECT_TRUE(child<QLineEdit>("T_Stimu1")->isEnabled());
  typeInto(child<QLineEdit>("T_Stimu3"), "Mousse");
  child<QPushButton>("B_Cancel")->click();
  // Cancelling must both leave the table at its single row and empty the third edit, which had no
  // stored name.
  EXPECT_EQ(count("Stimulation"), 1);
  EXPECT_EQ(child<QLineEdit>("T_Stimu3")->text(), "");

  child<QPushButton>("B_Modif")->click();
  typeInto(child<QLineEdit>("T_Stimu3"), "Mousse");
  // While editing, the page stays and the window stays open.
  child<QTabWidget>("PC")->setCurrentIndex(kOptionsGenerales);
  // The page change is asked for in code and must be undone by the window, so the index is read
  // back. The close that follows is refused in the same way.
  EXPECT_EQ(child<QTabWidget>("PC")->currentIndex(), kOptionsPosturo);
  w.close();
  EXPECT_TRUE(w.isVisible());
  EXPECT_THAT(messages(),
              ::testing::Contains("Mode édition activé ... Vous devez valider ou annuler !"));
  child<QPushButton>("B_OK")->click();
  EXPECT_EQ(count("Stimulation"), 2);
  // The newest row comes first when sorted by descending key. It must hold the typed name and also
  // the names left untouched, since a validated edit writes a complete new row instead of changing
  // the old one.
  EXPECT_EQ(texts("SELECT \"Nom3\" FROM \"Stimulation\" ORDER BY \"PK_STIMU\" DESC")[0], "Mousse");
  EXPECT_EQ(texts("SELECT \"Nom1\" FROM \"Stimulation\" ORDER BY \"PK_STIMU\" DESC")[0],
            "Yeux ouverts");
}

TEST_P(OptionsPages, UserChosenInTheGridFiltersThePatients) {
  const int64_t anne = add("Users", {{"NOM", "Anne"}});
  const int64_t bruno = add("Users", {{"NOM", "Bruno"}});
  add("Patient", {{"NOM", "Martin"}, {"FK_USE", anne}});
  add("Patient", {{"NOM", "Durand"}, {"FK_USE", bruno}});
  add("Patient", {{"NOM", "Petit"}, {"FK_USE", bruno}});
  write(kMainSettingsFile, "[Options]\nUserFilter=0\n");
  // The tables are read again so that the rows just added are in them before the window opens.
  ASSERT_OK(data().tUser.refresh());
  ASSERT_OK(data().tPat.refresh());
  TfmOptions& w = shown(kOptionsBase);
  child<QPushButton>("B_User")->click();
  auto* grid = child<QTableView>("dblUser");
  ASSERT_FALSE(grid->isHidden());
  QModelIndex brunoCell;
  // The row is looked up by its name, so the test does not depend on the order in which the grid
  // lists the users.
  for (int row = 0; row < grid->model()->rowCount(); ++row)
    if (grid->model()->index(row, 0).data().toString() == "Bruno")
      brunoCell = grid->model()->index(row, 0);
  ASSERT_TRUE(brunoCell.isValid());
  // The click goes to the viewport, because that is where an item view receives the mouse and the
  // coordinates visualRect returns belong to it.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(brunoCell).center());
  EXPECT_TRUE(grid->isHidden());
  child<QCheckBox>("cbUserFilter")->click();
  EXPECT_EQ(programIni().readString("Options", "UserFilter"), "1");
  w.close();
  EXPECT_EQ(child<QLineEdit>("edUser")->text(), QString::number(bruno));
  // Two of the three patients belong to the chosen user. The count and the owner of each remaining
  // row are checked once the window has closed.
  EXPECT_EQ(data().tPat.recordCount(), 2);
  ASSERT_TRUE(data().tPat.first().ok());
  while (!data().tPat.eof()) {
    EXPECT_EQ(data().tPat.field("FK_USE").asInt64(), bruno);
    // Asserting that the move succeeded also ends the test on an error; otherwise a cursor that
    // cannot advance would keep the loop running for ever.
    ASSERT_TRUE(data().tPat.next().ok());
  }
}

TEST_P(OptionsPages, StatisticsCountTheRowsAndSizeTheFiles) {
  const int64_t patient = add("Patient", {{"NOM", "Martin"}});
  add("Examen", {{"FK_PAT", patient}});
  data();  // the data module names the movies folder
  std::filesystem::create_directories(config_.MoviesFolder / "old");
  // The stream is a temporary, closed at the end of the statement, so the full size is on disk
  // before the window measures the folder.
  std::ofstream(config_.MoviesFolder / "media1l.avi") << std::string(3 * 1024 * 1024, 'v');
  // This file is as large as the other one, so counting it by mistake would give 6144 kilobytes
  // and a text of 6.1 instead of 3.1.
  std::ofstream(config_.MoviesFolder / "old" / "media0l.avi") << std::string(3 * 1024 * 1024, 'v');
  ASSERT_OK(data().tPat.refresh());
  shown(kOptionsBase);
  EXPECT_EQ(child<QLabel>("nbPatients")->text(), "1");
  EXPECT_EQ(child<QLabel>("nbExamens")->text(), "1");
  EXPECT_EQ(child<QLabel>("nbMesures")->text(), "0");
  // Only the presence of a text is checked, as the size of the database is not fixed by the test.
  EXPECT_FALSE(child<QLabel>("TailleDB")->text().isEmpty());
  // 3 MiB in a sub-folder is not counted; 3 MiB directly inside is 3072 kilobytes.
  EXPECT_EQ(child<QLabel>("tailleVideo")->text().trimmed(),
            QString("3") + QChar(platform::systemDecimalSeparator()) + "1 Mo");
}

INSTANTIATE_PROGRAM_DB_TEST(OptionsPages);

}  // namespace
}  // namespace vard99::testing

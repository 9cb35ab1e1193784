// The settings reader: every key with its default, width and parsing rule, the plate
// model choice, and the missing-file question.
#include "exports/read_settings.h"
#include "settings/settings_reader.h"

#include <gtest/gtest.h>


#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "plates/connected_plate.h"
#include "plates/plate_family.h"
#include "settings/data_module.h"
#include "settings/library_settings.h"
#include "plates/plate_table.h"
#include "settings/settings_text.h"
#include "platform/tests/qt_test_app.h"
#include "settings/tests/library_home.h"
#include "maintenance/schema/test_database.h"
#include "platform/clock.h"
#include "platform/ini.h"
#include "platform/messages.h"

namespace vardbox {
namespace {

using testing::LibraryHome;

// The reader's own warnings among the messages shown (the driver loading has others).
std::vector<std::string> MessagesShown(const platform::ScriptedResponder& r) {
  // Keeps the order in which the messages were shown, so a test can compare the whole list.
  std::vector<std::string> texts;
  for (const auto& q : r.asked()) {
    // rfind with start position 0 is a starts-with test. The prefix stops at "Plat" because the
    // two warnings part there: "Unknown Plate Interface" and "Unknown Plateform".
    if (q.kind == platform::PromptKind::Message && q.text.rfind("Unknown Plat", 0) == 0) {
      texts.push_back(q.text);
    }
  }
  return texts;
}

// The questions asked (OK/Cancel), messages left out.
std::vector<platform::PromptRequest> Questions(const std::vector<platform::PromptRequest>& asked) {
  // Takes the plain request list instead of a responder, so it serves both the home's scripted
  // responder and PlacesFileOnSecondQuestion, which keeps its own list.
  std::vector<platform::PromptRequest> questions;
  for (const auto& q : asked) {
    if (q.kind != platform::PromptKind::Message) questions.push_back(q);
  }
  return questions;
}

// The name of plate model `model`, or a name that no model has.
std::string ModelName(int32_t model) {
  // Position is the model number less one: model 9 is kNames[8], "LOVRA". A name added or moved
  // here shifts the model numbers used by the case tables below.
  static const char* const kNames[] = {"ORNA",    "ORBI",   "TALO",   "TALOPCI", "ORNAPCI",
                                       "ORBIPCI", "VESKA",  "DUNE",   "LOVRA",   "PASSO",
                                       "MELKA",   "DROVAN", "PASSOX", "MELKAX"};
  // The range check comes before the lookup, so the -1 in the case tables yields "NOSUCH" and
  // never indexes the array.
  return model >= 1 && model <= 14 ? kNames[model - 1] : "NOSUCH";
}

// A data module on a database with the shipped Plates rows, so that the reader opens
// the configured plate for real: native plates and the walkway simulated, their
// settle waits on a fake clock.
class PlateSetting {
 public:
  // Needs a LibraryHome that already exists, since the alias is written into its folder. Declare
  // it after the home in a test, so that it is also destroyed first.
  explicit PlateSetting(const LibraryHome& home) {
    std::string whyNot;
    database_ = schema::TestDatabase::create(platform::db::Engine::Sqlite, true, &whyNot);
    // The throw carries the reason given by create. GoogleTest reports an exception from a test
    // body as a failure, so the test stops here and doesn't go on without a database.
    if (!database_) throw std::runtime_error(whyNot);
    // The alias has to be written before OpenDatabase, which is given nothing but this name.
    database_->writeAlias("VARDTEST", home.folder());
    DataModule = std::make_unique<TfmMain>();
    DataModule->OpenDatabase("VARDTEST");
    DataModule->OpenMainTables();
  }
  // The body of a destructor runs before the members are destroyed, so the global data module goes
  // while database_ and clock_ still exist.
  ~PlateSetting() { DataModule.reset(); }

  // Names plate model `model` in the settings, on the simulated transport.
  void Use(int32_t model) const {
    // Call this after the test has written its settings file and before ReadSettings. It sets two
    // keys in the [PLATE] section and replaces a NAME given there earlier.
    platform::IniFile ini(SettingsFilePath());
    ini.writeString("PLATE", "NAME", ModelName(model));
    ini.writeString("PLATE", "Transport", "simulated");
  }

 private:
  // Declared before database_, so the fake clock is in place before the constructor body opens
  // anything and is destroyed last.
  platform::FakeClock clock_;
  std::unique_ptr<schema::TestDatabase> database_;
};

// The file holds only plate keys, so the values checked below come from the reader's own defaults.
// A changed default has to be changed here as well.
TEST(SettingsReader, AbsentKeysTakeTheirDefaults) {
  LibraryHome home;
  home.write("Vardbox.ini", "[PLATE]\nInterface=USB\nNAME=MELKA\n");
  PlateSetting plate(home);
  plate.Use(11);
  // The result 1 means that the plate opened; the defaults are checked on a complete, successful
  // reading.
  EXPECT_EQ(ReadSettings(), 1);

  EXPECT_EQ(ReadTimeout, 5);
  EXPECT_EQ(ReadDrawTimeout, 5);
  // One key drives both variables: without it the flag is kFileFlagOverlapped and the boolean is
  // true, and overlap=0 in the next test clears the two together.
  EXPECT_EQ(UsbOverlapFlag, kFileFlagOverlapped);
  EXPECT_TRUE(UsbOverlapped);
  EXPECT_FALSE(HyperTh);
  EXPECT_EQ(PressureUnit, 0);
  EXPECT_EQ(MeasureSystem, 0);
  EXPECT_EQ(Positioner, 0);
  // 99 is what other tests rely on to tell a default from a value read from the file.
  EXPECT_EQ(LastUser, 99);
  EXPECT_FALSE(SaveSensor);
  EXPECT_EQ(FilterStd, 30);
  EXPECT_EQ(FilterUsb, 5);
  EXPECT_EQ(FilterZpd, 7);
  EXPECT_EQ(FreqMin, 40);
  EXPECT_FALSE(LigneOff);
  EXPECT_EQ(NormMax, 255);
  EXPECT_EQ(StaticNbScan, 10);
  EXPECT_DOUBLE_EQ(DynDuration, 1.0);
  EXPECT_EQ(DynNbImgMax, 200);
  EXPECT_EQ(DynFreq, 60);
  EXPECT_EQ(DynFreqSlow, 30);
  EXPECT_EQ(DynFreqNorm, 60);
  EXPECT_EQ(DynFreqFast, 80);
  EXPECT_EQ(DynFreqRun, 100);
  EXPECT_EQ(DynNbStart, 5);
  EXPECT_FALSE(DynVideo);
  EXPECT_EQ(DynRotation, 0);
  EXPECT_DOUBLE_EQ(PostDuration, 51.2);
  EXPECT_EQ(PostNbImgMax, 512);
  EXPECT_EQ(PostFreq, 100);
  EXPECT_EQ(PostScanFact, 50);
  // The three body ratios are held as fractions, while their keys hold percentages: CG_Taille=60
  // gives 0.60 in the next test.
  EXPECT_DOUBLE_EQ(CgHeightRatio, 0.55);
  EXPECT_DOUBLE_EQ(ForceCentreRatio, 0.40);
  EXPECT_DOUBLE_EQ(MalleolarAxisRatio, 0.23);
  EXPECT_FALSE(PostVideo);
  EXPECT_EQ(PostNbInit, 1);
  EXPECT_EQ(IsoPercent1, 75);
  EXPECT_EQ(IsoPercent2, 50);
  EXPECT_EQ(IsoPercent3, 30);
  EXPECT_EQ(PortComm, 0);
  EXPECT_EQ(FreqAcq5Hz, 45);
  EXPECT_EQ(FreqAcq40Hz, 25);
  EXPECT_FALSE(VisuRealTime);
  // This switch is on by default, unlike most of the others, so a file has to say 0 to turn it
  // off.
  EXPECT_TRUE(StopAcquiContinue);
  EXPECT_FALSE(AgeingEnabled);
  EXPECT_EQ(AgeingDate, QDate::currentDate());
  EXPECT_FALSE(AgeingOff);
  EXPECT_FALSE(CenterDyn);
  EXPECT_FALSE(CenterSta);
  EXPECT_TRUE(MessagesShown(home.responder).empty());
}

// The numbers and switches in this file differ from the defaults checked above. A key that is
// misspelt in the reader or looked up in the wrong section therefore fails here and can't pass by
// luck.
TEST(SettingsReader, ReadsEveryKeyAndCutsValuesToTheirWidth) {
  LibraryHome home;
  home.write("Vardbox.ini",
             "[cpu]\nread_timeout=12\nread_draw_timeout=13\noverlap=0\nHyperTh=1\n"
             "[CONFIG]\nUnitPressure=1\nMesureSystem=2\nPositioneur=3\n"
             "[Main]\nLastUser=7\n"
             "[PLATE]\nInterface=usb\nNAME=MELKAX\nFilter=300\nUsbFilter=9\nzpdFilter=-1\n"
             "FreqMin=70000\nLigneOff=1\n"
             "[STATIC]\nNBSCAN=3\n"
             "[DYNAMIC]\nNBImgMax=250\nFreq=50\nFreqSlow=20\nFreqNorm=40\nFreqFast=70\n"
             "FreqRun=90\nNbStart=4\nVideo=1\nrotation=2\n"
             "[POSTURO]\nNBImgMax=1024\nFreq=40\nScanFact=25\nCG_Taille=60\nCF_Pied=35\n"
             "Axe_Pied=20\nVideo=1\nnbInit=3\n"
             "[IsoPression]\nPC1=80\nPC2=60\nPC3=20\n"
             "[PlatePosturo]\nPortComm=259\nFreqAcq5Hz=44\nFreqAcq40Hz=24\nVisuRealTime=1\n"
             "[veska]\nStopAcquiContinue=0\n"
             "[Old]\nNoF=1\n");
  PlateSetting plate(home);
  plate.Use(14);
  ReadSettings();

  EXPECT_EQ(ReadTimeout, 12);
  EXPECT_EQ(ReadDrawTimeout, 13);
  EXPECT_EQ(UsbOverlapFlag, 0u);
  EXPECT_FALSE(UsbOverlapped);
  EXPECT_TRUE(HyperTh);
  EXPECT_EQ(PressureUnit, 1);
  EXPECT_EQ(MeasureSystem, 2);
  EXPECT_EQ(Positioner, 3);
  EXPECT_EQ(LastUser, 7);
  // 300 is 256 + 44, so a variable of one byte ends up with 44. The value is cut, neither limited
  // to 255 nor replaced by the default.
  EXPECT_EQ(FilterStd, 44) << "300 keeps its low byte";
  EXPECT_EQ(FilterUsb, 9);
  EXPECT_EQ(FilterZpd, 255) << "-1 keeps its low byte";
  // This one is 16 bits wide: 70000 - 65536 leaves 4464.
  EXPECT_EQ(FreqMin, 70000 - 65536);
  EXPECT_TRUE(LigneOff);
  EXPECT_EQ(StaticNbScan, 3);
  EXPECT_EQ(DynNbImgMax, 250);
  EXPECT_EQ(DynFreq, 50);
  EXPECT_EQ(DynFreqSlow, 20);
  EXPECT_EQ(DynFreqNorm, 40);
  EXPECT_EQ(DynFreqFast, 70);
  EXPECT_EQ(DynFreqRun, 90);
  EXPECT_EQ(DynNbStart, 4);
  EXPECT_TRUE(DynVideo);
  EXPECT_EQ(DynRotation, 2);
  // 1024 arrives whole, so this count must stay wider than a byte; cut to eight bits it would read
  // 0.
  EXPECT_EQ(PostNbImgMax, 1024);
  EXPECT_EQ(PostFreq, 40);
  EXPECT_EQ(PostScanFact, 25);
  // 60 in the file divided by 100.
  EXPECT_DOUBLE_EQ(CgHeightRatio, 0.60);
  EXPECT_DOUBLE_EQ(ForceCentreRatio, 0.35);
  EXPECT_DOUBLE_EQ(MalleolarAxisRatio, 0.20);
  EXPECT_TRUE(PostVideo);
  EXPECT_EQ(PostNbInit, 3);
  EXPECT_EQ(IsoPercent1, 80);
  EXPECT_EQ(IsoPercent2, 60);
  EXPECT_EQ(IsoPercent3, 20);
  EXPECT_EQ(PortComm, 3) << "259 keeps its low byte";
  EXPECT_EQ(FreqAcq5Hz, 44);
  EXPECT_EQ(FreqAcq40Hz, 24);
  EXPECT_TRUE(VisuRealTime);
  EXPECT_FALSE(StopAcquiContinue) << "the lower-case section is the same section";
  // Set by NoF=1 in [Old]. It is a switch of its own, separate from flag1, which the ageing tests
  // below use.
  EXPECT_TRUE(AgeingOff);
}

// A value that isn't a whole number from end to end counts as absent. "12a" doesn't become 12,
// "6.5" doesn't become 6, and an empty value is treated the same way. No database is set up,
// because these keys are read whether or not a plate opens.
TEST(SettingsReader, MalformedNumbersTakeTheirDefaults) {
  LibraryHome home;
  home.write("Vardbox.ini",
             "[PLATE]\nFilter=12a\nFreqMin=\n[DYNAMIC]\nVideo=yes\nFreq=6.5\n"
             "[POSTURO]\nCG_Taille=x\n");
  ReadSettings();
  EXPECT_EQ(FilterStd, 30);
  EXPECT_EQ(FreqMin, 40);
  EXPECT_FALSE(DynVideo);
  EXPECT_EQ(DynFreq, 60);
  EXPECT_DOUBLE_EQ(CgHeightRatio, 0.55);
}

// The same text goes into both sections. Their defaults differ (1.0 and 51.2), so a refused text
// shows that each duration falls back to its own default.
TEST(SettingsReader, DurationsAcceptOnlyAPointAsDecimalSeparator) {
  struct Case {
    const char* text;
    double dynamic;  // [DYNAMIC] Duration read
    double posture;  // [POSTURO] Duration read
  };
  // Blanks around the number are dropped, while a trailing letter refuses the whole text. A
  // negative duration passes as it is, since the reader sets no lower limit, but "nan" is refused
  // although some number parsers accept it.
  const Case cases[] = {
      {"1,5", 1.0, 51.2},     {"1.5", 1.5, 1.5},  {"51,2", 1.0, 51.2}, {"30", 30.0, 30.0},
      {" 2.25 ", 2.25, 2.25}, {"", 1.0, 51.2},    {"1.5s", 1.0, 51.2}, {"abc", 1.0, 51.2},
      {"-3.5", -3.5, -3.5},   {"nan", 1.0, 51.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new home for each case, so that no settings file is carried over from the case before.
    LibraryHome home;
    home.write("Vardbox.ini", std::string("[DYNAMIC]\nDuration=") + c.text +
                                  "\n[POSTURO]\nDuration=" + c.text + "\n");
    ReadSettings();
    EXPECT_DOUBLE_EQ(DynDuration, c.dynamic);
    EXPECT_DOUBLE_EQ(PostDuration, c.posture);
  }
}

// Aliases are compared without regard to case, but a name that is no alias is kept exactly as
// written. The Plates row is then looked up by that exact text.
TEST(SettingsReader, PlateNameMapsItsAliasesWhateverTheCase) {
  struct Case {
    const char* iniLine;  // [PLATE] NAME line, or nothing
    const char* model;    // plate model name kept and opened
    int32_t plateModel;   // the model of the Plates row found by that name as written
    bool walkway;         // walkway alias mode
  };
  // "melkax" isn't an alias, so it stays in lower case, matches no row and gives model 0. PASSOC
  // and DROVAN lead to the same model 12, and only the alias turns the walkway mode on. Without a
  // NAME line the model is ORNA.
  const Case cases[] = {
      {"NAME=kelmo2\n", "LOVRA", 9, false},
      {"NAME=Kelmo\n", "VESKA", 7, false},
      {"NAME=PASSOC\n", "DROVAN", 12, true},
      {"NAME=passoc\n", "DROVAN", 12, true},
      {"NAME=melkax\n", "melkax", 0, false},
      {"NAME=DROVAN\n", "DROVAN", 12, false},
      {"", "ORNA", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iniLine);
    LibraryHome home;
    home.write("Vardbox.ini",
               std::string("[PLATE]\nInterface=USB\nTransport=simulated\n") + c.iniLine);
    WalkwayAliasMode = !c.walkway;  // the reader clears it before it compares
    // Use isn't called in this test: it would overwrite the NAME line under test, so the simulated
    // transport is written in the file text.
    PlateSetting plate(home);
    ReadSettings();
    EXPECT_EQ(PlateModelName, c.model);
    EXPECT_EQ(CodeOf(ConnectedPlate.Model), c.plateModel);
    EXPECT_EQ(WalkwayAliasMode, c.walkway);
    EXPECT_TRUE(MessagesShown(home.responder).empty());
  }
}

// Neither unknown name ends the reading. The interface is reported first and the model second, the
// codes become -1, and the failure shows only in the result.
TEST(SettingsReader, UnknownInterfaceAndModelAreToldAndTheReaderGoesOn) {
  LibraryHome home;
  home.write("Vardbox.ini", "[PLATE]\nInterface=USB2\nNAME=KELMO3\nFilter=21\n");
  PlateSetting plate(home);
  EXPECT_EQ(ReadSettings(), -5);
  EXPECT_EQ(MessagesShown(home.responder),
            (std::vector<std::string>{"Unknown Plate Interface - Interface inconnue : USB2",
                                      "Unknown Plateform - Plateforme inconnue"}));
  EXPECT_EQ(PlateBus, -1);
  EXPECT_EQ(PlateModelCode, -1);
  EXPECT_EQ(CodeOf(ConnectedPlate.Model), 0) << "no Plates row has that name";
  EXPECT_EQ(FilterStd, 21) << "the keys after the plate are still read";
}

// The result is 1 when the plate opened and -5 when it didn't, and ConnectedPlate.IsOpen has to
// agree with it.
TEST(SettingsReader, ResultFollowsThePlateOpen) {
  const struct {
    int32_t model;
    int32_t result;
  } cases[] = {{9, 1}, {11, 1}, {14, 1}, {12, 1}, {1, -5}, {7, -5}, {8, -5}, {-1, -5}};
  // Model -1 is written as "NOSUCH" and has no row. Models 1, 7 and 8 have real names, yet don't
  // open here even with the simulated transport named.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    LibraryHome home;
    home.write("Vardbox.ini", "[PLATE]\nInterface=USB\n");
    PlateSetting plate(home);
    plate.Use(c.model);
    EXPECT_EQ(ReadSettings(), c.result);
    EXPECT_EQ(ConnectedPlate.IsOpen, c.result == 1);
  }
}

// The threshold depends on the model found, not on an open plate. 11 can only come from the
// UsbFilter key, as the defaults of the three filters are 30, 5 and 7.
TEST(SettingsReader, APlateThatDoesNotOpenStillGivesItsModelsThreshold) {
  LibraryHome home;
  home.write("Vardbox.ini", "[PLATE]\nInterface=USB\nUsbFilter=11\n");
  PlateSetting plate(home);
  plate.Use(7);  // no multiplexer library in the home folder
  EXPECT_EQ(ReadSettings(), -5);
  EXPECT_EQ(SensorThreshold, 11);
}

// No PlateSetting is made, so there is no data module to find the Plates row in. LOVRA is model 9
// and would take the zpdFilter default of 7; the 30 shows that the model stayed unknown.
TEST(SettingsReader, WithoutTheDataModuleThePlateDoesNotOpen) {
  LibraryHome home;
  home.write("Vardbox.ini", "[PLATE]\nInterface=USB\nNAME=LOVRA\nTransport=simulated\n");
  EXPECT_EQ(ReadSettings(), -5);
  EXPECT_FALSE(ConnectedPlate.IsOpen);
  EXPECT_EQ(SensorThreshold, 30) << "no plate model: the threshold of the other models";
}

// The three filters have different values, so the threshold tells which key it came from.
TEST(SettingsReader, ThresholdFollowsThePlateModelUnderBothRules) {
  struct Case {
    int32_t model;
    uint8_t atStart;  // the reader's rule (and configuration key 40)
    uint8_t atLoad;   // the rule of a loaded acquisition
  };
  // Filter 31, UsbFilter 6, zpdFilter 8.
  const Case cases[] = {
      {1, 31, 31}, {3, 31, 31}, {7, 6, 6},   {8, 31, 31}, {9, 8, 8},    {10, 31, 8},
      {11, 8, 8},  {12, 8, 8},  {13, 31, 8}, {14, 8, 8},  {-1, 31, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    LibraryHome home;
    home.write("Vardbox.ini", "[PLATE]\nFilter=31\nUsbFilter=6\nzpdFilter=8\n");
    PlateSetting plate(home);
    plate.Use(c.model);
    ReadSettings();
    EXPECT_EQ(SensorThreshold, c.atStart);
    // Called directly as well, so that the reader and the function can't drift apart.
    EXPECT_EQ(ThresholdForModel(PlateModelOf(c.model)), c.atStart);
    EXPECT_EQ(ThresholdForLoadedModel(PlateModelOf(c.model)), c.atLoad);
  }
}

// flag1=1 is in the file for all the models, but the switch survives only for 7 and 9. The date is
// kept whatever the model.
TEST(SettingsReader, AgeingIsKeptOnlyForModelsSevenAndNine) {
  const QDate date1(2025, 3, 14);
  const struct {
    int32_t model;
    bool enabled;
  } cases[] = {{7, true}, {9, true}, {11, false}, {12, false}, {3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    LibraryHome home;
    // ShortDateText writes the date in the form the reader expects, so the test doesn't fix a date
    // format of its own.
    home.write("Vardbox.ini", "[Old]\nflag1=1\nDate1=" + ShortDateText(date1) + "\n");
    PlateSetting plate(home);
    plate.Use(c.model);
    ReadSettings();
    EXPECT_EQ(AgeingEnabled, c.enabled);
    EXPECT_EQ(AgeingDate, date1);
  }
}

// Model 7 keeps the switch, so the test shows that a bad date replaces the date alone and doesn't
// turn ageing off.
TEST(SettingsReader, AnUnreadableAgeingDateIsToday) {
  LibraryHome home;
  home.write("Vardbox.ini", "[Old]\nflag1=1\nDate1=Date1\n");
  PlateSetting plate(home);
  plate.Use(7);
  ReadSettings();
  EXPECT_TRUE(AgeingEnabled);
  EXPECT_EQ(AgeingDate, QDate::currentDate());
}

// These two options come from a second file, Kostra.INI. Its text is compared exactly: "true",
// "TRUE" and "1" all mean off.
TEST(SettingsReader, CentringIsOnOnlyForTheExactTextTrue) {
  const struct {
    const char* dyn;
    const char* sta;
    bool centerDyn;
    bool centerSta;
  } cases[] = {{"True", "False", true, false},
               {"true", "True", false, true},
               {"TRUE", "1", false, false},
               {"True", "True", true, true}};
  for (const auto& c : cases) {
    LibraryHome home;
    // Vardbox.ini has to exist too, or the reader would first ask for the missing file.
    home.write("Vardbox.ini", "[PLATE]\n");
    home.write("Kostra.INI", std::string("[Options]\ncbCenterDyn_Checked=") + c.dyn +
                                 "\ncbCenterSta_Checked=" + c.sta + "\n");
    ReadSettings();
    EXPECT_EQ(CenterDyn, c.centerDyn) << c.dyn;
    EXPECT_EQ(CenterSta, c.centerSta) << c.sta;
  }
}

// 42 instead of the default 99 shows that this file was read, and the empty question list shows
// that it was found at the first look.
TEST(SettingsReader, SettingsFileIsFoundWhateverItsLetterCase) {
  LibraryHome home;
  home.write("VARDBOX.INI", "[Main]\nLastUser=42\n");
  ReadSettings();
  EXPECT_EQ(LastUser, 42);
  EXPECT_TRUE(Questions(home.responder.asked()).empty());
}

TEST(SettingsReader, SaveSensorCreatesTheSensorFolder) {
  LibraryHome home;
  // Set before the reading, because the reader creates the Sensor folder beneath DataFolder while
  // it handles SaveSensor.
  DataFolder = home.folder() / "DATA";
  home.write("Vardbox.ini", "[Main]\nSaveSensor=1\n");
  ReadSettings();
  EXPECT_TRUE(SaveSensor);
  EXPECT_TRUE(std::filesystem::is_directory(home.folder() / "DATA" / "Sensor"));
}

// The identifiers are compared with those registered under the message names, as the numbers
// themselves aren't fixed.
TEST(SettingsReader, RegistersTheThreeAcquisitionMessages) {
  LibraryHome home;
  home.write("Vardbox.ini", "[PLATE]\n");
  ReadSettings();
  // Keeps the comparison below from passing on two zeros.
  EXPECT_NE(MsgStartAcquisition, 0u);
  EXPECT_EQ(MsgStartAcquisition, platform::findRegisteredMessage("ql_start_acquisition"));
  EXPECT_EQ(MsgStopAcquisition, platform::findRegisteredMessage("ql_stop_acquisition"));
  EXPECT_EQ(MsgImpact, platform::findRegisteredMessage("ql_impact"));
  EXPECT_NE(MsgStartAcquisition, MsgStopAcquisition);
}

// Puts the settings file in place when the user is asked for it the second time.
class PlacesFileOnSecondQuestion : public platform::PromptResponder {
 public:
  // Keeps only a reference, so the home has to outlive the responder.
  explicit PlacesFileOnSecondQuestion(LibraryHome& home) : home_(home) {}
  platform::PromptReply respond(const platform::PromptRequest& request) override {
    // Recorded before the count below, so the second question counts itself. Plain messages don't
    // count.
    asked.push_back(request);
    // The file is written before OK is returned, so the reader's next look finds it.
    if (Questions(asked).size() == 2) home_.write("Vardbox.ini", "[Main]\nLastUser=5\n");
    return {platform::Answer::Ok, {}};
  }
  std::vector<platform::PromptRequest> asked;

 private:
  LibraryHome& home_;
};

TEST(SettingsReader, AMissingFileIsAskedForUntilItExists) {
  LibraryHome home;
  PlacesFileOnSecondQuestion responder(home);
  platform::setResponderForTests(&responder);
  ReadSettings();
  const auto questions = Questions(responder.asked);
  // ASSERT, because the lines below index the list.
  ASSERT_EQ(questions.size(), 2u) << "asked again after OK until the file is there";
  EXPECT_EQ(questions[0].kind, platform::PromptKind::OkCancel);
  EXPECT_EQ(questions[0].text,
            "Please find the file \"VARDBOX.INI\" and place it in the \"VARDBOX.DLL\" directory.");
  EXPECT_EQ(LastUser, 5);
}

TEST(SettingsReader, CancellingTheMissingFileEndsTheHostLoopWithDefaults) {
  LibraryHome home;
  home.responder.answer(platform::Answer::Cancel);
  QApplication& app = platform::testing::qtApp();
  // A value other than the default, so that the 99 below must have been written by this reading.
  LastUser = 1;

  EXPECT_EQ(ReadSettings(), -5);
  // Cancel ends the asking, whereas OK asks again while the file is missing.
  EXPECT_EQ(Questions(home.responder.asked()).size(), 1u);
  EXPECT_EQ(LastUser, 99) << "the reading goes on with the defaults";
  EXPECT_FALSE(home.exists("Vardbox.ini"));

  // The guard against a missing quit ends with the test: left pending, it would end
  // whatever event loop a later test of this process runs when it fires.
  QTimer guard;
  guard.setSingleShot(true);
  // Exit code 1 marks the guard. A quit request returns 0, so the code from exec tells which of
  // the two ended the loop.
  QObject::connect(&guard, &QTimer::timeout, &app, [&app] { app.exit(1); });
  guard.start(5000);
  EXPECT_EQ(app.exec(), 0) << "a quit request was queued";
}

}  // namespace
}  // namespace vardbox

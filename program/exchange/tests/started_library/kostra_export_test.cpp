// The automatic export of the measurement just recorded, driven by "exportcfg.xml", on
// the started library and both engines.
#include "exchange/kostra_export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <iterator>

#include "measurements/t_mesures.h"
#include "platform/clock.h"
#include "platform/ini.h"
#include "platform/local_bus.h"
#include "shell/app_log.h"
#include "shell/library_switches.h"
#include "shell/tests/started_library/started_library_fixture.h"
#include "vardbox.h"

namespace vard99::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

constexpr const char* kStamp = "093005";  // the measurement's time, 09:30:05

// An item of the configuration.
std::string Item(const std::string& name, const std::string& enable = "1",
                 const std::string& children = "<file_ext>bmp</file_ext>") {
  // The defaults give an enabled bmp item. Empty children leave out the extension too, which the
  // first test uses.
  return "<item name=\"" + name + "\" enable=\"" + enable + "\">" + children + "</item>";
}

// The tests share one path: Recorded fills the database and loads slot 1, WriteConfig writes the
// document into the program folder, and an exporter made by Exporter reads it when one of its
// export methods runs. Files then lists what came out. Recorded has to come before Exporter, which
// needs model_. Each test runs once per database engine.
class KostraExport : public StartedLibraryTest {
 protected:
  void SetUp() override {
    StartedLibraryTest::SetUp();
    // A skip or a fatal failure in the base only leaves the base's SetUp, so it has to be looked
    // at here before its configuration is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // Fixed here because the exam date in the patient file is compared as text, 14/03/2026.
    config_.ShortDateFormat = "dd/mm/yyyy";
    destination_ = config_.ProgramFolder / "export";
    fs::create_directories(destination_);
  }

  // Records a measurement of the type, writes its rows and makes it the current slot.
  void Recorded(uint8_t type, char kind, const Fields& patient = {}) {
    StartLibrary();
    // The recording's type and the row's kind are separate: a walkway test can record a static
    // image and store it as 'T'. The key joins them, since the row and the loaded slot must both
    // refer to this recording.
    const int32_t key = Record(type);
    ASSERT_GE(key, 1);
    Select(AddMeasure(kind, key, patient));
    model_ = std::make_unique<TMesures>(&box_, data(), config_);
    ASSERT_EQ(model_->LoadSlot(1, key), kSlotLoaded);
    model_->CurrentSlot = 1;
  }
  void WriteConfig(const std::string& items, const std::string& configuration = "") {
    // The destination is read from destination_ at this moment, so a test that wants another one
    // changes the field first. The second parameter goes inside the configuration element, beside
    // the destination: delete, file_struct and notify belong there, not among the items.
    std::ofstream(config_.ProgramFolder / kExportConfigFile, std::ios::binary)
        << "<?xml version=\"1.0\"?>\n<export><configuration><destination_path>"
        << destination_.string() << "</destination_path>" << configuration << "</configuration>"
        << items << "</export>\n";
  }
  TKostraExport Exporter() { return TKostraExport(data(), *model_, config_); }

  // Files below `folder`, relative to it.
  static std::vector<std::string> Files(const fs::path& folder) {
    std::vector<std::string> names;
    // The iterator lists links to folders but does not enter them, so files behind a link stay out
    // of the list.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
    // Sorting lets ElementsAre name the files in a fixed order. It goes by bytes, so a dot comes
    // before an underscore and capitals come before it too: _TRKL_MAT stands ahead of _TRK_car.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path destination_;
  std::unique_ptr<TMesures> model_;
};

TEST_P(KostraExport, StaticItemsOfTheirKindAreWrittenAtTheirSize) {
  Recorded(kStatic, 'S', {{"SEXE", ""}, {"POIDS", "61"}});
  // Of these, three lead to a file. The disabled item and the dynamic one are passed over, as is
  // the element that is no item, whose odd attribute must not upset the reading. The second
  // "static iso" has no extension and gets .xxx.
  WriteConfig(
      Item("static carto", "1", "<file_ext>bmp</file_ext><x_res>2000</x_res><y_res>300</y_res>") +
      Item("static iso", "0") + Item("dynamic carto") + Item("static iso", "1", "") +
      Item("patient") + "<noattributes name_is_no_attribute=\"\"/>");
  Exporter().ExportStatic();
  EXPECT_THAT(Files(destination_),
              ElementsAre(std::string(kStamp) + ".ini", std::string(kStamp) + "_STA_car.bmp",
                          std::string(kStamp) + "_STA_iso.xxx"));
  const QImage map(
      QString::fromStdString((destination_ / (std::string(kStamp) + "_STA_car.bmp")).string()));
  // Width and height are judged apart: 2000 is replaced by 400, while the 300 asked for the height
  // is kept.
  EXPECT_EQ(map.width(), 400) << "above 1200 the width falls back";
  EXPECT_EQ(map.height(), 300);

  const platform::IniFile ini(destination_ / (std::string(kStamp) + ".ini"));
  EXPECT_EQ(ini.readString("Patient", "FirstName", ""), "MARTIN");
  EXPECT_EQ(ini.readString("Patient", "Sex", ""), "female") << "an empty SEXE";
  EXPECT_EQ(ini.readString("Patient", "Weight", ""), "61");
  EXPECT_EQ(ini.readString("Patient", "Note", ""), "Hallux valgus opérée en 2019");
  EXPECT_EQ(ini.readString("Exam", "Date", ""), "14/03/2026");
  EXPECT_EQ(ini.readString("Exam", "Note", ""), "Bilan annuel");
}

TEST_P(KostraExport, ADynamicMeasurementWritesTheImagesAsked) {
  Recorded(kDynamic, 'D');
  // The cases below rest on this count: 12 has to lie beyond the last image.
  ASSERT_EQ(model_->Slot(1).ImageCount, 10);
  // Each picture asked for gives one file per foot, DL and DR, with the image number between the
  // item's part and the extension.
  const auto pair = [](const std::string& part) {
    return std::vector<std::string>{std::string(kStamp) + "_DL_car" + part + ".jpg",
                                    std::string(kStamp) + "_DR_car" + part + ".jpg"};
  };
  struct Case {
    const char* number;
    std::vector<std::string> files;
  };
  // The word "all" gives ten images and the global one for both feet, 22 files. The numbers are
  // padded to three digits, _001 to _010, and the global image has none.
  std::vector<std::string> all;
  for (int i = 1; i <= 10; ++i)
    for (const auto& f : pair(QString::asprintf("_%.3d", i).toStdString())) all.push_back(f);
  for (const auto& f : pair("")) all.push_back(f);
  // Image 3 is written alone. Both 0 and 12, which is above the ten images, give the global image.
  const Case cases[] = {{"3", pair("_003")}, {"all", all}, {"0", pair("")}, {"12", pair("")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // Deleting the root before each export clears the files of the previous case, so every list
    // holds one case's files. The static item must add nothing to a dynamic export.
    WriteConfig(
        Item("dynamic carto", "1",
             std::string("<file_ext>jpg</file_ext><img_number>") + c.number + "</img_number>") +
            Item("static carto"),
        "<delete>root</delete>");
    Exporter().ExportDynamic();
    EXPECT_THAT(Files(destination_), UnorderedElementsAreArray(c.files));
  }
}

// The export draws its pictures without the overlays (centres, traces, texts) and gives
// them back afterwards.
TEST_P(KostraExport, TheGlobalImageIsTheLibrarysPictureWithoutTheOverlays) {
  Recorded(kDynamic, 'D');
  const TMesureSlot& slot = model_->Slot(1);
  // The switch has to be on beforehand: if it were off, an export that forgot to restore it would
  // pass.
  LibrarySwitches::Set(LibrarySwitch::Overlays, 1);
  WriteConfig(Item("dynamic carto", "1", "<file_ext>bmp</file_ext><img_number>0</img_number>"));
  Exporter().ExportDynamic();
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::Overlays), 1) << "given back after the export";

  const auto picture = [](const fs::path& file) {
    return QImage(QString::fromStdString(file.string()));
  };
  const QImage exported = picture(destination_ / (std::string(kStamp) + "_DL_car.bmp"));
  ASSERT_FALSE(exported.isNull());
  // The global image is numbered just after the last one: 11 for ten images.
  const int32_t global = slot.ImageCount + 1;
  // Draws the same image through the library's own export, at 400 by 400, the size the exporter
  // uses when the item gives none. The file goes beside the destination, not into it.
  const auto saved = [&](int32_t overlays) {
    LibrarySwitches::Set(LibrarySwitch::Overlays, overlays);
    const fs::path file = config_.ProgramFolder / "expected.bmp";
    EXPECT_EQ(VDSaveToFile(slot.AcqKey, global, 1, 1, 0, 0, 400, 400, file.c_str(), 0), 1);
    return picture(file);
  };
  EXPECT_TRUE(exported == saved(0)) << "the left foot's global image, without the overlays";
  // Keeps the comparison above honest: were both drawings alike, it would hold whatever the export
  // did with the overlays.
  EXPECT_FALSE(exported == saved(1)) << "the overlays show on that image";
  LibrarySwitches::Set(LibrarySwitch::Overlays, 1);
}

TEST_P(KostraExport, DeletingTheRootKeepsItsFoldersAndFollowsNoLink) {
  Recorded(kDynamic, 'D');
  const fs::path outside = config_.ProgramFolder / "outside";
  fs::create_directories(outside / "deep");
  std::ofstream(outside / "deep" / "keep.txt") << "x";
  fs::create_directories(destination_ / "old");
  // The file in "old" must go while its folder stays, so the deletion goes down into sub-folders
  // but removes only files.
  std::ofstream(destination_ / "old" / "earlier.bmp") << "x";
  std::ofstream(destination_ / "earlier.txt") << "x";
  // The link leads out of the destination to a folder with a file two levels down. A deletion that
  // followed it would take keep.txt, which is looked for by its real path below.
  fs::create_directory_symlink(outside, destination_ / "linked");
  WriteConfig(Item("dynamic iso", "1", "<file_ext>bmp</file_ext>"), "<delete>root</delete>");
  Exporter().ExportDynamic();
  EXPECT_THAT(Files(destination_), ElementsAre(std::string(kStamp) + "_DL_iso.bmp",
                                               std::string(kStamp) + "_DR_iso.bmp"));
  EXPECT_TRUE(fs::is_directory(destination_ / "old"));
  EXPECT_TRUE(fs::exists(outside / "deep" / "keep.txt")) << "nothing outside the destination";
}

TEST_P(KostraExport, DeletingTheSubFolderWithoutOneEmptiesTheDestination) {
  Recorded(kDynamic, 'D');
  std::ofstream(destination_ / "earlier.bmp") << "x";
  // No file_struct is given, so there is no sub-folder to empty and the request falls back on the
  // destination, taking earlier.bmp with it.
  WriteConfig(Item("dynamic impulse"), "<delete>subdir</delete>");
  Exporter().ExportDynamic();
  EXPECT_THAT(Files(destination_), ElementsAre(std::string(kStamp) + "_DL_imp.bmp",
                                               std::string(kStamp) + "_DR_imp.bmp"));
}

// A hostile configuration beside the database and the settings files: a delete that would
// reach the home folder, DATA, the database's folder or the user's home refuses the export.
TEST_P(KostraExport, ADeleteReachingWhatThePracticeKeepsIsRefusedAndDeletesNothing) {
  Recorded(kDynamic, 'D');
  const fs::path home = config_.ProgramFolder;
  // The log is opened before the first refusal because its text is checked at the end.
  OpenAppLog(home);
  // Settings files, documents under DATA, a folder two levels down to serve as a working folder,
  // and one that plays the user's home.
  for (const char* name : {"kostra.ini", "Vardbox.ini", "DATA/vard_docs.txt",
                           "DATA/Documents/lettre.rtf", "link/deep/earlier.bmp",
                           "people/me/notes.txt"}) {
    fs::create_directories((home / name).parent_path());
    std::ofstream(home / name) << "x";
  }
  const QByteArray userHome = qgetenv("HOME");
  const fs::path cwd = fs::current_path();
  // The user's home is moved into the temporary tree, so the cases that aim at it stay clear of
  // the real one. The old value and the working folder are put back after the loop.
  qputenv("HOME", QByteArray::fromStdString((home / "people" / "me").string()));
  // Taken once everything is in place, so each round can check every file by name. The two
  // assertions that follow make sure the list really includes the database's files and is not
  // passing for lack of them.
  std::vector<fs::path> before;
  for (const auto& entry : fs::recursive_directory_iterator(home))
    if (entry.is_regular_file()) before.push_back(entry.path());
  ASSERT_TRUE(std::any_of(before.begin(), before.end(),
                          [](const fs::path& p) { return p.filename() == "aliases.ini"; }));
  if (GetParam() == platform::db::Engine::Sqlite) {
    ASSERT_TRUE(std::any_of(before.begin(), before.end(),
                            [](const fs::path& p) { return p.filename() == "vard.sqlite"; }));
  }

  struct Case {
    fs::path destination, workingFolder;
    const char* request;
  };
  // The first three all come down to the home folder. From link/deep, "../.." climbs back to it,
  // so a destination has to be resolved against the working folder before it is compared. A folder
  // that merely contains a protected one is refused as well.
  const Case cases[] = {
      {".", home, "root"},
      {"../..", home / "link" / "deep", "root"},
      {home, home, "subdir"},  // no sub-folder: the destination itself
      {home / "DATA", home, "root"},
      {data().DataFolder, home, "root"},
      {home / "people" / "me", home, "root"},  // the user's home
      {home / "people", home, "root"},         // what holds it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination.string() + " " + c.request);
    // Relative destinations depend on the working folder, so it is set before the export runs.
    fs::current_path(c.workingFolder);
    // Messages pile up over the rounds, so the count before the export is kept and exactly one
    // more is expected.
    const std::size_t told = home_.messages().size();
    destination_ = c.destination;
    WriteConfig(Item("dynamic iso"), std::string("<delete>") + c.request + "</delete>");
    Exporter().ExportDynamic();
    for (const fs::path& file : before) EXPECT_TRUE(fs::exists(file)) << file;
    ASSERT_EQ(home_.messages().size(), told + 1);
    EXPECT_EQ(home_.messages().back(), "Echec à l'exportation !");
    EXPECT_FALSE(fs::exists(home / (std::string(kStamp) + "_DL_iso.bmp"))) << "nothing written";
  }
  fs::current_path(cwd);
  qputenv("HOME", userHome);
  std::ifstream in(home / kAppLogName, std::ios::binary);
  const std::string log{std::istreambuf_iterator<char>(in), {}};
  // The log names the destination and then the kept folder it contains. Both are the home folder
  // here, because a folder counts as containing itself.
  EXPECT_NE(log.find("Export : " + home.string() + " contient " + home.string() +
                     " : export refusé, rien n'est effacé"),
            std::string::npos)
      << log;
}

TEST_P(KostraExport, ASubFolderThatIsNotMadeDeletesNothing) {
  Recorded(kDynamic, 'D');
  config_.LinkFolder = config_.ProgramFolder / "couplage";
  fs::create_directories(config_.LinkFolder);
  // An empty Dossier gives "uniq_ident" no name to make a folder from.
  std::ofstream(config_.LinkFolder / "couplage.ini") << "[Patient]\r\nDossier=\r\n";
  // Day folders carry the date of the export, not that of the measurement.
  const std::string day = QDate::currentDate().toString("yyMMdd").toStdString();
  for (const char* fileStruct : {"uniq_ident", "date_patient_id"}) {
    SCOPED_TRACE(fileStruct);
    // Nothing is deleted by the export itself in this test, so the destination is emptied by hand
    // between the two rounds.
    fs::remove_all(destination_);
    fs::create_directories(destination_);
    std::ofstream(destination_ / "earlier.bmp") << "x";
    // A file of that name keeps the day's folder from being created, which makes "date_patient_id"
    // fail in its turn.
    std::ofstream(destination_ / day) << "a file where the day's folder would go";
    WriteConfig(Item("dynamic iso"), std::string("<file_struct>") + fileStruct +
                                         "</file_struct><delete>subdir</delete>");
    Exporter().ExportDynamic();
    // The pictures land in the destination itself and earlier.bmp survives. This differs from the
    // case where no sub-folder was asked for: one that was wanted but could not be made must not
    // turn the deletion on its parent.
    EXPECT_THAT(Files(destination_),
                UnorderedElementsAre(day, std::string(kStamp) + "_DL_iso.bmp",
                                     std::string(kStamp) + "_DR_iso.bmp", "earlier.bmp"));
  }
}

TEST_P(KostraExport, AWalkwayPictureIsAlwaysTwelveHundredByFourHundred) {
  Recorded(kStatic, 'T');  // a static image stands in for the walkway's shown image
  model_->Slot(1).CurrentImage = 1;
  // The width of 300 is ignored for a walkway. The disabled item and the static one must leave no
  // file.
  WriteConfig(Item("track carto", "1", "<file_ext>bmp</file_ext><x_res>300</x_res>") +
              Item("track impulse", "0") + Item("static carto"));
  Exporter().ExportWalkway();
  const std::string name = std::string(kStamp) + "_TRK_car.bmp";
  EXPECT_THAT(Files(destination_), ElementsAre(name));
  const QImage picture(QString::fromStdString((destination_ / name).string()));
  EXPECT_EQ(picture.size(), QSize(1200, 400));
}

// The walkway items on a walk of the simulated walkway: each file is what the library's
// own exports write for the walk's shown image and for each of its sides.
TEST_P(KostraExport, WalkwayItemsWriteTheLibrarysFilesOfAWalk) {
  // Recorded is not used here, since the walk needs the simulated walkway and a start of its own.
  // The settings are therefore written before VDInit is called.
  std::ofstream(platform::homeFolder() / "Vardbox.ini", std::ios::binary)
      << "[PLATE]\nInterface=USB\nNAME=DROVAN\nTransport=simulated\nSimulatedModules=3\n";
  {
    const platform::FakeClock settle;
    ASSERT_EQ(VDInit(0, &host_, kMainAlias, 3), 1);
  }
  VDInitDraw(&box_, 0, 0, 120, 160);
  int32_t key = 0;
  {
    // The walkway streams by the clock: a tenth of a second every hundredth.
    platform::FakeClock clock;
    QTimer time;
    // A QTimer fires only while events are processed, so the clock moves on during VDCreate
    // because the recording keeps the event loop going. The timer has to be started before that
    // call.
    QObject::connect(&time, &QTimer::timeout, [&clock] { clock.advance(100); });
    time.start(10);
    VDSetParamAcq(kDynamic, 2, 100);
    key = VDCreate(kDynamic, 70, nullptr, true, false);
  }
  ASSERT_GE(key, 1) << "a walk recorded";
  Select(AddMeasure('T', key));
  model_ = std::make_unique<TMesures>(&box_, data(), config_);
  ASSERT_EQ(model_->LoadSlot(1, key), kSlotLoaded);
  model_->CurrentSlot = 1;
  const TMesureSlot& slot = model_->Slot(1);
  // Each picture item gives one file for the shown image, the matrix item one per side, TRKL and
  // TRKR. With the dynamic item passed over, that makes five files.
  WriteConfig(Item("track carto") + Item("track iso", "1", "<file_ext>png</file_ext>") +
              Item("track impulse") + Item("track matrix", "1", "<file_ext>txt</file_ext>") +
              Item("dynamic carto"));
  Exporter().ExportWalkway();
  const std::string stamp = kStamp;
  EXPECT_THAT(Files(destination_),
              ElementsAre(stamp + "_TRKL_MAT.txt", stamp + "_TRKR_MAT.txt", stamp + "_TRK_car.bmp",
                          stamp + "_TRK_imp.bmp", stamp + "_TRK_iso.png"));

  const fs::path own = config_.ProgramFolder / "own";
  fs::create_directories(own);
  const auto bytes = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), {}};
  };
  // Ties the part of each file name to the drawing mode the library is called with for the same
  // picture.
  const struct {
    const char* name;
    uint8_t mode;
    const char* ext;
  } pictures[] = {{"car", 1, "bmp"}, {"iso", 2, "png"}, {"imp", 5, "bmp"}};
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.name);
    const fs::path mine = own / (std::string(p.name) + "." + p.ext);
    // The shown image and foot of the slot and the walkway's fixed size: the same request the
    // export has to make, so the files can be compared byte for byte.
    VDSaveToFile(slot.AcqKey, slot.CurrentImage, slot.Foot, p.mode, 0, 0, 1200, 400, mine.c_str(),
                 0);
    const fs::path exported = destination_ / (stamp + "_TRK_" + p.name + "." + p.ext);
    EXPECT_EQ(QImage(QString::fromStdString(exported.string())).size(), QSize(1200, 400));
    EXPECT_EQ(bytes(exported), bytes(mine));
  }
  for (const auto& [side, name] : {std::pair{1, "_TRKL_MAT.txt"}, std::pair{2, "_TRKR_MAT.txt"}}) {
    SCOPED_TRACE(name);
    const fs::path mine = own / name;
    // No recording key is passed, so the library writes the matrix of the recording it holds. The
    // walk must still be the held one at this point.
    VDExportMatrix(mine.c_str(), side, 1);
    // Two empty files would also compare equal, so the size is checked first.
    EXPECT_GT(fs::file_size(destination_ / (stamp + name)), 0u);
    EXPECT_EQ(bytes(destination_ / (stamp + name)), bytes(mine));
  }
  EXPECT_NE(bytes(destination_ / (stamp + "_TRKL_MAT.txt")),
            bytes(destination_ / (stamp + "_TRKR_MAT.txt")))
      << "each side its own footprints";
}

TEST_P(KostraExport, StaticApdAndMatrixItemsWriteTheLibrarysFilesOfTheHeldRecording) {
  const std::string stamp = kStamp;
  // An accented letter in the town shows which encoding the .apd file uses.
  Recorded(kStatic, 'S', {{"VILLE", "Genève"}});
  WriteConfig(Item("patient") + Item("static apd", "1", "<file_ext>apd</file_ext>") +
              Item("static matrix", "1", "<file_ext>txt</file_ext>"));
  Exporter().ExportStatic();
  // The .apd item gives a file for each foot even for a static measurement, while the static
  // matrix is a single file.
  EXPECT_THAT(Files(destination_), ElementsAre(stamp + ".ini", stamp + "_SL.apd",
                                               stamp + "_SR.apd", stamp + "_STA_MAT.txt"));
  std::ifstream in(destination_ / (stamp + "_SL.apd"), std::ios::binary);
  const std::string apd{std::istreambuf_iterator<char>(in), {}};
  // The line ends on both sides make the search match a whole line, not the tail of a longer key
  // or the start of a longer value.
  EXPECT_NE(apd.find("\r\nFirstName=MARTIN\r\n"), std::string::npos) << "from the patient file";
  // The letter è is the single byte E8 here, as in Latin-1, where UTF-8 would take two. The escape
  // ends at the v, which is no hexadecimal digit.
  EXPECT_NE(apd.find("\r\nCity=Gen\xE8ve\r\n"), std::string::npos);
  EXPECT_NE(apd.find("\r\nFootSide=L\r\n"), std::string::npos);
}

TEST_P(KostraExport, DynamicApdAndMatrixItemsWriteBothFeet) {
  const std::string stamp = kStamp;
  Recorded(kDynamic, 'D');
  // The .apd item carries the default bmp extension and is still written as .apd, while the matrix
  // takes the extension it is given, dat.
  WriteConfig(Item("dynamic apd") + Item("dynamic matrix", "1", "<file_ext>dat</file_ext>"),
              "<delete>root</delete>");
  Exporter().ExportDynamic();
  EXPECT_THAT(Files(destination_), ElementsAre(stamp + "_DL.apd", stamp + "_DL_MAT.dat",
                                               stamp + "_DR.apd", stamp + "_DR_MAT.dat"));
  const auto size = [&](const std::string& name) { return fs::file_size(destination_ / name); };
  EXPECT_GT(size(stamp + "_DL_MAT.dat"), 0u);
  EXPECT_EQ(size(stamp + "_DL_MAT.dat"), size(stamp + "_DR_MAT.dat")) << "five images each";
}

TEST_P(KostraExport, PatientNamesMakeFoldersThatStayInsideTheDestination) {
  const std::string day = QDate::currentDate().toString("yyMMdd").toStdString();
  // Slashes of both kinds become underscores and the dots stay. So "../x" turns into ".._x", one
  // folder name inside the day's folder, and no longer a step up to the parent.
  const std::pair<const char*, std::string> cases[] = {
      {"DURAND", day + "/DURAND_Lea"},
      {"../x", day + "/.._x_Lea"},
      {"a\\b", day + "/a_b_Lea"},
  };
  // One recording serves every round; only the patient's row is edited, so each export has to take
  // the names from the row as it stands then.
  Recorded(kStatic, 'S');
  for (const auto& [nom, folder] : cases) {
    SCOPED_TRACE(nom);
    // The configuration asks for no deletion, so the folder of the previous name is removed here.
    fs::remove_all(destination_);
    fs::create_directories(destination_);
    ASSERT_TRUE(data().tPat.edit().ok());
    ASSERT_TRUE(data().tPat.setValue("NOM", platform::db::Value(std::string(nom))).ok());
    ASSERT_TRUE(data().tPat.setValue("PRENOM", platform::db::Value(std::string("Lea"))).ok());
    ASSERT_TRUE(data().tPat.post().ok());
    WriteConfig(Item("static carto"), "<file_struct>date_patient_name</file_struct>");
    Exporter().ExportStatic();
    EXPECT_THAT(Files(destination_), ElementsAre(folder + "/" + kStamp + "_STA_car.bmp"));
  }
}

TEST_P(KostraExport, TheOutsideFolderNameComesFromTheCouplingFile) {
  Recorded(kStatic, 'S');
  config_.LinkFolder = config_.ProgramFolder / "couplage";
  fs::create_directories(config_.LinkFolder);
  // The value tries to climb out of the destination. It is treated like a patient's name:
  // "../P0042" becomes the single folder ".._P0042".
  std::ofstream(config_.LinkFolder / "couplage.ini") << "[Patient]\r\nDossier=../P0042\r\n";
  WriteConfig(Item("static carto"), "<file_struct>uniq_ident</file_struct>");
  Exporter().ExportStatic();
  EXPECT_THAT(Files(destination_), ElementsAre(std::string(".._P0042/") + kStamp + "_STA_car.bmp"));
}

TEST_P(KostraExport, WithoutADestinationTheFilesGoToTheLinkFolder) {
  Recorded(kStatic, 'S');
  config_.LinkFolder = config_.ProgramFolder / "lien";
  fs::create_directories(config_.LinkFolder);
  // The configuration names a folder that does not exist. The one SetUp created is no longer
  // mentioned, so the link folder is the place left to write to.
  destination_ = config_.ProgramFolder / "missing";
  WriteConfig(Item("static carto"));
  Exporter().ExportStatic();
  EXPECT_THAT(Files(config_.LinkFolder), ElementsAre(std::string(kStamp) + "_STA_car.bmp"));
}

TEST_P(KostraExport, ABrokenDocumentIsToldAndNothingIsWritten) {
  Recorded(kStatic, 'S');
  // The document stops inside a tag, after a name that could already be read. The item must not be
  // exported on the strength of that part.
  std::ofstream(config_.ProgramFolder / kExportConfigFile) << "<export><item name=\"static carto\"";
  Exporter().ExportStatic();
  EXPECT_THAT(home_.messages(), ElementsAre("Syntax Error; File: " +
                                            (config_.ProgramFolder / kExportConfigFile).string()));
  EXPECT_THAT(Files(destination_), IsEmpty());
}

TEST_P(KostraExport, TheNotificationReachesTheProgramsNamedLikeIt) {
  platform::testing::useTestRuntimeFolder();
  Recorded(kStatic, 'S');
  std::vector<int64_t> received;
  platform::LocalBus bus;
  bus.setHandler([&](uint32_t msg, int64_t wParam, int64_t) {
    // Message and parameter are folded into one number, so a single comparison checks both: 32600
    // and 1 give 326001.
    received.push_back(msg * 10 + wParam);
    return int64_t{0};
  });
  // The peer is told this name to answer to, so the test listens before starting it.
  ASSERT_TRUE(bus.listen("export_tests_host"));
  QProcess peer;
  peer.start(QString(BUS_PEER_PATH), {"ShoeSize", "export_tests_host"});
  ASSERT_TRUE(peer.waitForStarted(5000));
  // The peer's first line of output is taken as the sign that it is ready. A notification sent
  // earlier could find no one listening.
  ASSERT_TRUE(platform::testing::waitUntil([&] { return peer.canReadLine(); }));

  // "shoe" has to match the peer's name "ShoeSize", so part of a name is enough and case does not
  // count.
  WriteConfig(Item("static carto"), "<notify application=\"shoe\" msgid=\"32600\"/>");
  Exporter().ExportStatic();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !received.empty(); }));
  EXPECT_THAT(received, ElementsAre(32600 * 10 + 1)) << "the peer answers with wParam + 1";
  // With no program of that name running, the call reports false.
  EXPECT_FALSE(Exporter().NotifyWindows("taldor", 32600));
  peer.kill();
  peer.waitForFinished(5000);
}

// Tests written with TEST_P have no cases of their own until the suite is instantiated with its
// parameters, here the database engines.
INSTANTIATE_PROGRAM_DB_TEST(KostraExport);

}  // namespace
}  // namespace vard99::testing

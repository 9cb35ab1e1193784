// The main window's picture exports on the started library with the real footprint
// views, on both engines: the measurement popup's copy, save, real size and attach, the
// paint-box and chart popups, the matrices, and the pictures and patient information
// file for outside programs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <map>

#include "exchange/export_files.h"
#include "platform/ini.h"
#include "platform/numeric_locale.h"
#include "shell/tests/started_library/analysis_page_fixture.h"
#include "records/tfm_load_docs.h"
#include "shell/tests/started_library/call_recorder_window.h"
#include "shell/tf_data.h"
#include "shell/translation.h"

namespace vard99::testing {
namespace {

namespace fs = std::filesystem;
using platform::Answer;

constexpr const char* kDone = "Opération réussie...";
// The space at the end belongs to the message, and the tests compare the whole text.
constexpr const char* kFailed = "Echec... ";

// The picture format a file holds, read from its first bytes.
std::string FormatOf(const fs::path& file) {
  // The two bytes start at zero, so a missing or empty file matches neither signature and gives
  // "none". JPEG data starts with FF D8 and a bitmap with the letters BM, whatever the file's
  // extension says.
  std::ifstream in(file, std::ios::binary);
  char head[2] = {};
  in.read(head, 2);
  // The casts matter where char is signed: the byte 0xFF would otherwise be read as -1 and would
  // not equal 0xFF.
  if (uint8_t(head[0]) == 0xFF && uint8_t(head[1]) == 0xD8) return "jpeg";
  if (head[0] == 'B' && head[1] == 'M') return "bmp";
  return "none";
}

QSize SizeOf(const fs::path& file) {
  // The reader takes the size from the image itself, independently of the program that wrote it.
  // An unreadable file gives an invalid size, which matches none of the sizes expected.
  return QImageReader(QString::fromStdString(file.string())).size();
}

// Gives every export a folder of its own under the test's home, so that the tests can list exactly
// what was written. File dialogs are answered in advance through the responder, and the results
// are judged from the files, the clipboard, the messages and the documents table.
class MainWindowExports : public AnalysisPageTest {
 protected:
  void SetUp() override {
    AnalysisPageTest::SetUp();
    // The base may have skipped the test or failed. Returning from it does not end this function,
    // so the rest must not run on a fixture that is not ready.
    if (IsSkipped() || HasFatalFailure()) return;
    config_.DocumentsFolder = home_ / "Documents";
    config_.AttachedFolder = config_.DocumentsFolder / "Attached";
    config_.ExportFolder = home_ / "export";
    config_.ShortDateFormat = "dd/mm/yyyy";
    for (const fs::path& folder : {config_.AttachedFolder, config_.ExportFolder, home_ / "link"})
      fs::create_directories(folder);
    // Some exports write relative to the working directory, such as the link folder and the
    // scratch bitmap. Moving to the test's home keeps those files where the checks look for them.
    fs::current_path(home_);
  }
  // The attached-documents window, on the test's data module.
  TfmLoadDocs& documents() {
    auto window = std::make_unique<TfmLoadDocs>(config_, data());
    TfmLoadDocs& w = *window;
    app_->AdoptWindow("TfmLoadDocs", std::move(window));
    return w;
  }
  // The examination's documents as "NOM TYPE" texts.
  std::vector<std::string> documentsOfExam() {
    return texts("SELECT \"NOM\" || ' ' || CAST(\"TYPE\" AS VARCHAR(6)) FROM \"Docs\" WHERE "
                 "\"FK_EXA\" = ? ORDER BY \"PK_COURRIER\"",
                 {data().tExa.value("PK_EXA")});
  }
  // A disabled action ignores trigger(), so an export reached this way also shows that its menu
  // item was enabled.
  void trigger(const char* item) { main().control<QAction>(item)->trigger(); }
  void answerFile(const fs::path& file) { responder_.answer(Answer::Ok, file.string()); }
  std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    return files;
  }
  // The names are compared in lower case because the scratch file may be written with other
  // capitals, and a file system that respects case would hide a leftover from an exact lookup.
  bool scratchBitmapLeft() {
    for (const auto& entry : fs::directory_iterator(home_))
      if (QString::fromStdString(entry.path().filename().string()).toLower() == "_system.bmp")
        return true;
    return false;
  }
  QSize plateRealSize() {
    const int plate = VDGetPlateMeasure();
    // The failure is only recorded here, since a function that returns a value cannot use the
    // ASSERT form. The size is then worked out from the plate's own row, so no fixed number of
    // pixels is assumed.
    EXPECT_TRUE(data().tPlate.locate("ID_Pla", platform::db::Value(plate)));
    return RealSizePicture(data().tPlate.value("DimCapX").asDouble(),
                           data().tPlate.value("NbCapX").asInt(), plate);
  }
};

TEST_P(MainWindowExports, CopyAndSavePutTheSlotsPictureOnTheClipboardAndIntoTheChosenFile) {
  LoadTwoFeet();
  // The clipboard is emptied first, so the picture of 500 by 500 found next can come only from the
  // copy command.
  QApplication::clipboard()->clear();
  trigger("PopCopieMes");
  EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(500, 500));

  struct Case {
    const char* name;
    const char* format;
  };
  // The extension chosen by the user decides the format, in its short and long JPEG forms and in
  // capitals as well.
  for (const Case& c : {Case{"foot.jpg", "jpeg"}, Case{"foot.JPEG", "jpeg"}, Case{"foot.bmp", "bmp"}}) {
    SCOPED_TRACE(c.name);
    const fs::path file = home_ / "out" / c.name;
    fs::create_directories(file.parent_path());
    answerFile(file);
    messages();
    trigger("popSaveMes");
    // This must stop the test when nothing was asked, because back() on an empty list is
    // undefined.
    ASSERT_FALSE(responder_.asked().empty());
    const platform::PromptRequest& asked = responder_.asked().back();
    EXPECT_EQ(asked.kind, platform::PromptKind::SaveFile);
    EXPECT_EQ(asked.caption, "Enregistrer sous");
    EXPECT_EQ(asked.folder, config_.DocumentsFolder.string());
    EXPECT_TRUE(asked.defaultValue.empty()) << "no file name offered";
    EXPECT_EQ(FormatOf(file), c.format);
    EXPECT_EQ(SizeOf(file), QSize(500, 500));
  }
  responder_.answer(Answer::Cancel);
  // The folder holds the files saved above. The count is taken before the cancelled save, so an
  // extra file of any name would be noticed.
  const size_t before = filesIn(home_ / "out").size();
  trigger("popSaveMes");
  EXPECT_EQ(filesIn(home_ / "out").size(), before) << "cancelled: nothing written";
}

TEST_P(MainWindowExports, RealSizeIsThePlatesWidthAndADragKeepsOnlyItsRectangle) {
  LoadTwoFeet();
  const QSize whole = plateRealSize();
  ASSERT_GT(whole.width(), 100);
  answerFile(home_ / "real.bmp");
  trigger("popRealSize");
  EXPECT_EQ(FormatOf(home_ / "real.bmp"), "bmp");
  EXPECT_EQ(SizeOf(home_ / "real.bmp"), whole);
  // Both formats go through a bitmap in the working directory. For a .bmp it becomes the chosen
  // file, and for a .jpg it must be removed after the conversion.
  EXPECT_FALSE(scratchBitmapLeft()) << "the scratch bitmap was renamed";

  answerFile(home_ / "real.jpg");
  trigger("popRealSize");
  EXPECT_EQ(FormatOf(home_ / "real.jpg"), "jpeg");
  EXPECT_EQ(SizeOf(home_ / "real.jpg"), whole);
  EXPECT_FALSE(scratchBitmapLeft()) << "the scratch bitmap was deleted";

  // The posture view's 1:1 drag: the rectangle scaled from the single view's drawing panel.
  const QWidget* panel = single_->findChild<QWidget*>("pDessin2");
  ASSERT_NE(panel, nullptr);
  const double kx = double(whole.width()) / panel->width(), ky = double(whole.width()) / panel->height();
  const QRect drag(10, 20, 100, 50);  // left 10, top 20, right 109, bottom 69
  answerFile(home_ / "drag.bmp");
  QWidget area;
  main().popRealSizeClick(&area, drag);
  const QSize cut = SizeOf(home_ / "drag.bmp");
  // QRect::right() is left + width - 1, so this drag spans 109 - 10 = 99 by 69 - 20 = 49 panel
  // units, not 100 by 50. The tolerance of one pixel allows for rounding when the corners are
  // scaled.
  EXPECT_NEAR(cut.width(), kx * (drag.right() - drag.left()), 1.0);
  EXPECT_NEAR(cut.height(), ky * (drag.bottom() - drag.top()), 1.0);
}

TEST_P(MainWindowExports, AnAttachedPictureIsWrittenAndRegisteredAndAFailureIsTold) {
  LoadTwoFeet();
  documents();
  messages();
  trigger("popAttached");
  const std::vector<fs::path> files = filesIn(config_.AttachedFolder);
  ASSERT_EQ(files.size(), 1u);
  const std::string name = files[0].filename().string();
  // rfind with position 0 looks only at the start of the name, so this is a test of the prefix.
  EXPECT_EQ(name.rfind("MES_", 0), 0u) << name;
  EXPECT_EQ(documentsOfExam(), std::vector<std::string>{name + " 4"}) << "a picture of the examination";
  EXPECT_EQ(data().tExa.value("FLAG1").asInt(), 1);
  EXPECT_EQ(FormatOf(files[0]), "jpeg");
  EXPECT_EQ(SizeOf(files[0]), QSize(500, 500));
  EXPECT_EQ(messages(), std::vector<std::string>{kDone});

  // Refused by the documents table: told, and the picture stays.
  data().tDocs.close();
  trigger("popAttached");
  EXPECT_EQ(messages(), std::vector<std::string>{kFailed});
  // The picture is written before it is registered. The second file therefore exists although the
  // closed table refused its record, and the examination still lists one document.
  EXPECT_EQ(filesIn(config_.AttachedFolder).size(), 2u);
  EXPECT_EQ(documentsOfExam().size(), 1u);
}

TEST_P(MainWindowExports, APictureThatCannotBeWrittenIsAFailureAndRegistersNothing) {
  LoadTwoFeet();
  documents();
  messages();
  // Without its folder the picture cannot be written. The export has to stop there and leave no
  // record of a file that does not exist.
  fs::remove_all(config_.AttachedFolder);
  trigger("popAttached");
  EXPECT_EQ(messages(), std::vector<std::string>{kFailed});
  EXPECT_TRUE(documentsOfExam().empty());
}

TEST_P(MainWindowExports, TheOutsideProgramsImageIsNamedByTheKeysAndTheIniKeepsItsOtherKeys) {
  LoadTwoFeet();
  config_.ExportImageExtension = ".jpg";
  const std::string pat = data().tPat.value("PK_PAT").asString();
  const std::string exa = data().tExa.value("PK_EXA").asString();
  const std::string mes = data().tMes.value("PK_MES").asString();
  const fs::path ini = config_.ExportFolder / ("INF_" + pat + ".ini");
  // The file exists beforehand with a section of another program and an old patient name. The
  // export must replace the name and leave the rest alone, so rewriting the file from scratch
  // would fail.
  std::ofstream(ini, std::ios::binary) << "[Cabinet]\r\nNom=Podologie du Parc\r\n[Patient]\r\nNom=ANCIEN\r\n";
  ASSERT_OK(data().tPat.edit());
  // The accented letter is there for the encoding check: it takes two bytes in UTF-8 and the
  // single byte E9 in Windows-1252.
  ASSERT_OK(data().tPat.setValue("PRENOM", platform::db::Value(std::string("Léa"))));
  ASSERT_OK(data().tPat.post());
  main().btSave2FileClick();

  const fs::path picture = config_.ExportFolder / ("DYN_" + pat + "_" + exa + "_" + mes + ".jpg");
  EXPECT_EQ(FormatOf(picture), "jpeg");
  EXPECT_EQ(SizeOf(picture), QSize(500, 500));
  platform::IniFile read(ini, {platform::IniEncoding::Windows1252, true});
  EXPECT_EQ(read.readString("Cabinet", "Nom"), "Podologie du Parc") << "another program's key stays";
  struct Key {
    const char *section, *key, *value;
  };
  // The examination's title is stored under a section whose name is the examination's own key,
  // apart from the fixed Exam section.
  const std::string examSection = exa;
  const Key keys[] = {{"Patient", "IDPatient", pat.c_str()},
                      {"Patient", "Nom", "MARTIN"},
                      {"Patient", "Prenom", "Léa"},
                      {"Exam", "IDExam", exa.c_str()},
                      {"Exam", "Date", "14/03/2026"},
                      {"Measurement", "IDMeasurement", mes.c_str()},
                      {"Measurement", "Hour", "09:30:05"}};
  for (const Key& k : keys) EXPECT_EQ(read.readString(k.section, k.key), k.value) << k.key;
  EXPECT_TRUE(read.valueExists(examSection, "TitreExamen"));
  EXPECT_EQ(read.readString("Measurement", "NbSensorsX"), data().tPlate.value("NbCapX").asString());
  EXPECT_FALSE(read.valueExists("Measurement", "VideoLeft")) << "not edition 7";
  std::ifstream bytes(ini, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(bytes)), {});
  // The literal is split after E9 because a hexadecimal escape takes in every hexadecimal digit
  // that follows. Written in one piece, the letter a would become part of the escape. The file is
  // read as bytes so that the line ends are compared as well.
  EXPECT_NE(text.find("Prenom=L\xE9" "a\r\n"), std::string::npos) << "Windows-1252 with CRLF";

  // Edition 7 names the measurement's videos; edition 2 names the picture in patient.ini.
  config_.EditionCode = 7;
  // The video name is stored after the first export, which was made under another edition and
  // wrote no VideoLeft key. Exporting again under edition 7 has to add it with the movies folder
  // in front.
  ASSERT_OK(data().tMes.edit());
  ASSERT_OK(data().tMes.setValue("VIDEO_LEFT", platform::db::Value(std::string("left.avi"))));
  ASSERT_OK(data().tMes.post());
  main().btSave2FileClick();
  EXPECT_EQ(read.readString("Measurement", "VideoLeft"), config_.MoviesFolder.string() + "/left.avi");
  config_.EditionCode = 2;
  main().btSave2FileClick();
  // Edition 2 writes a second file with a fixed name beside the one named by the patient's key,
  // and it gives the full path of the picture.
  platform::IniFile partner(config_.ExportFolder / "patient.ini");
  EXPECT_EQ(partner.readString("Measurement", "ImgName"), picture.string());
  EXPECT_EQ(partner.readString("Patient", "IDPatient"), pat);
}

TEST_P(MainWindowExports, CadCamSwitchesTheMatricesToAsciiForTheRestOfTheRun) {
  LoadTwoFeet();
  config_.ExportFormat = 1;
  messages();
  trigger("PopExportMatrixClip");
  EXPECT_EQ(messages(), std::vector<std::string>{std::string(kDone) + " (décimal)"});
  EXPECT_TRUE(fs::exists(home_ / "link" / "patient.ini"));
  // The order of the two items matters. popFornel makes the switch, and the matrix export after it
  // must now report ASCII although the same command reported decimal just before and ExportFormat
  // was not set again.
  for (const char* item : {"popFornel", "PopExportMatrixClip"}) {
    SCOPED_TRACE(item);
    trigger(item);
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(kDone) + " (ASCII)"});
  }
}

// The text files of the matrix and outside-program exports, by name.
std::map<std::string, std::string> TextFilesIn(const std::vector<fs::path>& folders) {
  std::map<std::string, std::string> files;
  for (const fs::path& folder : folders)
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string ext = entry.path().extension().string();
      // Pictures and folders are left out, so only text output is compared. The key is the bare
      // file name, so two folders holding the same name would leave one entry.
      if (ext == ".jpg" || ext == ".bmp" || !entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
  return files;
}

// Started in a French environment (the application object gives the C library French
// numbers), the program writes its matrices and outside-program files as started in C.
TEST_P(MainWindowExports, AFrenchStartWritesTheMatricesAndFilesAsACStart) {
  LoadTwoFeet();
  std::map<std::string, std::map<std::string, std::string>> written;
  for (const char* locale : {"fr_FR.UTF-8", "C"}) {
    SCOPED_TRACE(locale);
    // setlocale returns null when the system does not have the locale. The comparison would then
    // mean nothing, so the test is skipped rather than passed.
    if (std::setlocale(LC_ALL, locale) == nullptr) GTEST_SKIP() << "no French locale";
    // The program's own locale setup runs after the environment's locale is in force, in the same
    // order as at a real start. It is what has to keep decimal commas out of the files.
    AdoptProgramLocale();
    for (int format : {1, 2}) {
      config_.ExportFormat = format;
      messages();
      // Each export's own files alone, not those an earlier one left.
      for (const auto& entry : fs::directory_iterator(home_ / "link"))
        if (entry.is_regular_file()) fs::remove(entry.path());
      trigger("PopExportMatrixClip");
      for (const auto& [name, text] : TextFilesIn({home_ / "link"}))
        written[locale][std::to_string(format) + name] = text;
    }
    main().btSave2FileClick();
    for (const auto& [name, text] : TextFilesIn({config_.ExportFolder}))
      written[locale][name] = text;
    // The C locale and the decimal separator belong to the whole process. They are put back at the
    // end of each pass so that the next pass and later tests do not inherit French numbers.
    std::setlocale(LC_ALL, "C");
    platform::setUserDecimalSeparator(0);
  }
  // Two empty results would also be equal, so a minimum number of files is required before the
  // comparison counts.
  EXPECT_GE(written["C"].size(), 3u);
  EXPECT_EQ(written["fr_FR.UTF-8"], written["C"]);
}

TEST_P(MainWindowExports, ThePaintBoxPopupCapturesItsBoxAndTheChartPopupItsChart) {
  LoadTwoFeet();
  auto* box = dyn_->findChild<QWidget*>("pbDessin3");
  ASSERT_NE(box, nullptr);
  QApplication::clipboard()->clear();
  main().OpenPopup(MainPopup::PaintBox, box, box->mapToGlobal(QPoint(5, 5)));
  main().control<QMenu>("PopPaintBox")->close();
  // No copy command was triggered: opening the popup is enough to put the box's picture on the
  // clipboard. The save and attach items that follow work after the menu has closed.
  EXPECT_EQ(QApplication::clipboard()->image().size(), box->size()) << "captured as it opened";
  answerFile(home_ / "box.jpg");
  trigger("PopSavePB");
  EXPECT_EQ(FormatOf(home_ / "box.jpg"), "jpeg");
  EXPECT_EQ(SizeOf(home_ / "box.jpg"), box->size());
  EXPECT_FALSE(scratchBitmapLeft());
  documents();
  trigger("PopAttachPB");
  const std::vector<std::string> attached = documentsOfExam();
  ASSERT_EQ(attached.size(), 1u);
  EXPECT_EQ(attached[0].rfind("IMG_", 0), 0u) << attached[0];

  QWidget chart;
  // A bare widget stands for the chart. Its size differs from that of the box captured before, so
  // a picture left over from the first half would be recognised.
  chart.resize(240, 120);
  main().OpenPopup(MainPopup::Graph, &chart, QPoint(0, 0));
  main().control<QMenu>("PopGraph")->close();
  trigger("PopCopieGraph");
  EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(240, 120));
  answerFile(home_ / "chart.bmp");
  trigger("PopSaveGraph");
  EXPECT_EQ(FormatOf(home_ / "chart.bmp"), "bmp");
}

TEST_P(MainWindowExports, TheTwoFeetViewOpensTheMeasurementPopupOnEachFoot) {
  LoadTwoFeet();
  ASSERT_TRUE(dyn_->isVisible());
  auto* menu = main().control<QMenu>("PopMesure");
  for (const char* name : {"pbDessin3", "pbDessin4"}) {
    SCOPED_TRACE(name);
    auto* box = dyn_->findChild<QWidget*>(name);
    // The event carries both the position within the box and the same point on the screen. It is
    // sent directly to each foot's box, and the recorded component must be that box, since later
    // commands can act on the foot clicked.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), box->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(box, &event);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(main().PopupComponent(), box);
    menu->close();
  }
  // The items the kind allows: no conversion and no Excel for a two-feet measurement.
  EXPECT_FALSE(main().control<QAction>("popConverD")->isVisible());
  EXPECT_TRUE(main().control<QAction>("popExportVideo")->isEnabled());
  EXPECT_TRUE(main().control<QAction>("popConverD")->text() == QString::fromUtf8("Convertir en mesure 'D'"));
}

TEST_P(MainWindowExports, OnlyTheZipHelpersMissingLibraryStopsTheLinkExport) {
  struct Case {
    const char* message;
    bool busy;
  };
  for (const Case& c : {Case{"Unable to load ZIPDLL.DLL", true}, Case{"Adding patient.ini", false}}) {
    // The flag is cleared before each message, so the state checked afterwards comes from that
    // message alone and an ordinary progress line must leave it false.
    main().LinkExportBusy = false;
    main().ZipMessage(0, c.message);
    EXPECT_EQ(main().LinkExportBusy, c.busy) << c.message;
  }
}

INSTANTIATE_PROGRAM_DB_TEST(MainWindowExports);

}  // namespace
}  // namespace vard99::testing

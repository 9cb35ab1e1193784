// The report text of the outside report-text control, on its stand-in: what the control
// is given and in which order, the "Referto" dialog, the note stored, the preview shown
// whatever the option; and a control that fails leaves nothing stored or printed.
#include <dlfcn.h>
#include <gmock/gmock.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <map>

#include "reports/report_text_control.h"
#include "reports/result_blocks.h"
#include "reports/tests/started_library/report_fixture.h"
#include "reports/tfm_input_phrase.h"
#include "reports/tfm_preview.h"

namespace vard99::testing {
namespace {

namespace report = platform::report;
using ::testing::HasSubstr;

class ReferReports : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    control_ = ReportControlFile(config_.ProgramFolder);
    std::filesystem::create_directories(control_.parent_path());
    std::filesystem::copy_file(REPORT_CONTROL_STAND_IN, control_,
                               std::filesystem::copy_options::overwrite_existing);
    // Held open here, so that the stand-in's log outlives each report's own opening.
    standIn_ = dlopen(std::filesystem::absolute(control_).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(standIn_, nullptr) << dlerror();
    call<void()>("standInReset")();
    WritePrintOptions(config_, false, false);  // the preview shows all the same
  }
  void TearDown() override {
    if (standIn_ != nullptr) dlclose(standIn_);
    ReportTest::TearDown();
  }
  template <typename Function>
  Function* call(const char* name) {
    return reinterpret_cast<Function*>(dlsym(standIn_, name));
  }
  std::vector<std::string> calls() {
    std::vector<std::string> lines;
    std::string all = call<const char*()>("standInCalls")();
    size_t start = 0;
    for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(all.substr(start, end - start));
    return lines;
  }
  // Closes each preview that opens and counts it.
  void closePreviews() {
    QTimer::singleShot(0, &previewWatch_, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<TfmPreview*>(w); preview && preview->isVisible()) {
          ++previews_;
          preview->close();
        }
    });
  }

  std::filesystem::path control_;
  void* standIn_ = nullptr;
  int previews_ = 0;
  QObject previewWatch_;  // a close not yet run ends with the test
};

TEST_P(ReferReports, TheStaticTextGivesTheControlItsValuesInOrderAndStoresTheCorrectedNote) {
  StartReports();
  const MeasureRows rows = Load(1, kStatic, 'S');
  model_->SplitRatio = 0.5f;
  std::filesystem::create_directories(config_.ProgramFolder / "link");
  std::ofstream(config_.ProgramFolder / "link" / "patient.ini") << "[Patient]\n";
  home_.responder.answer(platform::Answer::Ok, "abc");
  TfmInputPhrase phrase(config_);
  closePreviews();
  ASSERT_TRUE(reports().PrintReferSta(phrase, control_));
  EXPECT_EQ(previews_, 1);
  ASSERT_FALSE(home_.responder.asked().empty());
  EXPECT_EQ(home_.responder.asked().back().caption, "Referto");
  EXPECT_THAT(home_.responder.asked().back().defaultValue, HasSubstr("Compte rendu :"));
  EXPECT_EQ(FieldOf("Mesure", "PK_MES", rows.measure, "NOTE"), "abc");
  report::Report* r = reports().Layout("ppReferSta");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Text(*r, "ppRefMemo"), "abc");
  EXPECT_FALSE(Find<report::Picture>(*r, "ppRefImage").image.isNull());
  EXPECT_FALSE(Find<report::Component>(*r, "ppMesNote").visible);
  EXPECT_FALSE(HandOverLeft());

  // The values by identifier, in the order the control is to receive them.
  std::vector<std::string> order;
  std::string maxGiven, patientFile;
  for (const std::string& line : calls()) {
    const size_t space = line.find(' ');
    const std::string what = line.substr(space + 1);
    if (line.rfind("reportControlCall", 0) == 0)
      order.push_back("call " + what);
    else if (space != std::string::npos)
      order.push_back(what.substr(0, what.find('=')));
    if (what.rfind("0x68030019=", 0) == 0) maxGiven = what.substr(11);
    if (what.rfind("0x68030015=", 0) == 0) patientFile = what.substr(11);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"0x68030024", "0x6803001D", "0x68030020", "0x6803001C",
                                             "0x6803001F", "0x6803001B", "0x6803001E", "0x6803001A",
                                             "0x68030015", "0x68030027", "0x68030019", "0x68030018",
                                             "0x68030017", "call 1", "call 2", "0x68030014"}));
  // The larger of the two feet's maximum pressures.
  const TMesureSlot& s = model_->Slot(1);
  TDoraResult left, right;
  VDResult(s.AcqKey, uint16_t(s.CurrentImage), 1, &left);
  VDResult(s.AcqKey, uint16_t(s.CurrentImage), 2, &right);
  EXPECT_NEAR(std::stod(maxGiven), std::max(left.PMax, right.PMax), 0.01);
  // The file that exists, whatever the case of its name.
  EXPECT_EQ(std::filesystem::path(patientFile).filename(), "patient.ini");
  EXPECT_TRUE(std::filesystem::exists(patientFile));
}

TEST_P(ReferReports, TheDynamicTextGivesTheControlTheFilesOfThePairAndPrintsItsPictures) {
  StartReports();
  ASSERT_GE(LoadDynamic(1, 50), 1);
  const int64_t measure = model_->Slot(1).MeasureKey;
  const std::filesystem::path link = config_.ProgramFolder / "link";
  std::filesystem::create_directories(link);
  std::ofstream(link / "patient.ini") << "[Patient]\n";
  std::ofstream(link / "DynLF.dat") << "left";
  std::ofstream(link / "dynrf.dat") << "right";  // the file as it exists, whatever its case
  // The left foot's picture only: the right one stays empty.
  QImage left(30, 50, QImage::Format_RGB32);
  left.fill(Qt::green);
  ASSERT_TRUE(left.save(QString::fromStdString((link / "dynlf.bmp").string()), "BMP"));
  home_.responder.answer(platform::Answer::Ok, "Marche harmonieuse");
  TfmInputPhrase phrase(config_);
  closePreviews();
  ASSERT_TRUE(reports().PrintReferDyn(phrase, control_));
  EXPECT_EQ(previews_, 1);
  ASSERT_FALSE(home_.responder.asked().empty());
  EXPECT_EQ(home_.responder.asked().back().caption, "Referto");
  EXPECT_EQ(FieldOf("Mesure", "PK_MES", measure, "NOTE"), "Marche harmonieuse");

  report::Report* r = reports().Layout("ppReferDyn");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Text(*r, "ppRefMemoDyn"), "Marche harmonieuse");
  EXPECT_EQ(Find<report::Picture>(*r, "ppRefDynL").image.size(), left.size());
  EXPECT_TRUE(Find<report::Picture>(*r, "ppRefDynR").image.isNull());
  EXPECT_FALSE(Find<report::Component>(*r, "ppMesNote").visible);
  // The left foot's results from slot 1, the right foot's from slot 2.
  const TMesureSlot& l = model_->Slot(1);
  const TMesureSlot& rr = model_->Slot(2);
  EXPECT_EQ(Text(*r, "ppPMaxL"),
            FootResults(l.AcqKey, l.CurrentImage, 1, config_.Units).maxPressure);
  EXPECT_EQ(Text(*r, "ppSurfR"), FootResults(rr.AcqKey, rr.CurrentImage, 2, config_.Units).surface);
  EXPECT_FALSE(HandOverLeft());

  // The three files by identifier, then both methods and the text, in that order.
  std::vector<std::string> order;
  std::map<std::string, std::string> given;
  for (const std::string& line : calls()) {
    const size_t space = line.find(' ');
    const std::string what = line.substr(space + 1);
    if (line.rfind("reportControlCall", 0) == 0) {
      order.push_back("call " + what);
    } else if (space != std::string::npos) {
      const std::string id = what.substr(0, what.find('='));
      order.push_back(id);
      if (what.find('=') != std::string::npos) given[id] = what.substr(what.find('=') + 1);
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"0x68030015", "0x68030026", "0x68030025", "call 1",
                                             "call 2", "0x68030014"}));
  for (const auto& [id, name] : {std::pair<std::string, std::string>{"0x68030015", "patient.ini"},
                                 {"0x68030026", "DynLF.dat"},
                                 {"0x68030025", "dynrf.dat"}}) {
    SCOPED_TRACE(id);
    const std::filesystem::path passed = given[id];
    EXPECT_TRUE(passed.is_absolute());
    EXPECT_EQ(passed.filename(), name);
    EXPECT_TRUE(std::filesystem::exists(passed));
  }
}

TEST_P(ReferReports, AControlFailingInItsSecondMethodLeavesTheNoteAndPrintsNothing) {
  StartReports();
  const MeasureRows rows = Load(1, kStatic, 'S');
  const std::string note = FieldOf("Mesure", "PK_MES", rows.measure, "NOTE");
  call<void(const char*, int32_t)>("standInFail")("reportControlCall 2", 7);
  TfmInputPhrase phrase(config_);
  closePreviews();
  EXPECT_FALSE(reports().PrintReferSta(phrase, control_));
  EXPECT_EQ(previews_, 0);
  EXPECT_EQ(FieldOf("Mesure", "PK_MES", rows.measure, "NOTE"), note);
  ASSERT_FALSE(home_.responder.asked().empty());
  EXPECT_THAT(home_.responder.asked().back().text, HasSubstr("reportControlCall (code 7)"));
  EXPECT_FALSE(HandOverLeft());
  // The control was freed with the report.
  EXPECT_EQ(calls().back(), "reportControlDestroy");
}

INSTANTIATE_PROGRAM_DB_TEST(ReferReports);

}  // namespace
}  // namespace vard99::testing

// The series sheets of the spreadsheet export on the started library: spectra, graph
// points, centres of pressure and sensor logs of coupled and posture measurements,
// written into workbooks that the workbook reader and openpyxl read back cell by cell.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLocale>
#include <QTableWidget>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "exchange/outside_programs.h"
#include "platform/ini.h"
#include "platform/workbook/tests/openpyxl_reader.h"
#include "platform/workbook/workbook_files.h"
#include "posture/tests/started_library/posture_graph_fixture.h"
#include "reports/tfm_xl_exp.h"
#include "reports/xl_sheets.h"
#include "shell/app_log.h"

namespace vard99::testing {
namespace {

namespace fs = std::filesystem;
using platform::workbook::Sheet;
using platform::workbook::Workbook;
using namespace platform::workbook::testing;

class XlSeries : public PostureGraphTest {
 protected:
  void SetUp() override {
    PostureGraphTest::SetUp();
    QLocale::setDefault(QLocale::c());
    SetLauncherForTests([](const OutsideLaunch&) { return true; });
  }
  void TearDown() override {
    dialog_.reset();
    SetLauncherForTests(nullptr);
    QLocale::setDefault(QLocale::system());
    PostureGraphTest::TearDown();
  }

  void StartExport(std::vector<int> shown) {
    dialog_ = std::make_unique<TfmXLExp>(config_, &data());
    dialog_->setMeasures(model_.get());
    dialog_->setShownSlots(
        [shown](int slot) { return std::find(shown.begin(), shown.end(), slot) != shown.end(); });
    dialog_->FormShow();
  }
  void Tick(std::initializer_list<const char*> ticked) {
    dialog_->B_SelectClick(0);
    for (const char* name : ticked) dialog_->control<QCheckBox>(name)->setChecked(true);
  }
  // The export saved into `file`, read back by the workbook reader.
  Workbook Export(const fs::path& file) {
    home_.responder.answer(platform::Answer::Ok, file.string());
    dialog_->B_OKClick();
    EXPECT_TRUE(home_.responder.allAnswersUsed());
    Workbook book;
    std::string error;
    EXPECT_TRUE(platform::workbook::readWorkbook(file, &book, &error)) << error;
    return book;
  }
  fs::path Out(const char* name) { return fs::path(home_.folder()) / name; }
  static std::vector<std::string> Names(const Workbook& book) {
    std::vector<std::string> names;
    for (int i = 0; i < book.sheetCount(); ++i) names.push_back(book.sheet(i).name());
    return names;
  }
  static const Sheet& SheetOf(Workbook& book, const char* name) {
    const Sheet* sheet = book.findSheet(name);
    EXPECT_NE(sheet, nullptr) << name;
    static const Sheet kNone("");
    return sheet != nullptr ? *sheet : kNone;
  }
  // A number cell holding `value`; a value that is a single, exactly as that single.
  static void ExpectNumber(const Sheet& sheet, int row, int column, double value) {
    const auto& cell = sheet.cell(row, column);
    EXPECT_EQ(cell.kind, platform::workbook::Cell::Kind::Number)
        << "row " << row << " column " << column;
    if (static_cast<double>(static_cast<float>(value)) == value)
      EXPECT_EQ(static_cast<float>(cell.number), static_cast<float>(value))
          << "row " << row << " column " << column;
    else  // the file keeps sixteen significant digits of a double
      EXPECT_NEAR(cell.number, value, std::abs(value) * 1e-15)
          << "row " << row << " column " << column;
  }

  std::unique_ptr<TfmXLExp> dialog_;
};

TEST_P(XlSeries, TwoShownCoupledSlotsWithEveryChoiceGiveTheSheetsInOrderWithTheLibrarysNumbers) {
  StartGraph();
  LoadCoupledKey(1, RecordCoupledAt(1000, 10), {{"NOM", "MARTIN"}});
  LoadCoupledKey(2, RecordCoupledAt(1000, 10), {{"NOM", "DURAND"}});
  model_->CurrentSlot = 1;
  // Sensor saving on, and a log kept for the first slot's recording only.
  platform::IniFile(config_.ProgramFolder / "Vardbox.ini").writeBool("Main", "SaveSensor", true);
  fs::create_directories(data().DataFolder / "Sensor");
  std::ofstream(
      data().DataFolder / "Sensor" / (std::to_string(model_->Slot(1).PostureKey) + ".log"),
      std::ios::binary)
      << "Offsets\r\n1;2;3\r\nCalibration\r\n4.5;6;7\r\nEchantillons\r\n8;9;10.25\r\n";
  auto* lines = graph_->control<QCheckBox>("cbRaies");
  lines->setChecked(true);
  StartExport({1, 2});
  dialog_->B_SelectClick(1);
  dialog_->control<QCheckBox>("cbExist")->setChecked(false);
  Workbook book = Export(Out("coupled.xlsx"));

  EXPECT_EQ(Names(book),
            (std::vector<std::string>{"Patient", "Calculs", "Calculs FFT", "Centres de pression",
                                      "Données capteurs", "Stabilogrammes", "Histogrammes", "FFT",
                                      "Auto Corrélation", "Inter Corrélation"}));
  EXPECT_TRUE(lines->isChecked()) << "\"Raies\" ticked again after the spectrum";

  // Centres of pressure: both feet, then the global pair from the posture samples.
  const Sheet& centres = SheetOf(book, "Centres de pression");
  EXPECT_EQ(centres.cell(18, 2).valueText(), "X - Pied gauche");
  EXPECT_EQ(centres.cell(18, 6).valueText(), "X - Global");
  EXPECT_EQ(centres.cell(18, 9).valueText(), "X - Pied gauche") << "second block 7 columns on";
  EXPECT_EQ(centres.cell(1, 9).valueText(), "DURAND") << "its header column above it";
  const auto [sx, sy] = Series(2, 0);
  ASSERT_FALSE(sx.empty());
  for (size_t j = 0; j < sx.size() && j < 5; ++j) {
    EXPECT_EQ(static_cast<float>(centres.cell(19 + static_cast<int>(j), 13).number), sx[j]);
    EXPECT_EQ(static_cast<float>(centres.cell(19 + static_cast<int>(j), 14).number), sy[j]);
  }

  // Graphs: the chart's points of each slot's own curve; the inter-correlation has one chart.
  const Sheet& stabilo = SheetOf(book, "Stabilogrammes");
  EXPECT_EQ(stabilo.cell(18, 7).valueText(), stabilo.cell(18, 2).valueText()) << "5 columns a slot";
  const Sheet& inter = SheetOf(book, "Inter Corrélation");
  graph_->rgGraphClick();  // the last graph drawn stays: the inter-correlation
  for (int slot : {1, 2}) {
    const GraphCurve& curve = Upper(slot);
    ASSERT_GT(curve.Count(), 2);
    const int column = 3 * (slot - 1) + 2;
    EXPECT_TRUE(inter.cell(18 + 2 + curve.Count(), column).empty()) << "one row a point";
    for (int p : {0, curve.Count() / 2, curve.Count() - 1}) {
      ExpectNumber(inter, 20 + p, column, curve.Point(p).x());
      ExpectNumber(inter, 20 + p, column + 1, curve.Point(p).y());
    }
  }

  // Spectra: the band grids' columns with a value, the peaks in place.
  const Sheet& fft = SheetOf(book, "Calculs FFT");
  EXPECT_EQ(fft.cell(18, 1).valueText(), "Calculs FFT X");
  EXPECT_EQ(fft.cell(24, 1).valueText(), "Calculs FFT Y");
  EXPECT_EQ(fft.cell(30, 1).valueText(), "Pics FFT X");
  EXPECT_EQ(fft.cell(37, 1).valueText(), "Pics FFT Y");
  const QTableWidget* peaksX = peaks_->Grid('X', 1);
  peaks_->AfficheInfos(1, 1);
  EXPECT_EQ(QString::fromStdString(fft.cell(31, 3).valueText()).toDouble(),
            peaksX->item(1, 1)->text().toDouble());
  // The first slot's Y columns with a value set the width of its block, one empty column
  // after; the second block, its header column above it, starts there.
  bands_->AfficheInfos(1, 1);
  const QTableWidget* bandsY = bands_->Grid('Y', 1);
  int filled = 0;
  for (int c = 0; c < bandsY->columnCount(); ++c)
    filled += bandsY->item(1, c) != nullptr && !bandsY->item(1, c)->text().isEmpty() ? 1 : 0;
  const int second = std::max(filled, 3) + 1 + 2;
  EXPECT_EQ(fft.cell(1, second).valueText(), "DURAND");
  EXPECT_FALSE(fft.cell(31, second).empty()) << "the second slot's peaks";
  EXPECT_TRUE(fft.cell(18, second - 1).empty()) << "one empty column between blocks";

  // Sensor data: headings whole, the other lines cut at their ";" into three columns.
  const Sheet& sensors = SheetOf(book, "Données capteurs");
  EXPECT_EQ(sensors.cell(18, 2).valueText(), "Offsets");
  ExpectNumber(sensors, 19, 2, 1);
  ExpectNumber(sensors, 19, 4, 3);
  ExpectNumber(sensors, 21, 2, 4.5);
  EXPECT_EQ(sensors.cell(22, 2).valueText(), "Echantillons");
  ExpectNumber(sensors, 23, 4, 10.25);
  EXPECT_EQ(sensors.cell(18, 6).valueText(), "Données non trouvées");

  // Another program reads the same cells, numbers as numbers.
  const QJsonObject read = readWithOpenpyxl(Out("coupled.xlsx"));
  EXPECT_EQ(cellOf(sheetOf(read, "Données capteurs"), "D23"), (QJsonArray{"n", 10.25}));
  EXPECT_EQ(cellOf(sheetOf(read, "Centres de pression"), "F18"), (QJsonArray{"s", "X - Global"}));
  EXPECT_EQ(cellOf(sheetOf(read, "Inter Corrélation"), "B20")[0].toString(), "n");
}

// A coupled recording keeps five pressure images a second but a centre for every posture
// frame: the sheet walks the frames without a box; a library failure in the walk stops the
// sheet with one message and a log line.
TEST_P(XlSeries, TheCentresOfACoupledSlotWalkItsFramesAndAFailureStopsTheSheetOnce) {
  StartGraph();
  const fs::path home = config_.ProgramFolder;
  OpenAppLog(home);
  LoadCoupledKey(1, RecordCoupledAt(2000, 20), {{"NOM", "MARTIN"}});
  const TMesureSlot& s = model_->Slot(1);
  ASSERT_EQ(s.ImageCount, 40) << "posture frames";
  ASSERT_LT(VDNbImg(s.AcqKey), 12) << "kept pressure images";
  // The messages asked from `from` on (the file choices are not messages).
  const auto messagesFrom = [this](std::size_t from) {
    std::vector<std::string> texts;
    const auto& asked = home_.responder.asked();
    for (std::size_t i = from; i < asked.size(); ++i)
      if (asked[i].kind == platform::PromptKind::Message) texts.push_back(asked[i].text);
    return texts;
  };
  StartExport({1});
  Tick({"cbCoord"});
  const std::size_t told = home_.responder.asked().size();
  Workbook book = Export(Out("frames.xlsx"));
  EXPECT_TRUE(messagesFrom(told).empty()) << "no box at all";
  {
    const Sheet& centres = SheetOf(book, "Centres de pression");
    for (uint16_t j : {uint16_t{1}, uint16_t{12}, uint16_t{40}}) {
      float x = 0, y = 0;
      ASSERT_EQ(VDGetCgCoord(s.AcqKey, j, 1, &x, &y), 1) << "frame " << j;
      EXPECT_EQ(static_cast<float>(centres.cell(j + 1, 2).number), x) << "frame " << j;
      EXPECT_EQ(static_cast<float>(centres.cell(j + 1, 3).number), y) << "frame " << j;
    }
    EXPECT_TRUE(centres.cell(42, 2).empty()) << "one row a frame";
  }

  // A frame count the recording does not have: the library refuses frame 41.
  model_->Slot(1).ImageCount = 900;
  StartExport({1});
  Tick({"cbCoord"});
  const std::size_t before = home_.responder.asked().size();
  Workbook stopped = Export(Out("stopped.xlsx"));
  const std::vector<std::string> told2 = messagesFrom(before);
  ASSERT_EQ(told2.size(), 1u) << "one message for the sheet";
  const std::string message = told2.front();
  EXPECT_NE(message.find("Centres de pression"), std::string::npos) << message;
  EXPECT_NE(message.find("image 41"), std::string::npos) << message;
  const Sheet& centres = SheetOf(stopped, "Centres de pression");
  EXPECT_FALSE(centres.cell(41, 2).empty()) << "what was read stays";
  EXPECT_TRUE(centres.cell(42, 2).empty());
  std::ifstream in(home / kAppLogName, std::ios::binary);
  const std::string log{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(log.find("VDGetCgCoord a échoué (code -5) à l'image 41"), std::string::npos) << log;
}

TEST_P(XlSeries, APostureMeasurementGetsItsTwoGraphsAndTheGlobalCentreOfBothFeet) {
  StartGraph();
  Load(1, kSequence, 'P');
  StartExport({});
  EXPECT_FALSE(dialog_->control<QCheckBox>("cbFFT")->isVisibleTo(dialog_.get()));
  EXPECT_FALSE(dialog_->control<QCheckBox>("cbSensor")->isVisibleTo(dialog_.get()));
  Tick({"cbCoord", "cbGraph0", "cbGraph1"});
  Workbook book = Export(Out("posture.xlsx"));
  EXPECT_EQ(Names(book),
            (std::vector<std::string>{"Centres de pression", "Déviations", "Instabilité Post"}));

  const Sheet& centres = SheetOf(book, "Centres de pression");
  EXPECT_EQ(centres.cell(1, 2).valueText(), "X - Pied gauche") << "no header: row 1";
  EXPECT_EQ(centres.cell(1, 7).valueText(), "Y - Global");
  const TMesureSlot& s = model_->Slot(1);
  for (uint16_t j = 1; j <= static_cast<uint16_t>(s.ImageCount); ++j) {
    float x = 0, y = 0;
    if (VDGetCgCoord(s.AcqKey, j, 0, &x, &y) <= 0) continue;
    EXPECT_EQ(static_cast<float>(centres.cell(j + 1, 6).number), x) << j;
    EXPECT_EQ(static_cast<float>(centres.cell(j + 1, 7).number), y) << j;
  }

  // "Instabilité Post" has one chart: x and y in two columns, the third empty.
  const Sheet& instability = SheetOf(book, "Instabilité Post");
  const GraphCurve& curve = Upper(1);
  ASSERT_GT(curve.Count(), 0);
  EXPECT_EQ(instability.cell(2, 2).valueText(), graph_->grX()->BottomTitle().toStdString());
  for (int p = 0; p < curve.Count(); ++p) {
    ExpectNumber(instability, 3 + p, 2, curve.Point(p).x());
    ExpectNumber(instability, 3 + p, 3, curve.Point(p).y());
  }
  EXPECT_TRUE(instability.cell(3, 4).empty());
}

INSTANTIATE_PROGRAM_DB_TEST(XlSeries);

}  // namespace
}  // namespace vard99::testing

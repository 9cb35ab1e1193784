// The 12-zone and medio-lateral workbook exports, and the centres of pressure of dynamic
// and walkway measurements, on the started library behind the main window: the saved
// workbooks read back cell by cell against what the windows show.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <cmath>
#include <filesystem>

#include "exchange/outside_programs.h"
#include "footprint/tfm_ana_lateral.h"
#include "platform/workbook/tests/openpyxl_reader.h"
#include "platform/workbook/workbook_files.h"
#include "posture/tests/started_library/twelve_zone_fixture.h"
#include "reports/tfm_xl_exp.h"
#include "reports/tfm_xl_exp_lat.h"
#include "reports/tfm_xl_exp_seq.h"
#include "shell/graph_chart.h"

namespace vard99::testing {
namespace {

namespace fs = std::filesystem;
using platform::workbook::Sheet;
using platform::workbook::Workbook;

// What both fixtures add: the launcher stood in, the export run with its questions
// answered, the workbook read back.
template <typename Base>
class XlExportRun : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    SetLauncherForTests([](const OutsideLaunch&) { return true; });
  }
  void TearDown() override {
    SetLauncherForTests(nullptr);
    Base::TearDown();
  }
  fs::path Out(const char* name) { return this->home_ / name; }
  // `ok` run with the save question answered by `file` (and, into an opened workbook,
  // the open question first), then the workbook read back.
  Workbook Run(const std::function<void()>& ok, const fs::path& file, bool existing = false) {
    // The base is a template parameter, so its members are found only through `this->`; a bare
    // `responder_` would not compile.
    auto& responder = this->responder_;
    if (existing) responder.answer(platform::Answer::Ok, file.string());
    // Both questions get the same file, so an export into an existing workbook is saved over the
    // one it opened. The answers have to be queued before `ok` runs, since the questions come up
    // inside it.
    responder.answer(platform::Answer::Ok, file.string());
    ok();
    // An unused answer means a question was not asked, for example an export with `existing` set
    // that never asked which workbook to open.
    EXPECT_TRUE(responder.allAnswersUsed());
    Workbook book;
    std::string error;
    // EXPECT and not ASSERT, as a function that returns a value cannot use ASSERT; after a failed
    // read the caller still gets a workbook to look into.
    EXPECT_TRUE(platform::workbook::readWorkbook(file, &book, &error)) << error;
    return book;
  }
  static std::string At(const Sheet& sheet, int row, int column) {
    return sheet.cell(row, column).valueText();
  }
  static std::vector<std::string> Names(const Workbook& book) {
    std::vector<std::string> names;
    for (int i = 0; i < book.sheetCount(); ++i) names.push_back(book.sheet(i).name());
    return names;
  }
};

using XlZoneExports = XlExportRun<TwelveZoneTest>;
// Without the 12-zone page, which opens the plate: a walk needs the walkway first.
using XlGraphPageExports = XlExportRun<GraphPageTest>;

std::string OneDecimal(double v) {
  // Rounds as the text form does: 12.34 gives "12.3". Callers turn the text back with std::stod,
  // so a cell must hold the rounded number itself and not the curve's full value.
  return QString::asprintf("%3.1f", v).trimmed().toStdString();
}

// The file keeps sixteen significant digits of a double.
void ExpectSame(const Sheet& sheet, int row, int column, double value) {
  // The tolerance follows the size of the value: 250 allows a difference of 2.5e-13, and 0 allows
  // none at all.
  EXPECT_NEAR(sheet.cell(row, column).number, value, std::abs(value) * 1e-15)
      << "row " << row << " column " << column;
}

TEST_P(XlZoneExports, TwelveZoneZonesOneFiveAndTwelveThenASecondExportBesideTheFirst) {
  LoadOneMeasure(20);
  EnterSequence();
  // Each call builds a new dialog, so the second export takes over nothing from the first except
  // the workbook on disk.
  auto export_ = [&](bool existing) {
    TfmXLExpSeq dialog(config_, &data());
    dialog.setMeasures(&model());
    dialog.setPage(page_);
    // Argument 0 clears the choices, so that only the quantity and the three zones ticked next
    // reach the sheet.
    dialog.B_SelectClick(0);
    for (const char* name : {"cbGraph0", "cbZone1", "cbZone5", "cbZone12"})
      dialog.control<QCheckBox>(name)->setChecked(true);
    dialog.control<QCheckBox>("cbExist")->setChecked(existing);
    EXPECT_EQ(dialog.control<QCheckBox>("cbGraph0")->text(), Cell(0, 1));
    return Run([&] { dialog.B_OKClick(); }, Out("zones.xlsx"), existing);
  };
  Workbook book = export_(false);
  const QString title = Cell(0, 1);  // a word, a blank and a unit in parentheses
  // Cuts the unit and the blank before it: for a title like "Force (N)" the parenthesis is at 6,
  // left(5) gives "Force", and the sheet is "Force par zone".
  const std::string name = (title.left(title.indexOf('(') - 1) + " par zone").toStdString();
  ASSERT_EQ(Names(book), std::vector<std::string>{name});
  const Sheet& sheet = book.sheet(0);
  const GraphChart* chart = page_->Chart(TfmAnaSeq::kForce);
  // The point count fixes every row below. With n = 20 the images fill rows 16 to 35, the global
  // image is in row 36 and row 37 is empty.
  const int n = chart->Curve(0)->Count();
  ASSERT_GT(n, 2);
  EXPECT_EQ(At(sheet, 1, 1), "Nom");
  EXPECT_EQ(At(sheet, 13, 1), "Notes de la mesure");
  EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d\\d\\d\\d$")
                  .match(QString::fromStdString(At(sheet, 7, 2)))
                  .hasMatch())
      << At(sheet, 7, 2);
  EXPECT_EQ(At(sheet, 11, 2), "Dynamique");
  EXPECT_EQ(At(sheet, 15, 2), "Images");
  EXPECT_EQ(At(sheet, 15, 3), "Zone 1");
  EXPECT_EQ(At(sheet, 15, 4), "Zone 5");
  EXPECT_EQ(At(sheet, 15, 5), "Zone 12");
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(At(sheet, 16 + i, 2), std::to_string(i + 1));
    // Curves count from 0, so zone 5 is curve 4. Its column is also 4, but for another reason: it
    // is the second ticked zone after the image numbers in column 2.
    EXPECT_EQ(sheet.cell(16 + i, 4).number, std::stod(OneDecimal(chart->Curve(4)->Point(i).y())))
        << i;
  }
  EXPECT_EQ(At(sheet, 16 + n, 2), "Image globale");
  // The global values are indexed by the zone number itself, unlike the curves: zone 12 is entry
  // 12, shown in column 5 as the third ticked zone.
  EXPECT_EQ(sheet.cell(16 + n, 5).number, std::stod(OneDecimal(page_->ZoneGlobalValues[12])));
  EXPECT_TRUE(At(sheet, 17 + n, 2).empty());

  // The second export goes right of row 15's last used column, one empty column apart.
  Workbook again = export_(true);
  ASSERT_EQ(Names(again), std::vector<std::string>{name});
  const Sheet& both = again.sheet(0);
  // The first block takes columns 2 to 5, so 6 stays empty and the second block runs from 7 to 10.
  // Zone 12 is therefore in column 5 and again in column 10.
  EXPECT_TRUE(At(both, 15, 6).empty());
  EXPECT_EQ(At(both, 15, 7), "Images");
  EXPECT_EQ(At(both, 1, 7), At(both, 1, 2)) << "its header column above it";
  EXPECT_EQ(At(both, 16 + n, 10), At(both, 16 + n, 5));
  EXPECT_EQ(At(both, 15, 3), "Zone 1") << "the first export kept";
}

TEST_P(XlZoneExports, MedioLateralOfTheSecondDrawingOnlyGivesTheWindowItsQuantityBack) {
  LoadTwoMeasures(10, 20);
  // Declared before the dialog that receives its address, so it is destroyed after the dialog.
  TfmAnaLateral window(config_, model(), {graph_->MeasureKeys, 3});
  window.SetQuantity(1);
  window.rgGraphDynClick();
  // The export has to go through all four quantities, so what the window shows for quantity 1 is
  // noted here and compared once the export is done.
  const std::string before1 = window.control<QLineEdit>("eL1")->text().toStdString();
  const std::string before2 = window.control<QLineEdit>("eR2")->text().toStdString();
  // The graph page hands over the second measure alone.
  graph_->MeasureKeys[0] = 0;
  TfmXLExpLat dialog(config_, &data());
  dialog.setMeasures(&model());
  dialog.setWindow(&window);
  dialog.B_SelectClick(1);
  Workbook book = Run([&] { dialog.B_OKClick(); }, Out("lateral.xlsx"));
  // Each quantity gives two sheets in a row, the curves and then the indices, so four quantities
  // make eight sheets.
  EXPECT_EQ(Names(book),
            (std::vector<std::string>{"Forces Médio-Latéral", "Quotients Forces",
                                      "Surfaces Médio-Latéral", "Quotients Surfaces",
                                      "P. moyennes Médio-Latéral", "Quotients P. moyennes",
                                      "P. maximales Médio-Latéral", "Quotients P. maximales"}));
  EXPECT_EQ(window.Quantity(), 1);
  EXPECT_EQ(window.control<QLineEdit>("eL1")->text().toStdString(), before1);
  EXPECT_EQ(window.control<QLineEdit>("eR2")->text().toStdString(), before2);

  // Curves of the peak pressures: drawn again to compare, points 1 to N - 1.
  window.SetQuantity(3);
  window.rgGraphDynClick();
  const Sheet& curves = *book.findSheet("P. maximales Médio-Latéral");
  EXPECT_EQ(At(curves, 1, 2), "DURAND") << "slot 3's patient";
  EXPECT_EQ(At(curves, 7, 2), "Dynamique");
  // The left chart has columns 2 and 3, the right one 4 and 5, each with its title above its X
  // column.
  EXPECT_EQ(At(curves, 14, 2), window.chLeft()->Title().toStdString());
  EXPECT_EQ(At(curves, 14, 4), window.chRight()->Title().toStdString());
  EXPECT_EQ(At(curves, 15, 2), "X");
  EXPECT_EQ(At(curves, 15, 5), "Y");
  const GraphCurve* left = window.Curve(window.chLeft(), 2, 3);
  const GraphCurve* right = window.Curve(window.chRight(), 2, 3);
  const int n = left->Count();
  ASSERT_GT(n, 2);
  // Point 0 has no row, and the last point is the global image, checked after the loop. With n =
  // 22, points 1 to 20 are in rows 16 to 35 and point 21 in row 36.
  for (int p = 1; p < n - 1; ++p) {
    ExpectSame(curves, 15 + p, 2, left->Point(p).x());
    ExpectSame(curves, 15 + p, 3, left->Point(p).y());
    ExpectSame(curves, 15 + p, 5, right->Point(p).y());
  }
  EXPECT_EQ(At(curves, 14 + n, 2), "Image globale");
  EXPECT_EQ(At(curves, 14 + n, 4), "Image globale");
  ExpectSame(curves, 14 + n, 3, left->Point(n - 1).y());
  EXPECT_TRUE(At(curves, 15 + n, 3).empty());

  // Indices: one row per image of slot 3, the global image last.
  const Sheet& indices = *book.findSheet("Quotients Surfaces");
  const int images = model().Slot(3).ImageCount;
  const std::string total = window.control<QLabel>("lTotal1")->text().toStdString();
  EXPECT_EQ(At(indices, 14, 2), "Images");
  EXPECT_EQ(At(indices, 14, 3), "PG - " + total);
  EXPECT_EQ(At(indices, 14, 4), "PD - " + total);
  // Back to the surfaces, the quantity of the sheet being read. From here the window serves as the
  // reference: CalculeIndice fills eL2 and eR2 for one image, and the cells must agree with them.
  window.SetQuantity(1);
  // First, middle and last image; with 20 images these are 1, 10 and 20, in rows 15, 24 and 34.
  for (int j : {1, images / 2, images}) {
    window.CalculeIndice(2, 0, window.RowCount(2), 1, j);
    EXPECT_EQ(At(indices, 14 + j, 2), std::to_string(j));
    // Compared as numbers, so a different count of trailing zeros in the two texts does not
    // matter.
    EXPECT_EQ(QString::fromStdString(At(indices, 14 + j, 3)).toDouble(),
              window.control<QLineEdit>("eL2")->text().toDouble())
        << j;
  }
  EXPECT_EQ(At(indices, 15 + images, 2), "Image globale");
  // The image number one past the last stands for the global image, which is why its row follows
  // directly after the images.
  window.CalculeIndice(2, 0, window.RowCount(2), 1, images + 1);
  EXPECT_EQ(QString::fromStdString(At(indices, 15 + images, 4)).toDouble(),
            window.control<QLineEdit>("eR2")->text().toDouble());
}

TEST_P(XlZoneExports, AMedioLateralExportRefusedAtItsThirdSheetStopsThereAndSaysWhy) {
  LoadTwoMeasures(10, 20);
  TfmAnaLateral window(config_, model(), {graph_->MeasureKeys, 3});
  // Quantity 2 is neither of the two reached before the stop, so a window left on the export's
  // last quantity would be noticed.
  window.SetQuantity(2);
  window.rgGraphDynClick();
  const std::string left = window.control<QLineEdit>("eL1")->text().toStdString();
  const std::string right = window.control<QLineEdit>("eR2")->text().toStdString();
  const std::string title = window.chLeft()->Title().toStdString();
  TfmXLExpLat dialog(config_, &data());
  dialog.setMeasures(&model());
  dialog.setWindow(&window);
  dialog.B_SelectClick(1);
  // A caption as a translation could give it: its sheet name runs past 31 characters.
  const std::string refused = "Pressions moyennes Médio-Latéral";
  // This caption begins the name of the third sheet. With " Médio-Latéral" added it has 18 + 14 =
  // 32 characters, one more than a sheet name may have.
  dialog.control<QCheckBox>("cbGraph1")->setText("Pressions moyennes");
  // Run also requires the save question to be asked and the file to be readable, so a stopped
  // export still has to save what it has written.
  Workbook book = Run([&] { dialog.B_OKClick(); }, Out("lateral.xlsx"));

  // The user is told which sheet was refused and why; the export stopped there.
  std::vector<std::string> errors;
  // The responder records the file question too, so only prompts with the error icon are kept.
  // Comparing the whole list also demands exactly one error.
  for (const platform::PromptRequest& shown : responder_.asked())
    if (shown.icon == platform::PromptIcon::Error) errors.push_back(shown.text);
  EXPECT_EQ(errors, std::vector<std::string>{"Nom de feuille refusé « " + refused +
                                             " » : plus de 31 caractères"});
  // The two sheets before it are whole, nothing of the third or after is there.
  ASSERT_EQ(Names(book), (std::vector<std::string>{"Forces Médio-Latéral", "Quotients Forces"}));
  const Sheet& indices = *book.findSheet("Quotients Forces");
  const int images = model().Slot(1).ImageCount;
  // The global image is the last row written, so finding it filled shows that the sheet was
  // finished before the stop.
  EXPECT_EQ(At(indices, 15 + images, 2), "Image globale");
  EXPECT_FALSE(At(indices, 15 + images, 3).empty());
  EXPECT_FALSE(At(indices, 15 + images, 4).empty());
  // The window shows the quantity, titles and indices it showed before.
  EXPECT_EQ(window.Quantity(), 2);
  // The stop must take the same way back as a complete export: quantity, chart title and indices
  // are compared with those noted before the dialog existed.
  EXPECT_EQ(window.chLeft()->Title().toStdString(), title);
  EXPECT_EQ(window.control<QLineEdit>("eL1")->text().toStdString(), left);
  EXPECT_EQ(window.control<QLineEdit>("eR2")->text().toStdString(), right);
}

TEST_P(XlGraphPageExports, ADynamicMeasurementsCentresKeepEachFootInItsColumnsWithoutGlobal) {
  LoadOneMeasure(20);
  TfmXLExp dialog(config_, &data());
  dialog.setMeasures(&model());
  dialog.FormShow();
  // isVisibleTo tells whether the box would appear with its dialog, so the answer does not depend
  // on the dialog being on screen.
  EXPECT_FALSE(dialog.control<QCheckBox>("cbParam")->isVisibleTo(&dialog));
  dialog.B_SelectClick(0);
  dialog.control<QCheckBox>("cbCoord")->setChecked(true);
  Workbook book = Run([&] { dialog.B_OKClick(); }, Out("dynamic.xlsx"));
  const Sheet& centres = *book.findSheet("Centres de pression");
  // With the centres alone there is no header block: headings are in row 1, and image j is in row
  // j + 1.
  EXPECT_EQ(At(centres, 1, 2), "X - Pied gauche");
  EXPECT_EQ(At(centres, 1, 5), "Y - Pied droit");
  EXPECT_TRUE(At(centres, 1, 6).empty()) << "no Global";
  const TMesureSlot& s = model().Slot(1);
  // Counts the images without a left foot; the check after the loop makes sure that the branch for
  // empty cells was really taken.
  int leftAbsent = 0;
  for (int j = 1; j <= s.ImageCount; ++j) {
    float x = 0, y = 0;
    // Images count from 1 here, and the foot is 1 for left, 2 for right. A result above 0 means a
    // position was found; otherwise the cells stay empty and the row is kept, so later images do
    // not move up.
    if (VDGetCgCoord(s.AcqKey, static_cast<uint16_t>(j), 1, &x, &y) > 0) {
      // The library gives singles and the sheet holds doubles, so the cell is narrowed before an
      // exact comparison.
      EXPECT_EQ(static_cast<float>(centres.cell(j + 1, 2).number), x) << j;
    } else {
      ++leftAbsent;
      EXPECT_TRUE(centres.cell(j + 1, 2).empty() && centres.cell(j + 1, 3).empty()) << j;
    }
    if (VDGetCgCoord(s.AcqKey, static_cast<uint16_t>(j), 2, &x, &y) > 0) {
      EXPECT_EQ(static_cast<float>(centres.cell(j + 1, 4).number), x) << j;
      EXPECT_EQ(static_cast<float>(centres.cell(j + 1, 5).number), y) << j;
    }
  }
  // The simulated step: the right foot is down alone in the step's first images.
  EXPECT_GT(leftAbsent, 0);
}

TEST_P(XlGraphPageExports, AWalkwaysCentresAndCalculationsHaveAColumnPairAndATitlePerStep) {
  LoadWalk();
  // A skip or a fatal failure inside LoadWalk returns only from that helper, so the test has to
  // leave by itself.
  if (IsSkipped() || HasFatalFailure()) return;
  uint8_t firstFoot = 0;
  int32_t steps = 0;
  // The library's own step count is the reference for the columns; at least two steps are needed
  // to see that the columns repeat.
  ASSERT_EQ(VDGetSummaryDRCalculation(model().Slot(1).AcqKey, &firstFoot, &steps), 1);
  ASSERT_GE(steps, 2);
  TfmXLExp dialog(config_, &data());
  dialog.setMeasures(&model());
  dialog.FormShow();
  dialog.B_SelectClick(0);
  for (const char* name : {"cbCoord", "cbParam", "cbAcq"})
    dialog.control<QCheckBox>(name)->setChecked(true);
  Workbook book = Run([&] { dialog.B_OKClick(); }, Out("walk.xlsx"));

  const Sheet& calculs = *book.findSheet("Calculs");
  EXPECT_EQ(calculs.columnWidth(1), 25);
  EXPECT_TRUE(At(calculs, 18, 1).empty());
  // Step s is in column 1 + s: four steps fill columns 2 to 5, and column 6 must be empty.
  for (int s = 1; s <= steps; ++s) EXPECT_EQ(At(calculs, 18, 1 + s), "Pied" + std::to_string(s));
  EXPECT_TRUE(At(calculs, 18, 2 + steps).empty());

  const Sheet& centres = *book.findSheet("Centres de pression");
  for (int s = 1; s <= steps; ++s) {
    // Two columns a step: step 1 has 2 and 3, step 3 has 6 and 7.
    EXPECT_EQ(At(centres, 18, 2 * s), "X - Pied" + std::to_string(s));
    EXPECT_EQ(At(centres, 18, 2 * s + 1), "Y - Pied" + std::to_string(s));
  }
  int empty = 0;
  for (int j = 1; j <= model().Slot(1).ImageCount; ++j)
    for (int s = 0; s < steps; ++s) {
      float x = 0, y = 0;
      // This call counts images and steps from 0, unlike VDGetCgCoord, hence j - 1. Step s then
      // starts at column 2 * s + 2, so step 0 is the pair headed "Pied1"; image j is in row 18 +
      // j, below the headings.
      if (VDGetCgCoordDR(model().Slot(1).AcqKey, static_cast<uint16_t>(j - 1), s, &x, &y) >= 1) {
        EXPECT_EQ(static_cast<float>(centres.cell(18 + j, 2 * s + 2).number), x);
      } else {
        ++empty;
        EXPECT_TRUE(centres.cell(18 + j, 2 * s + 2).empty());
      }
    }
  EXPECT_GT(empty, 0) << "a step has no position in most images";
}

// The suites are parameterised by database engine and have no runs until instantiated, so each of
// the two needs its own line.
INSTANTIATE_PROGRAM_DB_TEST(XlZoneExports);
INSTANTIATE_PROGRAM_DB_TEST(XlGraphPageExports);

}  // namespace
}  // namespace vard99::testing

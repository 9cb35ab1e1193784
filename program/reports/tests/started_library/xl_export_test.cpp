// The spreadsheet export on the started library: posture and coupled measurements of the
// simulated plates written into workbooks that openpyxl reads back cell by cell, on both
// engines.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLocale>
#include <QProcess>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "exchange/outside_programs.h"
#include "shell/value_format.h"
#include "platform/numeric_locale.h"
#include "platform/tests/french_numbers.h"
#include "platform/workbook/tests/openpyxl_reader.h"
#include "platform/workbook/tests/package_parts.h"
#include "platform/workbook/workbook_files.h"
#include "posture/tests/started_library/calculs_fixture.h"
#include "reports/tfm_xl_exp.h"
#include "reports/xl_sheets.h"
#include "shell/translation.h"

namespace vard99::testing {
namespace {

namespace fs = std::filesystem;
using namespace platform::workbook::testing;

// Runs the export dialog on loaded measurements and checks the workbooks it writes. A test loads
// slots, makes the dialog with StartExport(), calls its FormShow(), ticks boxes with Tick() and
// saves with Export(), in that order; the file is then read back with openpyxl, or compared part
// by part or byte by byte. File dialogs are answered from the responder's queue, and launches of
// the finished workbook are gathered in launches_ instead of reaching the desktop. The fixture
// also fixes the default QLocale for the length of each test.
class XlExport : public CalculsTest {
 protected:
  void SetUp() override {
    CalculsTest::SetUp();
    QLocale::setDefault(QLocale::c());
    // Returning true tells the export that the document was opened, while the test keeps the
    // request for its checks.
    SetLauncherForTests([this](const OutsideLaunch& launch) {
      launches_.push_back(launch);
      return true;
    });
  }
  void TearDown() override {
    // The launcher captured this fixture, so it is withdrawn before the fixture goes away.
    SetLauncherForTests(nullptr);
    QLocale::setDefault(QLocale::system());
    CalculsTest::TearDown();
  }

  // The dialog on the model, showing the given slots in the posture view.
  void StartExport(std::vector<int> shown) {
    // A dialog left from an earlier call is replaced, so its ticks do not carry over. The list of
    // shown slots is copied into the callback because the dialog keeps it after this function
    // returns.
    dialog_ = std::make_unique<TfmXLExp>(config_, &data());
    dialog_->setMeasures(model_.get());
    dialog_->setShownSlots(
        [shown](int slot) { return std::find(shown.begin(), shown.end(), slot) != shown.end(); });
  }
  void Tick(std::initializer_list<const char*> ticked) {
    // Clears the boxes first, so that the names given are the whole selection and nothing remains
    // from an earlier Tick().
    dialog_->B_SelectClick(0);
    for (const char* name : ticked) dialog_->control<QCheckBox>(name)->setChecked(true);
  }
  // Runs the export, saving into `file`: `opened` answers the open dialog first.
  void Export(const fs::path& file, const fs::path& opened = {}) {
    // Answers are used in the order they are queued, so the workbook to open has to come before
    // the name to save under.
    if (!opened.empty()) home_.responder.answer(platform::Answer::Ok, opened.string());
    home_.responder.answer(platform::Answer::Ok, file.string());
    dialog_->B_OKClick();
    // An answer left over means the export asked fewer questions than expected, for instance
    // because it stopped before saving.
    EXPECT_TRUE(home_.responder.allAnswersUsed());
  }
  fs::path Out(const char* name) { return fs::path(home_.folder()) / name; }
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The column of a sheet from row `from` to `to`, as "[type, value]" texts.
  QStringList Column(const QJsonObject& sheet, char column, int from, int to) {
    QStringList cells;
    for (int row = from; row <= to; ++row) {
      // A missing cell gives an empty array and becomes an empty text, which keeps the list in
      // step with the rows when two columns are compared. A number 42 becomes "n:42".
      const QJsonArray cell = cellOf(sheet, QString("%1%2").arg(column).arg(row));
      cells << (cell.isEmpty() ? QString() : cell[0].toString() + ":" + cell[1].toVariant().toString());
    }
    return cells;
  }

  // Stays alive between exports of one test, so a second export runs with the same dialog and its
  // ticks.
  std::unique_ptr<TfmXLExp> dialog_;
  std::vector<OutsideLaunch> launches_;
};

TEST_P(XlExport, APostureMeasurementGivesThePatientAndCalculationSheetsUnderItsHeader) {
  Start("standing", false);
  Load(1, kSequence, 'P');
  model_->Slot(1).PostureStats.Value[1] = 0;  // no surface: L/S cannot be divided
  StartExport({});
  dialog_->FormShow();
  // The dialog itself is never shown here, so isVisible() would be false for every box;
  // isVisibleTo() tells whether the box would appear along with its dialog.
  EXPECT_FALSE(dialog_->control<QCheckBox>("cbFFT")->isVisibleTo(dialog_.get()));
  EXPECT_EQ(dialog_->control<QCheckBox>("cbGraph1")->text(), "Instabilité Post");
  Tick({"cbPat", "cbParam", "cbAcq"});
  Export(Out("posture.xlsx"));

  const QJsonObject book = readWithOpenpyxl(Out("posture.xlsx"));
  EXPECT_EQ(sheetNames(book), (QStringList{"Patient", "Calculs"}));
  const QJsonObject calculs = sheetOf(book, "Calculs");
  EXPECT_EQ(cellOf(calculs, "A1"), (QJsonArray{"s", "Nom"}));
  EXPECT_EQ(cellOf(calculs, "B1"), (QJsonArray{"s", "MARTIN"}));
  EXPECT_EQ(cellOf(calculs, "B7"), (QJsonArray{"s", "Posturologique"}));
  EXPECT_EQ(cellOf(calculs, "A16"), (QJsonArray{"s", "Notes de la mesure"}));
  // The header ends at row 16, row 17 stays empty and the data begin at row 18.
  EXPECT_EQ(cellOf(calculs, "A17").size(), 0);
  EXPECT_EQ(cellOf(calculs, "A18")[1].toString().left(7), "Surface");
  // The last title: rows 18 to 53 hold 36 titles, and row 54 has none.
  EXPECT_EQ(cellOf(calculs, "A53")[1].toString().left(7), "Y moyen");
  EXPECT_TRUE(cellOf(calculs, "A54").isEmpty());
  EXPECT_EQ(cellOf(calculs, "A46")[1].toString().left(3), "L/S");
  // A quotient with a zero divisor is written as the text "#", so the cell is of type "s" and not
  // "n".
  EXPECT_EQ(cellOf(calculs, "B46"), (QJsonArray{"s", "#"}));
  EXPECT_EQ(cellOf(calculs, "B18")[0].toString(), "n") << "the surface is a number";
  EXPECT_NEAR(calculs["widths"].toObject()["A"].toDouble(), 25.71, 0.01);
  // The saved workbook is opened by the desktop.
  ASSERT_EQ(launches_.size(), 1u);
  EXPECT_EQ(launches_[0].document.toLocalFile().toStdString(), Out("posture.xlsx").string());
}

// Every part of a workbook but its creation time, as "name hex-bytes" lines.
QString WorkbookParts(const fs::path& file) {
  QProcess python;
  // Names are sorted so that the order of entries in the archive plays no part, and contents are
  // printed as hex so that each part fits on one line whatever its bytes.
  python.start(PYTHON3, {"-c",
                         "import sys, zipfile\n"
                         "z = zipfile.ZipFile(sys.argv[1])\n"
                         "for n in sorted(z.namelist()):\n"
                         "    if n != 'docProps/core.xml': print(n, z.read(n).hex())\n",
                         QString::fromStdString(file.string())});
  // -1 waits without a time limit; reading the output earlier could give an incomplete list.
  python.waitForFinished(-1);
  return QString::fromLatin1(python.readAllStandardOutput());
}

// The program started in a French environment (the application object gives the C library
// French numbers) writes the same workbook as started in the C locale: numbers, margins and
// widths with a point, as spreadsheet programs read them.
TEST_P(XlExport, AFrenchStartWritesTheSameWorkbookAsACStart) {
  Start("standing", false);
  Load(1, kSequence, 'P');
  std::map<std::string, QString> parts;
  for (const char* locale : {"fr_FR.UTF-8", "C"}) {
    SCOPED_TRACE(locale);
    // A null result means the locale is not installed. French comes first in the list, so the test
    // is skipped before anything has been written or compared.
    if (std::setlocale(LC_ALL, locale) == nullptr) GTEST_SKIP() << "no French locale";
    AdoptProgramLocale();
    StartExport({});
    dialog_->FormShow();
    Tick({"cbPat", "cbParam", "cbAcq"});
    // Each locale gets its own file, so the second run cannot overwrite or extend the first.
    const fs::path file = Out((std::string(locale) + ".xlsx").c_str());
    Export(file);
    parts[locale] = WorkbookParts(file);
    EXPECT_FALSE(parts[locale].isEmpty());
    const QJsonObject calculs = sheetOf(readWithOpenpyxl(file), "Calculs");
    EXPECT_EQ(cellOf(calculs, "B18")[0].toString(), "n") << "the surface is a number";
    EXPECT_NEAR(calculs["widths"].toObject()["A"].toDouble(), 25.71, 0.01);
    // Both the C library's locale and the program's decimal separator outlive the loop, so they
    // are put back after each round for the next one and for later tests.
    std::setlocale(LC_ALL, "C");
    platform::setUserDecimalSeparator(0);
  }
  EXPECT_EQ(parts["fr_FR.UTF-8"], parts["C"]);
}

TEST_P(XlExport, TwoShownCoupledSlotsFillTheirOwnColumns) {
  StartCalculs();
  LoadCoupled(1, {{"NOM", "MARTIN"}});
  LoadCoupled(2, {{"NOM", "DURAND"}});
  // The height the second load did not ask for stays queued: answered here, not by the export.
  while (!home_.responder.allAnswersUsed()) {
    std::string unused;
    platform::inputBox("", "", "", unused);
  }
  // 20.25 and 40.75 are exact in binary, so the cells can be compared for equality. They differ so
  // that swapped columns would show.
  model_->Slot(1).PostureStats.Value[1] = 20.25f;
  model_->Slot(2).PostureStats.Value[1] = 40.75f;
  // 0.76 has no exact float. Merely widened to double it would no longer equal 0.76, so the check
  // on B48 holds only if the export writes the decimal value.
  model_->Slot(1).PostureStats.Value[25] = 0.76f;  // LFS, 0.76 on screen
  model_->CurrentSlot = 1;
  StartExport({1, 2});
  dialog_->FormShow();
  Tick({"cbParam", "cbAcq"});
  Export(Out("coupled.xlsx"));

  const QJsonObject calculs = sheetOf(readWithOpenpyxl(Out("coupled.xlsx")), "Calculs");
  EXPECT_EQ(cellOf(calculs, "B1"), (QJsonArray{"s", "MARTIN"}));
  // Shown slots take columns from B onwards in slot order: slot 1 in B, slot 2 in C.
  EXPECT_EQ(cellOf(calculs, "C1"), (QJsonArray{"s", "DURAND"}));
  EXPECT_EQ(cellOf(calculs, "A12"), (QJsonArray{"s", "Protocole"}));
  EXPECT_EQ(cellOf(calculs, "B12"), (QJsonArray{"s", "ROMBERG"}));
  EXPECT_EQ(cellOf(calculs, "B14"), (QJsonArray{"s", "Centre du Polygone"}));
  EXPECT_EQ(cellOf(calculs, "B15"), (QJsonArray{"s", "Aucun"}));
  EXPECT_EQ(cellOf(calculs, "A77"), (QJsonArray{"s", "AN02Y %"}));  // 60 title rows from 18
  EXPECT_TRUE(cellOf(calculs, "A78").isEmpty());
  EXPECT_EQ(cellOf(calculs, "A44"), (QJsonArray{"s", "Surface (mm²)"}));
  // Whole values, never rounded by the export.
  EXPECT_EQ(cellOf(calculs, "B44"), (QJsonArray{"n", 20.25}));
  EXPECT_EQ(cellOf(calculs, "C44"), (QJsonArray{"n", 40.75}));
  EXPECT_EQ(cellOf(calculs, "A48"), (QJsonArray{"s", "LFS"}));
  EXPECT_EQ(cellOf(calculs, "B48"), (QJsonArray{"n", 0.76}));
  // Two slots are shown, so nothing may be written in a third column.
  EXPECT_TRUE(cellOf(calculs, "D44").isEmpty());
}

// A 10 Hz and a 40 Hz coupled measurement loaded together, in either order: each slot's
// speeds, spectral points and centre-of-gravity figures are those it has loaded alone, on
// the screen's model and in the workbook.
TEST_P(XlExport, EachSlotKeepsItsOwnRateWhateverIsLoadedBeside) {
  StartCalculs();
  const int32_t slow = RecordCoupled(2000, 10);
  const int32_t fast = RecordCoupled(1000, 40);
  ASSERT_GE(slow, 1);
  ASSERT_GE(fast, 1);
  // The statistics need the patient's height on the posture rows.
  platform::db::ResultSet none;
  ASSERT_TRUE(db().query("UPDATE \"Posturo\" SET \"Taille\" = '172'", {}, &none).ok());
  // Each call adds and selects a new measurement row for the same recording, then loads it; a
  // recording can therefore be loaded alone first and again beside the other.
  const auto load = [&](int slot, int32_t key) {
    Select(AddMeasure('C', key));
    EXPECT_EQ(model_->LoadSlot(slot, key), kSlotLoaded);
  };
  // The base chosen again: every slot is computed anew, whatever the library holds.
  const auto recompute = [&] {
    // Going through two bases makes the second a real change whichever was chosen before, and
    // every call ends on kPolygonCentreBase, so figures taken after it are comparable.
    for (int base : {0, int{kPolygonCentreBase}}) {
      base_->setCurrentIndex(base);
      // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so
      // it is sent by hand.
      emit base_->activated(base);
    }
  };
  constexpr int kEntries[] = {2, 24, 25, 26, 38, 40};  // speeds, LFS, VFY, CoG path and speed
  struct Figures {
    std::vector<float> stats, spectrum;
  };
  // The values are copied out because the slot they come from is unloaded before they are
  // compared.
  const auto figures = [&](int slot) {
    const TMesureSlot& s = model_->Slot(slot);
    Figures f;
    for (int e : kEntries) f.stats.push_back(s.PostureStats.Value[e]);
    f.spectrum.assign(std::begin(s.PostureSpectrum.Value), std::end(s.PostureSpectrum.Value));
    return f;
  };
  // Reference figures by recording key, each taken with that recording alone in slot 1; unloading
  // it before the next one keeps the other rate out.
  std::map<int32_t, Figures> alone;
  for (int32_t key : {slow, fast}) {
    load(1, key);
    recompute();
    alone[key] = figures(1);
    model_->UnloadSlot(1);
  }
  // With a mean speed of zero the comparisons below could agree without any calculation having
  // taken place.
  ASSERT_GT(alone[slow].stats[0], 0);

  for (const auto& [first, second] : {std::pair{slow, fast}, std::pair{fast, slow}}) {
    SCOPED_TRACE(first == slow ? "10 Hz in slot 1" : "40 Hz in slot 1");
    load(1, first);
    load(2, second);
    recompute();
    for (const auto& [slot, key] : {std::pair{1, first}, std::pair{2, second}}) {
      SCOPED_TRACE(slot);
      const Figures now = figures(slot);
      // Both recordings are checked in both positions, so a rate taken from the other slot or from
      // the last load would show in at least one of the orders.
      for (size_t i = 0; i < now.stats.size(); ++i)
        EXPECT_FLOAT_EQ(now.stats[i], alone[key].stats[i]) << "entry " << kEntries[i];
      for (size_t i = 0; i < now.spectrum.size(); ++i)
        EXPECT_FLOAT_EQ(now.spectrum[i], alone[key].spectrum[i]) << "spectrum " << i;
    }
    model_->CurrentSlot = 1;
    StartExport({1, 2});
    dialog_->FormShow();
    Tick({"cbParam"});
    const fs::path file = Out(first == slow ? "slow-first.xlsx" : "fast-first.xlsx");
    Export(file);
    const QJsonObject calculs = sheetOf(readWithOpenpyxl(file), "Calculs");
    // The first "Vitesse moy (mm/s)" row: the raw mean speed.
    for (const auto& [column, key] : {std::pair{"B", first}, std::pair{"C", second}}) {
      // The title is searched for instead of fixed to a row, and its trailing space is part of the
      // text. The search stops at 200, where the assertion after it reports a missing title.
      int row = 1;
      while (row < 200 && cellOf(calculs, ("A" + std::to_string(row)).c_str()) !=
                              QJsonArray{"s", "Vitesse moy (mm/s) "})
        ++row;
      ASSERT_LT(row, 200);
      // The cell is read as a double while the reference is a float, so it is narrowed before the
      // exact comparison.
      EXPECT_EQ(
          static_cast<float>(cellOf(calculs, (column + std::to_string(row)).c_str())[1].toDouble()),
          alone[key].stats[0])
          << column;
    }
    // Both slots are emptied so that the other order starts from the same state.
    model_->UnloadSlot(2);
    model_->UnloadSlot(1);
  }
}

TEST_P(XlExport, ThrustsAndSharesAreRoundedNumbersAndTheFootTotalAddsBeforeRounding) {
  Start("standing", false);
  Load(1, kSequence, 'P');
  // The same ratio as in the direct library call below; with another one the two would divide the
  // foot at different places and the shares could not be compared.
  model_->SplitRatio = 0.5f;
  const TMesureSlot& s = model_->Slot(1);
  TRepartResult upper, lower;
  // The expected shares are asked from the library for the slot's own acquisition and current
  // image, foot 1, and are kept unrounded.
  ASSERT_EQ(VDResultRepart(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), 1, 0.5f, &upper, &lower), 1);
  StartExport({});
  dialog_->FormShow();
  Tick({"cbParam"});
  Export(Out("thrust.xlsx"));

  const QJsonObject calculs = sheetOf(readWithOpenpyxl(Out("thrust.xlsx")), "Calculs");
  EXPECT_EQ(cellOf(calculs, "A1")[1].toString().left(7), "Surface") << "no header: row 1";
  EXPECT_EQ(cellOf(calculs, "B6"), (QJsonArray{"n", std::rint(upper.LoadShare)}));
  EXPECT_EQ(cellOf(calculs, "B10"), (QJsonArray{"n", std::rint(lower.LoadShare)}));
  // Adding before rounding matters: shares of 10.4 and 10.4 give 20.8 and so 21, whereas the
  // rounded parts 10 and 10 would give 20.
  EXPECT_EQ(cellOf(calculs, "B14"),
            (QJsonArray{"n", std::rint(double(upper.LoadShare) + double(lower.LoadShare))}));
  EXPECT_EQ(cellOf(calculs, "B7"), (QJsonArray{"n", std::rint(upper.PartShare)}));
}

TEST_P(XlExport, ASecondExportIntoTheSavedWorkbookGoesRightOfTheFirstAndKeepsItsCells) {
  Start("standing", false);
  // The shoe size is stored as text with a decimal comma; in the workbook it has to arrive as the
  // number 42.
  Load(1, kSequence, 'P', {{"POINTURE", "42,0"}});
  StartExport({});
  dialog_->FormShow();
  Tick({"cbPat", "cbParam", "cbAcq"});
  Export(Out("twice.xlsx"));
  // The user adds a formula in the saved workbook; it must survive the second export.
  {
    platform::workbook::Workbook book;
    ASSERT_TRUE(platform::workbook::readWorkbook(Out("twice.xlsx"), &book, nullptr));
    platform::workbook::Cell formula;
    formula.kind = platform::workbook::Cell::Kind::Formula;
    formula.formula = "LEN(B1)";
    // The stored result of the formula, here the six letters of "MARTIN" in B1. It is set by hand
    // and read back at the end beside the formula itself.
    formula.number = 6;
    // Row 30, column 1 is the cell A30 checked below.
    book.findSheet("Patient")->setCell(30, 1, formula);
    ASSERT_TRUE(platform::workbook::writeWorkbook(Out("twice.xlsx"), book, nullptr));
  }
  // Read after the formula was added, so the comparison of column A below covers that cell too.
  const QJsonObject first = readWithOpenpyxl(Out("twice.xlsx"));

  // Set directly and not through Tick(), which would clear the three boxes of the first export;
  // the second must write the same content.
  dialog_->control<QCheckBox>("cbExist")->setChecked(true);
  Export(Out("twice.xlsx"), Out("twice.xlsx"));
  const QJsonObject second = readWithOpenpyxl(Out("twice.xlsx"));
  EXPECT_EQ(sheetNames(second), (QStringList{"Patient", "Calculs"}));
  for (const char* name : {"Patient", "Calculs"}) {
    SCOPED_TRACE(name);
    const QJsonObject was = sheetOf(first, name);
    const QJsonObject now = sheetOf(second, name);
    EXPECT_EQ(Column(now, 'B', 1, 60), Column(was, 'B', 1, 60)) << "old cells unchanged";
    // The old column B is compared with the new column C, row by row, empty cells included.
    EXPECT_EQ(Column(now, 'C', 1, 60), Column(was, 'B', 1, 60)) << "the same export beside";
    EXPECT_EQ(Column(now, 'A', 1, 60), Column(was, 'A', 1, 60)) << "titles written again";
  }
  const QJsonObject patient = sheetOf(second, "Patient");
  EXPECT_EQ(cellOf(sheetOf(second, "Calculs"), "C5"), (QJsonArray{"n", 42})) << "shoe size 42,0";
  EXPECT_EQ(cellOf(patient, "A30"), (QJsonArray{"f", "=LEN(B1)"}));
  EXPECT_EQ(patient["v"].toObject()["A30"].toDouble(), 6);
}

TEST_P(XlExport, AWorkbookWithoutTheSheetGetsItLastAndAHeaderSheetKeepsItsRows) {
  Start("standing", false);
  Load(1, kSequence, 'P');
  ASSERT_TRUE(makeWorkbookFile("raw", Out("other.xlsx")));  // one sheet, "Résultats"
  StartExport({});
  dialog_->FormShow();
  // cbExist makes the export ask for a workbook to open, which is why the next call passes two
  // files.
  Tick({"cbParam", "cbAcq", "cbExist"});
  Export(Out("other.xlsx"), Out("other.xlsx"));
  const QJsonObject book = readWithOpenpyxl(Out("other.xlsx"));
  ASSERT_EQ(sheetNames(book), (QStringList{"Résultats", "Calculs"}));
  EXPECT_EQ(cellOf(sheetOf(book, "Calculs"), "B1"), (QJsonArray{"s", "MARTIN"}));

  // Header unticked into the sheet made with it: the data still start at row 18.
  Tick({"cbParam", "cbExist"});
  Export(Out("other.xlsx"), Out("other.xlsx"));
  const QJsonObject calculs = sheetOf(readWithOpenpyxl(Out("other.xlsx")), "Calculs");
  EXPECT_EQ(cellOf(calculs, "A18")[1].toString().left(7), "Surface");
  // Column B was filled by the first export, so the values go to C. With the header unticked C1
  // stays empty, although the data keep their place below the header rows.
  EXPECT_EQ(cellOf(calculs, "C18")[0].toString(), "n");
  EXPECT_TRUE(cellOf(calculs, "C1").isEmpty());
}

// The practice's own workbook gets the export's sheets and keeps every part of its own;
// one whose sheet the export would rewrite with a loss is left alone, the export beside it.
TEST_P(XlExport, APracticesWorkbookIsExtendedOrLeftAloneWithTheExportBesideIt) {
  Start("standing", false);
  Load(1, kSequence, 'P');
  StartExport({});
  dialog_->FormShow();
  Tick({"cbParam", "cbAcq"});
  Export(Out("new.xlsx"));
  // Kept as the reference: the sheet added to the practice's workbook must hold the same cells as
  // this one from a new file.
  const QJsonObject exported = sheetOf(readWithOpenpyxl(Out("new.xlsx")), "Calculs");

  fs::copy_file(practiceWorkbook(), Out("suivi.xlsx"));
  // Parts and cells are both recorded before the export, since the file is then saved over itself.
  const auto parts = packageParts(Out("suivi.xlsx"));
  const QJsonObject was = readWithOpenpyxl(Out("suivi.xlsx"));
  Tick({"cbParam", "cbAcq", "cbExist"});
  Export(Out("suivi.xlsx"), Out("suivi.xlsx"));
  const PartChanges changes = partChanges(parts, packageParts(Out("suivi.xlsx")));
  // Adding a sheet touches just the three parts that list the sheets and their types, and brings
  // one new part, the fourth sheet. The other parts must keep their content.
  EXPECT_EQ(changes.changed, (std::vector<std::string>{"[Content_Types].xml", "xl/_rels/workbook.xml.rels",
                                                       "xl/workbook.xml"}));
  EXPECT_EQ(changes.added, std::vector<std::string>{"xl/worksheets/sheet4.xml"});
  const QJsonObject now = readWithOpenpyxl(Out("suivi.xlsx"));
  ASSERT_EQ(sheetNames(now), (QStringList{"Suivi", "Patient", "Tarifs", "Calculs"}));
  for (const char* name : {"Suivi", "Patient", "Tarifs"}) EXPECT_EQ(sheetOf(now, name), sheetOf(was, name));
  EXPECT_EQ(sheetOf(now, "Calculs"), exported) << "the same cells as in a new workbook";
  for (const auto& asked : home_.responder.asked())
    EXPECT_EQ(asked.text.find("complété"), std::string::npos) << asked.text;

  // The patient sheet would lose its fills: the workbook stays as it was.
  const std::string bytes = Bytes(Out("suivi.xlsx"));
  // Ticking cbPat brings in the sheet "Patient", which the workbook already has with formatted
  // cells; the export before did without it and could therefore extend the file.
  Tick({"cbPat", "cbParam", "cbExist"});
  Export(Out("suivi.xlsx"), Out("suivi.xlsx"));
  // Bytes are compared, not cells, so even a rewrite with equal content would fail.
  EXPECT_EQ(Bytes(Out("suivi.xlsx")), bytes);
  ASSERT_FALSE(home_.responder.asked().empty());
  const std::string said = home_.responder.asked().back().text;
  EXPECT_NE(said.find("la feuille « Patient » porte des cellules mises en forme"), std::string::npos) << said;
  EXPECT_NE(said.find(Out("suivi (export).xlsx").string()), std::string::npos) << said;
  const QJsonObject beside = readWithOpenpyxl(Out("suivi (export).xlsx"));
  // The export's own sheets alone, never damaged copies of the user's other sheets.
  EXPECT_EQ(sheetNames(beside), (QStringList{"Patient", "Calculs"}));
  EXPECT_EQ(cellOf(sheetOf(beside, "Patient"), "C1"), (QJsonArray{"s", "MARTIN"}));
  // The file handed to the desktop is the one just written beside the workbook, not the one the
  // user chose.
  EXPECT_EQ(launches_.back().document.toLocalFile().toStdString(), Out("suivi (export).xlsx").string());
}

TEST_P(XlExport, AnOldXlsFileIsRefusedWithAMessage) {
  Start("standing", false);
  Load(1, kSequence, 'P');
  std::ofstream(Out("old.xls")) << "old";
  StartExport({});
  dialog_->FormShow();
  Tick({"cbPat", "cbExist"});
  // Export() is not used here: it also queues a name to save under, and a refused file ends the
  // run before that question, so the answer would be left over.
  home_.responder.answer(platform::Answer::Ok, Out("old.xls").string());
  dialog_->B_OKClick();
  ASSERT_FALSE(home_.responder.asked().empty());
  EXPECT_NE(home_.responder.asked().back().text.find(".xls"), std::string::npos);
  // Nothing was saved, so there is no document to open.
  EXPECT_TRUE(launches_.empty());
}

INSTANTIATE_PROGRAM_DB_TEST(XlExport);

TEST(ShoeSize, AWholeSizeIsWrittenAsItsIntegerAnyOtherAsStored) {
  // The sizes are stored with a decimal comma, so the whole ones are recognised under French
  // number rules: "42,0" becomes "42", while "42,5", blanks and plain words come back unchanged.
  platform::testing::FrenchNumbers french;
  if (!french.ok()) GTEST_SKIP() << "no French locale";
  const std::pair<const char*, const char*> cases[] = {
      {"42", "42"}, {"42,0", "42"}, {"42,5", "42,5"}, {"9,0", "9"}, {"", ""}, {"  ", "  "}, {"grand", "grand"}};
  for (const auto& [stored, written] : cases) EXPECT_EQ(ShoeSizeText(stored), written) << stored;
}

}  // namespace
}  // namespace vard99::testing

// "Comparaison des données podologiques" on the real library: the seven tables of the
// loaded statics, what dynamic and walkway slots leave empty, the loads by each slot's
// own examination, Ctrl+C, and a new window at each press of the comparison button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include "footprint/tfm_dora_comp.h"
#include "shell/value_format.h"
#include "main_window/tests/started_library/comparison_fixture.h"
#include "shell/tests/modal_steps.h"

namespace vard99::testing {
namespace {

constexpr const char* kGrids[] = {"gr_Global", "gr_HG", "gr_BG", "gr_G", "gr_HD", "gr_BD", "gr_D"};
// The per-foot tables, that is kGrids without gr_Global: a dynamic measurement fills the global
// table but none of these.
constexpr const char* kFootGrids[] = {"gr_HG", "gr_BG", "gr_G", "gr_HD", "gr_BD", "gr_D"};

class DoraComp : public ComparisonTest {
 protected:
  // QTableWidget gives a null item for a cell that was not set, and for a row outside the table.
  // Both come back as an empty text, so a caller that cares must check the row count itself.
  static QString Cell(const TfmDoraComp& w, const char* grid, int row, int column) {
    const QTableWidgetItem* item = w.control<QTableWidget>(grid)->item(row, column);
    return item != nullptr ? item->text() : QString();
  }
  // Looks at the first three columns only.
  static bool RowEmpty(const TfmDoraComp& w, const char* grid, int row) {
    for (int column = 0; column < 3; ++column)
      if (!Cell(w, grid, row, column).isEmpty()) return false;
    return true;
  }
};

TEST_P(DoraComp, TwoStaticsGiveGridsOfThreeRowsInAWindowOf500) {
  LoadStatics(2);
  TfmDoraComp w(config_, &data(), &main());
  EXPECT_EQ(w.windowTitle(), "Comparaison des données podologiques");
  EXPECT_EQ(w.height(), 500);
  for (const char* grid : kGrids) {
    SCOPED_TRACE(grid);
    // Row 0 holds the headings and row n the measurement of slot n, so two statics need three
    // rows.
    EXPECT_EQ(w.control<QTableWidget>(grid)->rowCount(), 3);
    EXPECT_EQ(w.control<QTableWidget>(grid)->height(), 70);
    EXPECT_FALSE(RowEmpty(w, grid, 1));
    EXPECT_FALSE(RowEmpty(w, grid, 2));
  }
  // isHidden() is used because this window is not shown: isVisible() would be false for every
  // widget in it and prove nothing.
  for (const char* hidden : {"Label3", "Label4", "lChiffre3", "Situation4", "Lab1", "Lab8"})
    EXPECT_TRUE(w.control<QWidget>(hidden)->isHidden()) << hidden;
  EXPECT_EQ(w.control<QWidget>("P_H")->y(), 180);
  EXPECT_EQ(w.control<QWidget>("P_G")->y(), 380);
  EXPECT_TRUE(w.control<QLabel>("Label1")->text().endsWith(" - S"));
  EXPECT_EQ(Cell(w, "gr_G", 0, 2), "Poids (" + config_.Units.Weight + ")");
  EXPECT_FALSE(w.control<QWidget>("btPrint")->isHidden()) << "the comparison prints";
}

TEST_P(DoraComp, ADynamicFillsOnlyTheGlobalRowAndAWalkwayNothing) {
  const std::vector<int32_t> keys = LoadStatics(1);
  // Slot 2 and slot 3 as a dynamic and a walkway measurement would leave them.
  for (const auto& [slot, kind] :
       {std::pair{2, MeasureKind::Dynamic}, std::pair{3, MeasureKind::Walkway}}) {
    TMesureSlot& s = model().Slot(slot);
    // The whole of slot 1 is copied first and the kind changed after it, since the copy would
    // overwrite the kind. The slots thus keep a key the library knows, and an empty row can only
    // come from the kind.
    s = model().Slot(1);
    s.Kind = kind;
  }
  TfmDoraComp w(config_, &data(), &main());
  // Asserted before the rows are read: RowEmpty() is also true for a row that does not exist, so a
  // table too short would pass the checks below.
  ASSERT_EQ(w.control<QTableWidget>("gr_Global")->rowCount(), 5)
      << "a third slot gives rows 3 and 4";
  EXPECT_FALSE(RowEmpty(w, "gr_Global", 2)) << "the dynamic's whole image";
  for (const char* grid : kFootGrids) {
    SCOPED_TRACE(grid);
    EXPECT_FALSE(RowEmpty(w, grid, 1));
    EXPECT_TRUE(RowEmpty(w, grid, 2)) << "no per-foot values of a dynamic";
  }
  for (const char* grid : kGrids)
    EXPECT_TRUE(RowEmpty(w, grid, 3)) << grid << ": the walkway's row";
}

TEST_P(DoraComp, EachLoadTakesItsOwnExaminationsWeightAndTheCursorStaysPut) {
  const std::vector<int32_t> keys = LoadStatics(2, {"70", "50"});
  // The third examination, of another weight than the two loaded, is made the current one. A load
  // worked out from the cursor's examination would use 90 in both rows and miss the expected
  // texts.
  const int64_t third = AddExam("90");
  // The new row was added to the database, so the table is read again before it is located.
  ASSERT_OK(data().tExa.refresh());
  ASSERT_TRUE(data().tExa.locate("PK_EXA", third));
  TfmDoraComp w(config_, &data(), &main());
  EXPECT_EQ(data().tExa.value("PK_EXA").asInt64(), third) << "the examination cursor untouched";
  const float weights[] = {70, 50};
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    TRepartResult a, b;
    // Foot 1 is returned in two parts, a and b, whose shares are percentages and add up to the
    // foot's. With shares of 25 and 15, a weight of 70 gives 70 * 40 * 0.01 = 28.
    VDResultRepart(keys[n - 1], 1, 1, model().SplitRatio, &a, &b);
    ASSERT_GT(a.LoadShare + b.LoadShare, 1.0f) << "the left foot bears weight";
    EXPECT_EQ(Cell(w, "gr_G", n, 2).toStdString(),
              FormatValue("%5.0f", weights[n - 1] * (a.LoadShare + b.LoadShare) * 0.01));
  }
}

TEST_P(DoraComp, CtrlCCopiesTheFourCaptionsAndTheSevenTablesWithLineFeeds) {
  LoadStatics(2);
  TfmDoraComp w(config_, &data(), &main());
  w.show();
  QApplication::clipboard()->clear();
  // The key goes to one table, yet all seven are expected in the clipboard: the shortcut belongs
  // to the window's content, not to the table with the focus.
  QTest::keyClick(w.control<QTableWidget>("gr_HG"), Qt::Key_C, Qt::ControlModifier);
  const QString text = QApplication::clipboard()->text();
  EXPECT_EQ(text, w.ClipboardText());
  EXPECT_FALSE(text.contains('\r'));
  // Four caption lines and an empty line, then each table followed by two empty lines.
  const int headerEnd = text.indexOf("\n\n");
  const QStringList header = text.left(headerEnd).split('\n');
  ASSERT_EQ(header.size(), 4);
  EXPECT_TRUE(header[0].startsWith("1\tMARTIN Lea - 14/03/2026 - 09:30:05 - S\t\t"));
  EXPECT_EQ(header[2], "3\t\t\t") << "an empty slot's empty caption";
  // A table's last line feed and its two empty lines make three line feeds in a row. Seven tables
  // each followed by them split into eight pieces, the last one empty.
  const QStringList blocks = text.mid(headerEnd + 2).split("\n\n\n");
  ASSERT_EQ(blocks.size(), 8) << "seven tables and nothing after the last";
  EXPECT_TRUE(blocks[7].isEmpty());
  const char* titles[] = {"GLOBAL",      "PIED GAUCHE AVANT", "PIED GAUCHE ARRIERE",
                          "PIED GAUCHE", "PIED DROIT AVANT",  "PIED DROIT ARRIERE",
                          "PIED DROIT"};
  for (int b = 0; b < 7; ++b) {
    SCOPED_TRACE(titles[b]);
    const QStringList lines = blocks[b].split('\n');
    ASSERT_EQ(lines.size(), 4) << "the title and three rows";
    EXPECT_EQ(lines[0], titles[b]);
    EXPECT_TRUE(lines[2].startsWith("1\t"));
    EXPECT_TRUE(lines[3].startsWith("2\t"));
  }
}

TEST_P(DoraComp, TheComparisonButtonOpensANewWindowEachTimeAndFreesIt) {
  LoadStatics(2);
  main().PC_PAGE()->setCurrentIndex(kPageAnalyse);
  // The pointers are guarded ones, as they are read after the windows have been destroyed.
  std::vector<QPointer<TfmDoraComp>> opened;
  const auto shown = [] {
    return TfmDoraComp::Current() != nullptr && TfmDoraComp::Current()->isVisible();
  };
  ModalSteps steps(shown, [] { TfmDoraComp::Current()->close(); });
  // One step for each press, queued beforehand because B_DoraCompClick() returns only once its
  // window is closed. The window is noted before close(), while Current() still gives it.
  for (int i = 0; i < 2; ++i)
    steps.add([&opened] {
      opened.emplace_back(TfmDoraComp::Current());
      TfmDoraComp::Current()->close();
    });
  steps.start();
  for (int i = 0; i < 2; ++i) main().B_DoraCompClick();
  steps.stop();
  EXPECT_TRUE(steps.empty());
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_TRUE(opened[0].isNull() && opened[1].isNull()) << "each window freed when it closes";
  EXPECT_EQ(TfmDoraComp::Current(), nullptr);
  EXPECT_EQ(app_->Window("TfmDoraComp"), nullptr) << "not one of the long-lived windows";
  EXPECT_EQ(model().CurrentView, kPageAnalyse);
}

INSTANTIATE_PROGRAM_DB_TEST(DoraComp);

}  // namespace
}  // namespace vard99::testing

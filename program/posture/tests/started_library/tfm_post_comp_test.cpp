// The posture comparison on the started library: the slots' result blocks as the loader
// leaves them, shown side by side with their quotients.
#include "posture/tfm_post_comp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "measurements/t_mesures.h"
#include "shell/tests/started_library/started_library_fixture.h"
#include "shell/unit_labels.h"

namespace vard99::testing {
namespace {

// Fills the slots of a model by hand, with no measurement loaded, and opens the window on it. The
// window works on that same model, so a test sets its slots first and calls Open() afterwards.
class PostCompTest : public StartedLibraryTest {
 protected:
  void SetUp() override {
    StartedLibraryTest::SetUp();
    // A skip or a fatal failure in the base SetUp does not stop this one, so it must return before
    // using the library.
    if (IsSkipped() || HasFatalFailure()) return;
    StartLibrary();  // metric: the path values show as "%3.1f"
    config_.Units = UnitLabelsFor(0, 0);
    model_ = std::make_unique<TMesures>(&box_, data(), config_);
  }
  // The window was given a reference to the model, so it goes first. The base class takes down the
  // library last.
  void TearDown() override {
    window_.reset();
    model_.reset();
    StartedLibraryTest::TearDown();
  }

  // A loaded slot of the kind with the values of its result block.
  void Slot(int n, MeasureKind kind, std::initializer_list<std::pair<int, float>> values,
            const char* situation = "") {
    // Only the listed positions are written, and the others keep what the block held. The key 100
    // + n makes the slot count as loaded and differs from slot to slot.
    TMesureSlot& s = model_->Slot(n);
    s.AcqKey = 100 + n;
    s.Kind = kind;
    s.StimulationLabel = situation;
    for (const auto& [at, value] : values) s.PostureStats.Value[at] = value;
  }
  // Builds a new window each time, so changes to the slots show. A reference or control pointer
  // taken from the previous window is invalid after this call.
  TfmPostComp& Open() {
    window_ = std::make_unique<TfmPostComp>(
        config_, *model_, [](int slot) { return QStringLiteral("caption %1").arg(slot); });
    window_->Fill();
    return *window_;
  }
  QString cell(const char* grid, int row, int column) {
    const QTableWidgetItem* item = window_->control<QTableWidget>(grid)->item(row, column);
    return item != nullptr ? item->text() : QStringLiteral("<none>");
  }
  QPushButton* button(const char* name) { return window_->control<QPushButton>(name); }

  // Declared before window_, so that it is destroyed after it even when TearDown does not run.
  std::unique_ptr<TMesures> model_;
  std::unique_ptr<TfmPostComp> window_;
};

// Position 1 of a block is the surface and position 0 the length. Slot 2 over slot 1 gives 300 /
// 200 = 150 % for the surface and 100 / 400 = 25 % for the length. Turned round, the surface gives
// 200 / 300 = 66.67 %.
TEST_P(PostCompTest, AQuotientButtonTurnsItsPairRound) {
  Slot(1, MeasureKind::Coupled, {{1, 200}, {0, 400}});
  Slot(2, MeasureKind::Coupled, {{1, 300}, {0, 100}});
  Slot(3, MeasureKind::Coupled, {{1, 50}, {0, 0}});
  Slot(4, MeasureKind::Coupled, {{1, 150}, {0, 80}});
  Open();
  EXPECT_EQ(cell("sgQuotient1", 1, 0), "150.00") << "slot 2 in percent of slot 1";
  EXPECT_EQ(cell("sgQuotient1", 1, 1), "25.00");
  EXPECT_EQ(cell("sgQuotient2", 0, 0), "Surface (mm²)");
  EXPECT_EQ(cell("sgQuotient2", 0, 1), "Longueur (mm)");
  // This pair starts as slot 4 over slot 3, and slot 3 has length 0. The cell must stay empty
  // rather than show a division by zero.
  EXPECT_EQ(cell("sgQuotient2", 1, 1), "") << "a length of 0 under the line gives no quotient";

  struct Case {
    const char* button;
    const char* caption;
    const char* grid;
    const char* surface;
  };
  // The order matters, because each click turns a pair from the state the previous one left. B_Q21
  // and B_Q31 appear twice to show that a second click restores the first direction. B_Q42 gives
  // 300 / 150 = 200 %, B_Q43 gives 50 / 150 = 33.33 %.
  const Case cases[] = {
      {"B_Q21", "Quotients 1/2", "sgQuotient1", "66.67"},
      {"B_Q21", "Quotients 2/1", "sgQuotient1", "150.00"},
      {"B_Q42", "Quotients 2/4", "sgQuotient4", "200.00"},
      {"B_Q43", "Quotients 3/4", "sgQuotient2", "33.33"},
      {"B_Q31", "Quotients 1/3", "sgQuotient3", "400.00"},
      {"B_Q31", "Quotients 3/1", "sgQuotient3", "25.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    button(c.button)->click();
    EXPECT_EQ(button(c.button)->text(), c.caption);
    EXPECT_EQ(cell(c.grid, 1, 0), c.surface);
  }
}

TEST_P(PostCompTest, TwoSlotsHideTheSecondPairAndTheWindowShrinks) {
  Slot(1, MeasureKind::Coupled, {{1, 200}});
  Slot(2, MeasureKind::Coupled, {{1, 300}});
  Slot(4, MeasureKind::Coupled, {{1, 600}});  // a slot 4 alone shows the second pair
  Open();
  auto* comp4 = window_->control<QWidget>("P_Comp4");
  // isHidden reports an explicit hide, so it works although the window itself is never shown.
  EXPECT_FALSE(comp4->isHidden());
  EXPECT_FALSE(window_->control<QWidget>("P_Quotient")->isHidden());
  // Slot 4 over slot 2: 600 / 300 = 200 %, with slot 3 still empty.
  EXPECT_EQ(cell("sgQuotient4", 1, 0), "200.00");
  // Both heights are copied now, because the next Open() destroys this window and leaves comp4
  // dangling.
  const int fourHigh = window_->height();
  const int pairHigh = comp4->height();
  EXPECT_GT(pairHigh, 0);

  model_->ResetSlot(4);
  Open();
  EXPECT_TRUE(window_->control<QWidget>("P_Comp4")->isHidden());
  EXPECT_TRUE(window_->control<QWidget>("P_Quotient")->isHidden());
  // The window must lose exactly the height of the hidden pair.
  EXPECT_EQ(window_->height(), fourHigh - pairHigh);
  EXPECT_FALSE(window_->control<QWidget>("btPrint")->isHidden()) << "the comparison prints";
}

TEST_P(PostCompTest, APostureOnlySlotShowsItsSummaryRecordUnderItsOwnTitles) {
  // Distinct values at every position the grids read.
  std::initializer_list<std::pair<int, float>> values = {
      {0, 120.0f}, {1, 40.0f},  {2, 9.5f},   {3, 3.1f},   {5, 5.1f},   {7, 7.1f},   {9, 9.1f},
      {11, 1.5f},  {12, -2.5f}, {22, 22.2f}, {23, 23.2f}, {24, 24.2f}, {25, 25.2f}, {26, 26.2f}};
  // Slots 1 and 2 get the same block, so a difference between their rows can only come from the
  // kind of measurement.
  Slot(1, MeasureKind::Posture, values);
  Slot(2, MeasureKind::Coupled, values);
  Slot(3, MeasureKind::Posture, {{0, 12.0f}});  // surface 0
  Open();
  const QStringList titles = {
      "Surface (mm²)",   "Longueur (mm)",   "X moyen (mm)",  "Y moyen (mm)",  "L/S (1/mm)",
      "Vit.Lat. (mm/s)", "Vit.Ant. (mm/s)", "Var.Lat. (mm)", "Var.Ant. (mm)", "Vit. moy (mm/s)"};
  // For a posture slot L/S is computed: 120 / 40 = 3.0. The next four columns read positions 3, 7,
  // 5 and 9, so the order in the block is not the order on screen.
  const QStringList posture = {"40.0", "120.0", "1.5", "-2.5", "3.0",
                               "3.1",  "7.1",   "5.1", "9.1",  "9.5"};
  // For the other kind L/S is read from position 22 and not computed. The next four columns come
  // from positions 23, 25, 24 and 26, and the last from position 2 as for a posture slot.
  const QStringList other = {"40.0", "120.0", "1.5",  "-2.5", "22.2",
                             "23.2", "25.2",  "24.2", "26.2", "9.5"};
  for (int column = 0; column < 10; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(cell("grille1", 0, column), titles[column]);
    EXPECT_EQ(cell("grille2", 0, column), titles[column]) << "slot 1's kind names every grid";
    EXPECT_EQ(cell("grille1", 1, column), posture[column]);
    EXPECT_EQ(cell("grille2", 1, column), other[column]);
  }
  EXPECT_EQ(cell("grille3", 1, 4), "") << "no length per surface without a surface";
  EXPECT_EQ(cell("grille4", 1, 0), "0.0") << "an empty slot shows its cleared block";
}

TEST_P(PostCompTest, ACoupledFirstSlotTitlesAndSituations) {
  // The carriage return inside a situation becomes " - " in the label, the same separator that
  // stands between the caption and the situation.
  Slot(1, MeasureKind::Coupled, {{1, 10}}, "Yeux Fermés\rMousse");
  Slot(2, MeasureKind::Coupled, {{1, 10}}, "Yeux Ouverts");
  Open();
  EXPECT_EQ(window_->control<QLabel>("Label1")->text(), "1 : caption 1 - Yeux Fermés - Mousse");
  EXPECT_EQ(window_->control<QLabel>("Label2")->text(), "2 : caption 2 - Yeux Ouverts");
  // From column 4 on the titles depend on the kind of slot 1, which is coupled here.
  EXPECT_EQ(cell("grille1", 0, 4), "E. type X (mm)");
  EXPECT_EQ(cell("grille1", 0, 6), "LFS");
  EXPECT_EQ(cell("grille1", 0, 7), "VFY");
  EXPECT_EQ(cell("grille1", 0, 8), "Var. Vit. (mm/s)");
}

TEST_P(PostCompTest, CtrlCCopiesEverySlotAsTabbedText) {
  Slot(1, MeasureKind::Posture, {{0, 12.0f}, {1, 4.0f}});
  Slot(2, MeasureKind::Posture, {{1, 2.0f}});
  TfmPostComp& window = Open();
  // Text left on the clipboard by an earlier test must not make the comparison pass.
  QApplication::clipboard()->clear();
  // From the focused grid: the window sees the key first.
  QTest::keyClick(window.control<QTableWidget>("grille2"), Qt::Key_C, Qt::ControlModifier);
  const QString titles =
      "\tSurface (mm²)\tLongueur (mm)\tX moyen (mm)\tY moyen (mm)\tL/S (1/mm)\tVit.Lat. (mm/s)\t"
      "Vit.Ant. (mm/s)\tVar.Lat. (mm)\tVar.Ant. (mm)\tVit. moy (mm/s)\t\n\n";
  // A line starts with a tab and has one after each of its ten cells, eleven in all, and the
  // hidden slots keep that shape. Slot 1 shows 12 / 4 = 3.0 as L/S, and slot 2, with length 0,
  // shows 0.0.
  const QString expected =
      titles +
      "1 : caption 1\n\t4.0\t12.0\t0.0\t0.0\t3.0\t0.0\t0.0\t0.0\t0.0\t0.0\t\n\n"
      "2 : caption 2\n\t2.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t\n\n"
      // The hidden slots too, empty.
      "\n\t\t\t\t\t\t\t\t\t\t\t\n\n"
      "\n\t\t\t\t\t\t\t\t\t\t\t\n\n";
  EXPECT_EQ(QApplication::clipboard()->text(), expected);
}

INSTANTIATE_PROGRAM_DB_TEST(PostCompTest);

}  // namespace
}  // namespace vard99::testing

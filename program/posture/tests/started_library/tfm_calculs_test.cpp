// The stabilometry parameter table on coupled recordings of the simulated plates, with
// norms written by the test, on both engines.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "posture/tests/started_library/calculs_fixture.h"

namespace vard99::testing {
namespace {

class Calculs : public CalculsTest {
 protected:
  void SetUp() override {
    CalculsTest::SetUp();
    QLocale::setDefault(QLocale::c());
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::system());
    CalculsTest::TearDown();
  }
  QString text(const char* name) {
    if (auto* field = calculs_->control<QLineEdit>(name)) return field->text();
    if (auto* label = calculs_->control<QLabel>(name)) return label->text();
    return QStringLiteral("<no control>");
  }
  // The norm cells of a row: Min, Max, Mean.
  QStringList normRow(int row) {
    return {cell("sgNormes", row, 0), cell("sgNormes", row, 1), cell("sgNormes", row, 2)};
  }
};

TEST_P(Calculs, SwitchingSlotsMovesThePatientFieldsAndEveryCell) {
  StartCalculs();
  LoadCoupled(1, {{"NOM", "MARTIN"}, {"POINTURE", "38"}, {"TAILLE", "165"}});
  LoadCoupled(2, {{"NOM", "DURAND"}, {"POINTURE", "42"}, {"TAILLE", "181"}});
  TMesureSlot& first = model_->Slot(1);
  TMesureSlot& second = model_->Slot(2);
  first.NormKey = AddNorm("Sportif");
  first.PostureStats.Value[1] = 20.25f;   // surface
  first.PostureStats.Value[29] = 0.5f;    // slope in radians
  first.PostureSpectrum.Value[4] = 7.5f;  // AN03X
  second.PostureStats.Value[1] = 40.75f;
  second.PostureStats.Value[29] = 0.25f;
  second.PostureSpectrum.Value[4] = 1.125f;
  model_->CurrentSlot = 1;
  const std::string mainPatient = data().tPat.field("NOM").asString();

  calculs_->FormShow();
  EXPECT_EQ(calculs_->ShownSlot, 1);
  EXPECT_EQ(text("T_PatNom"), "MARTIN");
  EXPECT_EQ(text("T_PatPointure"), "38");
  EXPECT_EQ(text("T_PatTaille"), "165");
  EXPECT_EQ(text("eFrequence"), "10");
  EXPECT_EQ(text("eType"), "ROMBERG");
  EXPECT_EQ(text("eDuration"), QLocale().toString(first.DurationMs / 1000.0, 'g', QLocale::FloatingPointShortest));
  EXPECT_EQ(text("lSituation"), QString::fromStdString(first.StimulationLabel));
  EXPECT_EQ(cell("sgVal", 0, 0), "20.3");
  EXPECT_EQ(normRow(0), (QStringList{"12", "35", "20.5"}));
  EXPECT_EQ(normRow(2), (QStringList{"-2.5", "2.5", "0"}));
  EXPECT_EQ(normRow(1), (QStringList{"", "", ""})) << "bounds the norm leaves unset";
  EXPECT_EQ(text("lNorme"), "Sportif");
  EXPECT_EQ(text("lPente"), ": 28.65");
  EXPECT_EQ(text("lAN03X"), ": 7.50");

  // The marker presses its slot's button as the button does.
  QTest::mouseClick(calc<QFrame>("P_Calcul_2"), Qt::LeftButton);
  EXPECT_EQ(calculs_->ShownSlot, 2);
  EXPECT_TRUE(calc<QAbstractButton>("B_Calcul_2")->isChecked());
  EXPECT_FALSE(calc<QAbstractButton>("B_Calcul_1")->isChecked());
  EXPECT_EQ(text("T_PatNom"), "DURAND");
  EXPECT_EQ(text("T_PatPointure"), "42");
  EXPECT_EQ(text("T_PatTaille"), "181");
  EXPECT_EQ(cell("sgVal", 0, 0), "40.8");
  EXPECT_EQ(normRow(0), (QStringList{"", "", ""}));
  EXPECT_EQ(text("lNorme"), "");
  EXPECT_EQ(text("lPente"), ": 14.32");
  EXPECT_EQ(text("lAN03X"), ": 1.13");

  calc<QAbstractButton>("B_Calcul_1")->click();
  EXPECT_EQ(text("T_PatNom"), "MARTIN");
  EXPECT_EQ(text("lNorme"), "Sportif");
  // The shared patient cursor stays on the main window's patient.
  EXPECT_EQ(data().tPat.field("NOM").asString(), mainPatient);
}

TEST_P(Calculs, AnEightyFiveNormAboutAnotherBaseLeavesTheNormCellsEmptyAndShowsTheValues) {
  StartCalculs();
  LoadCoupled(1, {});
  TMesureSlot& s = model_->Slot(1);
  s.NormKey = AddNorm("n85-A-YF");
  s.PostureStats.Value[11] = 1.25f;  // X mean
  model_->CurrentSlot = 1;
  base_->setCurrentIndex(2);
  calculs_->FormShow();
  for (int row = 0; row < 9; ++row) {
    EXPECT_EQ(normRow(row), (QStringList{"", "", ""})) << row;
    EXPECT_FALSE(cell("sgVal", row, 0).isEmpty()) << row;
  }
  EXPECT_EQ(cell("sgVal", 2, 0), "1.3");
  EXPECT_EQ(text("lNorme"), "");
  base_->setCurrentIndex(kPolygonCentreBase);
  calculs_->Affiche();
  EXPECT_EQ(normRow(0), (QStringList{"12", "35", "20.5"}));
  EXPECT_EQ(text("lNorme"), "n85-A-YF");
}

TEST_P(Calculs, OnlyCoupledSlotsGetAButtonWithTheViewsHintAndTheMainMarkersColour) {
  StartCalculs();
  // The stand-in main window may carry the marker already; a second one would not be found.
  auto* mainMarker = controls_->findChild<QFrame*>("P_Graph_1");
  if (mainMarker == nullptr) {
    mainMarker = new QFrame(controls_);
    mainMarker->setObjectName("P_Graph_1");
  }
  QPalette palette = mainMarker->palette();
  palette.setColor(QPalette::Window, QColor(200, 30, 40));
  mainMarker->setPalette(palette);
  LoadCoupled(1, {});
  Load(3, kStatic, 'S');
  model_->CurrentSlot = 1;
  calculs_->FormShow();
  EXPECT_FALSE(calc<QAbstractButton>("B_Calcul_1")->isHidden());
  EXPECT_TRUE(calc<QAbstractButton>("B_Calcul_1")->isChecked());
  EXPECT_EQ(calc<QAbstractButton>("B_Calcul_1")->toolTip(), "hint of slot 1");
  EXPECT_EQ(calc<QFrame>("P_Calcul_1")->toolTip(), "hint of slot 1");
  EXPECT_EQ(calc<QFrame>("P_Calcul_1")->palette().color(QPalette::Window), QColor(200, 30, 40));
  for (const char* hidden : {"B_Calcul_2", "P_Calcul_2", "B_Calcul_3", "P_Calcul_3", "B_Calcul_4"})
    EXPECT_TRUE(calc<QWidget>(hidden)->isHidden()) << hidden;
}

TEST_P(Calculs, BeforeTheFirstShowNothingIsFilled) {
  StartCalculs();
  LoadCoupled(1, {});
  calculs_->Affiche();
  EXPECT_EQ(calculs_->ShownSlot, 0);
  EXPECT_EQ(text("T_PatNom"), "");
  EXPECT_EQ(cell("sgVal", 0, 0), "");
  EXPECT_EQ(text("lPente"), "");
}

// The number a field or label shows ("12.3 mm", ": 4.56"), and the half of its last digit.
struct Shown {
  double value = 0;
  double halfDigit = 0;
};
Shown Number(QString text) {
  text = text.remove(QStringLiteral(": ")).section(' ', 0, 0);
  bool ok = false;
  const double value = text.toDouble(&ok);
  EXPECT_TRUE(ok) << text.toStdString();
  const int point = static_cast<int>(text.indexOf('.'));
  const int decimals = point < 0 ? 0 : static_cast<int>(text.size()) - point - 1;
  return {value, 0.5 * std::pow(10.0, -decimals)};
}

// A posture recording of the pressure plate: the table gives the numbers of its posture
// page, the paths along each axis from the same results, and leaves empty what only the
// posture plate computes.
TEST_P(Calculs, APostureMeasurementShowsTheNumbersOfItsPosturePage) {
  config_.ResultLight = true;
  StartCalculs();
  Load(1, kSequence, 'P');
  const TMesureSlot& s = model_->Slot(1);
  analyse_->AfficheResultats();
  calculs_->FormShow();

  struct Same {
    const char* what;
    QString table;
    const char* page;
  };
  const Same same[] = {{"surface", cell("sgVal", 0, 0), "edSurf"},
                       {"length", cell("sgVal", 1, 0), "edLong"},
                       {"length over surface", cell("sgVal", 4, 0), "edLS"},
                       {"mean speed", text("lVitMoy"), "edVitMoy"},
                       {"lateral spread", text("lEcartTypeX"), "edLatType"},
                       {"antero-posterior spread", text("lEcartTypeY"), "edAntType"},
                       {"mean X", cell("sgVal", 2, 0), "edMoyX"},
                       {"mean Y", cell("sgVal", 3, 0), "edMoyY"}};
  for (const Same& c : same) {
    SCOPED_TRACE(c.what);
    const Shown table = Number(c.table);
    const Shown page = Number(view<QLineEdit>(c.page)->text());
    EXPECT_NEAR(table.value, page.value, table.halfDigit + page.halfDigit + 1e-9);
  }
  EXPECT_TRUE(calc<QTableWidget>("sgVal")->verticalHeaderItem(4)->text().startsWith("L/S"));

  // The path along each axis: that axis's speed over the recording's duration; neither is
  // longer than the path, and together they are not shorter.
  const double seconds = s.DurationMs / 1000.0;
  const double alongX = s.PostureStats.Value[3] * seconds;
  const double alongY = s.PostureStats.Value[7] * seconds;
  const double length = s.PostureStats.Value[0];
  ASSERT_GT(length, 0) << "the simulated patient sways";
  EXPECT_NEAR(Number(text("lLongX")).value, alongX, 0.051);
  EXPECT_NEAR(Number(text("lLongY")).value, alongY, 0.051);
  EXPECT_LE(std::max(alongX, alongY), length + 0.01);
  EXPECT_GE(alongX + alongY, length - 0.01);

  EXPECT_EQ(text("eFrequence"), QString::number(VDGetFreq(s.AcqKey)));
  EXPECT_GT(text("eFrequence").toInt(), 0) << "the recording's rate";
  for (int row : {5, 6, 7, 8}) EXPECT_EQ(cell("sgVal", row, 0), "") << row;
  for (const char* label :
       {"lAN03X", "lAN03Y", "lCorr", "lInclMoy", "lInclStd", "lDeport", "lPente"})
    EXPECT_EQ(text(label), "") << label;
}

// A coupled measurement keeps the LFS of its blocks under its own title.
TEST_P(Calculs, ACoupledMeasurementAfterAPostureOneShowsItsLfsAgain) {
  StartCalculs();
  Load(2, kSequence, 'P');
  LoadCoupled(1, {});
  model_->Slot(1).PostureStats.Value[25] = 1.75f;
  model_->CurrentSlot = 2;
  calculs_->FormShow();
  ASSERT_TRUE(calc<QTableWidget>("sgVal")->verticalHeaderItem(4)->text().startsWith("L/S"));
  calculs_->B_CalculClick(1);
  EXPECT_EQ(calc<QTableWidget>("sgVal")->verticalHeaderItem(4)->text(), "LFS");
  EXPECT_EQ(cell("sgVal", 4, 0), "1.75");
  EXPECT_FALSE(text("lPente").isEmpty());
}

// Empty norm cells mean "no norm for this measurement"; a database without any norm says
// so across the norm columns, and the values are still shown.
TEST_P(Calculs, ADatabaseWithoutNormsSaysSoInTheNormColumns) {
  StartCalculs();
  ASSERT_OK(db().execute("DELETE FROM \"Norme\""));
  LoadCoupled(1, {});
  model_->CurrentSlot = 1;
  auto* grid = calc<QTableWidget>("sgNormes");

  calculs_->FormShow();
  EXPECT_EQ(cell("sgNormes", 0, 0), "Aucune norme dans la base de données");
  EXPECT_EQ(grid->rowSpan(0, 0), 9);
  EXPECT_EQ(grid->columnSpan(0, 0), 3);
  EXPECT_EQ(text("lNorme"), "");
  EXPECT_FALSE(cell("sgVal", 0, 0).isEmpty());

  AddNorm("Sportif");  // a norm in the database, none for this measurement
  calculs_->Affiche();
  EXPECT_EQ(grid->rowSpan(0, 0), 1);
  EXPECT_EQ(normRow(0), (QStringList{"", "", ""}));

  model_->Slot(1).NormKey = AddNorm("Senior");
  calculs_->Affiche();
  EXPECT_EQ(grid->columnSpan(0, 0), 1);
  EXPECT_EQ(normRow(0), (QStringList{"12", "35", "20.5"}));
  EXPECT_EQ(text("lNorme"), "Senior");
}

INSTANTIATE_PROGRAM_DB_TEST(Calculs);

}  // namespace
}  // namespace vard99::testing

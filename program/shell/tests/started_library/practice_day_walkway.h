// A morning at a practice of the walkway: the program started as its main() starts it
// on the simulated walkway; a patient walks once along it, the walk shows on the Analyse
// page, its image moved with the slider, its spatio-temporal table and its step
// synthesis opened and closed through their buttons; then she walks several passes
// that are all stored, and two steps of the last pass become a two-feet measurement.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSlider>
#include <QTableWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "exchange/outside_programs.h"
#include "footprint/tfm_ana_drov.h"
#include "platform/workbook/workbook_files.h"
#include "footprint/tfm_multitrack.h"
#include "footprint/tfm_spacio_temp.h"
#include "footprint/tfm_synthese.h"
#include "shell/graph_chart.h"
#include "shell/long_lived.h"
#include "shell/tests/started_library/practice_day.h"

namespace vard99::testing {

class WalkwayPracticeDay : public PracticeDayTest {
 protected:
  static constexpr int32_t kWalkwayModel = 12;

  void SetUp() override {
    PracticeDayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    write("Vardbox.ini", "[PLATE]\nInterface=USB\nNAME=DROVAN\nTransport=simulated\n");
    // The walkway's installation brings its own picture; without one the program stops.
    std::filesystem::copy_file(std::filesystem::path(BRANDING_FOLDER) / "vard_drovan.png",
                               home_ / "vard_drovan.png");
  }

  void WorkTheMorning() {
    ASSERT_EQ(Config().PlateFamily, PlateFamilyCode::Walkway);
    if (VDGetPlateAcq() != kWalkwayModel) {
      Quit();
      FAIL() << "the library did not open the walkway the settings name";
    }
    const DayPatient& p = kDayPatients[1];
    CreatePatient(p);
    Walk(p.name);
    if (HasFatalFailure()) return;
    LookAtTheWalk();
    ReadTheSpatioTemporalTable();
    ExportTheWalkCalculations();
    LookAtTheSteps();
    WalkSeveralPasses(p.name);
    if (HasFatalFailure()) return;
    ConvertTwoSteps();
    Quit();
  }

  // The examination validated, a walk chosen: two seconds along the walkway.
  void Walk(const std::string& who) {
    recording_.Steps();
    ChooseKind("B_Dyn", "type_marche_" + who);
    AnswerParameters("fmParamDyn", "2", "parametres_marche_" + who);
    recording_.Run([this] { Click("B_Exa_OK"); });
    ASSERT_EQ(main_->Mesures()->Slot(main_->Mesures()->CurrentSlot).Kind, MeasureKind::Walkway)
        << "the walk is the current measurement";
    ExpectShownOnAnalyse('T', "marche_" + who);
  }

  // The walkway page: the track, the steps' results and the cadence; the slider moves
  // the image shown.
  void LookAtTheWalk() {
    auto* page = LongLived<TfmAnaDrov>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible()) << "the walkway page shows on Analyse";
    EXPECT_TRUE(HasColour(page->control<platform::PaintBox>("pbTrack")->image())) << "the track is drawn";
    const QTableWidgetItem* surface = page->control<QTableWidget>("sgResults")->item(0, 1);
    ASSERT_NE(surface, nullptr);
    EXPECT_GT(surface->text().trimmed().toInt(), 0) << "the first step's surface";
    EXPECT_FALSE(page->control<QLineEdit>("edCadence")->text().isEmpty());
    EXPECT_EQ(page->Chart1()->CurveCount(), 3) << "both feet and their sum";
    const TMesureSlot& slot = main_->Mesures()->Slot(main_->Mesures()->CurrentSlot);
    auto* slider = page->control<QSlider>("TrackBar1");
    const QRect groove = slider->rect();
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(groove.width() / 2, groove.height() / 2));
    EXPECT_GT(slot.CurrentImage, 1) << "the slider moved the image";
    Shot("marche_image");
    PrintThroughThePreview("marche_apercu");
  }

  // "Spatio": the table of the walk, a new window closed at once.
  void ReadTheSpatioTemporalTable() {
    ModalSteps steps([] { return ShownWindow("TfmSpacioTemp") != nullptr; },
                     [] { ShownWindow("TfmSpacioTemp")->close(); });
    steps.add([this] {
      auto* w = qobject_cast<TfmSpacioTemp*>(ShownWindow("TfmSpacioTemp"));
      ASSERT_NE(w, nullptr);
      QTableWidget* grid = w->Grid(1);
      ASSERT_NE(grid, nullptr);
      EXPECT_TRUE(grid->isVisible());
      EXPECT_GT(grid->rowCount(), 1) << "the walk's parameters";
      Shot(w, "calculs_spatio_temporels");
      w->close();
    });
    steps.start();
    Click("B_SpacioTemp");
    steps.stop();
    EXPECT_TRUE(steps.empty()) << "the spatio-temporal table was shown";
  }

  // "Exporter les séries dans Excel": the walk's calculations under its header, a title
  // per step over the walkway view's step grid, one empty row, then its spatio-temporal
  // table; saved in the documents and opened by the desktop.
  void ExportTheWalkCalculations() {
    SetLauncherForTests([](const OutsideLaunch&) { return true; });
    const std::filesystem::path file = Config().DocumentsFolder / "marche.xlsx";
    ModalSteps steps([] { return ShownWindow("TfmXLExp") != nullptr; },
                     [] { ShownWindow("TfmXLExp")->close(); });
    steps.add([this, file] {
      QWidget* w = ShownWindow("TfmXLExp");
      Click(w->findChild<QAbstractButton*>("B_Efface"));
      for (const char* choice : {"cbParam", "cbAcq"})
        w->findChild<QAbstractButton*>(choice)->click();
      responder_.answer(platform::Answer::Ok, file.string());
      Click(w->findChild<QAbstractButton*>("B_OK"));
    });
    steps.start();
    ctl<QMenu>("PopMesure")->findChild<QAction*>("PopExportClip")->trigger();
    steps.stop();
    SetLauncherForTests(nullptr);
    EXPECT_TRUE(steps.empty()) << "the export dialog was shown";
    platform::workbook::Workbook book;
    ASSERT_TRUE(platform::workbook::readWorkbook(file, &book, nullptr));
    ASSERT_EQ(book.sheetCount(), 1);
    const platform::workbook::Sheet& sheet = book.sheet(0);
    EXPECT_EQ(sheet.name(), "Calculs");
    EXPECT_EQ(sheet.cell(1, 1).text, "Nom");
    EXPECT_EQ(sheet.cell(18, 2).text, "Pied1");
    EXPECT_EQ(sheet.cell(18, 3).text, "Pied2");
    EXPECT_EQ(sheet.columnWidth(1), 25);
    int row = 19;
    while (row < 40 && !sheet.cell(row, 1).empty()) ++row;
    EXPECT_GT(row, 19) << "the step grid's rows";
    EXPECT_FALSE(sheet.cell(row + 2, 1).empty()) << "the spatio-temporal table after one empty row";
  }

  // The first column of a query on the practice's database, read on a connection of the
  // test's own.
  std::vector<std::string> Kept(const std::string& sql) {
    platform::db::Database kept;
    std::vector<std::string> out;
    EXPECT_OK(kept.openAlias(kMainAlias, home_));
    platform::db::ResultSet rs;
    const auto s = kept.query(sql, {}, &rs);
    EXPECT_TRUE(s.ok()) << s.message();
    for (const auto& r : rs.rows) out.push_back(r.empty() ? "" : r[0].asString());
    return out;
  }
  int64_t Measures() {
    const auto n = Kept("SELECT COUNT(*) FROM \"Mesure\"");
    return n.empty() ? -1 : std::stoll(n[0]);
  }

  // "Marches multiples": passes along the walkway one after the other; once two are
  // in, "&Ok" and "Tout Enregistrer" store every pass, the last one as the measurement
  // shown.
  void WalkSeveralPasses(const std::string& who) {
    ChooseTab(kPageAcquisition);
    const int64_t walksBefore = Measures();
    recording_.Steps();
    ChooseKind("B_DynMulti", "type_passages_" + who);
    AnswerParameters("fmParamDyn", "2", "parametres_passages_" + who);
    int passes = 0;
    recording_.StepWhen(
        [this] {
          const TfmMultitrack* w = main_->Multitrack();
          return w != nullptr && w->PassCount() >= 2;
        },
        [this, who, &passes] {
          TfmMultitrack* w = main_->Multitrack();
          Shot(w, "passages_" + who);
          passes = w->PassCount();
          EXPECT_GE(w->SelectedPass(), 0) << "a typical pass is chosen";
          Click(w->control<QAbstractButton>("btnValidate"));
        });
    recording_.StepWhen([] { return ShownWindow("TfmSaveMulti") != nullptr; }, [this] {
      QWidget* w = ShownWindow("TfmSaveMulti");
      Shot(w, "selection_passages");
      Click(w->findChild<QAbstractButton*>("btnSaveAll"));
    });
    recording_.Run([this] { Click("B_Mes_New"); });
    EXPECT_GE(passes, 2);
    EXPECT_EQ(Measures(), walksBefore + passes) << "every pass stored";
    ExpectShownOnAnalyse('T', "passage_" + who);
  }

  // The walk's menu on its track: "Convertir en mesure 'D'", steps 1 and 2 ticked.
  void ConvertTwoSteps() {
    auto* page = LongLived<TfmAnaDrov>();
    ASSERT_NE(page, nullptr);
    auto* track = page->control<platform::PaintBox>("pbTrack");
    ASSERT_TRUE(track->isVisible());
    const int64_t before = Measures();
    ModalSteps steps([] { return ShownWindow("TfmSaveMulti") != nullptr; },
                     [] { ShownWindow("TfmSaveMulti")->close(); });
    steps.add([this] {
      QWidget* w = ShownWindow("TfmSaveMulti");
      Click(w->findChild<QCheckBox*>("CheckBox0"));
      Click(w->findChild<QCheckBox*>("CheckBox1"));
      Shot(w, "conversion_deux_pas");
      Click(w->findChild<QAbstractButton*>("btnSaveSel"));
    });
    const QPoint at = track->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, track->mapToGlobal(at));
    QApplication::sendEvent(track, &event);
    auto* menu = ctl<QMenu>("PopMesure");
    ASSERT_TRUE(menu->isVisible());
    QAction* convert = ctl<QAction>("popConverD");
    ASSERT_TRUE(convert->isVisible()) << "offered for a walk";
    Shot(menu, "menu_marche");
    steps.start();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(convert).center());
    steps.stop();
    EXPECT_TRUE(steps.empty()) << "the step chooser was shown";
    EXPECT_EQ(Measures(), before + 1);
    const std::vector<std::string> kinds = Kept("SELECT \"TYPE\" FROM \"Mesure\" ORDER BY \"PK_MES\" DESC");
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front(), "D") << "the two-feet measurement";
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "T"), std::ptrdiff_t(kinds.size() - 1)) << "after the walks";
  }

  // "Graphes", "Synthèse": the steps of the walk side by side, closed; back to Analyse.
  void LookAtTheSteps() {
    ChooseTab(kPageGraphes);
    ModalSteps steps([] { return ShownWindow("TfmSynthese") != nullptr; },
                     [] { ShownWindow("TfmSynthese")->close(); });
    steps.add([this] {
      QWidget* w = ShownWindow("TfmSynthese");
      ASSERT_NE(w, nullptr);
      const auto charts = w->findChildren<GraphChart*>();
      ASSERT_FALSE(charts.empty());
      int points = 0;
      for (const GraphChart* chart : charts)
        for (int i = 0; i < chart->CurveCount(); ++i) points += chart->Curve(i)->Count();
      EXPECT_GT(points, 0) << "the steps have their curves";
      Shot(w, "synthese_pas");
      // The synthesis report, looked at in its preview.
      ModalSteps preview([] { return ShownWindow("fmPreview") != nullptr; },
                         [] { ShownWindow("fmPreview")->close(); });
      preview.add([this] {
        Shot(ShownWindow("fmPreview"), "synthese_pas_apercu");
        ShownWindow("fmPreview")->close();
      });
      preview.start();
      Click(w->findChild<QAbstractButton*>("B_Print"));
      preview.stop();
      EXPECT_TRUE(preview.empty()) << "the synthesis report was shown";
      w->close();
    });
    steps.start();
    Click("B_Synthese");
    steps.stop();
    EXPECT_TRUE(steps.empty()) << "the step synthesis was shown";
    ChooseTab(kPageAnalyse);
  }
};

}  // namespace vard99::testing

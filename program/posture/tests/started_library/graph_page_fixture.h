// The graph page docked in the main window on the started library, beside the posture
// view whose slot colours it draws with; two-feet recordings of the simulated step
// loaded as measure 1 (slots 1/2) and measure 2 (slots 3/4) through the main window.
#pragma once

#include <QGroupBox>
#include <QRadioButton>
#include <memory>

#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_graph.h"
#include "shell/graph_chart.h"
#include "shell/tests/started_library/analysis_page_fixture.h"

namespace vard99::testing {

inline const QColor kSeriesColours[] = {QColor(200, 30, 30), QColor(20, 60, 200),
                                        QColor(0, 140, 60), QColor(160, 0, 160)};

class GraphPageTest : public AnalysisPageTest {
 protected:
  void SetUp() override {
    AnalysisPageTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    app_->AdoptWindow("TfmAnaKelmo", std::make_unique<TfmAnaKelmo>(config_, &data()));
    auto graph = std::make_unique<TfmGraph>(config_);
    graph_ = graph.get();
    app_->AdoptWindow("TfmGraph", std::move(graph));
  }

  // The graph page's slot markers in the series colours, as the settings window paints
  // them when it loads its file.
  void PaintMarkers() {
    for (int n = 1; n <= 4; ++n) {
      QWidget* marker =
          main().control<QWidget>(QStringLiteral("P_Graph_%1").arg(n).toLatin1().constData());
      QPalette palette = marker->palette();
      palette.setColor(QPalette::Window, kSeriesColours[n - 1]);
      marker->setPalette(palette);
    }
  }
  // Measure 1 alone, at `rate` images a second.
  void LoadOneMeasure(int rate = 10) {
    PaintMarkers();
    LoadTwoFeet(rate);
  }
  // A two-feet recording of the simulated step at `rate` images a second: its key.
  int32_t RecordTwoFeet(int rate) {
    VDInitDraw(main().control<platform::PaintBox>("pbDessin1"), 0, 0, 120, 160);
    VDSetParamAcq(kDynamicType, 1, rate);
    QTimer time;
    QObject::connect(&time, &QTimer::timeout, [this] { clock_.advance(kClockStepMs); });
    time.start(kClockTickMs);
    const int32_t key = VDCreate(kDynamicType, 70, nullptr, true, false);
    time.stop();
    return key;
  }
  // Measure 1 at rate1 into slots 1/2 on the Analyse page, then measure 2 at rate2 into
  // slots 3/4 from the comparison page, as the user loads a second one.
  void LoadTwoMeasures(int rate1 = 10, int rate2 = 20) {
    LoadOneMeasure(rate1);
    if (HasFatalFailure()) return;
    const int32_t second = RecordTwoFeet(rate2);
    ASSERT_GE(second, 1);
    const int64_t patient = add("Patient", {{"NOM", "DURAND"}, {"PRENOM", "Paul"}});
    const int64_t exam =
        add("Examen", {{"FK_PAT", patient}, {"DATE_EXA", QDate(2026, 4, 2)}, {"POIDS", "80"}});
    const int64_t measure = add("Mesure", {{"FK_EXA", exam},
                                           {"TYPE", "D"},
                                           {"HEURE", QTime(10, 15, 0)},
                                           {"FK_DAT", int64_t{second}}});
    // The page first: showing it puts the cursors back on the current slot's rows.
    main().PC_PAGE()->setCurrentIndex(kPageComparaison);
    for (platform::db::Table* t : {&data().tPat, &data().tExa, &data().tMes})
      ASSERT_OK(t->refresh());
    ASSERT_TRUE(data().tPat.locate("PK_PAT", patient));
    ASSERT_TRUE(data().tExa.locate("PK_EXA", exam));
    ASSERT_TRUE(data().tMes.locate("PK_MES", measure));
    main().LoadCurrentMeasure(1);
    ASSERT_EQ(model().Slot(3).AcqKey, second);
    ASSERT_EQ(model().Slot(4).AcqKey, second);
  }
  // The simulated walkway's walk of four steps, left foot first, loaded as a walkway
  // measurement into slot 1 (the library starts on the walkway instead of the plate).
  // The caller returns on a fatal failure.
  void LoadWalk() {
    write("Vardbox.ini", "[PLATE]\nInterface=USB\nNAME=DROVAN\nTransport=simulated\n");
    PaintMarkers();
    VDInitDraw(main().control<platform::PaintBox>("pbDessin1"), 0, 0, 120, 160);
    VDSetParamAcq(kDynamicType, 3, 100);
    QTimer time;
    QObject::connect(&time, &QTimer::timeout, [this] { clock_.advance(kClockStepMs); });
    time.start(kClockTickMs);
    const int32_t key = VDCreate(kDynamicType, 70, nullptr, true, false);
    time.stop();
    ASSERT_GE(key, 1);
    TDrResultList steps;
    ASSERT_EQ(VDResultDR(key, 0, 0, &steps), 1) << "a walk of the walkway the settings name";
    LoadRecording(key, "T");
  }
  // The graph page shown with the dynamic selector on `item`.
  void ShowDynamic(int item) {
    main().PC_PAGE()->setCurrentIndex(kPageGraphes);
    ClickItem(graph_->control<QGroupBox>("rgGraphDyn"), item);
  }
  // The user's click on an item of a selector.
  static void ClickItem(QGroupBox* selector, int item) {
    const auto items = selector->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    items[item]->click();
  }
  GraphCurve& Upper(int n) { return *graph_->grX()->Curve(n - 1); }
  GraphCurve& Lower(int n) { return *graph_->grY()->Curve(n - 1); }
  static double Largest(const GraphCurve& curve) {
    double largest = 0;
    for (const QPointF& p : curve.Points()) largest = std::max(largest, p.y());
    return largest;
  }

  TfmGraph* graph_ = nullptr;
};

}  // namespace vard99::testing

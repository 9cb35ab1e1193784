// The twelve-zone page docked on "Séquentielle" of the main window on the started library,
// and its modal frame, beside the graph page that lends the page to the frame; the
// simulated plate's recordings loaded through the main window.
#pragma once

#include <QCheckBox>
#include <QSlider>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "footprint/tfm_ana_seq.h"
#include "footprint/tfrm_anal12_zone.h"
#include "posture/tests/started_library/graph_page_fixture.h"
#include "shell/tests/started_library/library_call_log.h"

namespace vard99::testing {

class TwelveZoneTest : public GraphPageTest {
 protected:
  void SetUp() override {
    GraphPageTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    main().resize(1400, 1000);
    // Created after the main window, as at the start: the page registers its drawing
    // with the main window's model.
    auto page = std::make_unique<TfmAnaSeq>(config_, &data());
    page_ = page.get();
    app_->AdoptWindow("TfmAnaSeq", std::move(page));
    QWidget* sheet = main().Page(kPageSequence);
    QLayout* layout = sheet->layout();
    if (layout == nullptr) {
      // Under the page's tool bar, as the main window docks it.
      layout = new QVBoxLayout(sheet);
      layout->setContentsMargins(0, 34, 0, 0);
    }
    layout->addWidget(page_);
    auto frame = std::make_unique<TfrmAnal12Zone>(config_);
    frame_ = frame.get();
    app_->AdoptWindow("TfrmAnal12Zone", std::move(frame));
    ClearLibraryCalls();
    // The markers live for the run: each test starts from the program's first ones.
    ZoneAxes() = TAxisSet();
  }
  // A static of the simulated plate, the host validating its preview, loaded in slot 1.
  void LoadStatic() {
    VDInitDraw(main().control<platform::PaintBox>("pbDessin1"), 0, 0, 120, 160);
    QTimer validate;
    QObject::connect(&validate, &QTimer::timeout, [] { VDValidate(); });
    validate.start(100);
    const int32_t key = VDCreate(0, 70, nullptr, true, false);
    validate.stop();
    ASSERT_GE(key, 1);
    LoadRecording(key, "S");
  }
  // The page has no tab of its own: it is entered as the program's commands enter it.
  void EnterSequence() {
    main().PC_PAGE()->setTabVisible(kPageSequence, true);
    main().PC_PAGE()->setCurrentIndex(kPageSequence);
    QCoreApplication::processEvents();
  }
  // The user's click on the Analyse tab.
  void LeaveForAnalyse() {
    QTabBar* tabs = main().PC_PAGE()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(kPageAnalyse).center());
    QCoreApplication::processEvents();
  }
  QString Cell(int row, int column) {
    return page_->control<QTableWidget>("ResGrid")->item(row, column)->text();
  }
  int FilledCells() {
    int filled = 0;
    for (int r = 1; r <= 12; ++r)
      for (int c = 1; c <= 4; ++c) filled += Cell(r, c).isEmpty() ? 0 : 1;
    return filled;
  }
  QSlider* Bar() { return page_->control<QSlider>("tbDora"); }

  TfmAnaSeq* page_ = nullptr;
  TfrmAnal12Zone* frame_ = nullptr;
};

}  // namespace vard99::testing

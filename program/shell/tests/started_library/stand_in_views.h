// Stand-ins of the main window and the views around the loaded-measurement model, which
// the model reaches through the main window's link: they count what it asks.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/paint_box.h"
#include "shell/main_window_link.h"
#include "shell/tests/started_library/quiet_main_link.h"
#include "shell/vard_application.h"

namespace vard99::testing {

// A paint box whose draw routine counts its runs.
inline platform::PaintBox* CountingBox(QWidget* parent, const char* name, int* draws) {
  auto* box = new platform::PaintBox(parent);
  box->setObjectName(name);
  box->setDrawRoutine([draws](platform::PaintBox&) { ++*draws; });
  return box;
}

// A window that counts the calls of its invokable routines.
class StandInWindow : public QWidget {
  Q_OBJECT

 public:
  Q_INVOKABLE void FormResize() { ++resizes; }
  Q_INVOKABLE void ClearLayout() { ++clears; }
  Q_INVOKABLE void Dessine(int slot, bool allSlots, int output) {
    drawings.push_back({slot, allSlots ? 1 : 0, output});
  }
  int resizes = 0, clears = 0;
  std::vector<std::vector<int>> drawings;
};

// The comparison frame: one child window per slot, each with its drawing box.
class StandInCompare : public QWidget {
  Q_OBJECT

 public:
  Q_INVOKABLE QWidget* TrouveFenetre(int slot) { return children_[slot].data(); }
  Q_INVOKABLE void OuvreFenetre(int slot) {
    if (children_[slot]) return;
    auto* child = new QWidget(this);
    CountingBox(child, "pbDessin", &draws[slot]);
    children_[slot] = child;
    ++opened[slot];
  }
  std::map<int, int> opened, draws;

 private:
  std::map<int, QPointer<QWidget>> children_;
};

// A stand-in of the main window: its link gives the loaded-measurement model the
// stand-in views below, which count what it asks.
class StandInMain : public StandInWindow, public QuietMainLink {
 public:
  StandInMain() {
    twice = new QPushButton(this);
    twice->setObjectName("B_Twice");
    twice->setCheckable(true);
    compLoad = new QPushButton(this);
    compLoad->setObjectName("B_Comp_Load");
    compLoad->setEnabled(false);

    CountingBox(&twoFeet, "pbDessin3", &leftDraws);
    CountingBox(&twoFeet, "pbDessin4", &rightDraws);
    CountingBox(&twoFeet, "pbColor", &twoFeetScale);
    CountingBox(&posture, "pbColor", &postureScale);
    baseAna = new QComboBox(&posture);
    baseAna->setObjectName("cbBaseAna");
    baseAna->addItems({"Centre du Triangle", "Centre Stat. des Forces", "Axe Inter-Malléolaire",
                       "Centre du Polygone", "Centre Plate Forme"});
    CountingBox(&single, "pbColor", &singleScale);
  }

  // MeasureViewsLink: nothing of the main window itself is asked here.
  void OpenComparisonChild(int slot) override { frame.OuvreFenetre(slot); }
  void FreeComparisonChild(int slot) override { delete frame.TrouveFenetre(slot); }
  void RepaintComparisonChild(int slot) override {
    if (QWidget* child = frame.TrouveFenetre(slot))
      child->findChild<platform::PaintBox*>("pbDessin")->drawNow();
  }
  void RefreshComparisonCaption(int) override {}
  bool TwoFeetButtonDown() const override { return twice->isChecked(); }
  void EnableComparisonLoad() override { compLoad->setEnabled(true); }
  int AnalysisBase() const override { return baseAna->currentIndex() > 0 ? baseAna->currentIndex() : 0; }
  platform::PaintBox* TwoFeetBox(const char* name) override {
    return twoFeet.findChild<platform::PaintBox*>(QString::fromLatin1(name));
  }
  platform::PaintBox* ColourScaleBox(ScaleOf view) override {
    QWidget& w = view == ScaleOf::Posture ? posture : view == ScaleOf::TwoFeet ? twoFeet : single;
    return w.findChild<platform::PaintBox*>(QStringLiteral("pbColor"));
  }
  void ClearComposer() override { composer.ClearLayout(); }
  void RelayoutMainViews() override {
    FormResize();
    single.FormResize();
  }

  StandInWindow twoFeet, posture, single, composer;
  StandInCompare frame;
  QPushButton* twice = nullptr;
  QPushButton* compLoad = nullptr;
  QComboBox* baseAna = nullptr;
  int leftDraws = 0, rightDraws = 0, twoFeetScale = 0, postureScale = 0, singleScale = 0;
};

// The stand-in main window held by the application under the main window's class name;
// the fields name its parts as the tests read them.
struct StandInViews {
  explicit StandInViews(VardApplication& app) {
    auto owned = std::make_unique<StandInMain>();
    main = owned.get();
    app.AdoptWindow("TfmVardMain", std::move(owned));
    mainWindow = main;
    singleView = &main->single;
    composerWindow = &main->composer;
    frame = &main->frame;
    twice = main->twice;
    compLoad = main->compLoad;
    baseAna = main->baseAna;
  }
  StandInMain* main = nullptr;
  StandInWindow* mainWindow = nullptr;
  StandInWindow* singleView = nullptr;
  StandInWindow* composerWindow = nullptr;
  StandInCompare* frame = nullptr;
  QPushButton* twice = nullptr;
  QPushButton* compLoad = nullptr;
  QComboBox* baseAna = nullptr;
};

}  // namespace vard99::testing

// Stand-ins of the windows around the loaded-measurement model that are not built yet,
// with the routines and controls the model reaches by name: they count what it asks.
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

// The stand-ins held by the application under their class names.
struct StandInViews {
  explicit StandInViews(VardApplication& app) {
    auto main = std::make_unique<StandInWindow>();
    mainWindow = main.get();
    twice = new QPushButton(main.get());
    twice->setObjectName("B_Twice");
    twice->setCheckable(true);
    compLoad = new QPushButton(main.get());
    compLoad->setObjectName("B_Comp_Load");
    compLoad->setEnabled(false);
    app.AdoptWindow("TfmVardMain", std::move(main));

    auto twoFeet = std::make_unique<StandInWindow>();
    CountingBox(twoFeet.get(), "pbDessin3", &leftDraws);
    CountingBox(twoFeet.get(), "pbDessin4", &rightDraws);
    CountingBox(twoFeet.get(), "pbColor", &twoFeetScale);
    app.AdoptWindow("TfmAnaDyn", std::move(twoFeet));

    auto posture = std::make_unique<StandInWindow>();
    CountingBox(posture.get(), "pbColor", &postureScale);
    baseAna = new QComboBox(posture.get());
    baseAna->setObjectName("cbBaseAna");
    statoDora = new QCheckBox(posture.get());
    statoDora->setObjectName("cbStatoDora");
    postureView = posture.get();
    baseAna->addItems({"Centre du Triangle", "Centre Stat. des Forces", "Axe Inter-Malléolaire",
                       "Centre du Polygone", "Centre Plate Forme"});
    app.AdoptWindow("TfmAnaKelmo", std::move(posture));

    auto single = std::make_unique<StandInWindow>();
    singleView = single.get();
    CountingBox(single.get(), "pbColor", &singleScale);
    app.AdoptWindow("TfmAnalyse", std::move(single));

    auto compare = std::make_unique<StandInCompare>();
    frame = compare.get();
    app.AdoptWindow("TfmCompare", std::move(compare));

    auto composer = std::make_unique<StandInWindow>();
    composerWindow = composer.get();
    app.AdoptWindow("TfmPizza", std::move(composer));
  }

  StandInWindow* mainWindow = nullptr;
  StandInWindow* singleView = nullptr;
  StandInWindow* postureView = nullptr;
  QCheckBox* statoDora = nullptr;
  StandInWindow* composerWindow = nullptr;
  StandInCompare* frame = nullptr;
  QPushButton* twice = nullptr;
  QPushButton* compLoad = nullptr;
  QComboBox* baseAna = nullptr;
  int leftDraws = 0, rightDraws = 0, twoFeetScale = 0, postureScale = 0, singleScale = 0;
};

}  // namespace vard99::testing

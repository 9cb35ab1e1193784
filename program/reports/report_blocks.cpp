/*
 * Fills a page's labels by name with the texts of the foot results. Callers build a set of names
 * and a matching set of texts, and the Put functions pair them member by member. PutFeetAndLoads
 * does both steps for each foot of one slot and adds the loads, which it reads from a window. A
 * name that the layout lacks is skipped, so pages may show only some of the values.
 */
#include "reports/report_blocks.h"

#include <QLabel>
#include <QLineEdit>

#include "shell/main_window_link.h"
#include "platform/report/report.h"
#include "measurements/t_mesures.h"
#include "shell/named_controls.h"
#include "shell/unit_labels.h"

namespace vard99 {

namespace report = platform::report;

namespace {

void Put(const report::Report& r, const QString& name, const QString& text) {
  if (auto* label = r.find<report::Label>(name)) label->text = text;
}

}  // namespace

// The list fills FrontRearNames by position: three front names, three rear names, then the foot's
// thrust. All are strings, so a changed member order would still compile and put texts into the
// wrong labels.
FrontRearNames CornerBlockNames(const QString& p, bool left) {
  const QString side = left ? QStringLiteral("Left") : QStringLiteral("Right");
  return {p + "Surf_Top_" + side, p + "Thrust_Top_" + side, p + "Distri_Top_" + side,
          p + "Surf_Bot_" + side, p + "Thrust_Bot_" + side, p + "Distri_Bot_" + side,
          p + (left ? "ThrustPG" : "ThrustPD")};
}

void PutFootResults(const report::Report& r, const FootNames& n, const FootResultTexts& t) {
  Put(r, n.surface, t.surface);
  Put(r, n.maxPressure, t.maxPressure);
  Put(r, n.meanPressure, t.meanPressure);
}

void PutFrontRear(const report::Report& r, const FrontRearNames& n, const FrontRearTexts& t) {
  Put(r, n.frontSurface, t.frontSurface);
  Put(r, n.frontThrust, t.frontThrust);
  Put(r, n.frontShare, t.frontShare);
  Put(r, n.rearSurface, t.rearSurface);
  Put(r, n.rearThrust, t.rearThrust);
  Put(r, n.rearShare, t.rearShare);
  Put(r, n.footThrust, t.footThrust);
}

QString WindowText(const QWidget* window, const char* name) {
  // A label is tried first, so it wins over a field of the same name.
  if (auto* label = NamedControlOf<QLabel>(window, name)) return label->text();
  if (auto* field = NamedControlOf<QLineEdit>(window, name)) return field->text();
  return {};
}

void PutFeetAndLoads(const report::Report& r, const QString& p, const char* maxPressure,
                     const TMesureSlot& s, const QWidget* loadsWindow, const UnitLabels& units) {
  for (const bool left : {true, false}) {
    // PG goes with foot 1 and PD with foot 2; both feet come from the same slot and image.
    const QString side = left ? QStringLiteral("PG") : QStringLiteral("PD");
    PutFootResults(r, {p + "Surf" + side, p + maxPressure + side, p + "PresMoy" + side},
                   FootResults(s.AcqKey, s.CurrentImage, left ? 1 : 2, units));
    Put(r, p + "Poids" + side,
        WindowText(loadsWindow, left ? "Poids_G" : "Poids_D") + ' ' + units.Weight);
  }
}

}  // namespace vard99

/*
 * Looks up components by name and turns the paper settings into the Qt page layout that the pager
 * and the renderer share.
 */
#include "platform/report/report.h"

namespace platform::report {

Report::Report() = default;
Report::~Report() = default;

// Goes through the bands in BandKind order and into a sub-report right after checking its own
// name. The first match wins, and hidden components are found too.
Component* Report::findComponent(const QString& componentName) const {
  for (const Band& band : bands_) {
    for (const auto& component : band.components) {
      if (component->name.compare(componentName, Qt::CaseInsensitive) == 0)
        return component.get();
      if (auto* sub = dynamic_cast<SubReport*>(component.get()))
        if (Component* found = sub->child->findComponent(componentName)) return found;
    }
  }
  return nullptr;
}

QPageSize Report::pageSize() const {
  switch (paper) {
    case Paper::A4: return QPageSize(QPageSize::A4);
    case Paper::A3: return QPageSize(QPageSize::A3);
    case Paper::Letter: return QPageSize(QPageSize::Letter);
    case Paper::Custom: return QPageSize(customPaperMm, QPageSize::Millimeter);
  }
  return QPageSize(QPageSize::A4);
}

// The margins are zero because PageBuilder applies marginsMm itself; set here as well, they would
// shift the PDF twice.
QPageLayout Report::pageLayout() const {
  return QPageLayout(pageSize(), orientation, QMarginsF(), QPageLayout::Millimeter);
}

}  // namespace platform::report

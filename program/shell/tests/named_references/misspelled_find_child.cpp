// Not built: a raw look-up of a control by name on the main window, a letter missing,
// which the resolution of the names in the sources must refuse, naming this file and the
// line of the look-up.
#include <QTabWidget>

#include "main_window/tfm_vard_main.h"

namespace vard99 {

int PageShown(const TfmVardMain* main) {
  return main->findChild<QTabWidget*>(QStringLiteral("PC_PAG"))->currentIndex();
}

}  // namespace vard99

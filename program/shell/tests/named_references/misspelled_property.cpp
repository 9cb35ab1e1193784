// Not built: a dynamic property read and one set by name, each with a letter missing: no
// source sets the first nor reads the second, and neither is a declared property, so the
// resolution of the names in the sources must refuse both, naming this file and the lines.
#include <QWidget>

namespace vard99 {

float ZoomOf(QWidget* main) {
  main->setProperty("Closng", true);
  return main->property("ZomFactor").toFloat();
}

}  // namespace vard99

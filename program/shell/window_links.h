// What the settings window reaches of the rest of the program: widgets of the other
// windows by their names (the series panels of the posture, graph and main windows,
// wherever they are built) and the confirmation window.
#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace vard99 {

// Every widget of the application named `name` takes `colour` as its background.
void PaintNamedWidgets(const QString& name, const QColor& colour);

// Asks an OK/cancel question through the program's confirmation window; true on OK.
bool Confirm(const QString& question);

}  // namespace vard99

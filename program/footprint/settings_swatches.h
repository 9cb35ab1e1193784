// The colour swatches of the settings window, as the drawings pass them to the library.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

class QFrame;
class QWidget;

namespace vard99 {

// A colour swatch of the settings window, its name in any case; nullptr when missing.
const QFrame* Swatch(const QWidget& options, const QString& name);
// The library's colour: red in the low byte, then green, then blue.
uint32_t LibraryColour(const QColor& c);
// The colour of a swatch in the library's form; 0 (black) when the swatch is missing.
uint32_t SwatchColour(const QWidget& options, const QString& name);

}  // namespace vard99

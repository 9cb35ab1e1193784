// Text measured in report units (1/96 inch), the same on screen, printer and PDF.
#pragma once

#include <QFont>
#include <QStringList>

class QPainter;

namespace platform::report {

// The height of one line of `font`, in units.
double lineHeightOf(const QFont& font);

// `text` broken into printed lines: at its line breaks, and, when `wrap` is set, at
// word boundaries so that each line fits `width` units.
QStringList textLines(const QString& text, const QFont& font, double width, bool wrap);

// `font` as it must be set on a painter drawing in units on its device, so that its
// point size stays right once the painter's scaling is applied.
QFont fontForDevice(const QFont& font, const QPainter& painter);

}  // namespace platform::report

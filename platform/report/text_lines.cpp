/*
 * Measures and breaks text in report units, independently of the output device, so line breaks and
 * heights do not change with a printer's resolution. lineHeightOf and textLines measure against a
 * small 96 dpi image; fontForDevice then adapts the font for the painter that draws the result.
 */
#include "platform/report/text_lines.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace platform::report {

namespace {

constexpr double kUnitsPerInch = 96;

// A device of 96 dots per inch: one of its pixels is one report unit.
const QPaintDevice* unitDevice() {
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32);
    // QImage stores whole dots per metre: 96 / 0.0254 = 3779.5 becomes 3780.
    const int dotsPerMetre = qRound(kUnitsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
  }();
  return &device;
}

}  // namespace

double lineHeightOf(const QFont& font) {
  return QFontMetricsF(font, unitDevice()).lineSpacing();
}

QStringList textLines(const QString& text, const QFont& font, double width, bool wrap) {
  QStringList lines;
  // An empty text gives one empty line, and a closing line break adds one.
  const QStringList paragraphs = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
  for (const QString& paragraph : paragraphs) {
    if (!wrap || paragraph.isEmpty()) {
      lines << paragraph;
      continue;
    }
    QTextLayout layout(paragraph, font, const_cast<QPaintDevice*>(unitDevice()));
    QTextOption option;
    // A word wider than the line is broken inside instead of overflowing.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      // Removes the space left at a wrap, which would shift right-aligned or centred lines.
      lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
  }
  return lines;
}

QFont fontForDevice(const QFont& font, const QPainter& painter) {
  QFont scaled = font;
  const double dpi = painter.device() ? painter.device()->logicalDpiY() : kUnitsPerInch;
  // At 1200 dpi, 12 points become 0.96, or 16 device pixels, matching the 16 units that 12 points
  // measure at 96 dpi. The font must be sized in points: pointSizeF gives -1 for one sized in
  // pixels.
  scaled.setPointSizeF(font.pointSizeF() * kUnitsPerInch / dpi);
  return scaled;
}

}  // namespace platform::report

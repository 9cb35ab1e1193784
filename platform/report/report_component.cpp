/*
 * Draws the printable parts of a band and works out what text they show. A text component's string
 * is made by printedText, which passes rawText through the optional handler; paint then receives
 * finished lines and draws them one per row without wrapping. Sizes stay in report units, and
 * fontForDevice adapts the font to the painter's resolution.
 */
#include "platform/report/report_component.h"

#include <QLocale>
#include <QPainter>

#include "platform/report/record_source.h"
#include "platform/report/report.h"
#include "platform/report/text_lines.h"

namespace platform::report {

QString TextComponent::printedText(const PrintContext& context) const {
  const QString text = rawText(context);
  return onGetText ? onGetText(text) : text;
}

void TextComponent::paint(QPainter& painter, const QRectF& rect,
                          const QStringList& lines) const {
  painter.setFont(fontForDevice(font, painter));
  painter.setPen(color);
  // Measured from the unscaled font, because rect is in units of 1/96 inch whatever the device
  // resolution.
  const double lineHeight = lineHeightOf(font);
  // The vertical part of the alignment is dropped: a line sits at the top of its own row.
  const int flags = int(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextSingleLine;
  for (int i = 0; i < lines.size(); ++i)
    painter.drawText(QRectF(rect.left(), rect.top() + i * lineHeight, rect.width(), lineHeight),
                     flags, lines[i]);
}

QString DataLabel::rawText(const PrintContext& context) const {
  // The label's own source wins over the report's. With neither, the text is empty but still goes
  // through the handler.
  const RecordSource* from = source ? source : context.source;
  return from ? from->text(field) : QString();
}

QString SystemVariable::rawText(const PrintContext& context) const {
  if (variable == Kind::PrintDate)
    return QLocale().toString(context.printDate, QLocale::ShortFormat);
  return QStringLiteral("Page %1").arg(context.pageNumber);
}

void Picture::paint(QPainter& painter, const QRectF& rect, const QStringList&) const {
  if (image.isNull()) return;
  if (stretch) {
    painter.drawImage(rect, image);
    return;
  }
  // Example: a 200 by 300 image in a 100 by 100 rect becomes about 67 by 100, then is centred.
  QSizeF size = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
  QRectF target(QPointF(), size);
  target.moveCenter(rect.center());
  painter.drawImage(target, image);
}

void Shape::paint(QPainter& painter, const QRectF& rect, const QStringList&) const {
  // Pen and brush are both set even when absent, since the painter keeps those of the component
  // drawn before.
  painter.setPen(pen.isValid() ? QPen(pen, penWidth) : QPen(Qt::NoPen));
  painter.setBrush(brush.isValid() ? QBrush(brush) : QBrush(Qt::NoBrush));
  switch (shape) {
    case Kind::Rectangle: painter.drawRect(rect); break;
    case Kind::RoundedRectangle: {
      // A quarter of the shorter side: a 40 by 20 box gets corners of radius 5.
      const double radius = std::min(rect.width(), rect.height()) / 4;
      painter.drawRoundedRect(rect, radius, radius);
      break;
    }
    case Kind::Ellipse: painter.drawEllipse(rect); break;
  }
}

void Line::paint(QPainter& painter, const QRectF& rect, const QStringList&) const {
  painter.setPen(QPen(pen, penWidth));
  switch (position) {
    case Position::Top: painter.drawLine(rect.topLeft(), rect.topRight()); break;
    case Position::Bottom: painter.drawLine(rect.bottomLeft(), rect.bottomRight()); break;
    case Position::Left: painter.drawLine(rect.topLeft(), rect.bottomLeft()); break;
    case Position::Right: painter.drawLine(rect.topRight(), rect.bottomRight()); break;
  }
}

// Defined here because the header only declares Report, and unique_ptr needs the full type to
// create and delete it.
SubReport::SubReport() : child(std::make_unique<Report>()) {}
SubReport::~SubReport() = default;

}  // namespace platform::report

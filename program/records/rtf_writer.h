// Writes a letter's Qt document as rich text that word processors read: Windows-1252
// text with \u for the rest, fonts, sizes, colours, bold, italic, underline, paragraph
// alignment, indents and bullets, and pictures as PNG (a picture read from a metafile is
// written back as it was read).
#pragma once

#include <QByteArray>

class QTextDocument;

namespace vard99 {

QByteArray WriteRtf(const QTextDocument& document);

}  // namespace vard99

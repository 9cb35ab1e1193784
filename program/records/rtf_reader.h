// Reads a letter in rich text into a Qt document at a cursor: characters (font, size,
// colour, bold, italic, underline), paragraphs (alignment, indents, bullets), Windows-1252
// and Unicode text, and pictures. What a letter does not need (style sheets, document
// information, embedded objects, destinations marked "\*" that are not known) is read
// over; a field keeps the text of its result.
#pragma once

#include <QByteArray>
#include <QTextFormat>

class QTextCursor;

namespace vard99 {

// The properties of a picture that the editor cannot draw (a metafile): it shows as a box
// of its display size and is written back as it was read.
enum RtfPictureProperty : int {
  kRtfPictureData = QTextFormat::UserProperty + 100,  // QByteArray, the picture's bytes
  kRtfPictureKind,                                    // QString, "wmetafile8", "emfblip"...
  kRtfPictureWidth,                                   // int, \picw
  kRtfPictureHeight,                                  // int, \pich
  kRtfPictureGoalWidth,                               // int, \picwgoal (twips)
  kRtfPictureGoalHeight,                              // int, \pichgoal (twips)
};

// True when the text begins as a rich text file does ("{\rtf").
bool IsRtf(const QByteArray& bytes);

// Inserts the rich text at the cursor, which ends after it. Malformed text is read as far
// as it goes: unbalanced groups end at the end of the text.
void ReadRtf(const QByteArray& rtf, QTextCursor& cursor);

}  // namespace vard99

// Reads a letter in rich text into a Qt document at a cursor: characters (font, size,
// colour, bold, italic, underline, hidden), paragraphs (alignment, indents, page breaks),
// lists with their marks, tables, text in the file's code page and Unicode, pictures,
// and the page and letterhead the letter came with (rtf_page.h). What a letter does not
// need (style sheets, document information, embedded objects, destinations marked "\*"
// that are not known) is read over; a field keeps the text of its result.
//
// The time taken grows with the size of the text, and so does what a picture may take:
// each picture's size is checked before its pixels are made, and one larger than the page
// shows at the page's size.
#pragma once

#include <QByteArray>
#include <QTextFormat>

class QTextCursor;

namespace vard99 {

// The properties of a picture that the editor does not draw (a metafile, or a picture too
// large to unpack): it shows as a box of its display size and is written back as read.
enum RtfPictureProperty : int {
  kRtfPictureData = QTextFormat::UserProperty + 100,  // QByteArray, the picture's bytes
  kRtfPictureKind,                                    // QString, "wmetafile8", "emfblip"...
  kRtfPictureWidth,                                   // int, \picw
  kRtfPictureHeight,                                  // int, \pich
  kRtfPictureGoalWidth,                               // int, \picwgoal (twips)
  kRtfPictureGoalHeight,                              // int, \pichgoal (twips)
};

// A list longer than this goes on as a new list of the same marks: Qt's lists take time
// in their length at each change, so a list without bound would make reading quadratic.
inline constexpr int kRtfListChunk = 256;

// True when the text begins as a rich text file does ("{\rtf").
bool IsRtf(const QByteArray& bytes);

// Inserts the rich text at the cursor, which ends after it. Malformed text is read as far
// as it goes: unbalanced groups end at the end of the text. The page and letterhead of the
// file go to the cursor's document.
void ReadRtf(const QByteArray& rtf, QTextCursor& cursor);

}  // namespace vard99

// What a letter keeps of its rich-text file besides its text: the paper size and margins,
// and the letterhead (the header and footer groups, with the font and colour tables they
// name), carried by the letter's document so that a save writes them back.
#pragma once

#include <QByteArray>
#include <QSizeF>

class QTextDocument;

namespace vard99 {

// Lengths in twips.
struct RtfPage {
  int paperWidth = 11906;  // A4
  int paperHeight = 16838;
  int marginLeft = 1417;  // 2.5 cm
  int marginRight = 1417;
  int marginTop = 1417;
  int marginBottom = 1417;

  bool operator==(const RtfPage&) const = default;
  // The text's room on the page in the document's pixels, never empty.
  QSizeF TextSize() const;
};

struct RtfLetterhead {
  QByteArray groups;    // the header and footer groups, braces included, as read
  QByteArray fonts;     // the file's font table entries, without "{\fonttbl" and its "}"
  int fontCount = 0;    // one past the highest font number they use
  QByteArray colours;   // the file's colour table entries, without "{\colortbl" and its "}"
  int colourCount = 0;  // the entries of that table, its first (automatic) one included
  bool IsEmpty() const { return groups.isEmpty(); }
};

// A4 with 2.5 cm margins when the document came with no page of its own.
RtfPage PageOf(const QTextDocument& document);
bool HasOwnPage(const QTextDocument& document);
void SetPage(QTextDocument& document, const RtfPage& page);

RtfLetterhead LetterheadOf(const QTextDocument& document);
void SetLetterhead(QTextDocument& document, const RtfLetterhead& letterhead);

// What one document carries of its file, given to another (a template loaded into a letter).
void CopyPageAndLetterhead(const QTextDocument& from, QTextDocument& to);
// A letter started anew has neither.
void ClearPageAndLetterhead(QTextDocument& document);

}  // namespace vard99

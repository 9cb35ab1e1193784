/*
 * Turns a letter's document into rich text in two walks. The first gathers the font families and
 * text colours in use, since the tables that number them stand ahead of the text; the second goes
 * from frame to paragraph or table, from paragraph to run, and from run to text or picture,
 * appending to one buffer. Both walks must resolve fonts and colours alike, as one first numbered
 * in the second walk would have no entry in the tables already written.
 */
#include "records/rtf_writer.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <cmath>
#include <string>
#include <vector>

#include "platform/text.h"
#include "records/rtf_page.h"
#include "records/rtf_reader.h"
#include "records/rtf_units.h"

namespace vard99 {

namespace {

constexpr int kHexPerLine = 128;
constexpr const char* kBulletFont = "Symbol";

class Writer {
 public:
  explicit Writer(const QTextDocument& document) : doc_(document) {}

  // The font and colour bases and the text width must be settled before Frame, which writes font
  // and colour numbers and column widths from them. The colour base may come after CollectTables,
  // which drops the numbers it is given.
  QByteArray Run() {
    CollectTables();
    const RtfLetterhead head = LetterheadOf(doc_);
    const int fontBase = head.IsEmpty() ? 0 : head.fontCount;
    colourBase_ = head.IsEmpty() ? 1 : std::max(1, head.colourCount);
    out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff" + QByteArray::number(fontBase) + "\\uc1\n{\\fonttbl";
    // A letterhead names the fonts and colours of the file it came from: they keep their
    // numbers, the letter's own come after them.
    if (!head.IsEmpty()) out_ += head.fonts;
    fontBase_ = fontBase;
    for (size_t i = 0; i < fonts_.size(); ++i) {
      out_ += "{\\f" + QByteArray::number(static_cast<qsizetype>(i) + fontBase) + "\\fnil ";
      Escaped(fonts_[i]);
      out_ += ";}";
    }
    out_ += "}\n{\\colortbl ";
    // The lone semicolon is entry 0, the automatic colour, which is why the letter's own colours
    // start at 1.
    out_ += head.IsEmpty() || head.colours.isEmpty() ? QByteArray(";") : head.colours;
    for (const QColor& c : colours_)
      out_ += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
              "\\blue" + QByteArray::number(c.blue()) + ";";
    out_ += "}\n";
    const RtfPage page = PageOf(doc_);
    out_ += "\\paperw" + QByteArray::number(page.paperWidth) + "\\paperh" +
            QByteArray::number(page.paperHeight) + "\\margl" + QByteArray::number(page.marginLeft) +
            "\\margr" + QByteArray::number(page.marginRight) + "\\margt" +
            QByteArray::number(page.marginTop) + "\\margb" + QByteArray::number(page.marginBottom) +
            "\n";
    textWidth_ = page.TextSize().width();
    if (!head.IsEmpty()) out_ += head.groups;
    Frame(*doc_.rootFrame());
    out_ += "}\n";
    return out_;
  }

 private:
  // Finds the family or appends it. The result counts from 0 among the letter's own fonts;
  // FontNumber adds the base, so after a letterhead of 3 fonts the second family is \f4.
  int FontIndex(const QString& family) {
    for (size_t i = 0; i < fonts_.size(); ++i)
      if (fonts_[i] == family) return static_cast<int>(i);
    fonts_.push_back(family);
    return static_cast<int>(fonts_.size()) - 1;
  }

  // Compared by rgb(), which leaves out transparency, as the colour table holds only red, green
  // and blue. Unlike that of FontIndex, the result already includes the base.
  int ColourIndex(const QColor& colour) {
    for (size_t i = 0; i < colours_.size(); ++i)
      if (colours_[i].rgb() == colour.rgb()) return static_cast<int>(i) + colourBase_;
    colours_.push_back(colour);
    return static_cast<int>(colours_.size()) - 1 + colourBase_;
  }

  QByteArray FontNumber(const QString& family) {
    return QByteArray::number(FontIndex(family) + fontBase_);
  }

  // What the format leaves unset comes from the document's default font, so a run with only bold
  // set still gets a family and a size.
  QFont FontOf(const QTextCharFormat& format) const {
    QFont font = doc_.defaultFont();
    return format.font().resolve(font);
  }

  void CollectTables() {
    FontIndex(doc_.defaultFont().family());
    for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
      if (const QTextList* list = block.textList()) {
        const QTextListFormat::Style style = list->format().style();
        // These must stay the families that ListMark names for the same styles.
        FontIndex(style == QTextListFormat::ListCircle   ? QStringLiteral("Courier New")
                  : style == QTextListFormat::ListSquare ? QStringLiteral("Wingdings")
                                                         : QString::fromLatin1(kBulletFont));
      }
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        FontIndex(FontOf(f).family());
        if (f.foreground().style() != Qt::NoBrush) ColourIndex(f.foreground().color());
      }
    }
  }

  // The blocks and tables of a frame, in order: "\\par" between paragraphs, "\\page" before
  // one that begins a page.
  void Frame(const QTextFrame& frame) {
    // Tells whether the last thing written is a paragraph still waiting for its separator; at the
    // start and after a table there is none.
    bool afterBlock = false;
    for (auto it = frame.begin(); !it.atEnd(); ++it) {
      if (const auto* table = qobject_cast<const QTextTable*>(it.currentFrame())) {
        Table(*table);
        afterBlock = false;
        continue;
      }
      const QTextBlock block = it.currentBlock();
      if (!block.isValid()) continue;
      const bool breakBefore =
          block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
      // Between two paragraphs \page takes the place of \par; with no paragraph waiting, the break
      // goes into the new one as \pagebb.
      if (afterBlock) out_ += breakBefore ? "\\page\n" : "\\par\n";
      Paragraph(block, breakBefore && !afterBlock, false);
      afterBlock = true;
      // An empty paragraph before a table is where the table goes.
      auto next = it;
      // length() counts the block's separator, so 1 means no text. A paragraph with text is closed
      // here, because the table branch writes no \par.
      ++next;
      if (!next.atEnd() && qobject_cast<const QTextTable*>(next.currentFrame()) != nullptr &&
          block.length() > 1)
        out_ += "\\par\n";
    }
  }

  // Column widths in twips: the table's own, or the text's width shared.
  std::vector<int> ColumnWidths(const QTextTable& table) const {
    const int columns = table.columns();
    const QList<QTextLength> constraints = table.format().columnWidthConstraints();
    std::vector<int> widths;
    for (int c = 0; c < columns; ++c) {
      // An even share unless the table sets a width: 600 pixels of text over three columns give
      // 200 pixels, 3000 twips, each; a column set to 25 percent gets 150 pixels, 2250 twips.
      double px = textWidth_ / columns;
      if (c < constraints.size()) {
        const QTextLength& l = constraints[c];
        if (l.type() == QTextLength::FixedLength) px = l.rawValue();
        if (l.type() == QTextLength::PercentageLength) px = textWidth_ * l.rawValue() / 100.0;
      }
      // At least one twip, so that the cell edges summed in Table keep rising.
      widths.push_back(std::max(1, PixelsToTwips(px)));
    }
    return widths;
  }

  void Table(const QTextTable& table) {
    const std::vector<int> widths = ColumnWidths(table);
    for (int r = 0; r < table.rows(); ++r) {
      out_ += "\\trowd\\trgaph108\\trleft0";
      int edge = 0;
      for (int width : widths) {
        // \cellx takes a cell's right edge, not its width: two columns of 3000 give 3000 and 6000.
        edge += width;
        out_ +=
            "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
            "\\clbrdrr\\brdrs\\brdrw10\\cellx" +
            QByteArray::number(edge);
      }
      out_ += "\n";
      for (int c = 0; c < table.columns(); ++c) {
        // Under a spanning cell, cellAt returns the spanning cell, whose own row and column differ
        // from r and c.
        const QTextTableCell cell = table.cellAt(r, c);
        // A cell that a spanning cell covers is written empty.
        if (cell.row() == r && cell.column() == c) {
          const QTextBlock last = cell.lastCursorPosition().block();
          for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid(); b = b.next()) {
            Paragraph(b, false, true);
            // Stops before the walk runs on into the next cell, and before \par: the \cell below
            // ends the last paragraph.
            if (b == last) break;
            out_ += "\\par\n";
          }
        } else {
          out_ += "\\pard\\intbl ";
        }
        out_ += "\\cell\n";
      }
      out_ += "\\row\n";
    }
  }

  // The mark a list item shows, in the font that draws it.
  void ListMark(const QTextBlock& block, const QTextList& list) {
    // The mark goes out twice: as \pntext, ready-made text for readers without list support, and
    // as \pn, from which others build the list. The values set first are those of a disc.
    const QTextListFormat::Style style = list.format().style();
    QByteArray font = FontNumber(QString::fromLatin1(kBulletFont));
    QByteArray mark = "\\'b7";
    QByteArray pn = "\\pnlvlblt";
    QByteArray text = "{\\pntxtb\\'b7}";
    if (style == QTextListFormat::ListCircle) {
      font = FontNumber(QStringLiteral("Courier New"));
      mark = "o";
      text = "{\\pntxtb o}";
    } else if (style == QTextListFormat::ListSquare) {
      font = FontNumber(QStringLiteral("Wingdings"));
      mark = "\\'a7";
      text = "{\\pntxtb\\'a7}";
    } else if (style != QTextListFormat::ListDisc) {
      font = FontNumber(FontOf(block.charFormat()).family());
      mark = list.itemText(block).toLatin1();
      const QByteArray suffix = list.format().numberSuffix().toLatin1();
      pn = style == QTextListFormat::ListDecimal      ? "\\pnlvlbody\\pndec"
           : style == QTextListFormat::ListLowerAlpha ? "\\pnlvlbody\\pnlcltr"
           : style == QTextListFormat::ListUpperAlpha ? "\\pnlvlbody\\pnucltr"
           : style == QTextListFormat::ListLowerRoman ? "\\pnlvlbody\\pnlcrm"
                                                      : "\\pnlvlbody\\pnucrm";
      // itemNumber counts from 0, so the third item writes \pnstart3; each item states its own
      // number.
      pn += "\\pnstart" + QByteArray::number(list.itemNumber(block) + 1);
      text = "{\\pntxta " + suffix + "}";
    }
    // Qt's first list level has indent 1, while \ilvl counts from 0: indent 2 becomes \ilvl1, and
    // indent 0 stays at 0.
    out_ += "\\ilvl" + QByteArray::number(std::max(0, list.format().indent() - 1));
    out_ += "{\\pntext\\f" + font + " " + mark + "\\tab}{\\*\\pn" + pn + "\\pnf" + font +
            "\\pnindent0" + text + "}";
  }

  // Writes no end of its own: the caller adds \par, \page or \cell. \pard clears what the
  // paragraph before had set, so each one states its settings in full.
  void Paragraph(const QTextBlock& block, bool pageBreakBefore, bool inTable) {
    const QTextBlockFormat f = block.blockFormat();
    out_ += "\\pard";
    if (inTable) out_ += "\\intbl";
    if (pageBreakBefore) out_ += "\\pagebb";
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter) {
      out_ += "\\qc";
    } else if (align & (Qt::AlignRight)) {
      out_ += "\\qr";
    } else if (align & Qt::AlignJustify) {
      out_ += "\\qj";
    } else {
      out_ += "\\ql";
    }
    out_ += "\\fi" + QByteArray::number(PixelsToTwips(f.textIndent())) + "\\li" +
            QByteArray::number(PixelsToTwips(f.leftMargin())) + "\\ri" +
            QByteArray::number(PixelsToTwips(f.rightMargin()));
    // The runs are groups: after a list's mark, a blank would be the item's first character.
    if (const QTextList* list = block.textList()) {
      ListMark(block, *list);
    } else {
      out_ += " ";
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) Run(it.fragment());
  }

  void Run(const QTextFragment& fragment) {
    const QTextCharFormat f = fragment.charFormat();
    if (f.isImageFormat()) {
      const QTextImageFormat image = f.toImageFormat();
      // One picture per replacement character of the fragment.
      for (int i = 0; i < fragment.length(); ++i) Picture(image);
      return;
    }
    const QFont font = FontOf(f);
    // The braces confine the run's settings, so nothing has to be switched off after it.
    out_ += "{\\f" + FontNumber(font.family());
    // pointSizeF is -1 for a font sized in pixels, and 12 points stand in then. \fs counts half
    // points: 10.5 points become \fs21.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
    out_ += "\\fs" + QByteArray::number(static_cast<int>(std::lround(points * 2)));
    if (f.foreground().style() != Qt::NoBrush)
      out_ += "\\cf" + QByteArray::number(ColourIndex(f.foreground().color()));
    if (font.bold()) out_ += "\\b";
    if (font.italic()) out_ += "\\i";
    if (font.underline()) out_ += "\\ul";
    // The blank ends the last control word: without it, text starting with "5" after \fs24 would
    // read as \fs245.
    out_ += " ";
    Escaped(fragment.text());
    out_ += "}";
  }

  void Escaped(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      const char16_t u = c.unicode();
      if (u == '\\' || u == '{' || u == '}') {
        out_ += '\\';
        out_ += static_cast<char>(u);
      } else if (u == '\t') {
        out_ += "\\tab ";
      } else if (u == QChar::LineSeparator || u == '\n') {
        out_ += "\\line ";
      } else if (u == 0x200B) {
        // a break opportunity the reader placed in a long word: the reader places it again
      } else if (u == QChar::ObjectReplacementCharacter) {
        // an object without a picture format: nothing to write
      } else if (u >= 0x20 && u < 0x80) {
        out_ += static_cast<char>(u);
      } else if (u < 0x20) {
        // control characters carry nothing in a letter
      } else {
        const std::string one = platform::utf8ToCp1252(QString(c).toStdString());
        if (one.size() == 1 && one[0] != '?') {
          out_ +=
              "\\'" + QByteArray::number(static_cast<uint8_t>(one[0]), 16).rightJustified(2, '0');
        } else {
          // \u takes a signed 16-bit number; a "?" for readers that do not know it.
          out_ += "\\u" + QByteArray::number(static_cast<int16_t>(u)) + "?";
        }
      }
    }
  }

  // Readers skip line breaks between the digits. The first one also ends the size number before
  // the data, which the digits would otherwise lengthen. 100 bytes make 200 digits: a line of 128
  // and one of 72.
  void Hex(const QByteArray& data) {
    const QByteArray hex = data.toHex();
    for (qsizetype at = 0; at < hex.size(); at += kHexPerLine) {
      out_ += '\n';
      out_ += hex.mid(at, kHexPerLine);
    }
  }

  void Picture(const QTextImageFormat& image) {
    // A picture the reader kept undrawn goes back from its stored bytes and sizes, without looking
    // for an image resource.
    if (image.hasProperty(kRtfPictureData)) {
      out_ += "{\\pict\\" + image.property(kRtfPictureKind).toString().toLatin1() + "\\picw" +
              QByteArray::number(image.intProperty(kRtfPictureWidth)) + "\\pich" +
              QByteArray::number(image.intProperty(kRtfPictureHeight));
      if (image.intProperty(kRtfPictureGoalWidth) > 0)
        out_ += "\\picwgoal" + QByteArray::number(image.intProperty(kRtfPictureGoalWidth));
      if (image.intProperty(kRtfPictureGoalHeight) > 0)
        out_ += "\\pichgoal" + QByteArray::number(image.intProperty(kRtfPictureGoalHeight));
      Hex(image.property(kRtfPictureData).toByteArray());
      out_ += "}";
      return;
    }
    const QVariant resource = doc_.resource(QTextDocument::ImageResource, QUrl(image.name()));
    QImage picture = resource.value<QImage>();
    // The resource may hold a QImage or a QPixmap; failing both, the name is tried as a file. If
    // that fails too, no group is begun.
    if (picture.isNull()) picture = resource.value<QPixmap>().toImage();
    if (picture.isNull()) picture.load(image.name());
    if (picture.isNull()) return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // \picw and \pich are the image's own pixels, the goals its display size in twips: an image
    // 400 wide shown at 200 writes \picw400 and \picwgoal3000.
    const double width = image.width() > 0 ? image.width() : picture.width();
    const double height = image.height() > 0 ? image.height() : picture.height();
    out_ += "{\\pict\\pngblip\\picw" + QByteArray::number(picture.width()) + "\\pich" +
            QByteArray::number(picture.height()) + "\\picwgoal" +
            QByteArray::number(PixelsToTwips(width)) + "\\pichgoal" +
            QByteArray::number(PixelsToTwips(height));
    Hex(png);
    out_ += "}";
  }

  const QTextDocument& doc_;
  QByteArray out_;
  // A family's place here gives its number, so entries may only be added at the end.
  std::vector<QString> fonts_;
  std::vector<QColor> colours_;
  int fontBase_ = 0;
  int colourBase_ = 1;
  double textWidth_ = 0;
};

}  // namespace

// Each call needs a new Writer, as the buffer and tables only grow during a Run.
QByteArray WriteRtf(const QTextDocument& document) {
  return Writer(document).Run();
}

}  // namespace vard99

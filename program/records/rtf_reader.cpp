#include "records/rtf_reader.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "records/rtf_page.h"
#include "records/rtf_units.h"

namespace vard99 {

namespace {

// Groups nested deeper than this are read over: no letter needs them, and a hostile
// file cannot exhaust the stack of states.
constexpr int kMaxDepth = 200;
// The size of a character when the text names none: 12 points, in half-points.
constexpr int kDefaultHalfPoints = 24;
// Pixels unpacked for one picture, and for all the pictures of a letter; past them a
// picture is kept as it was read and shows as a box.
constexpr int64_t kMostPicturePixels = int64_t{16} << 20;
constexpr int64_t kMostLetterPixels = int64_t{64} << 20;
// The longest run of characters without a place to break the line; U+200B gives one.
constexpr int kLongestUnbroken = 256;
constexpr char16_t kBreakOpportunity = 0x200B;
// The highest font number the writer's own fonts may take after a letterhead's.
constexpr int64_t kMostFontNumber = 1 << 20;
// List levels a letter may nest.
constexpr int kListLevels = 9;
// Cells of a table row, and columns of a table.
constexpr int kMostColumns = 64;
constexpr const char* kPlaceholderName = "rtf-placeholder";

enum class Destination { Text, Skip, FontTable, ColorTable, Picture, Bullet, ListMark };
// What a group's bytes are kept for once it closes.
enum class Keep { Nothing, Letterhead, FontTable, ColorTable };

struct CharState {
  int font = -1;  // the document's default font until \f names one
  int halfPoints = kDefaultHalfPoints;
  int colour = 0;  // 0: the text's own colour
  bool bold = false, italic = false, underline = false, hidden = false;
};

struct GroupState {
  Destination destination = Destination::Text;
  CharState ch;
  int skipAfterUnicode = 1;  // \uc
  Keep keep = Keep::Nothing;
  qsizetype openAt = 0;  // where the group's "{" is
};

struct ParaState {
  Qt::Alignment alignment = Qt::AlignLeft;
  int firstIndent = 0, leftIndent = 0, rightIndent = 0;  // twips
  bool inTable = false;
  bool pageBreakBefore = false;
  int listLevel = 0;
  bool listed = false;  // \ls or \pn: an item even without a mark of its own
  QTextListFormat::Style pnStyle = QTextListFormat::ListDisc;
};

enum class PictureKind { None, Png, Jpeg, Dib, Other };

struct PictureState {
  PictureKind kind = PictureKind::None;
  QString word;  // the word that named the picture's kind, with its parameter
  int width = 0, height = 0, goalWidth = 0, goalHeight = 0;
  int scaleX = 100, scaleY = 100;
  QByteArray data;
  int pendingNibble = -1;
  int depth = 0;  // the group that holds \pict
};

// What a table cell holds until the table is whole: Qt's tables lay out their grid again
// at each row added, so a table is built once, when its end is known.
struct CellStep {
  enum Kind { Text, Block, Image, BlockFormat } kind;
  QString text;
  QTextFormat format;
};
using Cell = std::vector<CellStep>;

struct TableRow {
  std::vector<Cell> cells;
  std::vector<int> rightEdges;  // \cellx, twips
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The decoder of a Windows code page number, Windows-1252 for one not known.
QStringDecoder DecoderOf(int codePage) {
  QByteArray name;
  if (codePage == 874 || (codePage >= 1250 && codePage <= 1258)) {
    name = "windows-" + QByteArray::number(codePage);
  } else if (codePage == 437 || codePage == 850 || codePage == 852 || codePage == 855 ||
             codePage == 857 || (codePage >= 860 && codePage <= 866) || codePage == 869) {
    name = "IBM" + QByteArray::number(codePage);
  } else if (codePage == 932) {
    name = "Shift_JIS";
  } else if (codePage == 936) {
    name = "GBK";
  } else if (codePage == 949) {
    name = "windows-949";
  } else if (codePage == 950) {
    name = "Big5";
  } else if (codePage == 10000) {
    name = "macintosh";
  } else if (codePage == 65001) {
    name = "UTF-8";
  }
  if (!name.isEmpty()) {
    QStringDecoder decoder(name.constData());
    if (decoder.isValid()) return decoder;
  }
  return QStringDecoder("windows-1252");
}

uint32_t U32(const QByteArray& bytes, int at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

// The pixels a device-independent bitmap declares, before any is made.
int64_t DibPixels(const QByteArray& dib) {
  if (dib.size() < 40) return -1;
  const auto width = static_cast<int32_t>(U32(dib, 4)), height = static_cast<int32_t>(U32(dib, 8));
  return std::abs(static_cast<int64_t>(width)) * std::abs(static_cast<int64_t>(height));
}

// A device-independent bitmap as a picture: the file header that a bitmap file adds in
// front of the header, colour table and bits.
QImage DibImage(const QByteArray& dib) {
  if (dib.size() < 40) return {};
  const uint32_t headerSize = U32(dib, 0);
  if (headerSize < 40 || headerSize > static_cast<uint32_t>(dib.size())) return {};
  const int bitCount = static_cast<uint8_t>(dib[14]) | static_cast<uint8_t>(dib[15]) << 8;
  const uint32_t compression = U32(dib, 16);
  uint32_t colours = U32(dib, 32);
  if (colours == 0 && bitCount <= 8) colours = 1u << bitCount;
  if (colours > 256) return {};
  uint32_t masks = headerSize == 40 && compression == 3 ? 12 : 0;
  const uint32_t offset = 14 + headerSize + masks + colours * 4;
  QByteArray file("BM");
  const uint32_t total = 14 + static_cast<uint32_t>(dib.size());
  for (uint32_t v : {total, 0u, offset})
    for (int i = 0; i < 4; ++i) file.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  file.append(dib);
  QImage image;
  image.loadFromData(file, "BMP");
  return image;
}

// The box that stands for a picture the editor does not draw; the document scales it to
// each picture's size.
QImage PlaceholderBox() {
  QImage box(QSize(48, 48), QImage::Format_RGB32);
  box.fill(QColor(235, 235, 235));
  QPainter p(&box);
  p.setPen(QColor(128, 128, 128));
  p.drawRect(box.rect().adjusted(0, 0, -1, -1));
  return box;
}

// The list style a paragraph's mark shows ("•", "1.", "a)"...), with the text after a
// number.
QTextListFormat::Style StyleOfMark(const QString& mark, QString* suffix) {
  const QString m = mark.trimmed();
  if (m.isEmpty()) return QTextListFormat::ListDisc;
  qsizetype end = m.size();
  if (m.back() == '.' || m.back() == ')') {
    *suffix = m.back();
    --end;
  }
  const QString body = m.left(end);
  if (!body.isEmpty() && std::all_of(body.begin(), body.end(), [](QChar c) { return c.isDigit(); }))
    return QTextListFormat::ListDecimal;
  if (end < m.size() && body.size() > 1) {
    if (std::all_of(body.begin(), body.end(), [](QChar c) { return QString("ivxlc").contains(c); }))
      return QTextListFormat::ListLowerRoman;
    if (std::all_of(body.begin(), body.end(), [](QChar c) { return QString("IVXLC").contains(c); }))
      return QTextListFormat::ListUpperRoman;
  }
  if (end < m.size() && body.size() == 1 && body[0].isLower())
    return QTextListFormat::ListLowerAlpha;
  if (end < m.size() && body.size() == 1 && body[0].isUpper())
    return QTextListFormat::ListUpperAlpha;
  suffix->clear();
  const char16_t c = m[0].unicode();
  if (c == u'o' || c == 0x25E6 || c == 0x25CB) return QTextListFormat::ListCircle;
  if (c == 0x25AA || c == 0x25A0 || c == 0xA7) return QTextListFormat::ListSquare;
  return QTextListFormat::ListDisc;
}

int Clamped(int64_t value, int64_t least, int64_t most) {
  return static_cast<int>(std::clamp(value, least, most));
}

class Reader {
 public:
  Reader(const QByteArray& rtf, QTextCursor& cursor) : in_(rtf), main_(cursor) {}

  void Run() {
    states_.push_back(GroupState{});
    while (at_ < in_.size()) {
      const char c = in_[at_++];
      if (c == '{') {
        OpenGroup();
      } else if (c == '}') {
        CloseGroup();
      } else if (c == '\\') {
        ControlWord();
      } else if (c == '\r' || c == '\n') {
        // line ends of the file carry nothing
      } else {
        Character(static_cast<uint8_t>(c));
      }
    }
    FlushText();
    if (table_) {
      EndTable();
    } else {
      ApplyParagraph();
    }
    QTextDocument& doc = *main_.document();
    if (hasPage_) SetPage(doc, page_);
    if (!letterhead_.groups.isEmpty()) {
      // The letter's own fonts are numbered after the file's: a number past any real
      // font table's is taken as its end, so the numbers stay within an int.
      letterhead_.fontCount =
          fonts_.empty() ? 0 : Clamped(int64_t{fonts_.rbegin()->first} + 1, 0, kMostFontNumber);
      letterhead_.colourCount = static_cast<int>(colours_.size());
      SetLetterhead(doc, letterhead_);
    }
  }

 private:
  GroupState& State() { return states_.back(); }
  const GroupState& State() const { return states_.back(); }
  Destination Dest() const { return states_.back().destination; }

  void OpenGroup() {
    if (static_cast<int>(states_.size()) >= kMaxDepth) {
      SkipGroupBody();
      return;
    }
    FlushText();
    states_.push_back(states_.back());
    State().keep = Keep::Nothing;
    State().openAt = at_ - 1;
    starOpen_ = false;
  }

  void CloseGroup() {
    FlushText();
    if (states_.size() <= 1) return;  // a stray brace
    if (Dest() == Destination::Picture && static_cast<int>(states_.size()) == picture_.depth)
      InsertPicture();
    if (Dest() == Destination::FontTable && fontNumber_ >= 0 && !fontName_.isEmpty()) StoreFont();
    KeepGroup();
    states_.pop_back();
  }

  // The bytes of a letterhead group, or of a table it may name, from "{" to "}".
  void KeepGroup() {
    const GroupState& s = State();
    if (s.keep == Keep::Nothing) return;
    const QByteArray group = in_.mid(s.openAt, at_ - s.openAt);
    if (s.keep == Keep::Letterhead) {
      letterhead_.groups += group;
      letterhead_.groups += '\n';
      return;
    }
    // The entries only: "{\fonttbl" or "{\colortbl" and the closing "}" taken off.
    const QByteArray word = s.keep == Keep::FontTable ? "\\fonttbl" : "\\colortbl";
    const qsizetype start = group.indexOf(word);
    if (start < 0) return;
    const QByteArray entries =
        group.mid(start + word.size(), group.size() - start - word.size() - 1);
    (s.keep == Keep::FontTable ? letterhead_.fonts : letterhead_.colours) = entries;
  }

  // Reads over the rest of the group just opened, nested groups included.
  void SkipGroupBody() {
    int depth = 1;
    while (at_ < in_.size() && depth > 0) {
      const char c = in_[at_++];
      if (c == '\\' && at_ < in_.size()) {
        ++at_;
      } else if (c == '{') {
        ++depth;
      } else if (c == '}') {
        --depth;
      }
    }
  }

  // Whether the word just read begins its group ("{\\header", "{\\*\\header"): only then
  // is the group the word's own, to be kept whole.
  bool AtGroupStart() const {
    if (states_.size() <= 1) return false;
    for (qsizetype i = State().openAt + 1; i < wordAt_; ++i) {
      const char c = in_[i];
      if (c == '\\' && i + 1 < wordAt_ && in_[i + 1] == '*') {
        ++i;
      } else if (c != ' ' && c != '\r' && c != '\n') {
        return false;
      }
    }
    return true;
  }

  void ControlWord() {
    wordAt_ = at_ - 1;
    if (at_ >= in_.size()) return;
    const char first = in_[at_];
    if (!std::isalpha(static_cast<unsigned char>(first))) {
      ++at_;
      ControlSymbol(first);
      return;
    }
    std::string word;
    while (at_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[at_])) &&
           word.size() < 32)
      word += in_[at_++];
    bool hasParameter = false;
    int64_t parameter = 0;
    if (at_ < in_.size() &&
        (in_[at_] == '-' || std::isdigit(static_cast<unsigned char>(in_[at_])))) {
      const bool negative = in_[at_] == '-';
      if (negative) ++at_;
      int digits = 0;
      while (at_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[at_]))) {
        // More digits than an int holds read as its largest value.
        if (digits < 11) parameter = parameter * 10 + (in_[at_] - '0');
        ++digits;
        ++at_;
      }
      hasParameter = digits > 0;
      if (negative) parameter = -parameter;
    }
    if (at_ < in_.size() && in_[at_] == ' ') ++at_;
    Word(word, hasParameter, Clamped(parameter, INT_MIN, INT_MAX));
  }

  void ControlSymbol(char symbol) {
    switch (symbol) {
      case '\\':
      case '{':
      case '}':
        Character(static_cast<uint8_t>(symbol), true);
        break;
      case '\'': {
        if (at_ + 2 > in_.size()) return;
        const int high = HexValue(in_[at_]), low = HexValue(in_[at_ + 1]);
        at_ += 2;
        if (high >= 0 && low >= 0) Character(static_cast<uint8_t>(high * 16 + low), true);
        break;
      }
      case '*':
        starOpen_ = true;
        break;
      case '~':
        Text(QString(QChar(0x00A0)));
        break;
      case '_':
        Text(QString(QChar(0x2011)));
        break;
      case '-':
        break;  // an optional hyphen shows only where the line breaks
      case '\r':
      case '\n':
        Paragraph();  // "\" at the end of a line, as old writers end a paragraph
        break;
      default:
        break;
    }
  }

  // A destination marked "\*" that is not known here is read over whole.
  bool SkipUnknownStarred(const std::string& word) {
    if (!starOpen_) return false;
    starOpen_ = false;
    if (word == "pn" || word == "shppict") return false;
    State().destination = Destination::Skip;
    return true;
  }

  void Word(const std::string& word, bool hasParameter, int parameter) {
    if (SkipUnknownStarred(word)) return;
    const Destination dest = Dest();
    if (dest == Destination::Skip) {
      if (word == "bin" && hasParameter) SkipBinary(parameter, nullptr);
      return;
    }
    if (dest == Destination::Picture) {
      PictureWord(word, hasParameter, parameter);
      return;
    }
    if (dest == Destination::Bullet) {
      BulletWord(word);
      return;
    }
    if (dest == Destination::ListMark) {
      if (word == "tab") return;  // the mark's own tab is the list's
      if (word == "bin" && hasParameter) SkipBinary(parameter, nullptr);
      if (word == "u" && hasParameter) {
        mark_ += QChar(static_cast<char16_t>(parameter < 0 ? parameter + 65536 : parameter));
        SkipFallback(State().skipAfterUnicode);
      }
      if (word == "bullet") mark_ += QChar(0x2022);
      return;
    }
    if (dest == Destination::ColorTable) {
      if (word == "red") colour_.setRed(std::clamp(parameter, 0, 255));
      if (word == "green") colour_.setGreen(std::clamp(parameter, 0, 255));
      if (word == "blue") colour_.setBlue(std::clamp(parameter, 0, 255));
      if (word == "red" || word == "green" || word == "blue") colourSet_ = true;
      return;
    }
    if (dest == Destination::FontTable) {
      if (word == "f" && hasParameter) {
        if (fontNumber_ >= 0 && !fontName_.isEmpty()) StoreFont();
        fontNumber_ = parameter;
        fontName_.clear();
      }
      return;
    }
    if (PageWord(word, hasParameter, parameter)) return;
    CharState& ch = State().ch;
    const bool on = !hasParameter || parameter != 0;
    static const char* const kSkipped[] = {
        "info",     "stylesheet", "object",     "footnote", "listtable", "listoverridetable",
        "filetbl",  "revtbl",     "rsidtbl",    "fldinst",  "xmlnstbl",  "nonshppict",
        "private",  "template",   "annotation", "atnid",    "atnauthor", "comment",
        "operator", "author",     "title",      "subject",  "keywords",  "doccomm"};
    static const char* const kLetterhead[] = {"header",  "footer",  "headerl", "headerr",
                                              "headerf", "footerl", "footerr", "footerf"};
    for (const char* skipped : kSkipped) {
      if (word == skipped) {
        FlushText();
        State().destination = Destination::Skip;
        return;
      }
    }
    for (const char* kept : kLetterhead) {
      if (word == kept) {
        FlushText();
        State().destination = Destination::Skip;
        if (AtGroupStart()) State().keep = Keep::Letterhead;
        return;
      }
    }
    if (word == "fonttbl") {
      FlushText();
      State().destination = Destination::FontTable;
      if (AtGroupStart()) State().keep = Keep::FontTable;
      fontNumber_ = -1;
    } else if (word == "colortbl") {
      FlushText();
      State().destination = Destination::ColorTable;
      if (AtGroupStart()) State().keep = Keep::ColorTable;
      colour_ = QColor(0, 0, 0);
      colourSet_ = false;
    } else if (word == "pict") {
      FlushText();
      State().destination = Destination::Picture;
      picture_ = PictureState{};
      picture_.depth = static_cast<int>(states_.size());
    } else if (word == "pn") {
      State().destination = Destination::Bullet;
      paragraphWords_ = true;
      para_.listed = true;
    } else if (word == "listtext" || word == "pntext") {
      FlushText();
      State().destination = Destination::ListMark;
      mark_.clear();
      hasMark_ = true;
    } else if (word == "bin" && hasParameter) {
      SkipBinary(parameter, nullptr);
    } else if (word == "deff" && hasParameter) {
      defaultFont_ = parameter;
    } else if (word == "ansicpg" && hasParameter) {
      decoder_ = DecoderOf(parameter);
    } else if (word == "pc" || word == "pca" || word == "mac") {
      decoder_ = DecoderOf(word == "pc" ? 437 : word == "pca" ? 850 : 10000);
    } else if (word == "par" || word == "sect" || word == "column") {
      Paragraph();
    } else if (word == "page") {
      PageBreak();
    } else if (word == "cell" || word == "nestcell") {
      if (word == "nestcell") {
        Text(QStringLiteral("\t"));  // a table in a table reads as its text
      } else {
        EndCell();
      }
    } else if (word == "row") {
      EndRow();
    } else if (word == "trowd") {
      rowEdges_.clear();
      rowLeft_ = 0;
    } else if (word == "trleft" && hasParameter) {
      rowLeft_ = parameter;
    } else if (word == "cellx" && hasParameter) {
      if (rowEdges_.size() < kMostColumns) rowEdges_.push_back(parameter);
    } else if (word == "intbl") {
      paragraphWords_ = true;
      para_.inTable = true;
    } else if (word == "pard") {
      FlushText();
      // A table's paragraphs stay in their table until its row ends.
      const bool inTable = para_.inTable && table_ != nullptr && !rowEnded_;
      para_ = ParaState{};
      para_.inTable = inTable;
      paragraphWords_ = true;
    } else if (word == "pagebb") {
      paragraphWords_ = true;
      para_.pageBreakBefore = on;
    } else if (word == "ls" && hasParameter) {
      paragraphWords_ = true;
      para_.listed = parameter > 0;
    } else if (word == "ilvl" && hasParameter) {
      para_.listLevel = std::clamp(parameter, 0, kListLevels - 1);
    } else if (word == "ql") {
      paragraphWords_ = true;
      para_.alignment = Qt::AlignLeft;
    } else if (word == "qc") {
      paragraphWords_ = true;
      para_.alignment = Qt::AlignHCenter;
    } else if (word == "qr") {
      paragraphWords_ = true;
      para_.alignment = Qt::AlignRight;
    } else if (word == "qj") {
      paragraphWords_ = true;
      para_.alignment = Qt::AlignJustify;
    } else if (word == "fi" && hasParameter) {
      paragraphWords_ = true;
      para_.firstIndent = parameter;
    } else if (word == "li" && hasParameter) {
      paragraphWords_ = true;
      para_.leftIndent = parameter;
    } else if (word == "ri" && hasParameter) {
      paragraphWords_ = true;
      para_.rightIndent = parameter;
    } else if (word == "plain") {
      FlushText();
      ch = CharState{};
    } else if (word == "f" && hasParameter) {
      FlushText();
      ch.font = parameter;
    } else if (word == "fs" && hasParameter) {
      FlushText();
      if (parameter > 0) ch.halfPoints = std::min(parameter, 3276);
    } else if (word == "cf" && hasParameter) {
      FlushText();
      ch.colour = parameter;
    } else if (word == "b") {
      FlushText();
      ch.bold = on;
    } else if (word == "i") {
      FlushText();
      ch.italic = on;
    } else if (word == "v") {
      FlushText();
      ch.hidden = on;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw") {
      FlushText();
      ch.underline = on;
    } else if (word == "ulnone") {
      FlushText();
      ch.underline = false;
    } else if (word == "uc" && hasParameter) {
      State().skipAfterUnicode = std::clamp(parameter, 0, 16);
    } else if (word == "u" && hasParameter) {
      const int code = parameter < 0 ? parameter + 65536 : parameter;
      if (code >= 0x20 || code == '\t') Text(QString(QChar(static_cast<char16_t>(code))));
      SkipFallback(State().skipAfterUnicode);
    } else if (word == "tab") {
      Text(QStringLiteral("\t"));
    } else if (word == "line") {
      Text(QString(QChar::LineSeparator));
    } else if (word == "emdash") {
      Text(QString(QChar(0x2014)));
    } else if (word == "endash") {
      Text(QString(QChar(0x2013)));
    } else if (word == "bullet") {
      Text(QString(QChar(0x2022)));
    } else if (word == "lquote") {
      Text(QString(QChar(0x2018)));
    } else if (word == "rquote") {
      Text(QString(QChar(0x2019)));
    } else if (word == "ldblquote") {
      Text(QString(QChar(0x201C)));
    } else if (word == "rdblquote") {
      Text(QString(QChar(0x201D)));
    }
    // Any other word is formatting that a letter does without.
  }

  // Paper and margins, of the document or of its first section.
  bool PageWord(const std::string& word, bool hasParameter, int parameter) {
    if (!hasParameter) return false;
    int* field = nullptr;
    if (word == "paperw" || word == "pgwsxn") field = &page_.paperWidth;
    if (word == "paperh" || word == "pghsxn") field = &page_.paperHeight;
    if (word == "margl" || word == "marglsxn") field = &page_.marginLeft;
    if (word == "margr" || word == "margrsxn") field = &page_.marginRight;
    if (word == "margt" || word == "margtsxn") field = &page_.marginTop;
    if (word == "margb" || word == "margbsxn") field = &page_.marginBottom;
    if (field == nullptr) return false;
    // From a business card to a poster; margins within a third of that.
    const bool paper = field == &page_.paperWidth || field == &page_.paperHeight;
    *field = paper ? std::clamp(parameter, 2880, 31680) : std::clamp(parameter, 0, 10560);
    hasPage_ = true;
    return true;
  }

  void BulletWord(const std::string& word) {
    if (word == "pnlvlblt") para_.pnStyle = QTextListFormat::ListDisc;
    if (word == "pndec") para_.pnStyle = QTextListFormat::ListDecimal;
    if (word == "pnlcltr") para_.pnStyle = QTextListFormat::ListLowerAlpha;
    if (word == "pnucltr") para_.pnStyle = QTextListFormat::ListUpperAlpha;
    if (word == "pnlcrm") para_.pnStyle = QTextListFormat::ListLowerRoman;
    if (word == "pnucrm") para_.pnStyle = QTextListFormat::ListUpperRoman;
    if (word == "pntxtb" || word == "pntxta") State().destination = Destination::Skip;
  }

  // The characters that stand for a \u character in readers that do not know it.
  void SkipFallback(int count) {
    while (count > 0 && at_ < in_.size()) {
      const char c = in_[at_];
      if (c == '{' || c == '}') return;
      if (c == '\\') {
        if (at_ + 1 < in_.size() && in_[at_ + 1] == '\'') {
          at_ += std::min<qsizetype>(4, in_.size() - at_);
        } else {
          // A control word or symbol counts as one character.
          ++at_;
          if (at_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[at_]))) {
            while (at_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[at_]))) ++at_;
            while (at_ < in_.size() &&
                   (in_[at_] == '-' || std::isdigit(static_cast<unsigned char>(in_[at_]))))
              ++at_;
            if (at_ < in_.size() && in_[at_] == ' ') ++at_;
          } else if (at_ < in_.size()) {
            ++at_;
          }
        }
      } else if (c == '\r' || c == '\n') {
        ++at_;
        continue;
      } else {
        ++at_;
      }
      --count;
    }
  }

  void SkipBinary(int count, QByteArray* into) {
    const qsizetype n = std::clamp<qsizetype>(count, 0, in_.size() - at_);
    if (into != nullptr) into->append(in_.constData() + at_, n);
    at_ += n;
  }

  void PictureWord(const std::string& word, bool hasParameter, int parameter) {
    const auto named = [&](PictureKind kind) {
      picture_.kind = kind;
      picture_.word =
          QString::fromStdString(word) + (hasParameter ? QString::number(parameter) : QString());
    };
    if (word == "pngblip") {
      named(PictureKind::Png);
    } else if (word == "jpegblip") {
      named(PictureKind::Jpeg);
    } else if (word == "dibitmap") {
      named(PictureKind::Dib);
    } else if (word == "wmetafile" || word == "emfblip" || word == "macpict" ||
               word == "pmmetafile" || word == "wbitmap") {
      named(PictureKind::Other);
    } else if (word == "picw" && hasParameter) {
      picture_.width = parameter;
    } else if (word == "pich" && hasParameter) {
      picture_.height = parameter;
    } else if (word == "picwgoal" && hasParameter) {
      picture_.goalWidth = parameter;
    } else if (word == "pichgoal" && hasParameter) {
      picture_.goalHeight = parameter;
    } else if (word == "picscalex" && hasParameter) {
      picture_.scaleX = std::clamp(parameter, 1, 10000);
    } else if (word == "picscaley" && hasParameter) {
      picture_.scaleY = std::clamp(parameter, 1, 10000);
    } else if (word == "bin" && hasParameter) {
      SkipBinary(parameter, &picture_.data);
    }
  }

  // The size the picture shows at, in the document's pixels: its goal size or its own,
  // scaled, and fitted into the page's text when larger.
  QSize DisplaySize(QSizeF natural) const {
    double width = picture_.goalWidth > 0 ? TwipsToPixels(picture_.goalWidth) : natural.width();
    double height = picture_.goalHeight > 0 ? TwipsToPixels(picture_.goalHeight) : natural.height();
    width = std::max(1.0, width * picture_.scaleX / 100.0);
    height = std::max(1.0, height * picture_.scaleY / 100.0);
    const QSizeF room = page_.TextSize();
    const double fit = std::min({1.0, room.width() / width, room.height() / height});
    return {std::max(1, static_cast<int>(std::lround(width * fit))),
            std::max(1, static_cast<int>(std::lround(height * fit)))};
  }

  // Unpacks a picture whose size is known before its pixels are made, within the bounds.
  QImage Unpacked(const char* format) {
    QBuffer buffer(&picture_.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    const int64_t pixels = static_cast<int64_t>(size.width()) * size.height();
    if (size.isValid()) declared_ = size;
    if (!size.isValid() || pixels > kMostPicturePixels ||
        letterPixels_ + pixels > kMostLetterPixels)
      return {};
    letterPixels_ += pixels;
    return reader.read();
  }

  void InsertPicture() {
    picture_.pendingNibble = -1;
    declared_ = QSize();
    QImage image;
    switch (picture_.kind) {
      case PictureKind::Png:
        image = Unpacked("PNG");
        break;
      case PictureKind::Jpeg:
        image = Unpacked("JPEG");
        break;
      case PictureKind::Dib: {
        const int64_t pixels = DibPixels(picture_.data);
        if (pixels > 0 && pixels <= kMostPicturePixels &&
            letterPixels_ + pixels <= kMostLetterPixels) {
          letterPixels_ += pixels;
          image = DibImage(picture_.data);
        }
        break;
      }
      case PictureKind::Other:
      case PictureKind::None:
        break;
    }
    const PictureKind kind = picture_.kind;
    picture_.kind = PictureKind::None;
    if (kind == PictureKind::None) return;
    QTextImageFormat format;
    QTextDocument& doc = *main_.document();
    if (!image.isNull()) {
      const QString name =
          QStringLiteral("rtf-picture-") + QUuid::createUuid().toString(QUuid::Id128);
      doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
      format.setName(name);
      const QSize shown = DisplaySize(image.size());
      format.setWidth(shown.width());
      format.setHeight(shown.height());
    } else {
      // Kept as read: a metafile, or a picture that did not unpack within the bounds.
      if (picture_.data.isEmpty() || picture_.word.isEmpty()) return;
      if (!placeholderAdded_) {
        doc.addResource(QTextDocument::ImageResource, QUrl(kPlaceholderName), PlaceholderBox());
        placeholderAdded_ = true;
      }
      // Metafile sizes are in hundredths of a millimetre, the others' in pixels.
      const double toPixels = kind == PictureKind::Other ? 96.0 / 2540.0 : 1.0;
      QSizeF natural(std::max(1.0, picture_.width * toPixels),
                     std::max(1.0, picture_.height * toPixels));
      if (declared_.isValid() && picture_.width <= 0) natural = declared_;
      const QSize shown = DisplaySize(natural);
      format.setName(kPlaceholderName);
      format.setWidth(shown.width());
      format.setHeight(shown.height());
      format.setProperty(kRtfPictureData, picture_.data);
      format.setProperty(kRtfPictureKind, picture_.word);
      format.setProperty(kRtfPictureWidth, picture_.width);
      format.setProperty(kRtfPictureHeight, picture_.height);
      format.setProperty(kRtfPictureGoalWidth, picture_.goalWidth);
      format.setProperty(kRtfPictureGoalHeight, picture_.goalHeight);
    }
    picture_.data.clear();
    if (State().ch.hidden) return;
    StartContent();
    if (table_) {
      CurrentCell().push_back({CellStep::Image, {}, format});
      cellHasContent_ = true;
    } else {
      main_.insertImage(format);
    }
  }

  void StoreFont() {
    QString name = fontName_.trimmed();
    if (name.endsWith(';')) name.chop(1);
    if (fonts_.size() < 4096 || fonts_.count(fontNumber_) > 0) fonts_[fontNumber_] = name.trimmed();
    fontName_.clear();
  }

  void Character(uint8_t byte, bool escaped = false) {
    switch (Dest()) {
      case Destination::Skip:
      case Destination::Bullet:
        return;
      case Destination::ListMark:
        if (mark_.size() < 16) mark_ += byte < 0x80 ? QString(QChar(byte)) : Decoded(byte);
        return;
      case Destination::Picture: {
        const int v = HexValue(static_cast<char>(byte));
        if (v < 0 || escaped) return;
        if (picture_.pendingNibble < 0) {
          picture_.pendingNibble = v;
        } else {
          picture_.data.append(static_cast<char>(picture_.pendingNibble * 16 + v));
          picture_.pendingNibble = -1;
        }
        return;
      }
      case Destination::ColorTable:
        if (byte == ';') {
          colours_.push_back(colourSet_ ? colour_ : QColor());
          colour_ = QColor(0, 0, 0);
          colourSet_ = false;
        }
        return;
      case Destination::FontTable:
        if (byte == ';' && !escaped) {
          if (fontNumber_ >= 0) StoreFont();
          fontNumber_ = -1;
        } else if (fontName_.size() < 256) {
          fontName_ += byte < 0x80 ? QString(QChar(byte)) : Decoded(byte);
        }
        return;
      case Destination::Text:
        break;
    }
    if (byte < 0x20 && byte != '\t') {
      return;  // control characters carry nothing in a letter
    } else if (byte < 0x80) {
      Text(QString(QChar(byte)));
    } else if (Dest() == Destination::Text && !State().ch.hidden) {
      // Bytes of the code page wait for the next: some pages take two bytes a character.
      if (pending_.isEmpty() && raw_.isEmpty()) pendingFormat_ = CurrentCharFormat();
      raw_.append(static_cast<char>(byte));
    }
  }

  // A byte of a font name or list mark, read as Windows-1252.
  static QString Decoded(uint8_t byte) {
    static const QString table = [] {
      QByteArray all(256, 0);
      for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
      QString decoded = DecoderOf(1252)(all);
      return decoded.size() == 256 ? decoded : QString(256, QChar('?'));
    }();
    return QString(table[byte]);
  }

  void DecodeRaw() {
    if (raw_.isEmpty()) return;
    Append(decoder_(raw_));
    raw_.clear();
  }

  // Text of the letter, with a break opportunity (a zero-width space, which the writer
  // leaves out) in each run of more than kLongestUnbroken characters without one: Qt lays a
  // line out by looking for its end, which without one takes time in the length of the run.
  void Append(const QString& text) {
    for (const QChar c : text) {
      if (c.unicode() == kBreakOpportunity) continue;  // the reader's own, placed anew
      if (c.isSpace()) {
        unbroken_ = 0;
      } else if (++unbroken_ > kLongestUnbroken) {
        pending_ += QChar(kBreakOpportunity);
        unbroken_ = 1;
      }
      pending_ += c;
    }
  }

  void Text(const QString& text) {
    if (Dest() != Destination::Text || State().ch.hidden) return;
    DecodeRaw();
    if (pending_.isEmpty()) pendingFormat_ = CurrentCharFormat();
    Append(text);
  }

  QTextCharFormat CurrentCharFormat() const {
    const CharState& ch = states_.back().ch;
    QTextCharFormat f;
    const int number = ch.font >= 0 ? ch.font : defaultFont_;
    if (const auto font = fonts_.find(number); font != fonts_.end() && !font->second.isEmpty())
      f.setFontFamilies({font->second});
    f.setFontPointSize(ch.halfPoints / 2.0);
    // Entry 0 of the table is the text's own colour, whatever it holds.
    if (ch.colour > 0 && ch.colour < static_cast<int>(colours_.size()) &&
        colours_[ch.colour].isValid())
      f.setForeground(colours_[ch.colour]);
    f.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(ch.italic);
    f.setFontUnderline(ch.underline);
    return f;
  }

  // Text, a picture or a paragraph's end is coming: into a table when the paragraph is
  // one of a table's, out of it when a row has ended and the paragraph is not.
  void StartContent() {
    if (table_ == nullptr && para_.inTable) {
      table_ = std::make_unique<std::vector<TableRow>>();
      table_->emplace_back();
      rowEnded_ = false;
      cellHasContent_ = false;
    } else if (table_ != nullptr && rowEnded_ && !para_.inTable) {
      EndTable();
    } else if (table_ != nullptr && rowEnded_) {
      table_->emplace_back();
      rowEnded_ = false;
    }
  }

  Cell& CurrentCell() {
    TableRow& row = table_->back();
    if (row.cells.empty()) row.cells.emplace_back();
    return row.cells.back();
  }

  void FlushText() {
    DecodeRaw();
    if (pending_.isEmpty()) return;
    StartContent();
    if (table_) {
      CurrentCell().push_back({CellStep::Text, pending_, pendingFormat_});
      cellHasContent_ = true;
    } else {
      main_.insertText(pending_, pendingFormat_);
    }
    pending_.clear();
  }

  QTextBlockFormat BlockFormatOfParagraph(QTextBlockFormat block) const {
    block.setAlignment(para_.alignment);
    block.setTextIndent(TwipsToPixels(para_.firstIndent));
    block.setLeftMargin(TwipsToPixels(para_.leftIndent));
    block.setRightMargin(TwipsToPixels(para_.rightIndent));
    if (para_.pageBreakBefore || pageBreakNext_)
      block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return block;
  }

  bool IsListItem() const { return hasMark_ || para_.listed; }

  // The paragraph's alignment, indents and list, given to the block that ends.
  void ApplyParagraph() {
    // Text without paragraph words (a picture streamed in) keeps the paragraph it joins.
    if (!paragraphWords_ && !hasMark_) return;
    if (table_) {
      QTextBlockFormat block = BlockFormatOfParagraph(QTextBlockFormat());
      block.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
      CurrentCell().push_back({CellStep::BlockFormat, {}, block});
      // A list item in a cell keeps its mark as text.
      if (hasMark_ && !mark_.isEmpty()) {
        Cell& cell = CurrentCell();
        cell.insert(cell.end() - 1, {CellStep::Text, mark_ + '\t', CurrentCharFormat()});
      }
      return;
    }
    QTextBlockFormat block = BlockFormatOfParagraph(main_.blockFormat());
    block.setObjectIndex(-1);
    main_.setBlockFormat(block);
    pageBreakNext_ = false;
    if (!IsListItem()) {
      lists_ = {};
      return;
    }
    QString suffix;
    const QTextListFormat::Style style = hasMark_ ? StyleOfMark(mark_, &suffix) : para_.pnStyle;
    if (!hasMark_ && style != QTextListFormat::ListDisc) suffix = QStringLiteral(".");
    ListRun& run = lists_[para_.listLevel];
    QTextList* list = run.list;
    if (list != nullptr && list->format().style() == style && run.items < kRtfListChunk) {
      list->add(main_.block());
      ++run.items;
    } else {
      QTextListFormat format;
      format.setStyle(style);
      format.setIndent(para_.listLevel + 1);
      if (!suffix.isEmpty()) format.setNumberSuffix(suffix);
      run.list = main_.createList(format);
      run.items = 1;
    }
    // A deeper list ends where an item of this level comes.
    for (int level = para_.listLevel + 1; level < kListLevels; ++level) lists_[level] = {};
  }

  void EndParagraphMark() {
    hasMark_ = false;
    mark_.clear();
  }

  void Paragraph() {
    if (Dest() != Destination::Text) return;
    FlushText();
    StartContent();
    ApplyParagraph();
    EndParagraphMark();
    if (table_) {
      CurrentCell().push_back({CellStep::Block, {}, QTextBlockFormat()});
      cellHasContent_ = true;
      return;
    }
    QTextBlockFormat next = main_.blockFormat();
    next.setObjectIndex(-1);  // a new block starts outside any list until its paragraph says
    next.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    main_.insertBlock(next, CurrentCharFormat());
  }

  void PageBreak() {
    if (Dest() != Destination::Text) return;
    if (table_ != nullptr && !rowEnded_) {
      Paragraph();  // a page break in a cell ends only its paragraph
      return;
    }
    Paragraph();
    QTextBlockFormat block = main_.blockFormat();
    block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    main_.setBlockFormat(block);
    pageBreakNext_ = true;
  }

  void EndCell() {
    if (Dest() != Destination::Text) return;
    FlushText();
    if (table_ == nullptr) {
      // A cell without a table around it: its text stays, a tab apart from the next.
      if (!para_.inTable) {
        Text(QStringLiteral("\t"));
        return;
      }
      StartContent();
    } else if (rowEnded_) {
      StartContent();
      if (!table_) return;
    }
    ApplyParagraph();
    EndParagraphMark();
    TableRow& row = table_->back();
    if (row.cells.empty()) row.cells.emplace_back();
    if (static_cast<int>(row.cells.size()) < kMostColumns) {
      row.cells.emplace_back();
    } else {
      CurrentCell().push_back({CellStep::Text, QStringLiteral("\t"), CurrentCharFormat()});
    }
    cellHasContent_ = false;
  }

  void EndRow() {
    if (Dest() != Destination::Text || table_ == nullptr || rowEnded_) return;
    FlushText();
    TableRow& row = table_->back();
    // The cell opened by the last \cell holds nothing unless text came after it.
    if (!row.cells.empty() && !cellHasContent_) row.cells.pop_back();
    if (row.cells.empty()) {
      return;  // a row of properties only, as some writers repeat at a row's end
    }
    row.rightEdges = rowEdges_;
    rowEnded_ = true;
  }

  void EndTable() {
    std::unique_ptr<std::vector<TableRow>> rows = std::move(table_);
    if (!rowEnded_ && !rows->empty()) {
      TableRow& last = rows->back();
      if (!last.cells.empty() && !cellHasContent_ && last.cells.back().empty())
        last.cells.pop_back();
      last.rightEdges = rowEdges_;
    }
    rowEnded_ = false;
    cellHasContent_ = false;
    std::erase_if(*rows, [](const TableRow& r) { return r.cells.empty(); });
    if (rows->empty()) return;
    size_t columns = 0;
    const TableRow* widest = &rows->front();
    for (const TableRow& r : *rows) {
      if (r.cells.size() > columns) widest = &r;
      columns = std::max(columns, r.cells.size());
    }
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(3);
    // The widths where the widest row gives one right edge a cell, in order.
    const std::vector<int>& edges = widest->rightEdges;
    if (edges.size() == columns) {
      QList<QTextLength> widths;
      int left = rowLeft_;
      for (int edge : edges) {
        if (edge <= left) break;
        widths.append(QTextLength(QTextLength::FixedLength, TwipsToPixels(edge - left)));
        left = edge;
      }
      if (static_cast<size_t>(widths.size()) == columns) format.setColumnWidthConstraints(widths);
    }
    // The table begins a paragraph of its own and the text goes on after it.
    if (main_.block().length() > 1) main_.insertBlock();
    QTextTable* table =
        main_.insertTable(static_cast<int>(rows->size()), static_cast<int>(columns), format);
    for (int r = 0; r < static_cast<int>(rows->size()); ++r) {
      const TableRow& row = (*rows)[r];
      for (int c = 0; c < static_cast<int>(row.cells.size()); ++c) {
        QTextCursor at = table->cellAt(r, c).firstCursorPosition();
        Fill(at, row.cells[c]);
      }
    }
    main_.setPosition(table->lastPosition() + 1);
    lists_ = {};
  }

  static void Fill(QTextCursor& at, const Cell& cell) {
    // A paragraph mark at a cell's end closes its last paragraph: no empty one after it.
    size_t end = cell.size();
    while (end > 0 && cell[end - 1].kind != CellStep::Text && cell[end - 1].kind != CellStep::Image)
      --end;
    // The format of the last paragraph that holds something.
    for (size_t i = end; i < cell.size() && cell[i].kind != CellStep::Block; ++i)
      if (cell[i].kind == CellStep::BlockFormat) end = i + 1;
    for (size_t i = 0; i < end; ++i) {
      const CellStep& step = cell[i];
      switch (step.kind) {
        case CellStep::Text:
          at.insertText(step.text, step.format.toCharFormat());
          break;
        case CellStep::Image:
          at.insertImage(step.format.toImageFormat());
          break;
        case CellStep::Block:
          at.insertBlock(QTextBlockFormat());
          break;
        case CellStep::BlockFormat:
          at.setBlockFormat(step.format.toBlockFormat());
          break;
      }
    }
  }

  struct ListRun {
    QTextList* list = nullptr;
    int items = 0;
  };

  const QByteArray& in_;
  QTextCursor& main_;
  qsizetype at_ = 0;
  qsizetype wordAt_ = 0;  // where the control word being read begins
  std::vector<GroupState> states_;
  bool starOpen_ = false;
  ParaState para_;
  PictureState picture_;
  std::map<int, QString> fonts_;
  int defaultFont_ = 0;
  int fontNumber_ = -1;
  QString fontName_;
  std::vector<QColor> colours_;
  QColor colour_;
  bool colourSet_ = false;
  QStringDecoder decoder_ = DecoderOf(1252);
  QByteArray raw_;  // bytes of the code page not yet decoded
  QString pending_;
  int unbroken_ = 0;  // characters since the last place where a line may break
  QTextCharFormat pendingFormat_;
  std::array<ListRun, kListLevels> lists_{};
  bool paragraphWords_ = false;
  QString mark_;  // the list mark of the paragraph (\listtext, \pntext)
  bool hasMark_ = false;
  bool pageBreakNext_ = false;
  std::unique_ptr<std::vector<TableRow>> table_;  // the table being read
  std::vector<int> rowEdges_;
  int rowLeft_ = 0;
  bool rowEnded_ = false;
  bool cellHasContent_ = false;
  RtfPage page_;
  bool hasPage_ = false;
  RtfLetterhead letterhead_;
  int64_t letterPixels_ = 0;
  QSize declared_;  // the size a picture's own header gave
  bool placeholderAdded_ = false;
};

}  // namespace

bool IsRtf(const QByteArray& bytes) {
  return bytes.startsWith("{\\rtf");
}

void ReadRtf(const QByteArray& rtf, QTextCursor& cursor) {
  cursor.beginEditBlock();
  Reader(rtf, cursor).Run();
  cursor.endEditBlock();
}

}  // namespace vard99

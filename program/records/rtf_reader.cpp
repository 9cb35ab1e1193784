#include "records/rtf_reader.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/text.h"
#include "records/rtf_units.h"

namespace vard99 {

namespace {

// Groups nested deeper than this are read over: no letter needs them, and a hostile
// file cannot exhaust the stack of states.
constexpr int kMaxDepth = 200;
// The size of a character when the text names none: 12 points, in half-points.
constexpr int kDefaultHalfPoints = 24;

enum class Destination { Text, Skip, FontTable, ColorTable, Picture, Bullet };

struct CharState {
  int font = -1;  // the document's default font until \f names one
  int halfPoints = kDefaultHalfPoints;
  int colour = 0;  // 0: the text's own colour
  bool bold = false, italic = false, underline = false;
};

struct GroupState {
  Destination destination = Destination::Text;
  CharState ch;
  int skipAfterUnicode = 1;  // \uc
};

struct ParaState {
  Qt::Alignment alignment = Qt::AlignLeft;
  int firstIndent = 0, leftIndent = 0, rightIndent = 0;  // twips
  bool bullet = false;
};

enum class PictureKind { None, Png, Jpeg, Dib, Other };

struct PictureState {
  PictureKind kind = PictureKind::None;
  QString word;  // the word that named an undrawable picture, with its parameter
  int width = 0, height = 0, goalWidth = 0, goalHeight = 0;
  int scaleX = 100, scaleY = 100;
  QByteArray data;
  int pendingNibble = -1;
  int depth = 0;  // the group that holds \pict
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

QString Cp1252Char(uint8_t byte) {
  return QString::fromStdString(platform::cp1252ToUtf8(std::string(1, static_cast<char>(byte))));
}

// A device-independent bitmap as a picture: the file header that a bitmap file adds in
// front of the header, colour table and bits.
QImage DibImage(const QByteArray& dib) {
  if (dib.size() < 40) return {};
  const auto u32 = [&dib](int at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(dib[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(dib[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(dib[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(dib[at + 3])) << 24;
  };
  const uint32_t headerSize = u32(0);
  if (headerSize < 40 || headerSize > static_cast<uint32_t>(dib.size())) return {};
  const int bitCount = static_cast<uint8_t>(dib[14]) | static_cast<uint8_t>(dib[15]) << 8;
  const uint32_t compression = u32(16);
  uint32_t colours = u32(32);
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

// The box that stands for a picture the editor cannot draw.
QImage PlaceholderBox(QSize size) {
  QImage box(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  box.fill(QColor(235, 235, 235));
  QPainter p(&box);
  p.setPen(QColor(128, 128, 128));
  p.drawRect(box.rect().adjusted(0, 0, -1, -1));
  return box;
}

class Reader {
 public:
  Reader(const QByteArray& rtf, QTextCursor& cursor) : in_(rtf), cursor_(cursor) {}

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
    ApplyParagraph();
  }

 private:
  GroupState& State() { return states_.back(); }
  Destination Dest() const { return states_.back().destination; }

  void OpenGroup() {
    if (static_cast<int>(states_.size()) >= kMaxDepth) {
      SkipGroupBody();
      return;
    }
    FlushText();
    states_.push_back(states_.back());
    starOpen_ = false;
  }

  void CloseGroup() {
    FlushText();
    if (states_.size() <= 1) return;  // a stray brace
    if (Dest() == Destination::Picture && static_cast<int>(states_.size()) == picture_.depth)
      InsertPicture();
    if (Dest() == Destination::FontTable && fontNumber_ >= 0 && !fontName_.isEmpty()) StoreFont();
    states_.pop_back();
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

  void ControlWord() {
    if (at_ >= in_.size()) return;
    const char first = in_[at_];
    if (!std::isalpha(static_cast<unsigned char>(first))) {
      ++at_;
      ControlSymbol(first);
      return;
    }
    std::string word;
    while (at_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[at_])) && word.size() < 32)
      word += in_[at_++];
    bool hasParameter = false;
    long parameter = 0;
    const qsizetype numberStart = at_;
    if (at_ < in_.size() && (in_[at_] == '-' || std::isdigit(static_cast<unsigned char>(in_[at_])))) {
      ++at_;
      while (at_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[at_])) &&
             at_ - numberStart < 11)
        ++at_;
      const std::string digits(in_.constData() + numberStart, at_ - numberStart);
      parameter = std::strtol(digits.c_str(), nullptr, 10);
      hasParameter = digits != "-";
    }
    if (at_ < in_.size() && in_[at_] == ' ') ++at_;
    Word(word, hasParameter, static_cast<int>(parameter));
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
      if (word == "pnlvlblt") para_.bullet = true;
      if (word == "pntxtb" || word == "pntxta") State().destination = Destination::Skip;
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
    CharState& ch = State().ch;
    const bool on = !hasParameter || parameter != 0;
    static const char* const kSkipped[] = {
        "info",      "stylesheet",  "object",      "header",     "footer",   "headerl",
        "headerr",   "headerf",     "footerl",     "footerr",    "footerf",  "footnote",
        "pntext",    "listtext",    "listtable",   "listoverridetable",      "filetbl",
        "revtbl",    "rsidtbl",     "fldinst",     "xmlnstbl",   "nonshppict", "private",
        "template",  "annotation",  "atnid",       "atnauthor",  "comment",  "operator",
        "author",    "title",       "subject",     "keywords",   "doccomm"};
    for (const char* skipped : kSkipped) {
      if (word == skipped) {
        FlushText();
        State().destination = Destination::Skip;
        return;
      }
    }
    if (word == "fonttbl") {
      FlushText();
      State().destination = Destination::FontTable;
      fontNumber_ = -1;
    } else if (word == "colortbl") {
      FlushText();
      State().destination = Destination::ColorTable;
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
    } else if (word == "bin" && hasParameter) {
      SkipBinary(parameter, nullptr);
    } else if (word == "deff" && hasParameter) {
      defaultFont_ = parameter;
    } else if (word == "par") {
      Paragraph();
    } else if (word == "pard") {
      FlushText();
      para_ = ParaState{};
      paragraphWords_ = true;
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
      if (parameter > 0) ch.halfPoints = parameter;
    } else if (word == "cf" && hasParameter) {
      FlushText();
      ch.colour = parameter;
    } else if (word == "b") {
      FlushText();
      ch.bold = on;
    } else if (word == "i") {
      FlushText();
      ch.italic = on;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw") {
      FlushText();
      ch.underline = on;
    } else if (word == "ulnone") {
      FlushText();
      ch.underline = false;
    } else if (word == "uc" && hasParameter) {
      State().skipAfterUnicode = std::max(0, parameter);
    } else if (word == "u" && hasParameter) {
      const int code = parameter < 0 ? parameter + 65536 : parameter;
      Text(QString(QChar(static_cast<char16_t>(code))));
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
    if (word == "pngblip") {
      picture_.kind = PictureKind::Png;
    } else if (word == "jpegblip") {
      picture_.kind = PictureKind::Jpeg;
    } else if (word == "dibitmap") {
      picture_.kind = PictureKind::Dib;
    } else if (word == "wmetafile" || word == "emfblip" || word == "macpict" ||
               word == "pmmetafile" || word == "wbitmap") {
      picture_.kind = PictureKind::Other;
      picture_.word = QString::fromStdString(word) +
                      (hasParameter ? QString::number(parameter) : QString());
    } else if (word == "picw" && hasParameter) {
      picture_.width = parameter;
    } else if (word == "pich" && hasParameter) {
      picture_.height = parameter;
    } else if (word == "picwgoal" && hasParameter) {
      picture_.goalWidth = parameter;
    } else if (word == "pichgoal" && hasParameter) {
      picture_.goalHeight = parameter;
    } else if (word == "picscalex" && hasParameter) {
      picture_.scaleX = parameter;
    } else if (word == "picscaley" && hasParameter) {
      picture_.scaleY = parameter;
    } else if (word == "bin" && hasParameter) {
      SkipBinary(parameter, &picture_.data);
    }
  }

  // The size the picture shows at, in the document's pixels.
  QSize DisplaySize(QSize natural) const {
    const auto scaled = [](int goalTwips, int pixels, int scale) {
      const double px = goalTwips > 0 ? TwipsToPixels(goalTwips) : pixels;
      return std::max(1, static_cast<int>(std::lround(px * std::max(1, scale) / 100.0)));
    };
    return {scaled(picture_.goalWidth, natural.width(), picture_.scaleX),
            scaled(picture_.goalHeight, natural.height(), picture_.scaleY)};
  }

  void InsertPicture() {
    if (picture_.pendingNibble >= 0) picture_.pendingNibble = -1;
    QImage image;
    QTextImageFormat format;
    switch (picture_.kind) {
      case PictureKind::Png:
        image.loadFromData(picture_.data, "PNG");
        break;
      case PictureKind::Jpeg:
        image.loadFromData(picture_.data, "JPEG");
        break;
      case PictureKind::Dib:
        image = DibImage(picture_.data);
        break;
      case PictureKind::Other: {
        // Metafile sizes are in hundredths of a millimetre.
        const QSize natural(std::max(1, picture_.width * 96 / 2540),
                            std::max(1, picture_.height * 96 / 2540));
        image = PlaceholderBox(DisplaySize(natural));
        format.setProperty(kRtfPictureData, picture_.data);
        format.setProperty(kRtfPictureKind, picture_.word);
        format.setProperty(kRtfPictureWidth, picture_.width);
        format.setProperty(kRtfPictureHeight, picture_.height);
        format.setProperty(kRtfPictureGoalWidth, picture_.goalWidth);
        format.setProperty(kRtfPictureGoalHeight, picture_.goalHeight);
        break;
      }
      case PictureKind::None:
        break;
    }
    picture_.kind = PictureKind::None;
    if (image.isNull()) return;
    const QSize shown = DisplaySize(image.size());
    const QString name = QStringLiteral("rtf-picture-") + QUuid::createUuid().toString(QUuid::Id128);
    cursor_.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    format.setName(name);
    format.setWidth(shown.width());
    format.setHeight(shown.height());
    cursor_.insertImage(format);
  }

  void StoreFont() {
    QString name = fontName_.trimmed();
    if (name.endsWith(';')) name.chop(1);
    fonts_[fontNumber_] = name.trimmed();
    fontName_.clear();
  }

  void Character(uint8_t byte, bool escaped = false) {
    switch (Dest()) {
      case Destination::Skip:
      case Destination::Bullet:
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
        } else {
          fontName_ += byte < 0x80 ? QString(QChar(byte)) : Cp1252Char(byte);
        }
        return;
      case Destination::Text:
        break;
    }
    Text(byte < 0x80 ? QString(QChar(byte)) : Cp1252Char(byte));
  }

  void Text(const QString& text) {
    if (Dest() != Destination::Text) return;
    if (pending_.isEmpty()) pendingFormat_ = CurrentCharFormat();
    pending_ += text;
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

  void FlushText() {
    if (pending_.isEmpty()) return;
    cursor_.insertText(pending_, pendingFormat_);
    pending_.clear();
  }

  // The paragraph's alignment, indents and bullet, given to the block that ends.
  void ApplyParagraph() {
    // Text without paragraph words (a picture streamed in) keeps the paragraph it joins.
    if (!paragraphWords_) return;
    QTextBlockFormat block = cursor_.blockFormat();
    block.setAlignment(para_.alignment);
    block.setTextIndent(TwipsToPixels(para_.firstIndent));
    block.setLeftMargin(TwipsToPixels(para_.leftIndent));
    block.setRightMargin(TwipsToPixels(para_.rightIndent));
    cursor_.setBlockFormat(block);
    if (para_.bullet) {
      if (list_ != nullptr) {
        if (cursor_.block().textList() != list_) list_->add(cursor_.block());
      } else {
        QTextListFormat format;
        format.setStyle(QTextListFormat::ListDisc);
        list_ = cursor_.createList(format);
      }
    } else {
      if (QTextList* list = cursor_.block().textList()) list->remove(cursor_.block());
      list_ = nullptr;
    }
  }

  void Paragraph() {
    if (Dest() != Destination::Text) return;
    FlushText();
    ApplyParagraph();
    cursor_.insertBlock(cursor_.blockFormat(), CurrentCharFormat());
    // A new block starts outside any list until its paragraph says otherwise.
    if (QTextList* list = cursor_.block().textList()) list->remove(cursor_.block());
  }

  const QByteArray& in_;
  QTextCursor& cursor_;
  qsizetype at_ = 0;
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
  QString pending_;
  QTextCharFormat pendingFormat_;
  QTextList* list_ = nullptr;
  bool paragraphWords_ = false;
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

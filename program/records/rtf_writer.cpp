#include "records/rtf_writer.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QUrl>
#include <cmath>
#include <string>
#include <vector>

#include "platform/text.h"
#include "records/rtf_reader.h"
#include "records/rtf_units.h"

namespace vard99 {

namespace {

constexpr int kHexPerLine = 128;
constexpr const char* kBulletFont = "Symbol";

class Writer {
 public:
  explicit Writer(const QTextDocument& document) : doc_(document) {}

  QByteArray Run() {
    CollectTables();
    out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (size_t i = 0; i < fonts_.size(); ++i) {
      out_ += "{\\f" + QByteArray::number(static_cast<qsizetype>(i)) + "\\fnil ";
      Escaped(fonts_[i]);
      out_ += ";}";
    }
    out_ += "}\n{\\colortbl ;";
    for (const QColor& c : colours_)
      out_ += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
              "\\blue" + QByteArray::number(c.blue()) + ";";
    out_ += "}\n";
    for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
      Paragraph(block);
      if (block.next().isValid()) out_ += "\\par\n";
    }
    out_ += "}\n";
    return out_;
  }

 private:
  int FontIndex(const QString& family) {
    for (size_t i = 0; i < fonts_.size(); ++i)
      if (fonts_[i] == family) return static_cast<int>(i);
    fonts_.push_back(family);
    return static_cast<int>(fonts_.size()) - 1;
  }

  int ColourIndex(const QColor& colour) {
    for (size_t i = 0; i < colours_.size(); ++i)
      if (colours_[i].rgb() == colour.rgb()) return static_cast<int>(i) + 1;
    colours_.push_back(colour);
    return static_cast<int>(colours_.size());
  }

  QFont FontOf(const QTextCharFormat& format) const {
    QFont font = doc_.defaultFont();
    return format.font().resolve(font);
  }

  void CollectTables() {
    FontIndex(doc_.defaultFont().family());
    for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
      if (block.textList() != nullptr) FontIndex(kBulletFont);
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        FontIndex(FontOf(f).family());
        if (f.foreground().style() != Qt::NoBrush) ColourIndex(f.foreground().color());
      }
    }
  }

  void Paragraph(const QTextBlock& block) {
    const QTextBlockFormat f = block.blockFormat();
    out_ += "\\pard";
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
    if (block.textList() != nullptr) {
      const QByteArray symbol = QByteArray::number(FontIndex(kBulletFont));
      out_ += "{\\pntext\\f" + symbol + "\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + symbol +
              "\\pnindent0{\\pntxtb\\'b7}}";
    }
    out_ += " ";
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
    out_ += "{\\f" + QByteArray::number(FontIndex(font.family()));
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
    out_ += "\\fs" + QByteArray::number(static_cast<int>(std::lround(points * 2)));
    if (f.foreground().style() != Qt::NoBrush)
      out_ += "\\cf" + QByteArray::number(ColourIndex(f.foreground().color()));
    if (font.bold()) out_ += "\\b";
    if (font.italic()) out_ += "\\i";
    if (font.underline()) out_ += "\\ul";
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
      } else if (u == QChar::ObjectReplacementCharacter) {
        // an object without a picture format: nothing to write
      } else if (u >= 0x20 && u < 0x80) {
        out_ += static_cast<char>(u);
      } else if (u < 0x20) {
        // control characters carry nothing in a letter
      } else {
        const std::string one = platform::utf8ToCp1252(QString(c).toStdString());
        if (one.size() == 1 && one[0] != '?') {
          out_ += "\\'" + QByteArray::number(static_cast<uint8_t>(one[0]), 16).rightJustified(2, '0');
        } else {
          // \u takes a signed 16-bit number; a "?" for readers that do not know it.
          out_ += "\\u" + QByteArray::number(static_cast<int16_t>(u)) + "?";
        }
      }
    }
  }

  void Hex(const QByteArray& data) {
    const QByteArray hex = data.toHex();
    for (qsizetype at = 0; at < hex.size(); at += kHexPerLine) {
      out_ += '\n';
      out_ += hex.mid(at, kHexPerLine);
    }
  }

  void Picture(const QTextImageFormat& image) {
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
    if (picture.isNull()) picture = resource.value<QPixmap>().toImage();
    if (picture.isNull()) picture.load(image.name());
    if (picture.isNull()) return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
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
  std::vector<QString> fonts_;
  std::vector<QColor> colours_;
};

}  // namespace

QByteArray WriteRtf(const QTextDocument& document) {
  return Writer(document).Run();
}

}  // namespace vard99

// The letters' rich text: every feature written and read back unchanged, and files as
// word processors write them read for what a letter needs.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QtMath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "platform/tests/qt_test_app.h"
#include "platform/tests/test_paths.h"
#include "records/letter_files.h"
#include "records/rtf_page.h"
#include "records/rtf_reader.h"
#include "records/rtf_writer.h"

namespace vard99 {
namespace {

// Checks the reading and writing of RTF letters on QTextDocument objects, first in memory and then
// through letter files. Read turns bytes into a document and RoundTrip writes a document and reads
// the result. Runs, FormatOf, BlockOf, Pictures, Tables and Cells then take such a document apart
// for comparison. Features built by hand are sent through the writer and back, while literal RTF
// in the style of other programs tests the reader alone before being saved and read again. The
// file tests at the end add the choice of format, the text encoding and the size limit.
std::unique_ptr<QTextDocument> Read(const QByteArray& rtf) {
  auto doc = std::make_unique<QTextDocument>();
  QTextCursor cursor(doc.get());
  ReadRtf(rtf, cursor);
  return doc;
}

// A mistake that reader and writer share would cancel out here, so several tests also look for
// literal control words in what WriteRtf returns.
std::unique_ptr<QTextDocument> RoundTrip(const QTextDocument& doc) {
  return Read(WriteRtf(doc));
}

// The character formats of a document as runs of text.
struct Run {
  QString text;
  QTextCharFormat format;
};

// Goes through every block, those in table cells included. Qt splits a block into fragments where
// the character format changes, so each fragment is one run; an empty paragraph gives none, and a
// picture appears as a run with an image format.
std::vector<Run> Runs(const QTextDocument& doc) {
  std::vector<Run> runs;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      runs.push_back({it.fragment().text(), it.fragment().charFormat()});
  return runs;
}

// The run that holds the text.
QTextCharFormat FormatOf(const QTextDocument& doc, const QString& text) {
  // The first match wins, and the text must lie within a single run: a phrase that crosses a
  // change of format is not found.
  for (const Run& r : Runs(doc))
    if (r.text.contains(text)) return r.format;
  ADD_FAILURE() << "no run holds " << text.toStdString();
  return {};
}

// On failure an invalid block is returned. Its textList() is null, so a check that a paragraph has
// no list would pass, but the failure has been recorded by then.
QTextBlock BlockOf(const QTextDocument& doc, const QString& text) {
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    if (b.text().contains(text)) return b;
  ADD_FAILURE() << "no paragraph holds " << text.toStdString();
  return {};
}

// Only two opposite quarters are coloured, red at the top left and blue at the bottom right, so a
// picture that was flipped or had its colour channels swapped would not compare equal.
QImage Pattern(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.fillRect(0, 0, size.width() / 2, size.height() / 2, QColor(200, 30, 40));
  p.fillRect(size.width() / 2, size.height() / 2, size.width() / 2, size.height() / 2,
             QColor(20, 90, 210));
  return image;
}

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// The pictures of a document, with the size they show at.
struct Shown {
  QImage image;
  QSize size;
  // Kept so that tests can read the kRtfPictureData property, the picture's bytes as they stood in
  // the file.
  QTextImageFormat format;
};

// The results hold their own images, so the document may be a temporary, as in
// Pictures(*Read(rtf)).
std::vector<Shown> Pictures(const QTextDocument& doc) {
  std::vector<Shown> pictures;
  for (const Run& r : Runs(doc)) {
    if (!r.format.isImageFormat()) continue;
    const QTextImageFormat f = r.format.toImageFormat();
    // An image format carries only a name and a size. The pixels are a resource of the document
    // under that name, and the size shown may differ from the image's own.
    QImage image = doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    pictures.push_back({image, QSize(qRound(f.width()), qRound(f.height())), f});
  }
  return pictures;
}

// Creates the application before a test builds documents, fonts or images.
class Rtf : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::qtApp(); }
};

TEST_F(Rtf, EveryCharacterFormatIsWrittenAndReadBack) {
  // set puts one property on a format, and holds looks for the same property after the text was
  // written and read back.
  struct Case {
    const char* name;
    std::function<void(QTextCharFormat&)> set;
    std::function<bool(const QTextCharFormat&)> holds;
  };
  // RTF counts font sizes in half points, so 10.5 is the whole number 21 there and has to come
  // back exactly.
  const Case cases[] = {
      {"font", [](QTextCharFormat& f) { f.setFontFamilies({"Courier New"}); },
       [](const QTextCharFormat& f) {
         return f.fontFamilies().toStringList().value(0) == "Courier New";
       }},
      {"size", [](QTextCharFormat& f) { f.setFontPointSize(17); },
       [](const QTextCharFormat& f) { return f.fontPointSize() == 17; }},
      {"half-point size", [](QTextCharFormat& f) { f.setFontPointSize(10.5); },
       [](const QTextCharFormat& f) { return f.fontPointSize() == 10.5; }},
      {"colour", [](QTextCharFormat& f) { f.setForeground(QColor(12, 200, 99)); },
       [](const QTextCharFormat& f) { return f.foreground().color() == QColor(12, 200, 99); }},
      {"bold", [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); },
       [](const QTextCharFormat& f) { return f.fontWeight() == QFont::Bold; }},
      {"italic", [](QTextCharFormat& f) { f.setFontItalic(true); },
       [](const QTextCharFormat& f) { return f.fontItalic(); }},
      {"underline", [](QTextCharFormat& f) { f.setFontUnderline(true); },
       [](const QTextCharFormat& f) { return f.fontUnderline(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText("avant ");
    QTextCharFormat f;
    c.set(f);
    cursor.insertText("formé", f);
    // Needs an explicit empty format; without it the cursor would go on inserting in the format of
    // the run before.
    cursor.insertText(" après", QTextCharFormat());
    const auto back = RoundTrip(doc);
    EXPECT_EQ(back->toPlainText(), "avant formé après");
    EXPECT_TRUE(c.holds(FormatOf(*back, "formé")));
    const QTextCharFormat plain = FormatOf(*back, "après");
    EXPECT_FALSE(plain.fontWeight() == QFont::Bold || plain.fontItalic() || plain.fontUnderline())
        << "the format ends with its run";
  }
}

TEST_F(Rtf, ParagraphAlignmentsIndentsAndBulletsAreWrittenAndReadBack) {
  QTextDocument doc;
  QTextCursor cursor(&doc);
  struct Para {
    const char* text;
    Qt::Alignment align;
    double first, left, right;  // pixels
    bool bullet;
  };
  const Para paras[] = {{"gauche", Qt::AlignLeft, 0, 0, 0, false},
                        {"centré", Qt::AlignHCenter, 0, 0, 0, false},
                        {"droite", Qt::AlignRight, 0, 0, 0, false},
                        {"retraits", Qt::AlignLeft, 20, 40, 60, false},
                        {"retrait négatif", Qt::AlignLeft, -16, 48, 0, false},
                        {"puce un", Qt::AlignLeft, 0, 10, 0, true},
                        {"puce deux", Qt::AlignLeft, 0, 10, 0, true},
                        {"après la liste", Qt::AlignLeft, 0, 0, 0, false}};
  QTextList* list = nullptr;
  bool first = true;
  for (const Para& p : paras) {
    // A new document already has one empty block, which takes the first paragraph. An extra
    // insertBlock would leave a blank one in front.
    if (!first) cursor.insertBlock();
    first = false;
    // insertBlock copies the format of the paragraph before it, its list included. Setting a
    // wholly new format drops both, which is why each bullet is added to the list again and the
    // last paragraph stands outside it.
    QTextBlockFormat f;
    f.setAlignment(p.align);
    f.setTextIndent(p.first);
    f.setLeftMargin(p.left);
    f.setRightMargin(p.right);
    cursor.setBlockFormat(f);
    cursor.insertText(p.text);
    if (p.bullet) {
      if (list)
        list->add(cursor.block());
      else
        list = cursor.createList(QTextListFormat::ListDisc);
    }
  }
  const QByteArray rtf = WriteRtf(doc);
  // A pixel is 1/96 inch and a twip 1/1440 inch, so one pixel is 15 twips: 20, 40 and 60 pixels
  // become 300, 600 and 900.
  EXPECT_TRUE(rtf.contains("\\fi300\\li600\\ri900")) << "twips are points times 20";
  EXPECT_TRUE(rtf.contains("\\pnlvlblt"));
  const auto back = Read(rtf);
  EXPECT_EQ(back->blockCount(), doc.blockCount());
  for (const Para& p : paras) {
    SCOPED_TRACE(p.text);
    const QTextBlock b = BlockOf(*back, QString::fromUtf8(p.text));
    const QTextBlockFormat f = b.blockFormat();
    EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, p.align);
    EXPECT_DOUBLE_EQ(f.textIndent(), p.first);
    EXPECT_DOUBLE_EQ(f.leftMargin(), p.left);
    EXPECT_DOUBLE_EQ(f.rightMargin(), p.right);
    EXPECT_EQ(b.textList() != nullptr, p.bullet);
  }
  EXPECT_EQ(BlockOf(*back, "puce un").textList(), BlockOf(*back, "puce deux").textList())
      << "one list";
}

TEST_F(Rtf, TextOfEveryKindIsWrittenAndReadBack) {
  // Mixes accents and signs that Windows-1252 has, two symbols it lacks, the three characters RTF
  // gives a meaning of its own (backslash and both braces), a tab and a line break within a
  // paragraph.
  const QString text = QString::fromUtf8("Crème brûlée à 5 € – «ok» \\ {x} Ω ∑") + QChar('\t') +
                       "col" + QChar(QChar::LineSeparator) + "ligne";
  QTextDocument doc;
  QTextCursor(&doc).insertText(text);
  const QByteArray rtf = WriteRtf(doc);
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
  EXPECT_TRUE(rtf.contains("Cr\\'e8me")) << "Windows-1252 as \\'hh";
  EXPECT_TRUE(rtf.contains("\\'80")) << "the euro sign is in Windows-1252";
  EXPECT_TRUE(rtf.contains("\\u937?")) << "outside Windows-1252: \\u";
  EXPECT_TRUE(rtf.contains("\\\\ \\{x\\}"));
  EXPECT_TRUE(rtf.contains("\\tab ") && rtf.contains("\\line "));
  for (char c : rtf) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "the file is ASCII";
  // toPlainText() returns a line separator as a newline, so the expected text is changed the same
  // way.
  QString shown = text;
  shown.replace(QChar(QChar::LineSeparator), QChar('\n'));
  EXPECT_EQ(Read(rtf)->toPlainText(), shown);
}

TEST_F(Rtf, UnicodeSkipsItsFallbackByTheCountOfUc) {
  struct Case {
    const char* rtf;
    const char* text;
  };
  const Case cases[] = {
      {"{\\rtf1 a\\u937?b}", "aΩb"},          {"{\\rtf1\\uc2 a\\u937??b}", "aΩb"},
      {"{\\rtf1\\uc1 a\\u937\\'3fb}", "aΩb"}, {"{\\rtf1\\uc0 a\\u937 b}", "aΩb"},
      {"{\\rtf1 a\\u-3976?b}", "a\uf078b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rtf);
    EXPECT_EQ(Read(c.rtf)->toPlainText(), QString::fromUtf8(c.text));
  }
}

TEST_F(Rtf, APictureIsWrittenAsPngAndReadBackPixelForPixel) {
  const QImage picture = Pattern(QSize(40, 30));
  QTextDocument doc;
  // The resource is stored under the same name as the image format below, which is how the writer
  // can find the pixels.
  doc.addResource(QTextDocument::ImageResource, QUrl("pic"), picture);
  QTextImageFormat f;
  f.setName("pic");
  f.setWidth(80);
  f.setHeight(60);
  QTextCursor cursor(&doc);
  cursor.insertText("avant ");
  cursor.insertImage(f);
  cursor.insertText(" après");
  const QByteArray rtf = WriteRtf(doc);
  // picw and pich are the picture's own 40 by 30 pixels; the goal sizes are the 80 by 60 pixels it
  // is shown at, times 15 twips.
  EXPECT_TRUE(rtf.contains("\\pngblip\\picw40\\pich30\\picwgoal1200\\pichgoal900"));
  const auto back = Read(rtf);
  const auto pictures = Pictures(*back);
  ASSERT_EQ(pictures.size(), 1u);
  // QImage compares unequal when the pixel formats differ, so the image read back is first
  // converted to the format of the original.
  EXPECT_EQ(pictures[0].image.convertToFormat(QImage::Format_RGB32), picture);
  EXPECT_EQ(pictures[0].size, QSize(80, 60));
  EXPECT_EQ(back->toPlainText(), QString("avant ") + QChar::ObjectReplacementCharacter + " après");
}

TEST_F(Rtf, JpegAndDeviceIndependentBitmapsAreRead) {
  const QImage picture = Pattern(QSize(16, 8));
  const QByteArray bmp = Encoded(picture, "BMP");
  const QByteArray dib = bmp.mid(14);  // a bitmap file without its file header
  const QByteArray jpeg = Encoded(picture, "JPEG");
  struct Case {
    const char* name;
    QByteArray rtf;
    bool exact;
  };
  const Case cases[] = {
      {"dibitmap", "{\\rtf1{\\pict\\dibitmap0\\picw16\\pich8 " + dib.toHex() + "}}", true},
      {"jpegblip",
       "{\\rtf1{\\pict\\jpegblip\\picw16\\pich8\\picwgoal480\\pichgoal240 " + jpeg.toHex() + "}}",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pictures = Pictures(*Read(c.rtf));
    ASSERT_EQ(pictures.size(), 1u);
    const QImage read = pictures[0].image.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(read.size(), picture.size());
    if (c.exact) {
      EXPECT_EQ(read, picture);
    } else {
      // JPEG is lossy: the colour of each quarter's centre is near.
      const QRgb red = read.pixel(4, 2);
      EXPECT_NEAR(qRed(red), 200, 40);
      EXPECT_NEAR(qBlue(read.pixel(12, 6)), 210, 40);
      // 480 by 240 twips at 15 to the pixel.
      EXPECT_EQ(pictures[0].size, QSize(32, 16));
    }
  }
}

// A letter as a word processor writes it: generator, style sheet, document information,
// a field, bullets of the old kind, a metafile picture, unknown destinations.
const char kWordPadLetter[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1036{\\fonttbl{\\f0\\fnil\\fcharset0 "
    "Calibri;}{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\froman\\fprq2\\fcharset0 Times New Roman;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green77\\blue187;}\r\n"
    "{\\stylesheet{ Normal;}{\\s1 heading 1;}}\r\n"
    "{\\info{\\title Lettre}{\\author Dr Martin}{\\creatim\\yr2026\\mo3\\dy14}}\r\n"
    "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
    "{\\*\\unknowndestination ignore me {\\b nested}}\r\n"
    "\\pard\\sa200\\sl276\\slmult1\\qc\\b\\f0\\fs28 Cabinet de podologie\\b0\\fs22\\par\r\n"
    "\\pard\\ql\\fi-360\\li720\\ri1440 Madame \\cf1\\i Dupont\\cf0\\i0 , "
    "le {\\field{\\*\\fldinst{ DATE \\\\@ \"dd/MM/yyyy\" }}{\\fldrslt{14/03/2026}}}\\par\r\n"
    "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
    "\\fi-360\\li720 semelles\\par\r\n"
    "{\\pntext\\f1\\'B7\\tab}contr\\'f4le\\par\r\n"
    "\\pard\\ul soulign\\'e9\\ulnone  puis \\plain normal\\par\r\n"
    "{\\object\\objemb{\\*\\objclass Paint.Picture}{\\*\\objdata 0105000002}{\\result x}}\r\n"
    "\\pard{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 \r\n"
    "0100090000036e00000000004500000000000400\r\n"
    "00000301080005000000}\\par\r\n"
    "data {\\bin3 }}} fin\\par\r\n"
    "}\r\n";

TEST_F(Rtf, AWordProcessorsLetterIsReadForWhatALetterNeeds) {
  const auto doc = Read(kWordPadLetter);
  const QString text = doc->toPlainText();
  // Each of these words stands in a group that is not letter text: the style sheet, the document
  // information, the generator, an unknown destination, the field's instruction and the object's
  // class.
  EXPECT_FALSE(text.contains("Normal") || text.contains("Lettre") || text.contains("Riched") ||
               text.contains("ignore") || text.contains("DATE") || text.contains("Paint") ||
               text.contains("heading"))
      << text.toStdString();
  EXPECT_TRUE(text.contains("le 14/03/2026")) << "a field keeps its result";
  // \bin3 takes the three closing braces as data. If they were read as RTF they would close the
  // document's group and the rest would be lost. The spaces on either side of the data both stay.
  EXPECT_TRUE(text.contains("data  fin")) << "\\bin's bytes are data, braces included";

  const QTextBlock heading = BlockOf(*doc, "Cabinet");
  EXPECT_EQ(heading.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  const QTextCharFormat bold = FormatOf(*doc, "Cabinet");
  EXPECT_EQ(bold.fontWeight(), QFont::Bold);
  // \fs28 is in half points.
  EXPECT_EQ(bold.fontPointSize(), 14);
  EXPECT_EQ(bold.fontFamilies().toStringList().value(0), "Calibri");

  const QTextBlock address = BlockOf(*doc, "Madame");
  // -360, 720 and 1440 twips divided by 15.
  EXPECT_DOUBLE_EQ(address.blockFormat().textIndent(), -24);
  EXPECT_DOUBLE_EQ(address.blockFormat().leftMargin(), 48);
  EXPECT_DOUBLE_EQ(address.blockFormat().rightMargin(), 96);
  const QTextCharFormat name = FormatOf(*doc, "Dupont");
  EXPECT_TRUE(name.fontItalic());
  EXPECT_EQ(name.foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(FormatOf(*doc, ", le").foreground().style(), Qt::NoBrush)
      << "\\cf0: the text's own colour again";

  const QTextBlock first = BlockOf(*doc, "semelles"), second = BlockOf(*doc, "contrôle");
  ASSERT_NE(first.textList(), nullptr);
  // The second bullet has no \pard of its own: its paragraph format carries on from the first, and
  // its \pntext group puts it into the same list.
  EXPECT_EQ(first.textList(), second.textList());
  EXPECT_EQ(first.textList()->format().style(), QTextListFormat::ListDisc);
  EXPECT_FALSE(first.text().contains(QChar(0xB7))) << "the bullet's text is not letter text";
  EXPECT_EQ(BlockOf(*doc, "souligné").textList(), nullptr) << "\\pard ends the list";
  EXPECT_TRUE(FormatOf(*doc, "souligné").fontUnderline());
  EXPECT_FALSE(FormatOf(*doc, " puis").fontUnderline());
  EXPECT_FALSE(FormatOf(*doc, "normal").fontUnderline());

  const auto pictures = Pictures(*doc);
  ASSERT_EQ(pictures.size(), 1u);
  // 1440 by 720 twips at 15 to the pixel. The goal size decides, not picw and pich.
  EXPECT_EQ(pictures[0].size, QSize(96, 48)) << "the box of the goal size";
}

TEST_F(Rtf, AMetafileIsWrittenBackByteForByte) {
  // The letter breaks these digits over two lines; the reader joins them, and the writer puts them
  // out as one unbroken line.
  const QByteArray bytes =
      QByteArray::fromHex("0100090000036e0000000000450000000000040000000301080005000000");
  const QByteArray again = WriteRtf(*Read(kWordPadLetter));
  EXPECT_TRUE(again.contains(
      "{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720\n" + bytes.toHex() + "}"))
      << again.toStdString();
  const auto pictures = Pictures(*Read(again));
  ASSERT_EQ(pictures.size(), 1u);
  // The bytes travel with the picture's format through both readings, so saving a letter does not
  // depend on being able to draw the metafile.
  EXPECT_EQ(pictures[0].format.property(kRtfPictureData).toByteArray(), bytes);
  EXPECT_EQ(pictures[0].size, QSize(96, 48));
}

TEST_F(Rtf, MalformedTextReadsAsFarAsItGoes) {
  for (const char* rtf : {"{\\rtf1 open {\\b bold", "{\\rtf1 }}}} extra", "{\\rtf1 \\'4",
                          "{\\rtf1\\", "{\\rtf1{\\pict\\pngblip 89504e}}", "{\\rtf1 \\u"}) {
    SCOPED_TRACE(rtf);
    const auto doc = Read(rtf);
    EXPECT_FALSE(doc->toPlainText().contains("\\"));
  }
  EXPECT_EQ(Read("{\\rtf1 open {\\b bold")->toPlainText(), "open bold");
  QByteArray deep = "{\\rtf1 ";
  // A reader that called itself for each open group could run out of stack at this depth.
  for (int i = 0; i < 100000; ++i) deep += "{";
  deep += "x";
  EXPECT_NO_FATAL_FAILURE(Read(deep));
}

// The CRC-32 that PNG uses for its chunks, worked out bit by bit. It lets the test below change a
// PNG header and still give it a valid checksum.
uint32_t Crc32(const QByteArray& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char byte : bytes) {
    crc ^= static_cast<uint8_t>(byte);
    // 0 - (crc & 1) has all its bits set when the low bit is one and none otherwise, so the
    // polynomial is applied only in the first case, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A picture's size is checked before its pixels are made, and one larger than the page
// shows at the page's size, its proportions kept.
TEST_F(Rtf, PicturesAreBoundedByThePage) {
  // A PNG whose header declares 100000 by 50000 pixels.
  QByteArray png = Encoded(Pattern(QSize(2, 1)), "PNG");
  // A PNG starts with 8 bytes of signature, then the header chunk's length and type of 4 bytes
  // each. The width is therefore at byte 16 and the height at 20, both with the highest byte
  // first.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>((100000u >> (8 * (3 - i))) & 0xFF);
    png[20 + i] = static_cast<char>((50000u >> (8 * (3 - i))) & 0xFF);
  }
  // The checksum covers the chunk's type and its 13 bytes of data, 17 bytes from offset 12, and is
  // stored right behind them at 29. With a stale checksum the picture could be refused as damaged,
  // and its size would not be what is tested.
  const uint32_t crc = Crc32(png.mid(12, 17));
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>((crc >> (8 * (3 - i))) & 0xFF);
  struct Case {
    const char* name;
    QByteArray rtf;
    double ratio;  // width over height
  };
  // picw of a metafile counts hundredths of a millimetre: 264583 is 2645.83 mm, or 10000 pixels at
  // 96 to the inch. The number too large for an int is expected to count as 2147483647, which
  // gives a square.
  const Case cases[] = {
      {"metafile 10000 px square",
       "{\\rtf1{\\pict\\wmetafile8\\picw264583\\pich264583 0100090000}}", 1.0},
      {"metafile past int", "{\\rtf1{\\pict\\wmetafile8\\picw2147483647\\pich99999999999 01}}",
       2147483647.0 / 2147483647.0},
      {"goal size", "{\\rtf1{\\pict\\emfblip\\picwgoal2000000\\pichgoal1000000 01}}", 2.0},
      {"png declaring 100000 by 50000", "{\\rtf1{\\pict\\pngblip " + png.toHex() + "}}", 2.0},
  };
  // None of the cases names a paper size, so the default page is the one that limits them.
  const QSizeF page = RtfPage{}.TextSize();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto doc = Read(c.rtf);
    const auto pictures = Pictures(*doc);
    ASSERT_EQ(pictures.size(), 1u);
    const QSize shown = pictures[0].size;
    EXPECT_LE(shown.width(), qCeil(page.width()));
    EXPECT_LE(shown.height(), qCeil(page.height()));
    // One side has to reach the page's edge, within a pixel for rounding. Which side it is depends
    // on the picture's proportions.
    EXPECT_TRUE(shown.width() >= page.width() - 1 || shown.height() >= page.height() - 1)
        << "scaled to the page, not below it";
    EXPECT_NEAR(double(shown.width()) / shown.height(), c.ratio, 0.02);
    EXPECT_LE(qint64(pictures[0].image.width()) * pictures[0].image.height(), 64 * 64)
        << "the box is drawn scaled, not made at its size";
    EXPECT_FALSE(pictures[0].format.property(kRtfPictureData).toByteArray().isEmpty())
        << "kept as read";
  }
  // Index 3 is the PNG case, so the order of the table above matters here.
  const auto again = Pictures(*RoundTrip(*Read(cases[3].rtf)));
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].format.property(kRtfPictureData).toByteArray(), png)
      << "a picture not unpacked is written back as read";
}

TEST_F(Rtf, CodePagesHiddenTextAndPageBreaks) {
  struct Case {
    const char* rtf;
    const char* text;
  };
  // Without \ansicpg, bytes are read as Windows-1252. In code page 932 two escapes together form
  // one character. Hidden text goes with the picture inside it, \v0 makes text visible again, and
  // control characters are dropped except for the tab.
  const Case cases[] = {
      {"{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}", "Привет"},
      {"{\\rtf1\\ansi\\ansicpg1250 \\'8a\\'e8}", "Šč"},
      {"{\\rtf1\\ansi \\'e9t\\'e9 \\'80}", "été €"},
      {"{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0}", "あ"},
      {"{\\rtf1 vu{\\v cach\\'e9{\\pict\\pngblip 00}} et {\\v0 montr\\'e9}}", "vu et montré"},
      {"{\\rtf1 a\\'00b\\u1?c\\'09d}", "abc\td"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rtf);
    EXPECT_EQ(Read(c.rtf)->toPlainText(), QString::fromUtf8(c.text));
  }
  // \page starts a new paragraph that carries the page break in its own format. The \par after it
  // must not hand that break on to the next paragraph, neither on reading nor after a save.
  const auto doc = Read("{\\rtf1 une\\page deux\\par trois}");
  EXPECT_EQ(doc->toPlainText(), "une\ndeux\ntrois");
  EXPECT_TRUE(BlockOf(*doc, "deux").blockFormat().pageBreakPolicy() &
              QTextFormat::PageBreak_AlwaysBefore);
  EXPECT_FALSE(BlockOf(*doc, "trois").blockFormat().pageBreakPolicy() &
               QTextFormat::PageBreak_AlwaysBefore);
  const QByteArray rtf = WriteRtf(*doc);
  EXPECT_TRUE(rtf.contains("\\page")) << rtf.toStdString();
  const auto back = Read(rtf);
  EXPECT_TRUE(BlockOf(*back, "deux").blockFormat().pageBreakPolicy() &
              QTextFormat::PageBreak_AlwaysBefore);
  EXPECT_FALSE(BlockOf(*back, "trois").blockFormat().pageBreakPolicy() &
               QTextFormat::PageBreak_AlwaysBefore);
}

// A word longer than a line can be has a place to break every so often, which Qt needs to
// lay it out in time growing with its length; the file keeps the word whole.
TEST_F(Rtf, AVeryLongWordGetsPlacesToBreakThatTheFileLeavesOut) {
  const QByteArray word(1000, 'a');
  const auto doc = Read("{\\rtf1 " + word + " fin}");
  const QString text = doc->toPlainText();
  // Three zero-width spaces cut the 1000 letters into four pieces; the last piece also holds the
  // word that follows.
  EXPECT_EQ(text.count(QChar(0x200B)), 3);
  QString bare = text;
  bare.remove(QChar(0x200B));
  EXPECT_EQ(bare, QString::fromLatin1(word + " fin"));
  for (const QString& piece : text.split(QChar(0x200B))) EXPECT_LE(piece.size(), 260);
  const QByteArray again = WriteRtf(*doc);
  EXPECT_TRUE(again.contains(word)) << "written whole";
  // Reading the saved letter puts the breaks in again at the same places, so repeated saves do not
  // change the text.
  EXPECT_EQ(Read(again)->toPlainText(), text);
}

// The cells of each row of a table, in order.
std::vector<QStringList> Cells(const QTextTable& table) {
  std::vector<QStringList> rows;
  for (int r = 0; r < table.rows(); ++r) {
    QStringList row;
    for (int c = 0; c < table.columns(); ++c) {
      const QTextTableCell cell = table.cellAt(r, c);
      QTextCursor text = cell.firstCursorPosition();
      // Selects from the cell's first position to its last, so the text of all its paragraphs is
      // taken but nothing of the next cell.
      text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
      // selectedText() separates paragraphs with U+2029; a newline is easier to write in the
      // expected cells.
      row << text.selectedText().replace(QChar::ParagraphSeparator, '\n');
    }
    rows.push_back(row);
  }
  return rows;
}

// Looks only at the frames directly below the root, so a table nested in a cell would not be
// listed. Frames of other kinds are passed over by the cast.
std::vector<QTextTable*> Tables(QTextDocument& doc) {
  std::vector<QTextTable*> tables;
  for (QTextFrame* frame : doc.rootFrame()->childFrames())
    if (auto* table = qobject_cast<QTextTable*>(frame)) tables.push_back(table);
  return tables;
}

// A table as word processors write it: the row's cell edges, then its paragraphs, each
// ending with \cell, and \row; LibreOffice's and Word's forms.
TEST_F(Rtf, TablesAreReadAsTablesAndWrittenBack) {
  // The first letter gives the cell edges before each row's text. The second gives them after it,
  // in a group of their own, so the reader learns the widths only when the row ends.
  const char* const letters[] = {
      "{\\rtf1 Avant\\par\\trowd\\trgaph108\\cellx2000\\cellx5000\\cellx6000"
      "\\pard\\plain\\intbl Pied\\cell\\pard\\plain\\intbl Pression\\cell\\pard\\intbl\\cell\\row"
      "\\trowd\\trgaph108\\cellx2000\\cellx5000\\cellx6000"
      "\\pard\\plain\\intbl Gauche\\cell\\pard\\intbl 52,3 %\\par en deux\\cell\\pard\\intbl "
      "98\\cell\\row"
      "\\pard\\plain Apr\\'e8s\\par}",
      "{\\rtf1 Avant\\par\\pard\\intbl Pied\\cell Pression\\cell \\cell"
      "{\\trowd\\cellx2000\\cellx5000\\cellx6000\\row}\\pard\\intbl Gauche\\cell 52,3 %\\par en "
      "deux"
      "\\cell 98\\cell{\\trowd\\cellx2000\\cellx5000\\cellx6000\\row}\\pard Apr\\'e8s\\par}",
  };
  // The \par inside a cell makes a second paragraph in that cell, not a new row, and an empty cell
  // still counts.
  const std::vector<QStringList> cells = {{"Pied", "Pression", ""},
                                          {"Gauche", "52,3 %\nen deux", "98"}};
  for (const char* rtf : letters) {
    SCOPED_TRACE(rtf);
    auto doc = Read(rtf);
    auto tables = Tables(*doc);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Cells(*tables[0]), cells);
    const auto widths = tables[0]->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 3);
    // \cellx gives each cell's right edge, not its width: the edges 2000, 5000 and 6000 make
    // widths of 2000, 3000 and 1000 twips, at 15 to the pixel.
    EXPECT_DOUBLE_EQ(widths[0].rawValue(), 2000 / 15.0);
    EXPECT_DOUBLE_EQ(widths[1].rawValue(), 3000 / 15.0);
    EXPECT_TRUE(BlockOf(*doc, "Avant").isValid());
    EXPECT_EQ(BlockOf(*doc, "Après").text(), QString::fromUtf8("Après"))
        << "not glued to the table";

    const QByteArray again = WriteRtf(*doc);
    EXPECT_TRUE(again.contains("\\cellx2000\\clbrdrt")) << again.toStdString();
    auto back = Read(again);
    auto backTables = Tables(*back);
    ASSERT_EQ(backTables.size(), 1u);
    EXPECT_EQ(Cells(*backTables[0]), cells);
    // Compares the text around the tables too, so a paragraph gained or lost beside a table on
    // saving would show.
    EXPECT_EQ(back->toPlainText(), doc->toPlainText());
  }
}

// LibreOffice's lists: the mark in \listtext, the list in \ls; the old kind in \pntext.
TEST_F(Rtf, ListsKeepTheirMarksBothWays) {
  const char rtf[] =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}"
      "\\pard{\\listtext\\pard\\plain \\f1 \\'b7\\tab}\\ilvl0\\ls1 \\li720\\fi-360 orth\\'e8se\\par"
      "\\pard{\\listtext\\pard\\plain \\f1 \\'b7\\tab}\\ilvl0\\ls1 \\li720\\fi-360 semelle\\par"
      "\\pard{\\listtext\\pard\\plain 1.\\tab}\\ilvl0\\ls2 \\li720\\fi-360 premier\\par"
      "\\pard{\\listtext\\pard\\plain 2.\\tab}\\ilvl0\\ls2 \\li720\\fi-360 second\\par"
      "\\pard{\\listtext\\pard\\plain a)\\tab}\\ilvl1\\ls2 \\li1440\\fi-360 sous\\par"
      "\\pard{\\pntext\\f1 o\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb o}}rond\\par"
      "\\pard fin\\par}";
  struct Item {
    const char* text;
    QTextListFormat::Style style;
    const char* mark;  // Qt's text of the mark, numbers only
  };
  // The style follows from the mark's text: the small letter o as a bullet makes a circle, and
  // "a)" makes lower-case letters with a bracket, even though that item shares \ls2 with the
  // numbers.
  const Item items[] = {{"orthèse", QTextListFormat::ListDisc, ""},
                        {"semelle", QTextListFormat::ListDisc, ""},
                        {"premier", QTextListFormat::ListDecimal, "1."},
                        {"second", QTextListFormat::ListDecimal, "2."},
                        {"sous", QTextListFormat::ListLowerAlpha, "a)"},
                        {"rond", QTextListFormat::ListCircle, ""}};
  // Run on the letter as first read and again after a save, so both readings must meet the same
  // expectations.
  const auto check = [&](const QTextDocument& doc) {
    for (const Item& item : items) {
      SCOPED_TRACE(item.text);
      const QTextBlock b = BlockOf(doc, QString::fromUtf8(item.text));
      ASSERT_NE(b.textList(), nullptr);
      EXPECT_EQ(b.textList()->format().style(), item.style);
      if (*item.mark) {
        EXPECT_EQ(b.textList()->itemText(b), item.mark);
      }
      EXPECT_EQ(b.text(), QString::fromUtf8(item.text)) << "the mark is not letter text";
    }
    EXPECT_EQ(BlockOf(doc, "orthèse").textList(), BlockOf(doc, "semelle").textList());
    // \ilvl counts from zero and Qt's list indent from one, so \ilvl1 becomes indent 2.
    EXPECT_EQ(BlockOf(doc, "sous").textList()->format().indent(), 2);
    EXPECT_EQ(BlockOf(doc, "fin").textList(), nullptr);
  };
  const auto doc = Read(QByteArray(rtf));
  check(*doc);
  const QByteArray again = WriteRtf(*doc);
  EXPECT_TRUE(again.contains("{\\pntext\\f") && again.contains(" 2.\\tab}")) << again.toStdString();
  check(*Read(again));
}

TEST_F(Rtf, AVeryLongListGoesOnInListsOfTheSameMarks) {
  QByteArray rtf = "{\\rtf1 ";
  // Two full chunks and ten items more, so at least three lists are needed to hold them.
  const int items = kRtfListChunk * 2 + 10;
  for (int i = 0; i < items; ++i) rtf += "{\\pntext\\'b7\\tab}\\pard\\li720 item\\par";
  rtf += "\\pard fin}";
  const auto doc = Read(rtf);
  int listed = 0;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    if (b.textList() == nullptr) continue;
    ++listed;
    EXPECT_EQ(b.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_LE(b.textList()->count(), kRtfListChunk);
  }
  // Counts the items over all the lists, since splitting must not let one fall out at a boundary.
  EXPECT_EQ(listed, items);
}

TEST_F(Rtf, ThePaperAndTheLetterheadAreKeptAndWrittenBack) {
  const char rtf[] =
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times;}{\\f4\\fswiss Arial;}}"
      "{\\colortbl;\\red0\\green0\\blue0;\\red200\\green10\\blue10;}"
      "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1417\\margb1134"
      "{\\header \\pard\\qc\\f4\\cf2 Cabinet Martin\\par}"
      "{\\footer \\pard\\qc\\f4 12 rue du Port\\par}"
      "\\pard\\f0 Madame,\\par}";
  const auto doc = Read(rtf);
  EXPECT_EQ(doc->toPlainText(), "Madame,\n") << "the letterhead is not letter text";
  const RtfPage page = PageOf(*doc);
  // The values stand in the order of the letter's control words, so 1417, the only margin that
  // differs, is the top one.
  EXPECT_EQ(page, (RtfPage{11906, 16838, 1134, 1134, 1417, 1134}));
  const QByteArray again = WriteRtf(*doc);
  EXPECT_TRUE(
      again.contains("\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1417\\margb1134"));
  // The header group is written back word for word. Its \f4 and \cf2 are numbers into the font and
  // colour tables, so those entries have to be carried over too.
  EXPECT_TRUE(again.contains("{\\header \\pard\\qc\\f4\\cf2 Cabinet Martin\\par}"));
  EXPECT_TRUE(again.contains("{\\footer \\pard\\qc\\f4 12 rue du Port\\par}"));
  EXPECT_TRUE(again.contains("{\\f4\\fswiss Arial;}")) << "the fonts it names keep their numbers";
  EXPECT_TRUE(again.contains("\\red200\\green10\\blue10;")) << again.toStdString();
  const auto back = Read(again);
  EXPECT_EQ(PageOf(*back), page);
  EXPECT_EQ(LetterheadOf(*back).groups, LetterheadOf(*doc).groups);
  // The letter's own font must still be right although the header's font keeps its old number in
  // the same table.
  EXPECT_EQ(FormatOf(*back, "Madame").fontFamilies().toStringList().value(0), "Times");

  // A header word after text in its group does not make the group a letterhead: the text
  // stays the letter's, once.
  const auto stray = Read("{\\rtf1 {abc\\header def}x}");
  EXPECT_EQ(stray->toPlainText(), "abcx");
  EXPECT_TRUE(LetterheadOf(*stray).IsEmpty());
  EXPECT_EQ(RoundTrip(*stray)->toPlainText(), "abcx");

  QTextDocument plain;
  QTextCursor(&plain).insertText("x");
  EXPECT_TRUE(WriteRtf(plain).contains("\\paperw11906\\paperh16838")) << "A4 by default";
}

// Letters written by LibreOffice Writer 7.4 and pandoc 2.17 (tests/letters/make-letters):
// the text in order, the table's cells, the list marks, the paper and the letterhead,
// read and again after a save.
TEST_F(Rtf, LettersOfOtherProgramsAreReadWholeAndKeptThroughASave) {
  struct Case {
    const char* file;
    bool listsAreLists;  // pandoc writes a list's marks as text
    bool ownPage;        // pandoc writes no paper nor letterhead
  };
  const QStringList inOrder = {"Brest, le 14 mars 2026",
                               "Chère consœur",
                               "Mme Hélène Dupré",
                               "(âgée de 52 ans)",
                               "Pied",
                               "Pression",
                               "Surface",
                               "Gauche",
                               "52,3 %",
                               "98 cm²",
                               "Droit",
                               "47,7 %",
                               "91 cm²",
                               "Conseils :",
                               "semelles orthopédiques",
                               "contrôle à trois mois",
                               "premier rendez-vous",
                               "second rendez-vous",
                               "Bien confraternellement."};
  const std::vector<QStringList> cells = {{"Pied", "Pression", "Surface"},
                                          {"Gauche", "52,3 %", "98 cm²"},
                                          {"Droit", "47,7 %", "91 cm²"}};
  for (const Case& c : {Case{"libreoffice.rtf", true, true}, Case{"pandoc.rtf", false, false}}) {
    SCOPED_TRACE(c.file);
    QFile file(QString(LETTERS_FOLDER) + "/" + c.file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto read = Read(file.readAll());
    const auto saved = RoundTrip(*read);
    for (QTextDocument* doc : {read.get(), saved.get()}) {
      SCOPED_TRACE(doc == read.get() ? "read" : "saved and read again");
      const QString text = doc->toPlainText();
      // The search goes on behind the last part found, which is what checks the order. A part that
      // is missing leaves the position alone, so one gap does not make the later parts fail.
      qsizetype at = 0;
      for (const QString& part : inOrder) {
        const qsizetype found = text.indexOf(part, at);
        EXPECT_GE(found, 0) << part.toStdString() << " in order in:\n" << text.toStdString();
        if (found >= 0) at = found + part.size();
      }
      EXPECT_EQ(FormatOf(*doc, "Hélène").fontWeight(), QFont::Bold);
      const auto tables = Tables(*doc);
      ASSERT_EQ(tables.size(), 1u);
      EXPECT_EQ(Cells(*tables[0]), cells);
      EXPECT_FALSE(BlockOf(*doc, "Conseils").text().contains("Surface")) << "not glued";
      const QTextBlock bullet = BlockOf(*doc, "semelles"), number = BlockOf(*doc, "second");
      if (c.listsAreLists) {
        ASSERT_NE(bullet.textList(), nullptr);
        EXPECT_EQ(bullet.textList()->format().style(), QTextListFormat::ListDisc);
        EXPECT_EQ(BlockOf(*doc, "contrôle").textList(), bullet.textList());
        ASSERT_NE(number.textList(), nullptr);
        EXPECT_EQ(number.textList()->itemText(number), "2.");
      } else {
        // This program's marks stay plain text, a bullet character or number followed by a tab,
        // and the paragraphs belong to no list.
        EXPECT_TRUE(bullet.text().startsWith(QString(QChar(0x2022)) + "\t"))
            << bullet.text().toStdString();
        EXPECT_TRUE(number.text().startsWith("2.\t"));
      }
      if (c.ownPage) {
        EXPECT_EQ(PageOf(*doc).paperWidth, 11906);
        EXPECT_EQ(PageOf(*doc).paperHeight, 16838);
        EXPECT_EQ(PageOf(*doc).marginLeft, 1134);
        const QByteArray head = LetterheadOf(*doc).groups;
        EXPECT_TRUE(head.contains("Cabinet de podologie Martin")) << head.toStdString();
        EXPECT_TRUE(head.contains("12 rue du Port"));
        EXPECT_FALSE(text.contains("Cabinet de podologie")) << "the letterhead is not letter text";
      } else {
        // Only the first reading has no page of its own: the save writes the default A4 paper, so
        // the letter read again does have one.
        EXPECT_FALSE(HasOwnPage(*doc) && doc == read.get());
      }
    }
    // For the letter without a letterhead both sides are empty, so this also shows that a save
    // does not add one.
    EXPECT_EQ(LetterheadOf(*saved).groups, LetterheadOf(*read).groups);
    EXPECT_TRUE(WriteRtf(*saved).contains("\\paperw11906\\paperh16838")) << "A4";
  }
}

// Gives each test a temporary folder that is removed with the fixture.
class LetterFiles : public Rtf {
 protected:
  std::filesystem::path File(const char* name) {
    return std::filesystem::path(dir_.path().toStdString()) / name;
  }
  void Write(const char* name, const std::string& bytes) {
    // Binary mode keeps line ends as given, so the bytes tested are the same on every platform.
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  std::string Bytes(const char* name) {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  QString Loaded(const char* name) {
    QTextDocument doc;
    // Holds only for files that are expected to load; the tests for refused files call
    // LoadLetterFile themselves.
    EXPECT_EQ(LoadLetterFile(File(name), doc), LetterLoad::Loaded);
    return doc.toPlainText();
  }
  QTemporaryDir dir_;
};

TEST_F(LetterFiles, AFileThatIsNotRichTextLoadsAsPlainText) {
  Write("utf8.txt", "Crème\r\nbrûlée");
  // In Windows-1252 the byte E8 is an accented e, but followed by a plain letter it is not valid
  // UTF-8, which tells the two encodings apart. The literal is split because the next e would
  // otherwise be read as a further digit of the \xe9 escape.
  Write("ansi.ltr",
        "Cr\xe8me\r\nbr\xfbl\xe9"
        "e");
  // The content decides, not the extension: without {\rtf at its start, even an .rtf file is shown
  // as it stands, braces included.
  Write("plain.rtf", "{\\b not rich: no \\rtf}");
  EXPECT_EQ(Loaded("utf8.txt"), QString::fromUtf8("Crème\nbrûlée"));
  EXPECT_EQ(Loaded("ansi.ltr"), QString::fromUtf8("Crème\nbrûlée"));
  EXPECT_EQ(Loaded("plain.rtf"), "{\\b not rich: no \\rtf}");
  QTextDocument doc;
  EXPECT_EQ(LoadLetterFile(File("missing.rtf"), doc), LetterLoad::Unreadable);
}

TEST_F(LetterFiles, TextIsSavedInWindows1252WithCrLfAndTheOthersAsRichText) {
  QTextDocument doc;
  QTextCursor cursor(&doc);
  // The bold has no place in a text file, so a.txt must come out as the bare words.
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  cursor.insertText(QString::fromUtf8("Crème"), bold);
  cursor.insertBlock();
  cursor.insertText(QString::fromUtf8("brûlée"));
  // Here the extension decides: .txt gives plain text, while .rtf and .ltr both give RTF.
  for (const char* name : {"a.txt", "b.rtf", "c.ltr"}) ASSERT_TRUE(SaveLetterFile(doc, File(name)));
  EXPECT_EQ(Bytes("a.txt"),
            "Cr\xe8me\r\nbr\xfbl\xe9"
            "e");
  for (const char* name : {"b.rtf", "c.ltr"}) {
    SCOPED_TRACE(name);
    // rfind with position 0 finds a match only at the very start.
    EXPECT_EQ(Bytes(name).rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(Loaded(name), QString::fromUtf8("Crème\nbrûlée"));
  }
  // Saving does not create missing folders; it reports failure.
  EXPECT_FALSE(SaveLetterFile(doc, File("no/such/folder/x.rtf")));
}

TEST_F(LetterFiles, ALetterOverTheBoundIsNotRead) {
  for (const char* name : {"big.rtf", "big.txt"}) {
    SCOPED_TRACE(name);
    QFile file(QString::fromStdString(File(name).string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Starts as proper RTF, so the refusal can only come from the size. The file is then stretched
    // to one byte over the limit.
    file.write("{\\rtf1 ");
    ASSERT_TRUE(file.resize(kMostLetterBytes + 1));  // sparse: nothing written past the start
    file.close();
    QTextDocument doc;
    EXPECT_EQ(LoadLetterFile(File(name), doc), LetterLoad::TooLarge);
    // A refused file must leave the document untouched, with no partial text in it.
    EXPECT_TRUE(doc.isEmpty());
  }
}

}  // namespace
}  // namespace vard99

/*
 * Moves a letter between disk and a text document. Loading goes by content: bytes that begin as
 * rich text go to the RTF reader, others are decoded as plain text. Saving goes by extension and
 * replaces the file only once all bytes are written.
 */
#include "records/letter_files.h"

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <string>

#include "platform/text.h"
#include "records/rtf_reader.h"
#include "records/rtf_writer.h"

namespace vard99 {

namespace {

QString PathText(const std::filesystem::path& file) {
  return QString::fromStdString(file.string());
}

bool IsTextName(const std::filesystem::path& file) {
  return QString::fromStdString(file.extension().string()).toLower() == QStringLiteral(".txt");
}

}  // namespace

LetterLoad LoadLetterFile(const std::filesystem::path& file, QTextDocument& into) {
  QFile in(PathText(file));
  if (!in.open(QIODevice::ReadOnly)) return LetterLoad::Unreadable;
  // The size is checked before the bytes are read.
  if (in.size() > kMostLetterBytes) return LetterLoad::TooLarge;
  // One byte above the limit is asked for, so a file that grew after the size check is still
  // caught.
  const QByteArray bytes = in.read(kMostLetterBytes + 1);
  if (bytes.size() > kMostLetterBytes) return LetterLoad::TooLarge;
  if (in.error() != QFileDevice::NoError) return LetterLoad::Unreadable;
  const bool undo = into.isUndoRedoEnabled();
  // Loading must not become an undoable edit; the document's own setting is put back at the end.
  into.setUndoRedoEnabled(false);
  QTextCursor cursor(&into);
  cursor.movePosition(QTextCursor::End);
  if (IsRtf(bytes)) {
    ReadRtf(bytes, cursor);
  } else {
    const std::string raw = bytes.toStdString();
    // Accented Windows-1252 text is rarely valid UTF-8: "é" as the single byte E9 before a plain
    // letter fails the test and is converted.
    QString text =
        QString::fromStdString(platform::isValidUtf8(raw) ? raw : platform::cp1252ToUtf8(raw));
    // Pairs go first; otherwise each CR LF would become two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    cursor.insertText(text);
  }
  into.setUndoRedoEnabled(undo);
  return LetterLoad::Loaded;
}

bool SaveLetterFile(const QTextDocument& document, const std::filesystem::path& file) {
  QByteArray bytes;
  if (IsTextName(file)) {
    QString text = document.toPlainText();
    text.replace(QChar::LineSeparator, QChar('\n'));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    bytes = QByteArray::fromStdString(platform::utf8ToCp1252(text.toStdString()));
  } else {
    bytes = WriteRtf(document);
  }
  // Written beside and renamed over: a failed write leaves the old letter whole.
  QSaveFile out(PathText(file));
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (out.write(bytes) != bytes.size()) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
}

}  // namespace vard99

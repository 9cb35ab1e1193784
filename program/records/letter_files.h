// A letter or template on disk: rich text, or plain text for a file that does not begin
// as rich text; saved by its extension (".txt" as Windows-1252 text with CR LF line ends,
// any other as rich text).
#pragma once

#include <QtGlobal>
#include <filesystem>

class QTextDocument;

namespace vard99 {

// A letter larger than this is not read: no letter comes near it, and reading it would
// hold the editor for long.
inline constexpr qint64 kMostLetterBytes = qint64{64} << 20;

enum class LetterLoad { Loaded, Unreadable, TooLarge };

// Reads the file into a document that is not shown (the editor takes it whole once read).
// Nothing is inserted unless it is Loaded.
LetterLoad LoadLetterFile(const std::filesystem::path& file, QTextDocument& into);
// Writes the whole document; false when the file cannot be written.
bool SaveLetterFile(const QTextDocument& document, const std::filesystem::path& file);

}  // namespace vard99

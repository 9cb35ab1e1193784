// A letter or template on disk: rich text, or plain text for a file that does not begin
// as rich text; saved by its extension (".txt" as Windows-1252 text with CR LF line ends,
// any other as rich text).
#pragma once

#include <filesystem>

class QTextCursor;
class QTextDocument;

namespace vard99 {

// Inserts the file at the cursor; false when it cannot be read (nothing inserted).
bool LoadLetterFile(const std::filesystem::path& file, QTextCursor& cursor);
// Writes the whole document; false when the file cannot be written.
bool SaveLetterFile(const QTextDocument& document, const std::filesystem::path& file);

}  // namespace vard99

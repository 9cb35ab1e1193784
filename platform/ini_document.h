// The lines of a profile file for IniFile: how a line reads, where a section
// lies, and the load and crash-safe save of the whole file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ini.h"

namespace platform::ini {

enum class LineKind { Blank, Comment, Section, Key, Other };

struct ParsedLine {
  LineKind kind = LineKind::Blank;
  std::string name;   // section or key, without the blanks around it
  std::string value;  // of a key, without the blanks around it
};

ParsedLine parseLine(const std::string& line);

// Spaces and tabs around a name or a value do not count, as in the profile routines.
std::string trimBlanks(const std::string& s);

struct Document {
  std::vector<std::string> lines;  // UTF-8, without their line ends
  bool crlf = false;
  bool windows1252 = false;  // written back in Windows-1252
  // Read as Windows-1252 only because its bytes are not UTF-8: written back so only while
  // the bytes still say it, so that every process reads the same text from them.
  bool windows1252ByBytes = false;
  bool bom = false;          // a UTF-8 byte order mark, kept
};

// Loaded; missing; unreadable; past kLargestIniFile, neither read nor to be replaced.
enum class LoadResult { Loaded, Missing, Failed, TooLarge };

// Reads and decodes the whole file; `format` decides for a file that is missing or
// has no line end yet.
LoadResult load(const std::filesystem::path& file, const IniFormat& format, Document& doc);

// Writes a temporary file beside `file` and renames it over, so that a crash leaves
// either the old file or the new one.
bool save(const std::filesystem::path& file, const Document& doc);

// Removes the temporary files of saves of `file` whose process no longer runs.
void removeStaleTemporaries(const std::filesystem::path& file);

// A section in the file: its header line and the end of its lines (the next header).
struct SectionSpan {
  size_t header;
  size_t end;
};

// Every section of that name, in file order (a file may spell one section twice).
std::vector<SectionSpan> findSections(const Document& doc, const std::string& name);

}  // namespace platform::ini

/*
 * Reads and edits profile files as lists of text lines, loading the whole file anew for each call,
 * so that nothing is cached between calls. A read goes through loadForRead() and findValue(), then
 * turns the text into the type asked for or falls back to the default. A write trims its names,
 * and those that add or change a value also check them; update() then loads, edits and saves under
 * writeMutex. Reads do not take that mutex: they rely on ini::save() renaming a finished file into
 * place. Lines that an edit does not touch keep their text.
 */
#include "platform/ini.h"

#include <charconv>
#include <cmath>
#include <mutex>
#include <optional>

#include "platform/files.h"
#include "platform/ini_bound.h"
#include "platform/ini_document.h"
#include "platform/ini_save.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

using ini::Document;
using ini::LineKind;
using ini::parseLine;
using ini::SectionSpan;
using ini::trimBlanks;

// Significant digits of a written float, as the profile routines wrote them.
constexpr int kFloatDigits = 15;

// One read-modify-write at a time in this process, so that two threads writing the
// same file lose neither write.
std::mutex writeMutex;

// Ignores case in the last name alone; the folder part is used as given. A bare file name is
// looked up in the current folder.
fs::path existingSpelling(const fs::path& path) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  return resolveNoCase(folder, path.filename().string());
}

Document loadForRead(const fs::path& path, const IniFormat& format) {
  Document doc;
  ini::load(existingSpelling(path), format, doc);  // a file that cannot be read reads as empty
  return doc;
}

// The first line of the key in the sections of that name, in file order.
std::optional<size_t> findKeyLine(const Document& doc, const std::vector<SectionSpan>& spans,
                                  const std::string& key) {
  for (const SectionSpan& span : spans) {
    for (size_t i = span.header + 1; i < span.end; ++i) {
      const ini::ParsedLine line = parseLine(doc.lines[i]);
      if (line.kind == LineKind::Key && equalsNoCase(line.name, key)) return i;
    }
  }
  return std::nullopt;
}

// Both names are trimmed because parseLine() trims the ones in the file; untrimmed, " Key" would
// match nothing.
std::optional<std::string> findValue(const Document& doc, const std::string& section,
                                     const std::string& key) {
  const std::optional<size_t> at =
      findKeyLine(doc, ini::findSections(doc, trimBlanks(section)), trimBlanks(key));
  if (!at) return std::nullopt;
  return parseLine(doc.lines[*at]).value;
}

// from_chars takes no '+' sign; the profile routines did.
const char* afterPlusSign(const char* begin, const char* end) {
  // "+5" is passed on as "5". A lone "+" and "+-5" keep their sign, so that from_chars refuses
  // them rather than reading the latter as -5.
  return (end - begin > 1 && *begin == '+' && begin[1] != '-') ? begin + 1 : begin;
}

std::optional<int> parseInteger(const std::string& text) {
  const char* end = text.data() + text.size();
  const char* begin = afterPlusSign(text.data(), end);
  int value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  // Refuses empty text, trailing characters as in "12abc", and numbers outside the range of int,
  // so the caller's default is used instead of a part of the text.
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// With commaToo, "51,2" reads as 51.2, while "1.234,5" turns into "1.234.5", where parsing stops
// at the second point and the text is refused. The text is taken by value, so the replacement
// stays local.
std::optional<double> parseFloat(std::string text, bool commaToo) {
  if (commaToo) {
    for (char& c : text) {
      if (c == ',') c = '.';
    }
  }
  const char* end = text.data() + text.size();
  const char* begin = afterPlusSign(text.data(), end);
  double value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  // from_chars also accepts "inf" and "nan", which are no usable settings; isfinite() turns them
  // away.
  if (error != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool hasLineBreak(const std::string& s) {
  return s.find_first_of("\r\n") != std::string::npos;
}

// parseLine() ends a header at its first ']', so a name holding one would read back shorter and
// the section would not be found again. An empty name is allowed and is written as "[]".
bool isWritableSection(const std::string& section) {
  return !hasLineBreak(section) && section.find(']') == std::string::npos;
}

// Expects a key already trimmed. A key "a=b" would read back as key "a", and one starting with
// ';', '#' or '[' as a comment or a header.
bool isWritableKey(const std::string& key) {
  return !key.empty() && !hasLineBreak(key) && key.find('=') == std::string::npos &&
         key[0] != ';' && key[0] != '#' && key[0] != '[';
}

std::string onOneLine(const std::string& value) {
  std::string line;
  for (size_t i = 0; i < value.size(); ++i) {
    // The '\r' of a pair is dropped and its '\n' becomes the blank, so "a\r\nb" gives "a b" with
    // one blank, not two.
    if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') continue;
    line.push_back(value[i] == '\r' || value[i] == '\n' ? ' ' : value[i]);
  }
  return line;
}

// Where a new key of a section goes: after its last key, or in a section without
// keys, after the header and the comments right below it.
size_t newKeyLine(const Document& doc, const SectionSpan& span) {
  // `at` is the line to insert before. With a header at 4, comments at 5 and 6 and a blank at 7,
  // it moves up to 7; a comment below that blank no longer satisfies at == i and is left
  // underneath the new key. Lines of kind Other count as keys.
  size_t at = span.header + 1;
  bool sawKey = false;
  for (size_t i = span.header + 1; i < span.end; ++i) {
    const LineKind kind = parseLine(doc.lines[i]).kind;
    if (kind == LineKind::Key || kind == LineKind::Other) {
      sawKey = true;
      at = i + 1;
    } else if (kind == LineKind::Comment && !sawKey && at == i) {
      at = i + 1;
    }
  }
  return at;
}

// Expects names already trimmed and checked, and a value without line breaks. A key is replaced
// where findKeyLine() finds it, which is also where reads look, even if several sections share the
// name; a new key goes into the first of them. The whole line is rewritten, so "Key = 1" becomes
// "Key=2".
void setValue(Document& doc, const std::string& section, const std::string& key,
              const std::string& value) {
  const std::vector<SectionSpan> spans = ini::findSections(doc, section);
  if (const std::optional<size_t> at = findKeyLine(doc, spans, key)) {
    // The file's spelling of the key stays.
    doc.lines[*at] = parseLine(doc.lines[*at]).name + "=" + value;
    return;
  }
  if (!spans.empty()) {
    const auto at = static_cast<std::ptrdiff_t>(newKeyLine(doc, spans.front()));
    doc.lines.insert(doc.lines.begin() + at, key + "=" + value);
    return;
  }
  // Sets the new section off with a blank line, unless the file is empty or already ends with one.
  if (!doc.lines.empty() && parseLine(doc.lines.back()).kind != LineKind::Blank) {
    doc.lines.emplace_back();
  }
  doc.lines.push_back("[" + section + "]");
  doc.lines.push_back(key + "=" + value);
}

// Loads the file, lets `change` edit it and saves it when `change` reports a change.
template <typename Change>
bool update(const fs::path& path, const IniFormat& format, Change change) {
  // Taken before the load: locking just the save would let two threads start from the same content
  // and the later one undo the earlier one's change.
  std::lock_guard lock(writeMutex);
  const fs::path file = existingSpelling(path);
  Document doc;
  // A file that exists but cannot be read, or is past the bound, must not be replaced by
  // our partial view.
  const ini::LoadResult loaded = ini::load(file, format, doc);
  if (loaded == ini::LoadResult::Failed || loaded == ini::LoadResult::TooLarge) return false;
  // Nothing to change counts as success and leaves the file untouched. A missing file gets this
  // far as an empty document, so it is created only if `change` returns true.
  if (!change(doc)) return true;
  return ini::save(file, doc);
}

}  // namespace

bool iniFileTooLarge(const fs::path& path) {
  std::error_code ec;
  const fs::path file = existingSpelling(path);
  const std::uintmax_t size = fs::file_size(file, ec);
  // On failure file_size() returns the largest possible value, so `ec` has to be tested too, or a
  // missing file would count as too large.
  return !ec && size > kLargestIniFile;
}

IniFile::IniFile(fs::path path) : path_(std::move(path)) {}

IniFile::IniFile(fs::path path, IniFormat format) : path_(std::move(path)), format_(format) {}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& def) const {
  // A key that is present with nothing after '=' gives "", not the default.
  return findValue(loadForRead(path_, format_), section, key).value_or(def);
}

int IniFile::readInteger(const std::string& section, const std::string& key, int def) const {
  const std::optional<std::string> text = findValue(loadForRead(path_, format_), section, key);
  return text ? parseInteger(*text).value_or(def) : def;
}

double IniFile::readFloat(const std::string& section, const std::string& key, double def) const {
  const std::optional<std::string> text = findValue(loadForRead(path_, format_), section, key);
  return text ? parseFloat(*text, true).value_or(def) : def;
}

double IniFile::readFloatPoint(const std::string& section, const std::string& key,
                               double def) const {
  const std::optional<std::string> text = findValue(loadForRead(path_, format_), section, key);
  return text ? parseFloat(*text, false).value_or(def) : def;
}

bool IniFile::readBool(const std::string& section, const std::string& key, bool def) const {
  return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const std::string& section) const {
  return !readSection(section).empty();
}

bool IniFile::valueExists(const std::string& section, const std::string& key) const {
  return findValue(loadForRead(path_, format_), section, key).has_value();
}

std::vector<std::string> IniFile::readSection(const std::string& section) const {
  const Document doc = loadForRead(path_, format_);
  std::vector<std::string> keys;
  for (const SectionSpan& span : ini::findSections(doc, trimBlanks(section))) {
    for (size_t i = span.header + 1; i < span.end; ++i) {
      ini::ParsedLine line = parseLine(doc.lines[i]);
      if (line.kind != LineKind::Key) continue;
      bool known = false;
      for (const std::string& k : keys) known = known || equalsNoCase(k, line.name);
      // Keys repeated in the section, or in another of the same name, are listed once, in the
      // spelling met first.
      if (!known) keys.push_back(std::move(line.name));
    }
  }
  return keys;
}

std::vector<std::string> IniFile::readSections() const {
  std::vector<std::string> sections;
  for (const std::string& text : loadForRead(path_, format_).lines) {
    ini::ParsedLine line = parseLine(text);
    if (line.kind != LineKind::Section) continue;
    bool known = false;
    for (const std::string& s : sections) known = known || equalsNoCase(s, line.name);
    if (!known) sections.push_back(std::move(line.name));
  }
  return sections;
}

bool IniFile::writeString(const std::string& section, const std::string& key,
                          const std::string& value) {
  const std::string s = trimBlanks(section);
  const std::string k = trimBlanks(key);
  // Checked before update(), so a refused name leaves the file as it was.
  if (!isWritableSection(s) || !isWritableKey(k)) return false;
  const std::string v = onOneLine(value);
  return update(path_, format_, [&](Document& doc) {
    setValue(doc, s, k, v);
    return true;
  });
}

// Writes all entries with one save, so another reader sees either none or all of them. One entry
// that cannot be held refuses the whole list before the file is touched. If a key occurs twice in
// the list, the later value stands.
bool writeIniEntries(const fs::path& path, const IniFormat& format,
                     const std::vector<IniEntry>& entries) {
  std::vector<IniEntry> checked;
  for (const IniEntry& e : entries) {
    IniEntry c{trimBlanks(e.section), trimBlanks(e.key), onOneLine(e.value)};
    if (!isWritableSection(c.section) || !isWritableKey(c.key)) return false;
    checked.push_back(std::move(c));
  }
  return update(path, format, [&](Document& doc) {
    for (const IniEntry& e : checked) setValue(doc, e.section, e.key, e.value);
    return true;
  });
}

void removeStaleIniTemporaries(const fs::path& file) {
  // ini::save() is given the resolved spelling, and temporary names are built from the file name,
  // so the same spelling is needed here to match them.
  ini::removeStaleTemporaries(existingSpelling(file));
}

bool IniFile::writeInteger(const std::string& section, const std::string& key, int value) {
  return writeString(section, key, std::to_string(value));
}

bool IniFile::writeFloat(const std::string& section, const std::string& key, double value) {
  char text[64];
  // to_chars ignores the locale, so the separator is a point everywhere. Fifteen digits hide
  // binary rounding: 0.1 + 0.2 is written as "0.3".
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, kFloatDigits);
  return writeString(section, key, std::string(text, result.ptr));
}

bool IniFile::writeBool(const std::string& section, const std::string& key, bool value) {
  return writeString(section, key, value ? "1" : "0");
}

// Removes every occurrence of the key in all sections of that name; taking out just the first
// would let the next one show through in later reads.
bool IniFile::deleteKey(const std::string& section, const std::string& key) {
  const std::string s = trimBlanks(section);
  const std::string k = trimBlanks(key);
  return update(path_, format_, [&](Document& doc) {
    bool changed = false;
    const std::vector<SectionSpan> spans = ini::findSections(doc, s);
    // Works from the last span to the first, since erasing a line shifts those after it and would
    // make later spans wrong.
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
      // The test looks at i before it is lowered: with the header at 2 and end at 5, the body sees
      // 4, then 3, and never the header.
      for (size_t i = span->end; i-- > span->header + 1;) {
        const ini::ParsedLine line = parseLine(doc.lines[i]);
        if (line.kind == LineKind::Key && equalsNoCase(line.name, k)) {
          doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(i));
          changed = true;
        }
      }
    }
    return changed;
  });
}

bool IniFile::eraseSection(const std::string& section) {
  const std::string s = trimBlanks(section);
  return update(path_, format_, [&](Document& doc) {
    const std::vector<SectionSpan> spans = ini::findSections(doc, s);
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
      // The comments and blanks that end the section stay: they often tell of the next one.
      size_t last = span->header;
      for (size_t i = span->header + 1; i < span->end; ++i) {
        const LineKind kind = parseLine(doc.lines[i]).kind;
        if (kind == LineKind::Key || kind == LineKind::Other) last = i;
      }
      const auto first = doc.lines.begin() + static_cast<std::ptrdiff_t>(span->header);
      doc.lines.erase(first, first + static_cast<std::ptrdiff_t>(last - span->header + 1));
      // No double blank line where the section was.
      const size_t at = span->header;
      // The start of the file counts as a blank before, so that erasing the first section does not
      // leave an empty line on top.
      const bool blankBefore = at == 0 || parseLine(doc.lines[at - 1]).kind == LineKind::Blank;
      if (at < doc.lines.size() && blankBefore &&
          parseLine(doc.lines[at]).kind == LineKind::Blank) {
        doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(at));
      }
    }
    return !spans.empty();
  });
}

}  // namespace platform

// A Windows profile file: case-insensitive sections and keys, every read and
// write straight to the file, writes keep the rest of the file as it stands.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

enum class IniEncoding {
  Utf8,         // our files; one that is not valid UTF-8 is read, and kept, as Windows-1252
  Windows1252,  // files of other programs: always read and written as Windows-1252
};

struct IniFormat {
  IniEncoding encoding = IniEncoding::Utf8;
  bool crlf = false;  // line ends of a file that a write creates; an existing file keeps its own
};

class IniFile {
 public:
  // The file name is matched without regard to case in its folder ("VARDBOX.INI"
  // finds "Vardbox.ini"); a file that a write creates takes the spelling given.
  explicit IniFile(std::filesystem::path path);
  IniFile(std::filesystem::path path, IniFormat format);

  const std::filesystem::path& path() const { return path_; }

  // Values come back exactly as written, less the blanks around them; a missing key
  // gives the default.
  std::string readString(const std::string& section, const std::string& key,
                         const std::string& def = {}) const;
  // Leading/trailing blanks ignored; anything that is not a whole number gives the default.
  int readInteger(const std::string& section, const std::string& key, int def) const;
  // Accepts '.' or ',' as the decimal separator; anything else gives the default.
  double readFloat(const std::string& section, const std::string& key, double def) const;
  // A point as the only decimal separator: "51,2" gives the default.
  double readFloatPoint(const std::string& section, const std::string& key, double def) const;
  // "0" is false, any other integer true; a non-number gives the default.
  bool readBool(const std::string& section, const std::string& key, bool def) const;

  // True when the section holds at least one key, as the profile routines had it.
  bool sectionExists(const std::string& section) const;
  bool valueExists(const std::string& section, const std::string& key) const;
  std::vector<std::string> readSection(const std::string& section) const;  // key names
  std::vector<std::string> readSections() const;

  // Writes create the file and the section when missing; returns false when the
  // file cannot be written, or for a key or section name that the file cannot hold
  // (empty key, '=' in a key, ']' in a section, a line break). A line break in a
  // value is written as a blank, so that the value cannot add lines of its own.
  bool writeString(const std::string& section, const std::string& key, const std::string& value);
  bool writeInteger(const std::string& section, const std::string& key, int value);
  bool writeFloat(const std::string& section, const std::string& key,
                  double value);                                                   // '.' separator
  bool writeBool(const std::string& section, const std::string& key, bool value);  // "1" / "0"
  bool deleteKey(const std::string& section, const std::string& key);
  bool eraseSection(const std::string& section);

 private:
  std::filesystem::path path_;
  IniFormat format_;
};

}  // namespace platform

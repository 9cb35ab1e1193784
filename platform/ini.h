// A Windows profile file: case-insensitive sections and keys, every read and
// write straight to the file, writes keep the rest of the file as it stands.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class IniFile {
 public:
  explicit IniFile(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }

  // Values come back exactly as written; a missing key gives the default.
  std::string readString(const std::string& section, const std::string& key,
                         const std::string& def = {}) const;
  // Leading/trailing blanks ignored; anything that is not a whole number gives the default.
  int readInteger(const std::string& section, const std::string& key, int def) const;
  // Accepts '.' or ',' as the decimal separator; anything else gives the default.
  double readFloat(const std::string& section, const std::string& key, double def) const;
  // "0" is false, any other integer true; a non-number gives the default.
  bool readBool(const std::string& section, const std::string& key, bool def) const;

  bool sectionExists(const std::string& section) const;
  bool valueExists(const std::string& section, const std::string& key) const;
  std::vector<std::string> readSection(const std::string& section) const;  // key names
  std::vector<std::string> readSections() const;

  // Writes create the file and the section when missing; returns false when the
  // file cannot be written.
  bool writeString(const std::string& section, const std::string& key, const std::string& value);
  bool writeInteger(const std::string& section, const std::string& key, int value);
  bool writeFloat(const std::string& section, const std::string& key, double value);  // '.' separator
  bool writeBool(const std::string& section, const std::string& key, bool value);     // "1" / "0"
  bool deleteKey(const std::string& section, const std::string& key);
  bool eraseSection(const std::string& section);

 private:
  std::filesystem::path path_;
};

}  // namespace platform

/*
 * Locates the text sample file of a recorded sequence and turns it into one binary blob.
 * posFileName builds the name that findPosFile looks for, and readPosSamples decodes the file
 * found. One bad line refuses the whole file, so no partial blob comes out.
 */
#include "maintenance/import/pos_samples.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "maintenance/import/access_values.h"
#include "platform/files.h"

namespace harvel {

std::string posFileName(const std::string& patientCode, double sequence) {
  char number[64];
  // Three is a minimum width: 7 gives two blanks and "7", while 1000 keeps its four digits.
  std::snprintf(number, sizeof number, "%3.0f", sequence);
  std::string name = patientCode + number + ".pos";
  // Blanks inside the patient code become zeros too, not just the padding.
  std::replace(name.begin(), name.end(), ' ', '0');
  return name;
}

std::optional<std::filesystem::path> findPosFile(const std::filesystem::path& accessFolder,
                                                 const std::string& name) {
  const auto folder = platform::findFileNoCase(accessFolder, kPosFolder);
  if (!folder) return std::nullopt;
  return platform::findFileNoCase(*folder, name);
}

std::optional<platform::db::Bytes> readPosSamples(const std::filesystem::path& file, int samples,
                                                  std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = file.string() + " illisible";
    return std::nullopt;
  }
  platform::db::Bytes blob;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A blank line adds no sample but has been counted, so reported line numbers match the file.
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    const auto comma = line.find(',');
    const auto x = readTextNumber(line.substr(0, comma));
    const auto y = readTextNumber(comma == std::string::npos ? "" : line.substr(comma + 1));
    if (comma == std::string::npos || !x || !y) {
      *error =
          file.filename().string() + " ligne " + std::to_string(lineNumber) + " : nombre illisible";
      return std::nullopt;
    }
    for (const float v : {static_cast<float>(*x), static_cast<float>(*y)}) {
      uint8_t bytes[sizeof v];
      std::memcpy(bytes, &v, sizeof v);
      blob.insert(blob.end(), bytes, bytes + sizeof v);
    }
  }
  // A pair takes 8 bytes: 100 samples want 800, so a file of 60 lines (480 bytes) gains 320 zero
  // bytes. A longer file is not cut, and a negative count asks for nothing.
  const size_t wanted = static_cast<size_t>(std::max(samples, 0)) * 8;
  if (blob.size() < wanted) blob.resize(wanted, 0);
  return blob;
}

}  // namespace harvel

// The sample files of the earlier posture product: one text file per recorded sequence,
// each line "x,y", kept under "data/" beside the Access database.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/db/value.h"

namespace harvel {

inline constexpr const char* kPosFolder = "data";

// The file name of a sequence: the patient code and the sequence number on three places,
// blanks written as "0" ("00012" and 7 give "00012007.pos").
std::string posFileName(const std::string& patientCode, double sequence);
// The sample file of a sequence under the Access file's folder, found without regard to
// case; empty when there is none.
std::optional<std::filesystem::path> findPosFile(const std::filesystem::path& accessFolder,
                                                 const std::string& name);
// The samples of a file as pairs of 4-byte floats (x, then y), zeros up to `samples`
// pairs when the file holds fewer lines. Empty with the reason when a line holds no
// number.
std::optional<platform::db::Bytes> readPosSamples(const std::filesystem::path& file, int samples,
                                                  std::string* error);

}  // namespace harvel

// A file the user keeps, written whole or not at all.
#pragma once

#include <QByteArray>
#include <filesystem>
#include <string>

namespace platform {

// Writes `bytes` into a working file of the file's folder, which takes the file's place
// only once every byte is written (QSaveFile; a link is followed and the file it names
// replaced): a full disk or a crash leaves the previous file whole. False with, in French,
// what failed, naming the file.
bool saveWholeFile(const std::filesystem::path& file, const QByteArray& bytes, std::string* error);

}  // namespace platform

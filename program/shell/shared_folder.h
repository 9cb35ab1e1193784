// The practice's shared folder of documents, letters and films, which every workstation on
// a database server names in its alias: checked at start, so that a workstation whose
// network share is not there says so rather than keeping files the others never see.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vard99 {

// The folders the practice's files go to: the folder itself, Documents, Documents/Attached,
// Documents/Mails and Movies. The subfolders are made when the folder is there.
std::vector<std::filesystem::path> SharedSubfolders(const std::filesystem::path& folder);

// What is wrong with the shared folder, in the user's words; empty when every folder is
// there and takes files.
std::string SharedFolderProblem(const std::filesystem::path& folder);

}  // namespace vard99

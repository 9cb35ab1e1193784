// A scratch folder for the inputs written as files, made once per process and emptied
// before each input.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace vard_fuzz {

std::filesystem::path scratchFolder();
void writeInput(const std::filesystem::path& file, std::span<const uint8_t> bytes);

}  // namespace vard_fuzz

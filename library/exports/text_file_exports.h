// What the text file exports share with their tests: the link folder and the hand-over
// of the walkway's step pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace vardbox {

// The host's "link" folder, found whatever its letter case; none when it is missing
// (the exports never create it).
std::optional<std::filesystem::path> LinkFolder();

// Draws step `step` of the walkway's image imageNo into "_system.bmp": the drawing's result.
int32_t DrawWalkwayStepPicture(int32_t imageNo, int32_t step);

// After a drawing that answered above 0, "_system.bmp" of the working folder takes the
// target's place and is removed.
void PlaceWalkwayPicture(int32_t drawResult, const std::filesystem::path& target);

}  // namespace vardbox

// Which recorded frames become the images of a recording: the frames read during a
// step or a timed sequence are stretched or thinned to the image count asked for.
#pragma once

#include <cstdint>
#include <vector>

namespace vardbox {

// The frame index of each of `images` images: image i takes frame round(i x step)
// while that frame was read (below `framesRead`), otherwise the frame after the one
// taken last; no index passes the buffer's last frame (`bufferFrames` - 1), since the
// frames after those read are the buffer's zeros.
std::vector<int32_t> ResampleIndices(int32_t framesRead, int32_t images, float step,
                                     int32_t bufferFrames);

}  // namespace vardbox

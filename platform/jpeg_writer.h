// JPEG encoding of a picture through libjpeg-turbo.
#pragma once

#include <cstdint>
#include <vector>

class QImage;

namespace platform {

// The JPEG stream of `picture` (baseline, 24-bit colour); false when it cannot be encoded.
bool EncodeJpeg(const QImage& picture, int quality, std::vector<uint8_t>& stream);

}  // namespace platform

// JPEG encoding of a picture through libjpeg-turbo.
#pragma once

#include <cstdint>
#include <vector>

class QImage;

namespace vardbox {

// Quality of every JPEG the library writes: the class library's default setting.
constexpr int kJpegQuality = 90;

// The JPEG stream of `picture` (baseline, 24-bit colour); false when it cannot be encoded.
bool EncodeJpeg(const QImage& picture, int quality, std::vector<uint8_t>& stream);

}  // namespace vardbox

// The pictures of a foot rotation, kept as debug files: the image in greys before the
// turn and the turned picture.
#pragma once

#include <QImage>
#include <cstdint>
#include <span>

namespace vardbox {

// A white 24-bit picture of (8 x columns) x (8 x lines) pixels in which each sensor of
// at least `threshold` is an 8 x 8 square of the grey of its value. A white picture
// when the image holds fewer than columns x lines sensors.
QImage GreyPicture(std::span<const uint8_t> image, int columns, int lines, uint8_t threshold);

// `source` turned by `angle` degrees about its centre into a 24-bit picture of the
// same size; what comes from outside the source is white.
QImage RotatePicture(const QImage& source, int32_t angle);

}  // namespace vardbox

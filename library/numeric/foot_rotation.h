// Turning a foot image by a whole number of degrees. The image is drawn as a picture
// of square cells, one a sensor; the picture turns about its centre and each cell
// takes back the value found under its centre pixel.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vardbox {

constexpr int kCellPixels = 8;  // a sensor's side in the rotation picture
constexpr int kCellCentre = 4;  // offset in a cell of the pixel read back

struct TPixel {
  int X = 0;
  int Y = 0;
};

// Where each pixel of a picture of width x height turned by `angle` degrees (clockwise
// on the screen) comes from. Pixel centres are worked on a doubled grid so that the
// quarter turns land on whole pixels.
class TPictureRotation {
 public:
  TPictureRotation(int32_t angle, int width, int height);
  // The source pixel that destination pixel (x, y) shows; nothing when it falls
  // outside the source.
  std::optional<TPixel> Source(int x, int y) const;

 private:
  double sin_;
  double cos_;
  int cx_;
  int cy_;
  int width_;
  int height_;
};

// src (`lines` of `columns` sensors) turned by `angle` degrees into dst, both of at
// least columns x lines bytes: dst is zeroed, then each sensor but those of the last
// line and the last column takes the value under its cell centre. A sensor below
// `threshold` is background and turns as 0; every other value turns as it is, 255
// included. False, and nothing written, when a span is smaller than the grid.
bool RotateFootValues(std::span<const uint8_t> src, std::span<uint8_t> dst, int columns, int lines,
                      int32_t angle, uint8_t threshold);

// The text dump of an image before its rotation: its first 48 x 48 sensors (no more
// than it holds), 48 a line, each followed by ",", a value below 2 left blank; every
// line ends with CR LF.
std::string RotationDumpText(std::span<const uint8_t> image);

}  // namespace vardbox

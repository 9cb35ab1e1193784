/*
 * Turns a sensor grid by working backwards: for each destination cell it asks which source pixel
 * lands on the cell's centre, then copies the sensor that owns that pixel. Going from destination
 * to source means a cell is written at most once and the turn leaves no holes between cells. Cells
 * whose source falls outside the grid keep the 0 they were given at the start.
 */
#include "numeric/foot_rotation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace vardbox {

namespace {

constexpr int kDumpSide = 48;           // sensors a line of the dump, and lines
constexpr uint8_t kDumpBlankBelow = 2;  // values below it are left blank in the dump

}  // namespace

// The angle is negated because the mapping runs from destination to source, the reverse of the
// turn seen on screen.
TPictureRotation::TPictureRotation(int32_t angle, int width, int height)
    : sin_(std::sin(-static_cast<double>(angle) * std::numbers::pi / 180)),
      cos_(std::cos(-static_cast<double>(angle) * std::numbers::pi / 180)),
      cx_(width / 2),
      cy_(height / 2),
      width_(width),
      height_(height) {}

std::optional<TPixel> TPictureRotation::Source(int x, int y) const {
  // Doubling and adding 1 gives odd coordinates for pixel centres, measured from the picture's
  // centre. In a 24 x 24 picture turned by 90, pixel (4, 4) has u = w = -15, which gives sx = -15
  // and sy = 15, so the source is pixel (4, 19).
  const double u = 2 * (x - cx_) + 1;
  const double w = 2 * (y - cy_) + 1;
  const int sx = static_cast<int>(std::ceil(u * cos_ - w * sin_));
  const int sy = static_cast<int>(std::ceil(u * sin_ + w * cos_));
  // Integer division truncates towards zero, as the mapping wants.
  const TPixel p{cx_ + (sx - 1) / 2, cy_ + (sy - 1) / 2};
  if (p.X < 0 || p.X >= width_ || p.Y < 0 || p.Y >= height_) return std::nullopt;
  return p;
}

bool RotateFootValues(std::span<const uint8_t> src, std::span<uint8_t> dst, int columns, int lines,
                      int32_t angle, uint8_t threshold) {
  if (columns <= 0 || lines <= 0) return false;
  const std::size_t grid = static_cast<std::size_t>(columns) * lines;
  if (src.size() < grid || dst.size() < grid) return false;
  // src and dst must not overlap, since this wipes dst before src is read.
  std::fill(dst.begin(), dst.end(), uint8_t{0});
  const TPictureRotation rotation(angle, columns * kCellPixels, lines * kCellPixels);
  for (int i = 0; i + 1 < lines; ++i) {
    for (int j = 0; j + 1 < columns; ++j) {
      const auto from =
          rotation.Source(j * kCellPixels + kCellCentre, i * kCellPixels + kCellCentre);
      if (!from) continue;
      const uint8_t v =
          src[static_cast<std::size_t>(from->Y / kCellPixels) * columns + from->X / kCellPixels];
      if (v >= threshold) dst[static_cast<std::size_t>(i) * columns + j] = v;
    }
  }
  return true;
}

std::string RotationDumpText(std::span<const uint8_t> image) {
  std::string text;
  for (std::size_t start = 0; start < image.size() && start < std::size_t{kDumpSide} * kDumpSide;
       start += kDumpSide) {
    const auto line = image.subspan(start, std::min<std::size_t>(kDumpSide, image.size() - start));
    for (const uint8_t v : line) {
      // Only the digits are left out, not the comma, so columns stay aligned: 0, 5, 1 becomes
      // ",5,,".
      if (v >= kDumpBlankBelow) text += std::to_string(v);
      text += ',';
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace vardbox

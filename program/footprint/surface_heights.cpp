/*
 * Turns a byte image of sensors into the heights of a surface, in integer arithmetic. GridOf gives
 * the image's sides, Upsample2x doubles them, and SizeOf and HeightAt read the doubled image under
 * a quarter turn, so both need the same orientation. Nothing is kept between calls: the caller
 * carries the doubled image from step to step. The last functions are separate conversions for the
 * turn, the colours and the axes.
 */
#include "footprint/surface_heights.h"

#include <algorithm>

namespace vard99::surface {

namespace {

constexpr int kUnknownPlateSide = 40;

}  // namespace

SensorGrid GridOf(int32_t size, bool plateFound, int32_t plateRows) {
  if (!plateFound) return {kUnknownPlateSide, kUnknownPlateSide};
  const int rows = plateRows >= 1 ? plateRows : 1;
  // Bytes that fill no whole column are left out: 2000 bytes on 48 rows give 41 columns, with 32
  // bytes over.
  return {rows, size > 0 ? size / rows : 0};
}

void Upsample2x(const uint8_t* source, int rows, int columns, DoubledImage& into) {
  const int w = 2 * columns;
  const int h = 2 * rows;
  into.width = w;
  into.height = h;
  // Every cell is written below: the storage of the image before is reused as it is.
  into.cells.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  if (w == 0 || h == 0) return;
  uint8_t* d = into.cells.data();
  const auto at = [d, w](int r, int c) -> uint8_t& { return d[r * w + c]; };
  // The even rows: the sources and the means between them.
  for (int r = 0; r < rows; ++r) {
    const uint8_t* in = source + r * columns;
    for (int c = 0; c < columns; ++c) at(2 * r, 2 * c) = in[c];
    // A source row 10, 20 becomes 10, 15, 20, 10, the last cell being half of 20.
    for (int c = 1; c < w - 1; c += 2)
      at(2 * r, c) = static_cast<uint8_t>((at(2 * r, c - 1) + at(2 * r, c + 1)) / 2);
    at(2 * r, w - 1) = static_cast<uint8_t>(at(2 * r, w - 2) / 2);
  }
  // The odd rows between two even ones.
  for (int r = 1; r < h - 1; r += 2) {
    // Needs the even rows complete, their halved right edge included.
    for (int c = 0; c < w; c += 2) {
      at(r, c) = static_cast<uint8_t>((at(r - 1, c) + at(r + 1, c)) / 2);
      if (c + 2 < w)
        at(r, c + 1) = static_cast<uint8_t>(
            (at(r - 1, c) + at(r - 1, c + 2) + at(r + 1, c) + at(r + 1, c + 2)) / 4);
      else
        at(r, c + 1) = static_cast<uint8_t>((at(r - 1, c + 1) + at(r + 1, c + 1)) / 2);
    }
  }
  // The last row, from the row above alone; its last cell takes the first of its own row.
  const int last = h - 1;
  for (int c = 0; c < w; c += 2) {
    at(last, c) = static_cast<uint8_t>(at(last - 1, c) / 2);
    // Column 0 of this row is already written when the last pair needs it. Under 10, 15, 20, 10
    // the row becomes 5, 7, 10, 6.
    const int right = c + 2 < w ? at(last - 1, c + 2) : at(last, 0);
    at(last, c + 1) = static_cast<uint8_t>((at(last - 1, c) + right) / 4);
  }
}

DoubledImage Upsample2x(const uint8_t* source, int rows, int columns) {
  DoubledImage doubled;
  Upsample2x(source, rows, columns, doubled);
  return doubled;
}

SurfaceSize SizeOf(const DoubledImage& image, int orientation) {
  const int across = image.width > 0 ? image.width - 1 : 0;
  const int deep = image.height > 0 ? image.height - 1 : 0;
  return orientation % 2 == 0 ? SurfaceSize{across, deep} : SurfaceSize{deep, across};
}

int HeightAt(const DoubledImage& image, int orientation, int x, int z, int threshold) {
  const int w = image.width;
  const int h = image.height;
  int row = z;
  int column = x;
  switch (orientation) {
    case 1:
      // With h = 80, x = 1 reads row 79 and x = 79 reads row 1; counting from 1 keeps h - x inside
      // the image.
      row = h - x;
      column = z;
      break;
    case 2:
      row = h - z;
      column = w - x;
      break;
    case 3:
      row = x;
      column = w - z;
      break;
    default:
      break;
  }
  if (row < 0 || row >= h || column < 0 || column >= w) return 0;
  const int value = image.cells[static_cast<std::size_t>(row * w + column)];
  return value > threshold ? value : 0;
}

int Turned(int orientation, int step) {
  // The remainder of a negative number is negative in C++, so 4 is added: 0 turned by -1 gives 3.
  return ((orientation + step) % 4 + 4) % 4;
}

std::array<ColourStep, 10> ColourSteps() {
  constexpr int kLevels[10] = {45, 73, 93, 112, 131, 151, 171, 191, 213, 240};
  std::array<ColourStep, 10> steps{};
  for (int i = 1; i <= 10; ++i) steps[static_cast<std::size_t>(i - 1)] = {kLevels[i - 1], 10 * i - 1};
  return steps;
}

double GradientPosition(double level, int axisTop) {
  // An axis top of 0 or less counts as 1, which avoids a division by zero.
  const double top = axisTop > 0 ? axisTop : 1;
  return std::clamp(level / top, 0.0, 1.0);
}

int HeightAxisMaximum(int sliderMaximum, int position) {
  return (sliderMaximum - position + 1) * 10;
}

}  // namespace vard99::surface

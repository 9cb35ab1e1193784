// The 3D view's arithmetic, without widgets: the pressure image doubled in both
// directions, the height of each surface point by the view's quarter turn, the plate's
// grid and the colour steps of the surface.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vard99::surface {

// A sensor image doubled: width = 2 x columns, height = 2 x rows, row after row.
struct DoubledImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> cells;
};

// Rows and columns of an image of `size` bytes on a plate of `plateRows` sensor rows
// (at least one row); 40 x 40 when the plate is unknown.
struct SensorGrid {
  int rows = 40;
  int columns = 40;
};
SensorGrid GridOf(int32_t size, bool plateFound, int32_t plateRows);

// Each source value at the even cell, each cell between two of them the mean of its
// neighbours (rounded down), the right and bottom edges half their inner neighbours.
// `source` holds rows x columns bytes.
DoubledImage Upsample2x(const uint8_t* source, int rows, int columns);
// The same into `into`, reusing its storage (the animation's tick).
void Upsample2x(const uint8_t* source, int rows, int columns, DoubledImage& into);

// The surface's points across (x) and deep (z) for the quarter turn `orientation`:
// the image's sides less one, swapped for a quarter turn either way.
struct SurfaceSize {
  int across = 0;
  int deep = 0;
};
SurfaceSize SizeOf(const DoubledImage& image, int orientation);

// The height of point (x, z), 1 <= x <= across, 1 <= z <= deep: the doubled cell under
// it in the turned image, or 0 when the value is not above `threshold`.
int HeightAt(const DoubledImage& image, int orientation, int x, int z, int threshold);

// The next quarter turn: +1 to the right, -1 to the left, within 0 to 3.
int Turned(int orientation, int step);

// The ten colour steps: the level (0..255) where each starts and the library's colour
// entry it takes.
struct ColourStep {
  int level;
  int colourEntry;
};
std::array<ColourStep, 10> ColourSteps();

// Where a level (a height of the surface) stands in the toolkit's range gradient of a
// height axis running from 0 to `axisTop`: 0 at the bottom of the axis, 1 at its top,
// a level beyond the axis at its end.
double GradientPosition(double level, int axisTop);

// The height axis maximum for the height slider's position (slider 10..100).
int HeightAxisMaximum(int sliderMaximum, int position);

}  // namespace vard99::surface

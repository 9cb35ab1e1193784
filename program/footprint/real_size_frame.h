// The print at scale 1:1, without widgets: the paper formats and their printable
// sizes, the plate's width in millimetres, the rectangle on the screen's drawing and the
// part of the rendered picture that the rectangle cuts out.
#pragma once

#include <array>
#include <cstdint>

namespace vard99::real_size {

// The picture is rendered at this many pixels per millimetre of the plate: one report
// unit (1/96 inch) a pixel prints it at 1:1.
inline constexpr double kPixelsPerMm = 3.78;
// The paper's margin on every side, in mm.
inline constexpr int kMarginMm = 10;
// Plate codes above this are not known here: their geometry is that of plate 9.
inline constexpr int kLastKnownPlate = 14;
inline constexpr int kStandInPlate = 9;
// Three plates side by side, and two.
inline constexpr int kTriplePlate = 12;
inline constexpr int kDoublePlate = 13;

struct Format {
  const char* caption;
  int widthMm;   // printable
  int heightMm;  // printable
  const char* report;
  const char* picture;
};
const std::array<Format, 4>& Formats();

// The plate code the window works with; `checkScale` tells when the code was unknown.
int KnownPlate(int code, bool* checkScale);

// NbCapX x DimCapX rounded, at least 1 mm; three times that for plate 12.
int PlateWidthMm(int sensorsAcross, double sensorPitchMm, int plate);
// The height of the plate in mm: a third of the width for plate 12, half for plate 13,
// else the width.
int PlateHeightMm(int plateWidthMm, int plate);

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Pixels per millimetre on the screen's drawing: its width over the plate's.
float ScaleOf(int panelWidth, int plateWidthMm);
// Millimetres into screen pixels, rounded.
int ToPixels(int mm, float scale);

// The rendered picture's size in pixels.
struct Size {
  int width = 0;
  int height = 0;
};
Size RenderSize(int plateWidthMm, int plate);

// The part of a picture `render` that the screen rectangle `onScreen` (on a drawing
// `panel` pixels) covers, in the picture's pixels.
Rect CutOf(const Rect& onScreen, Size panel, Size render);

}  // namespace vard99::real_size

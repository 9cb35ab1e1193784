/*
 * Holds the sizes needed to print a plate at its real scale and converts between millimetres,
 * screen pixels and rendered pixels. The plate code decides the shape: the triple and double
 * plates are wider than high, the others square. A rectangle placed on the screen with ScaleOf and
 * ToPixels is carried over to the rendered picture by CutOf.
 */
#include "footprint/real_size_frame.h"

#include <cmath>

namespace vard99::real_size {

namespace {

int Rounded(double value) {
  return static_cast<int>(std::nearbyint(value));
}

}  // namespace

const std::array<Format, 4>& Formats() {
  static const std::array<Format, 4> formats{{
      {"210 mm / 297 mm - A4 Portrait", 190, 277, "ppRealSizeA4P", "ppRealSizeA4PImg"},
      {"297 mm / 210 mm - A4 Paysage", 277, 190, "ppRealSizeA4L", "ppRealSizeA4LImg"},
      {"297 mm / 420 mm - A3 Portrait", 277, 400, "ppRealSizeA3P", "ppRealSizeA3PImg"},
      {"340 mm / 340 mm - Personnalisé", 320, 320, "ppRealSize", "ppRealSizeImg"},
  }};
  return formats;
}

int KnownPlate(int code, bool* checkScale) {
  // Only codes above the limit are replaced; lower ones, negative ones included, pass through
  // unchanged.
  const bool unknown = code > kLastKnownPlate;
  if (checkScale) *checkScale = unknown;
  return unknown ? kStandInPlate : code;
}

int PlateWidthMm(int sensorsAcross, double sensorPitchMm, int plate) {
  int width = Rounded(sensorsAcross * sensorPitchMm);
  // The minimum is applied before tripling, so a plate 12 that rounds to 0 becomes 3 mm wide and
  // its height, a third, is still 1.
  if (width == 0) width = 1;
  return plate == kTriplePlate ? width * 3 : width;
}

int PlateHeightMm(int plateWidthMm, int plate) {
  if (plate == kTriplePlate) return plateWidthMm / 3;
  if (plate == kDoublePlate) return plateWidthMm / 2;
  return plateWidthMm;
}

float ScaleOf(int panelWidth, int plateWidthMm) {
  return static_cast<float>(panelWidth) / static_cast<float>(plateWidthMm > 0 ? plateWidthMm : 1);
}

int ToPixels(int mm, float scale) {
  return Rounded(static_cast<double>(mm) * static_cast<double>(scale));
}

Size RenderSize(int plateWidthMm, int plate) {
  const int width = Rounded(plateWidthMm * kPixelsPerMm);
  // The height comes from the rounded width, so the proportions match PlateHeightMm: 1500 mm on
  // plate 12 gives 5670 x 1890.
  if (plate == kTriplePlate) return {width, width / 3};
  if (plate == kDoublePlate) return {width, width / 2};
  return {width, width};
}

Rect CutOf(const Rect& onScreen, Size panel, Size render) {
  // Each axis has its own ratio: a panel 500 wide and a render 1890 wide give 3.78, so left 100
  // becomes 378. An empty panel gives ratio 0 instead of a division by zero.
  const double rx = panel.width > 0 ? static_cast<double>(render.width) / panel.width : 0;
  const double ry = panel.height > 0 ? static_cast<double>(render.height) / panel.height : 0;
  return {Rounded(onScreen.left * rx), Rounded(onScreen.top * ry), Rounded(onScreen.width * rx),
          Rounded(onScreen.height * ry)};
}

}  // namespace vard99::real_size

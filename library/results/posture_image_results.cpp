// Posture results of a timed pressure-plate sequence, from the images' centres of pressure.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "numeric/plate_coordinates.h"
#include "results/result_posturo.h"
#include "numeric/sector_surface.h"

namespace vardbox {

void TResultPosturo::Compute() {
  // Without an acquisition the fields keep their values and Computed stays as it was.
  if (Acqui.IdAcq < 0) return;
  const int n = Acqui.NbImages;
  const double lf = Acqui.LengthFactor;
  const std::vector<TPostureImageCentre>& centres = Acqui.ImageCentres;
  // An image beyond the end of the centre list counts as one without a centre, so a longer
  // NbImages never indexes past the list.
  const auto valid = [&](int i) {
    return i < static_cast<int>(centres.size()) && centres[i].Valid;
  };
  // Position of image i in cm times the length factor; times 10 gives the length unit.
  const auto cmX = [&](int i) { return ColToCm(Acqui.Plate, centres[i].X) * lf; };
  const auto cmY = [&](int i) { return LineToCm(Acqui.Plate, centres[i].Y) * lf; };

  double sx = 0, sxx = 0, sy = 0, syy = 0;
  for (int i = 0; i < n; ++i) {
    if (!valid(i)) continue;
    const double x = cmX(i) * 10, y = cmY(i) * 10;
    if (i == 0) {
      MaxX = MinX = x;
      MaxY = MinY = y;
    } else {
      if (x > MaxX) MaxX = x;
      if (x < MinX) MinX = x;
      if (y > MaxY) MaxY = y;
      if (y < MinY) MinY = y;
    }
    sx += x;
    sxx += x * x;
    sy += y;
    syy += y * y;
  }
  // Spreads and means count every image, valid or not.
  if (n >= 2) {
    // Sample spread with n - 1: positions 0 and 10 give sqrt((2 x 100 - 100) / 2) = 7.07. The
    // maximum with 0 catches a slightly negative difference from rounding, and the cast keeps n (n
    // - 1) from overflowing an int with many images.
    SdX = std::sqrt(std::max(0.0, (n * sxx - sx * sx) / (static_cast<double>(n) * (n - 1))));
    SdY = std::sqrt(std::max(0.0, (n * syy - sy * sy) / (static_cast<double>(n) * (n - 1))));
  }
  if (n >= 1) {
    MeanX = sx / n;
    MeanY = sy / n;
  }

  // A second pass is needed because the deviations are taken from the means just found.
  std::vector<double> dX, dY;
  double s2 = 0;
  for (int i = 0; i < n; ++i) {
    if (!valid(i)) continue;
    dX.push_back(cmX(i) * 10 - MeanX);
    dY.push_back(cmY(i) * 10 - MeanY);
    s2 += dX.back() * dX.back() + dY.back() * dY.back();
  }
  // Square millimetres, or square inches from square millimetres.
  const double k = Acqui.SurfaceFactor != 1 ? Acqui.SurfaceFactor * 0.01 : 1;
  // The circle's radius is the root mean square distance from the mean: two centres 10 apart lie 5
  // from it each, so the area is pi x 50 / 2 = 78.5 before k.
  if (n >= 1) CircleArea = std::pow(std::sqrt(s2 / n), 2) * std::numbers::pi * k;
  SectorArea = SectorSurface(dX, dY) * 100 * k;

  if (n >= 1 && !centres.empty()) {
    FirstX = cmX(0) * 10;
    FirstY = cmY(0) * 10;
  }
  RectArea = std::abs((MaxY - MinY) * (MaxX - MinX) * k);

  const double period = Acqui.ImagePeriodMs;
  const double duration = n * period;
  // Without a period there is no time base, so path, speeds and Instability keep their earlier
  // values.
  if (period > 0) {
    PathLength = 0;
    Instability.Clear();
    Instability.Add(0);
    double pathX = 0, pathY = 0, svx = 0, svx2 = 0, svy = 0, svy2 = 0;
    for (int i = 0; i + 1 < n; ++i) {
      // A step counts only between two images that both have a centre.
      if (!valid(i) || !valid(i + 1)) continue;
      const double dx = std::abs(cmX(i) - cmX(i + 1)) * 10;
      const double dy = std::abs(cmY(i) - cmY(i + 1)) * 10;
      // Length per millisecond times 1000 gives length per second: a step of 2 in 50 ms is a speed
      // of 40.
      const double vx = dx / period * 1000, vy = dy / period * 1000;
      svx += vx;
      svx2 += vx * vx;
      svy += vy;
      svy2 += vy * vy;
      pathX += dx;
      pathY += dy;
      const double d = std::sqrt(dx * dx + dy * dy);
      // Each step is divided by the whole duration, not by its own period, so the entries add up
      // to PathLength per second. The list starts with a 0 and has one more entry for each counted
      // step.
      Instability.Add(d / duration * 1000);
      PathLength += d;
    }
    SpeedX = pathX / duration * 1000;
    SpeedY = pathY / duration * 1000;
    // m is the number of steps between n images, so a speed variance needs at least three images;
    // the test also keeps m - 1 above 0.
    const double m = n - 1;
    if (m >= 2) {
      SpeedVarX = (m * svx2 - svx * svx) / (m * (m - 1));
      SpeedVarY = (m * svy2 - svy * svy) / (m * (m - 1));
    }
  }

  // The ellipse takes the two ranges as its full axes: ranges of 20 and 10 give pi x 10 x 5 = 157.
  EllipseArea = std::abs(MaxX - MinX) * 0.5 * std::numbers::pi * std::abs(MaxY - MinY) * 0.5;
  RangeX = std::abs(MaxX - MinX);
  RangeY = std::abs(MaxY - MinY);
  // Combined from the axis speeds, not from PathLength, so it must follow them: 30 and 40 give 50.
  MeanSpeed = std::sqrt(SpeedX * SpeedX + SpeedY * SpeedY);
  Computed = 1;
}

TPostResult TResultPosturo::ResultBlock() const {
  // The order must match TPostResultEntry, since the host reads by index; SdX and SdY appear twice
  // on purpose of that layout, at 5 and 9 and again at 22 and 23.
  const double values[kPostResultCount] = {
      PathLength, EllipseArea, MeanSpeed, SpeedX, SpeedVarX, SdX,    RangeX, SpeedY,
      SpeedVarY,  SdY,         RangeY,    MeanX,  MeanY,     FirstX, FirstY, RectArea,
      CircleArea, SectorArea,  MaxX,      MaxY,   MinX,      MinY,   SdX,    SdY};
  TPostResult block{};
  for (int i = 0; i < kPostResultCount; ++i) block.Value[i] = static_cast<float>(values[i]);
  return block;
}

}  // namespace vardbox

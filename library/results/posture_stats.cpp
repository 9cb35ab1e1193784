// The statistics of a posture sample window (TPostStats), raw or centre-of-gravity pass.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "results/posture_work.h"
#include "results/result_posturo.h"

namespace vardbox {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kTrimSeconds = 3;           // the centre-of-gravity pass leaves these out at each end
constexpr double kAxisScale = 4.6;        // semi-axes: sqrt(4.6 x principal variance)
constexpr double kSurfaceLimit = 100000;  // an ellipse beyond this is reported as kSurfaceCapped
constexpr double kSurfaceCapped = 1000;

// Expected spread of the instantaneous speed as a polynomial of the mean Y.
struct SpeedNorm {
  double c0, c1, c2, c3;
};
constexpr SpeedNorm kSpeedNormEyesClosed{6.777, -0.124, 0.0016, 0.000006};
constexpr SpeedNorm kSpeedNormEyesOpen{5.597, -0.044, 0.004, 0.00002};

// Expected path length A e^(k surface) by situation and patient type.
struct LengthNorm {
  double a, k;
};
// Eyes open, type 0 and a surface of 200 lead to an expected path of 831 e^(0.0006 x 200), about
// 937.
LengthNorm LengthNormFor(uint8_t situationNo, uint8_t typePatient) {
  if (situationNo != 0) return typePatient != 0 ? LengthNorm{485, 0.0008} : LengthNorm{973, 0.0005};
  return typePatient != 0 ? LengthNorm{396, 0.0008} : LengthNorm{831, 0.0006};
}

double Degrees(double radians) {
  return radians * 180 / kPi;
}

}  // namespace

// CountFrames must run first, as FrameCount is 0 until then, and SetCentreBase too, as the Y
// values and the sway angles use its offsets.
void TResultPosturo::ComputeStats(bool withAngles, int pass, TPostStats& out) {
  const int64_t f = Acqui.Frequence;
  if (FrameCount == 0 || f <= 0 || Acqui.Taille == 0) return;
  TPostureWork& work = PostureWork();
  ReadWindow(pass, work.x, work.y);
  const std::vector<double>&X = work.x, &Y = work.y;
  const int64_t n = static_cast<int64_t>(X.size());
  if (n == 0) return;
  const bool raw = pass == kRawPass;

  // With 2000 frames at 40 Hz the centre-of-gravity pass covers frames 120 to 1879, so count is
  // 1760. In a window of six seconds or less last falls below first: the loops do not run, and a
  // count of 1 keeps the divisions defined, so the results are 0.
  int64_t first = 0, last = n - 1, count = n;
  if (!raw) {
    first = kTrimSeconds * f;
    last = n - kTrimSeconds * f - 1;
    count = std::max<int64_t>(n - 2 * kTrimSeconds * f, 1);
  }
  const double duration = static_cast<double>(count) / static_cast<double>(f);
  std::array<double, kPostStatsCount> e{};

  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (int64_t i = first; i <= last; ++i) {
    sx += X[i];
    sy += Y[i];
    sxx += X[i] * X[i];
    syy += Y[i] * Y[i];
    sxy += X[i] * Y[i];
  }
  const double mX = sx / count, mY = sy / count;
  if (raw) {
    e[kStatMeanX] = mX;
    e[kStatMeanY] = mY;
    double maxX = X[first], maxY = Y[first], minX = X[first], minY = Y[first];
    for (int64_t i = first; i <= last; ++i) {
      if (X[i] > maxX) maxX = X[i];
      if (Y[i] > maxY) maxY = Y[i];
      if (X[i] < minX) minX = X[i];
      if (Y[i] < minY) minY = Y[i];
    }
    e[kStatMaxX] = maxX;
    e[kStatMaxY] = maxY;
    e[kStatMinX] = minX;
    e[kStatMinY] = minY;
  } else {
    e[kStatCogMeanX] = mX;
    e[kStatCogMeanY] = mY;
  }

  const double varX = sxx / count - mX * mX;
  const double varY = syy / count - mY * mY;
  const double cov = sxy / count - mX * mY;
  if (raw) {
    // The variance is a difference of two close numbers and can round to just below 0; the
    // absolute value keeps the root real.
    e[kStatSdX] = std::sqrt(std::abs(varX));
    e[kStatSdY] = std::sqrt(std::abs(varY));
    // An axis that does not move has no correlation; the entry stays 0 instead of dividing by 0.
    if (e[kStatSdX] != 0 && e[kStatSdY] != 0) {
      e[kStatCorrelationXY] = cov / (e[kStatSdX] * e[kStatSdY]);
    }
  }

  // Principal axes of the cloud: m and m2 are the slopes of the two axes.
  double m = 0;
  // The slopes solve m^2 + t m - 1 = 0; their product is -1, so the axes are perpendicular. The
  // root whose sign is opposite to cov goes to m, which leaves m2 as the slope of the long axis.
  if (cov != 0) {
    const double t = (varX - varY) / cov;
    const double r1 = std::sqrt(t * t + 4) * 0.5 - t * 0.5;
    const double r2 = -t * 0.5 - std::sqrt(t * t + 4) * 0.5;
    m = cov >= 0 ? r2 : r1;
  }
  const double m2 = m == 0 ? -1 : -1 / m;
  // The variance of the distances from the line of slope m, that is, the spread along the other
  // axis. With both variances 2 and cov 1, m is -1 and m2 is 1, so lambda1 = 3 and lambda2 = 1,
  // and the semi-axes are 3.71 and 2.14.
  const double lambda1 = (m * m * varX - 2 * m * cov + varY) / (m * m + 1);
  const double lambda2 = (m2 * m2 * varX - 2 * m2 * cov + varY) / (m2 * m2 + 1);
  const double a = std::sqrt(std::abs(lambda1) * kAxisScale);
  const double b = std::sqrt(std::abs(lambda2) * kAxisScale);
  if (raw) {
    e[kStatAxisA] = a;
    e[kStatAxisB] = b;
    // A falling long axis has a negative arctangent; adding pi moves it into the second quadrant,
    // so a slope of -1 reads as 135 degrees, in radians.
    e[kStatAxisAngle] = std::atan(m2) + (cov < 0 ? kPi : 0);
    e[kStatEllipseSurface] = kPi * b * a;
  } else {
    e[kStatCogEllipseSurface] = a * kPi * b;
  }

  double path = 0, pathX = 0, pathY = 0;
  // Starts one frame late because each step needs the frame before it, which must also lie inside
  // the trimmed range.
  for (int64_t i = first + 1; i <= last; ++i) {
    const double dx = X[i] - X[i - 1], dy = Y[i] - Y[i - 1];
    path += std::sqrt(dx * dx + dy * dy);
    pathX += std::abs(dx);
    pathY += std::abs(dy);
  }
  if (!raw) {
    e[kStatCogPathLength] = path;
    e[kStatCogMeanSpeed] = path / duration;
  } else {
    e[kStatPathLength] = path;
    e[kStatPathX] = pathX;
    e[kStatPathY] = pathY;
    e[kStatMeanSpeed] = path / duration;

    // Spread of the instantaneous speeds, frame by frame; the first frame counts its
    // distance from the origin in place of a step.
    double spread = 0;
    for (int64_t i = 0; i < n; ++i) {
      const double dx = i == 0 ? X[0] : X[i] - X[i - 1];
      const double dy = i == 0 ? Y[0] : Y[i] - Y[i - 1];
      // One step lasts 1 / f seconds, so a step of 0.5 at 40 Hz is a speed of 20.
      const double v = std::sqrt(dx * dx + dy * dy) * static_cast<double>(f) - e[kStatMeanSpeed];
      spread += v * v;
    }
    e[kStatSpeedSd] = std::sqrt(spread / n);

    const SpeedNorm& c = Acqui.SituationNo != 0 ? kSpeedNormEyesClosed : kSpeedNormEyesOpen;
    const double y = e[kStatMeanY];
    // With eyes open and a mean Y of 10 the norm is 5.597 - 0.44 + 0.4 + 0.02 = 5.577.
    e[kStatSpeedResidual] = e[kStatSpeedSd] - (c.c0 + c.c1 * y + c.c2 * y * y + c.c3 * y * y * y);

    const LengthNorm norm = LengthNormFor(Acqui.SituationNo, Acqui.TypePatient);
    // Must precede the ratio, whose exponent uses the surface as reported.
    if (e[kStatEllipseSurface] > kSurfaceLimit) e[kStatEllipseSurface] = kSurfaceCapped;
    e[kStatLengthSurfaceRatio] =
        e[kStatPathLength] / (norm.a * std::exp(norm.k * e[kStatEllipseSurface]));

    if (withAngles) {
      // Body-sway angles from millimetres, whatever length unit is shown.
      const double lf = Acqui.LengthFactor;
      // Height in centimetres to millimetres, then the ratio: 170 cm at 0.55 gives 935 mm.
      const double cgHeight = Acqui.Taille * 10.0 * Acqui.CgHeightRatio;
      double ap = 0, lateral = 0;
      for (int64_t i = 0; i < n; ++i) {
        // Dividing by lf and adding BaseOffset undoes what ReadWindow did, so the angle does not
        // depend on the chosen reference centre. A point 50 mm from the malleolar axis at a height
        // of 935 mm leans 3.06 degrees. The angles are averaged, not the positions.
        ap += std::atan((Y[i] / lf + BaseOffset - MalleolarBase) / cgHeight);
        lateral += std::atan(X[i] / lf / cgHeight);
      }
      e[kStatApAngle] = Degrees(ap / n);
      e[kStatLateralAngle] = Degrees(lateral / n);
      e[kStatForceCentreAngle] = Degrees(std::atan((ForceCentre - MalleolarBase) / cgHeight));
    }
  }

  // Every entry is replaced, so a second pass into the same block sets the first pass's own
  // entries to 0.
  for (std::size_t i = 0; i < e.size(); ++i) out.Value[i] = static_cast<float>(e[i]);
}

}  // namespace vardbox

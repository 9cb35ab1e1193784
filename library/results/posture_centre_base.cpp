// The reference centres of the posture plate, from the patient's shoe size.
#include <cmath>
#include <numbers>

#include "results/result_posturo.h"
#include "numeric/shoe_size_table.h"

namespace vardbox {

namespace {

// The posture plate's load cells form an equilateral triangle of 400 mm sides.
constexpr double kTriangleSide = 400;
constexpr double kFootOffset = 35;           // mm, where the feet stand in the plate's frame
constexpr double kPressurePlateMargin = 11;  // mm, where the pressure plate lies in that frame
constexpr double kFootAngle = std::numbers::pi / 6 * 0.5;  // each foot turned 15 degrees

// Base codes as the main program names them.
enum TCentreBase : uint8_t {
  kCentreTriangle = 0,  // "Centre Triangle": no offset
  kCentreForces = 1,    // "Centre Forces"
  kMalleolarAxis = 2,   // "Axe Inter-Malléol."
  kCentrePolygon = 3,   // "Centre Polygone"
  kPressurePlateCentre = 4,
  kPressurePlateCentreAsWell = 5,  // the same offset; only code 4 also re-centres the images
};

}  // namespace

void TResultPosturo::SetCentreBase(uint8_t baseCode) {
  BaseOffset = 0;
  const TShoeSize& foot = ShoeSizeRow(Acqui.Pointure);
  const double a = foot.a, b = foot.b, c = foot.c;
  const double triangleHeight =
      std::sqrt(kTriangleSide * kTriangleSide - kTriangleSide * kTriangleSide / 4);
  const double base = kFootOffset - triangleHeight / 3;
  const double plateWidth = Acqui.Plate.columns * static_cast<double>(Acqui.Plate.pitchX);
  ForceCentre = std::cos(kFootAngle) * (a * 10) * Acqui.ForceCentreRatio + base;
  MalleolarBase =
      std::cos(kFootAngle) * a * 10 * Acqui.MalleolarAxisRatio + base - std::sin(kFootAngle) * b;
  switch (baseCode) {
    case kCentreForces:
      BaseOffset = ForceCentre;
      break;
    case kMalleolarAxis:
      BaseOffset = MalleolarBase;
      break;
    case kCentrePolygon:
      BaseOffset = kFootOffset - std::sin(kFootAngle) * b + c - triangleHeight / 3;
      break;
    case kPressurePlateCentre:
    case kPressurePlateCentreAsWell:
      BaseOffset = plateWidth * 0.5 + kPressurePlateMargin - triangleHeight / 3;
      break;
    default:
      break;
  }
}

}  // namespace vardbox

#include "maintenance/schema/plates.h"

namespace schema {

namespace {

// Sensor pitch of the plates whose pitch is not reported by the plate itself, in mm.
constexpr double kStandardPitch = 7.62;
// Largest value a sensor byte takes.
constexpr int16_t kSensorMax = 255;

}  // namespace

const std::array<PlateModel, kPlateModelCount>& shippedPlates() {
  // Codes and names in the order of the plate model table; the walkway row describes
  // one module (the plate reports its module count when it is opened).
  static const std::array<PlateModel, kPlateModelCount> plates = {{
      {1, "ORNA", kSensorMax, 64, 64, kStandardPitch, kStandardPitch},
      {2, "ORBI", kSensorMax, 64, 64, kStandardPitch, kStandardPitch},
      {3, "TALO", kSensorMax, 40, 40, kStandardPitch, kStandardPitch},
      {4, "TALOPCI", kSensorMax, 40, 40, kStandardPitch, kStandardPitch},
      {5, "ORNAPCI", kSensorMax, 64, 64, kStandardPitch, kStandardPitch},
      {6, "ORBIPCI", kSensorMax, 64, 64, kStandardPitch, kStandardPitch},
      {7, "VESKA", kSensorMax, 48, 48, kStandardPitch, kStandardPitch},
      {8, "DUNE", kSensorMax, 40, 40, kStandardPitch, kStandardPitch},
      {9, "LOVRA", kSensorMax, 48, 48, kStandardPitch, kStandardPitch},
      {10, "PASSO", kSensorMax, 64, 64, kStandardPitch, kStandardPitch},
      {11, "MELKA", kSensorMax, 40, 40, kStandardPitch, kStandardPitch},
      {12, "DROVAN", kSensorMax, 64, 64, kStandardPitch, kStandardPitch},
      {13, "PASSOX", kSensorMax, 64, 64, kStandardPitch, kStandardPitch},
      {14, "MELKAX", kSensorMax, 64, 64, kStandardPitch, kStandardPitch},
  }};
  return plates;
}

}  // namespace schema

// The exports that read the current acquisition back: its images, timing, the
// pressure under a point of the drawing, the foot bounds, the step ends and periods,
// and the posture reading's live values.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "exports/foot_image_number.h"
#include "exports/run_export.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "plates/posture_thread.h"
#include "settings/unit_table.h"
#include "acquisition/acquisition.h"
#include "acquisition/current_acquisition.h"
#include "acquisition/walkway_acquisition.h"
#include "settings/drawing_state.h"
#include "vardbox.h"
#include "acquisition/acquisition_type.h"
#include "settings/current_measure.h"

namespace vardbox {

namespace {

// Turns the host's requests into reads of the one shared current acquisition. Each export that
// does real work runs through RunExport, which holds the library lock for the whole read and
// replaces an exception with a failure value. The helpers that take a key first have that
// acquisition made current and stop on a negative result; those without a key use whatever an
// earlier call left current. Output pointers may be null, and a null one is skipped.
constexpr int32_t kFailed = -1;
constexpr int32_t kBadImage = -5;

// A null buffer still loads the acquisition and returns the load's result. Otherwise the caller
// must provide room for NbImages * DimImage bytes, since no size is passed to check against.
int32_t LoadData(int32_t key, uint8_t* buffer) {
  const int32_t result = LoadCurrentAcqui(key);
  if (result < 0 || buffer == nullptr) return result;
  const TAcqui& a = *CurrentAcqui;
  // The stream can be shorter than the header's count says, so the smaller size is copied and the
  // rest of the buffer stays untouched.
  const std::size_t recorded = std::min(std::size_t{a.NbImages} * a.DimImage, a.Images.size());
  std::memcpy(buffer, a.Images.data(), recorded);
  return result;
}

double ImagePeriod(int32_t key) {
  if (EnsureCurrentAcqui(key) < 0) return kFailed;
  return CurrentAcqui->ImagePeriodMs;
}

// Milliseconds from the start to the given image, held at the last image's time.
int32_t ImageTime(int32_t key, int32_t image) {
  if (EnsureCurrentAcqui(key) < 0) return kFailed;
  const TAcqui& a = *CurrentAcqui;
  // Returning here also keeps a zero frequency out of the division below.
  if (a.TypeAcq == TAcqType::Static || a.Frequence <= 0) return 0;
  // A two-feet recording shares its images between the feet, half each. With 200 images at 50 Hz,
  // image 150 is held at 100 and gives 20 * 100 = 2000 ms.
  const int32_t last = a.TypeAcq == TAcqType::TwoFeet ? a.NbImages / 2 : a.NbImages;
  return static_cast<int32_t>(std::nearbyint(1000.0 / a.Frequence * std::min(image, last)));
}

// Returns the 1-based number of the image within the stream, which can differ from the number
// asked for. With no buffer it only looks that number up.
int32_t Matrix(int32_t key, uint16_t image, uint8_t foot, uint8_t** buffer) {
  if (EnsureCurrentAcqui(key) < 0) return kFailed;
  const TAcqui& a = *CurrentAcqui;
  int32_t n = 1;  // a static acquisition has one image
  if (a.TypeAcq != TAcqType::Static) {
    if (image < 1) return kBadImage;
    n = FootImageNumber(a, image, foot);
  }
  // Only an image the stream holds is copied.
  if (n > a.NbImages + a.MaxImageCount()) return kBadImage;
  const std::span<const uint8_t> pixels = a.Image(n - 1);
  if (pixels.empty()) return kBadImage;
  if (buffer != nullptr && *buffer != nullptr) std::memcpy(*buffer, pixels.data(), pixels.size());
  return n;
}

// Maps a point of the drawing back to a sensor cell and converts that cell's value to a pressure
// in the current unit. Failure codes come back as doubles: -1 for no window or a point outside, -5
// for a bad image.
double Value(int32_t key, int32_t image, uint8_t foot, int32_t x, int32_t y) {
  if (DrawWindow == kNoWindow || EnsureCurrentAcqui(key) < 0) return kFailed;
  TAcqui& a = *CurrentAcqui;
  int32_t n = image;
  if (!a.CheckImageNumber(n, "VDGetValue")) return kBadImage;
  n = FootImageNumber(a, n, foot);

  const int columns = a.Plate.NbCapX;
  const int lines = a.Plate.NbCapY;
  const double cellWidth =
      static_cast<double>(Drawing.DrawRect.Width()) / columns * a.DrawPercent / 100;
  const double cellHeight =
      static_cast<double>(Drawing.DrawRect.Height()) / lines * a.DrawPercent / 100;
  // A cell of no size (or no grid) puts every point outside.
  if (!(cellWidth > 0) || !(cellHeight > 0)) return kFailed;
  // Subtracting a half before rounding yields the cell that contains the point: with cells 10
  // wide, a shifted x of 37 gives 3.2, hence column 3.
  double c = std::nearbyint((x + a.DrawShiftX) / cellWidth - 0.5);
  double l = std::nearbyint((y + a.DrawShiftY) / cellHeight - 0.5);
  if (!(c < columns) || !(l < lines)) return kFailed;
  // Points left of or above the grid read its first column or line; this also keeps a negative
  // value out of the unsigned index.
  c = std::max(c, 0.0);
  l = std::max(l, 0.0);

  const std::span<const uint8_t> pixels = a.Image(n - 1);
  const std::size_t index = static_cast<std::size_t>(l) * columns + static_cast<std::size_t>(c);
  if (index >= pixels.size()) return kFailed;
  const uint8_t v = pixels[index];
  if (v <= SensorThreshold) return 0;
  // A walkway's pressures come from the walkway object's results.
  if (a.TypeAcq == TAcqType::Walkway) {
    if (!CurrentWalk) return 0;
    const TDrResults& walk = CurrentWalk->DrResults;
    if (walk.WalkLoadSum < 1) return 0;
    return double{walk.WeightPressure} * v / walk.WalkLoadSum * Units.PressureFactor;
  }
  if (a.MaxLoadSum < 1) return 0;
  if (n - 1 >= static_cast<int32_t>(a.Results.size())) return 0;
  // The cell takes its share of this image's WeightPressure: 500 * 60 / 3000 = 10 before the unit
  // factor.
  return double{a.Results[n - 1].WeightPressure} * v / a.MaxLoadSum * Units.PressureFactor;
}

int32_t MesureRect(uint8_t foot, int32_t* top, int32_t* left, int32_t* height, int32_t* width) {
  if (!CurrentAcqui) return kFailed;
  // Bounds not reached before an exception are returned as 0, and the call still reports 1.
  int32_t bounds[4] = {};
  try {
    CurrentAcqui->FootBounds(foot, CurrentMeasureSettings().Threshold, bounds[0], bounds[1], bounds[2], bounds[3]);
  } catch (...) {
    // Whatever the bounds reached stands.
  }
  int32_t* const out[] = {top, left, height, width};
  for (int i = 0; i < 4; ++i)
    if (out[i] != nullptr) *out[i] = bounds[i];
  return 1;
}

int32_t StepPeriods(int32_t* left, int32_t* right) {
  if (!CurrentAcqui) return kFailed;
  const TAcqui& a = *CurrentAcqui;
  // Both periods are checked before either is written, so a failure leaves the host's variables
  // alone.
  if (a.StepPeriodLeft < 0 || a.StepPeriodRight < 0) return kFailed;
  if (left != nullptr) *left = a.StepPeriodLeft;
  if (right != nullptr) *right = a.StepPeriodRight;
  return 1;
}

int32_t InfoAcqui(float* a, float* b, float* c) {
  // Outside posture mode there is no posture reading to tell about.
  float values[3] = {};
  if (PostureMode && PostureThread) {
    values[0] = PostureThread->LastLoad;
    values[1] = PostureThread->AngleX;
    values[2] = PostureThread->AngleY;
  }
  float* const out[] = {a, b, c};
  for (int i = 0; i < 3; ++i)
    if (out[i] != nullptr) *out[i] = values[i];
  // The return value is the raw bit pattern of the third float, not a rounded number: 1.0f comes
  // back as 1065353216.
  return std::bit_cast<int32_t>(values[2]);
}

}  // namespace
}  // namespace vardbox

VD_EXPORT int32_t VDLoadData(int32_t key, uint8_t* buffer) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> int32_t {
    return vardbox::LoadData(key, buffer);
  });
}

VD_EXPORT double VDGetDelaiImage(int32_t key) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> double {
    return vardbox::ImagePeriod(key);
  });
}

VD_EXPORT int32_t VDGetTime(int32_t key, int32_t image) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> int32_t {
    return vardbox::ImageTime(key, image);
  });
}

VD_EXPORT int32_t VDGetMatrix(int32_t key, uint16_t image, uint8_t foot, uint8_t** buffer) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> int32_t {
    return vardbox::Matrix(key, image, foot, buffer);
  });
}

VD_EXPORT double VDGetValue(int32_t key, int32_t image, uint8_t foot, int32_t x, int32_t y) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> double {
    return vardbox::Value(key, image, foot, x, y);
  });
}

VD_EXPORT int32_t VDGetMesureRect(uint8_t foot, int32_t* top, int32_t* left, int32_t* height,
                                  int32_t* width) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> int32_t {
    return vardbox::MesureRect(foot, top, left, height, width);
  });
}

VD_EXPORT int32_t VDGetLastValidImgDyn(uint8_t foot) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> int32_t {
    if (!vardbox::CurrentAcqui) return vardbox::kFailed;
    return vardbox::CurrentAcqui->LastValidImage(foot, vardbox::CurrentMeasureSettings().Threshold);
  });
}

VD_EXPORT int32_t VDGetDureeImgDyn(int32_t* left, int32_t* right) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> int32_t {
    return vardbox::StepPeriods(left, right);
  });
}

// A result of 0 can also mean that no acquisition is current.
VD_EXPORT float VDGetDeltaY() {
  return vardbox::RunExport(0.0f, [] {
    return vardbox::CurrentAcqui ? vardbox::CurrentAcqui->DeltaY : 0.0f;
  });
}

VD_EXPORT int32_t VDGetInfoAcqui(float* a, float* b, float* c) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> int32_t {
    return vardbox::InfoAcqui(a, b, c);
  });
}

VD_EXPORT int32_t VDGetAxisCoeff(int32_t, int32_t, int32_t) {
  return 0;
}

VD_EXPORT void VDGetFeetLengthFromPlate(int32_t, int32_t, int32_t, int32_t) {}

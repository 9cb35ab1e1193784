// The phase marks of a two-feet acquisition, the gait-phase percentages and the
// acquisition date that the sensor-ageing rule reads.
#include <array>
#include <cstdint>

#include "exports/run_export.h"
#include "settings/data_module.h"
#include "settings/library_state.h"
#include "acquisition/acquisition.h"
#include "acquisition/current_acquisition.h"
#include "vardbox.h"

namespace vardbox {

namespace {

constexpr uint8_t kLeftFoot = 1;
constexpr int32_t kMarksPerFoot = 4;

// The four marks of the foot: I1..I4 of the left foot, I5..I8 of any other.
std::array<int32_t*, kMarksPerFoot> MarksOf(TAcqui& a, uint8_t foot) {
  if (foot == kLeftFoot) return {&a.I1, &a.I2, &a.I3, &a.I4};
  return {&a.I5, &a.I6, &a.I7, &a.I8};
}

bool SetTimeDyn(int32_t key, uint8_t foot, int32_t index, int32_t image) {
  if (!DataModule || EnsureCurrentAcqui(key) < 0) return false;
  // Only the eight marks may be written.
  if (index < 1 || index > kMarksPerFoot) return false;
  TAcqui& a = *CurrentAcqui;
  *MarksOf(a, foot)[index - 1] = image;
  return a.SavePhaseMarks(DataModule->TAcq);
}

bool GetTimeDyn(int32_t key, uint8_t foot, int32_t* m1, int32_t* m2, int32_t* m3, int32_t* m4) {
  if (EnsureCurrentAcqui(key) < 0) return false;
  const auto marks = MarksOf(*CurrentAcqui, foot);
  int32_t* const out[] = {m1, m2, m3, m4};
  for (int i = 0; i < kMarksPerFoot; ++i)
    if (out[i] != nullptr) *out[i] = *marks[i];
  return true;
}

void SetPhasePas(int32_t p1, int32_t p2, int32_t p3) {
  if (p1 + p2 + p3 != 100) p3 = 100 - p1 - p2;
  if (!CurrentAcqui) return;
  TAcqui& a = *CurrentAcqui;
  a.PhasePct1 = p1;
  a.PhasePct2 = p2;
  a.PhasePct3 = p3;
}

}  // namespace
}  // namespace vardbox

VD_EXPORT bool VDSetTimeDyn(int32_t key, uint8_t foot, int32_t index, int32_t image) {
  return vardbox::RunExport(false, [&]() -> bool {
    return vardbox::SetTimeDyn(key, foot, index, image);
  });
}

VD_EXPORT bool VDGetTimeDyn(int32_t key, uint8_t foot, int32_t* m1, int32_t* m2, int32_t* m3,
                            int32_t* m4) {
  return vardbox::RunExport(false, [&]() -> bool {
    return vardbox::GetTimeDyn(key, foot, m1, m2, m3, m4);
  });
}

VD_EXPORT int32_t VDSetPhasePas(int32_t p1, int32_t p2, int32_t p3) {
  vardbox::RunExport([&] { vardbox::SetPhasePas(p1, p2, p3); });
  return 1;
}

VD_EXPORT void VDSetDateAcqui(double date) {
  vardbox::RunExport([&] {
    if (vardbox::CurrentAcqui) vardbox::CurrentAcqui->AcqDate = date;
  });
}

// The sensor-ageing check of a coupled acquisition and its ring of the last checks.
#include "acquisition/sensor_ageing.h"

#include <QDate>
#include <cmath>
#include <string>

#include "settings/library_settings.h"
#include "settings/settings_text.h"
#include "acquisition/acquisition.h"
#include "acquisition/kelmo_log.h"
#include "acquisition/posture_input_from_acquisition.h"
#include "results/result_posturo.h"
#include "platform/ini.h"

namespace vardbox {

namespace {

constexpr int kDefaultFirstThreshold = 15;   // mm of DeltaY
constexpr int kDefaultSecondThreshold = 30;  // mm of DeltaY
constexpr int kRingSlots = 8;                // checks remembered
constexpr int kStageChecks = 5;              // checks above the threshold that raise a stage
constexpr double kTriangleSide = 400;        // mm between the posture plate's load cells
constexpr double kPlateMargin = 11;          // mm from the pressure plate's middle to its centre

std::string SlotKey(int slot) {
  return std::to_string(slot);
}

int RingSum(const platform::IniFile& ini) {
  int sum = 0;
  for (int slot = 1; slot <= kRingSlots; ++slot)
    sum += ini.readInteger(kAgeingSection, SlotKey(slot), 0);
  return sum;
}

}  // namespace

double PlateCentreOffset(double plateLengthMm) {
  // A third of the height of the load cells' equilateral triangle.
  const double triangleThird =
      std::sqrt(kTriangleSide * kTriangleSide - (kTriangleSide / 2) * (kTriangleSide / 2)) / 3;
  return plateLengthMm / 2 + kPlateMargin - triangleThird;
}

bool AdvanceAgeingRing(float deltaY, bool store) {
  platform::IniFile ini(SettingsFilePath());
  const int first = ini.readInteger(kAgeingSection, "seuil1", kDefaultFirstThreshold);
  const int second = ini.readInteger(kAgeingSection, "seuil2", kDefaultSecondThreshold);
  const bool stage1 = ini.readBool(kAgeingSection, "flag1", false);
  const bool stage2 = ini.readBool(kAgeingSection, "flag2", false);
  int idx = ini.readInteger(kAgeingSection, "idx", 0) + 1;
  // A position beyond the ring (9, or a hand-edited value) starts it again.
  if (idx < 1 || idx > kRingSlots) idx = 1;
  ini.writeInteger(kAgeingSection, "idx", idx);
  const auto setSlot = [&ini, idx](int value) {
    ini.writeInteger(kAgeingSection, SlotKey(idx), value);
  };
  // A value equal to a threshold does not exceed it.
  const double d = deltaY;

  if (store) {
    if (!stage1 && d <= first) {
      setSlot(0);
    } else if (stage1 && !stage2 && d <= second) {
      setSlot(0);
    }
  }
  if (d <= first) return false;

  const QDate today = QDate::currentDate();
  if (stage1) {
    if (d > second && !stage2 && store) {
      setSlot(1);
      if (RingSum(ini) == kStageChecks) {
        SetKelmoLogLine(kKelmoStage2Line, ShortDateText(today));
        ini.writeBool(kAgeingSection, "flag2", true);
      }
    }
    return true;
  }
  if (!store) return false;
  setSlot(1);
  if (RingSum(ini) != kStageChecks) return false;
  SetKelmoLogLine(kKelmoStage1Line, ShortDateText(today));
  ini.writeString(kAgeingSection, "Date1", ShortDateText(today));
  ini.writeBool(kAgeingSection, "flag1", true);
  ini.writeInteger(kAgeingSection, "idx", 1);
  for (int slot = 1; slot <= kRingSlots; ++slot) ini.writeInteger(kAgeingSection, SlotKey(slot), 0);
  AgeingEnabled = true;
  AgeingDate = today;
  return true;
}

void TAcqui::CheckSensorAgeing(bool store) {
  AgeingComp = false;
  TPostureInput input = PostureInputFrom(*this);
  // The thresholds are millimetres, whatever the length unit shown.
  input.LengthFactor = 1.0;
  input.SurfaceFactor = 1.0;
  TResultPosturo results(input);
  results.CountFrames();
  TPostStats stats{};
  results.ComputeStats(false, kRawPass, stats);
  const float xPost = stats.Value[kStatMeanX];
  const float yPost = stats.Value[kStatMeanY];
  results.Compute();
  const float xPodo = static_cast<float>(results.MeanX);
  const float yPodo = static_cast<float>(
      results.MeanY + PlateCentreOffset(Plate.NbCapY * static_cast<double>(Plate.DimCapY)));
  DeltaY = yPost - yPodo;

  if (!AgeingOff) AgeingComp = AdvanceAgeingRing(DeltaY, store);
  if (store) WriteKelmoLog(xPodo, yPodo, xPost, yPost);
}

}  // namespace vardbox

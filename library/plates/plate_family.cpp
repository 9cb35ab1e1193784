/*
 * Sorts models into families and answers the questions that depend on the sorting. The family
 * questions go through FamilyOf, while the single-model traits compare models directly, so a new
 * model needs both looked at. Thresholds live in shared library settings, not in the model.
 */
#include "plates/plate_family.h"

#include "settings/library_settings.h"

namespace vardbox {

TPlateFamily FamilyOf(TPlateModel model) {
  switch (model) {
    case TPlateModel::Veska:
      return TPlateFamily::Multiplexer;
    case TPlateModel::Dune:
      return TPlateFamily::InterfaceLibrary;
    case TPlateModel::Lovra:
    case TPlateModel::Melka:
    case TPlateModel::Melkax:
      return TPlateFamily::NativeUsb;
    case TPlateModel::Drovan:
      return TPlateFamily::Walkway;
    // Talo or Passox end here, and DriverOf then gives the driver whose Open answers -1.
    default:
      return TPlateFamily::None;
  }
}

bool IsWalkway(TPlateModel model) { return FamilyOf(model) == TPlateFamily::Walkway; }

bool IsNativeUsb(TPlateModel model) { return FamilyOf(model) == TPlateFamily::NativeUsb; }

bool ReadsOverUsb(TPlateModel model) { return IsNativeUsb(model) || IsWalkway(model); }

bool CanScanContinuously(TPlateModel model) {
  return FamilyOf(model) == TPlateFamily::Multiplexer;
}

bool IsInterfaceLibrary(TPlateModel model) {
  return FamilyOf(model) == TPlateFamily::InterfaceLibrary;
}

bool HasGhostTable(TPlateModel model) {
  return model == TPlateModel::Veska || model == TPlateModel::Lovra;
}

bool HasAgeingCompensation(TPlateModel model) {
  return model == TPlateModel::Veska || model == TPlateModel::Lovra;
}

bool CentresAlways(TPlateModel model) {
  return model == TPlateModel::Talo || model == TPlateModel::TaloPci || model == TPlateModel::Dune;
}

bool HasWalkwayFootResults(TPlateModel model) {
  return model == TPlateModel::Drovan || model == TPlateModel::Passox;
}

bool HasFlippedSequences(TPlateModel model) { return model == TPlateModel::Passox; }

uint8_t ThresholdForModel(TPlateModel model) {
  if (CanScanContinuously(model)) return FilterUsb;
  if (ReadsOverUsb(model)) return FilterZpd;
  return FilterStd;
}

// The reference is to the setting itself, so assigning through it changes the threshold of each
// model that shares it. Passo (code 10) gets FilterZpd here by its range, but FilterStd from
// ThresholdForModel because it has no family.
uint8_t& LoadedThresholdSetting(TPlateModel model) {
  if (CanScanContinuously(model)) return FilterUsb;
  if (CodeOf(model) >= CodeOf(TPlateModel::Lovra) && CodeOf(model) <= kHighestPlateModel) {
    return FilterZpd;
  }
  return FilterStd;
}

uint8_t ThresholdForLoadedModel(TPlateModel model) { return LoadedThresholdSetting(model); }

}  // namespace vardbox

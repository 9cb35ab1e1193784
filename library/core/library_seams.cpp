// The hooks start as "that object does not exist yet".
#include "core/library_seams.h"

#include "core/plate_table.h"

namespace vardbox {

namespace {
// TPlate.Open's "not open".
constexpr int32_t kPlateNotOpen = -1;

LibrarySeams DefaultSeams() {
  LibrarySeams s;
  s.OpenConnectedPlate = [](const std::string&) { return kPlateNotOpen; };
  // Without a plate object, the configured model stands for the plate's own.
  s.ConnectedPlateModel = [] { return PlateModelCode; };
  s.OpenPosturePlate = [](uint8_t, int32_t) { return 0; };
  s.ConfigurePostureLink = [](bool) {};
  s.RebuildUnitTable = [] {};
  s.PrepareCurrentAcqui = [](bool) {};
  s.ReleaseCurrentAcqui = [] {};
  s.CreateReadingThread = [] {};
  s.FreeReadingThread = [] {};
  s.CreateParamDialogs = [] {};
  s.CreateLibraryForms = [] {};
  s.ReleaseLibraryForms = [] {};
  s.RetranslateParamDyn = [] {};
  return s;
}
}  // namespace

LibrarySeams& Seams() {
  static LibrarySeams seams = DefaultSeams();
  return seams;
}

}  // namespace vardbox

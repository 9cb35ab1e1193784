// The iso-pressure percentages the host's iso window chooses; the library never
// writes them back to the settings file.
#include "settings/library_settings.h"
#include "vardbox.h"

using namespace vardbox;

VD_EXPORT void VDIsoSetPc(uint8_t pc1, uint8_t pc2, uint8_t pc3) {
  IsoPercent1 = pc1;
  IsoPercent2 = pc2;
  IsoPercent3 = pc3;
}

VD_EXPORT void VDIsoGetPc(uint8_t* pc1, uint8_t* pc2, uint8_t* pc3) {
  if (pc1) *pc1 = IsoPercent1;
  if (pc2) *pc2 = IsoPercent2;
  if (pc3) *pc3 = IsoPercent3;
}

// Edits of the recorded images.
#include "engine/acquisition.h"

namespace vardbox {

void TAcqui::TrimDynamic() {}
int32_t TAcqui::LastValidImage(uint8_t) const { return -1; }
void TAcqui::CenterVertically(uint8_t) {}
void TAcqui::CenterHorizontally(uint8_t) {}

}  // namespace vardbox

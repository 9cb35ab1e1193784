// The drawing engine: targets, display modes and output.
#include "engine/acquisition.h"

namespace vardbox {

void TAcqui::Draw(void*, uint16_t, uint8_t, uint8_t, const TRect&, const TMesures*) {}
void TAcqui::DrawStabilogram(QPainter*, int16_t, const TRect&) {}
void TAcqui::DrawMultiCG(void*, bool, const TRect&) {}
void TAcqui::ClearDrawArea(void*, const TRect&) {}
void TAcqui::DrawMosaic(void*, uint16_t, uint16_t, const TRect&, const TMesures*) {}

}  // namespace vardbox

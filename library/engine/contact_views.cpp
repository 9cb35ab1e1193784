// Contact-duration map and medial/lateral view.
#include "engine/acquisition.h"

namespace vardbox {

int32_t TAcqui::BuildContactMap(uint8_t) { return 0; }
void TAcqui::DrawContactMap(QPainter*, const TRect&, int32_t, uint8_t) {}
void TAcqui::DrawMedialView(QPainter*, uint16_t, const TMesures*, uint8_t, const TRect&) {}

}  // namespace vardbox

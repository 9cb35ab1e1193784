// The overlay layer drawn over the sensor cells.
#include "engine/acquisition.h"

namespace vardbox {

void TAcqui::DrawOverlay(QPainter*, uint16_t, const TMesures*, uint8_t, const TRect&) {}

}  // namespace vardbox

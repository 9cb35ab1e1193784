// Sensor-cell views: normal, iso-pressure and percentage.
#include "engine/acquisition.h"

namespace vardbox {

void TAcqui::DrawNormalView(QPainter*, uint16_t, const TMesures*, const TRect&, uint8_t) {}
void TAcqui::DrawIsoView(QPainter*, uint16_t, const TMesures*, const TRect&, uint8_t) {}
void TAcqui::DrawPercentView(QPainter*, uint16_t, const TMesures*, const TRect&, uint8_t) {}

}  // namespace vardbox

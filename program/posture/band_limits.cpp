#include "posture/band_limits.h"

#include <QLineEdit>

#include "shell/main_window_link.h"

namespace vard99 {

std::array<std::string, kBandLimits> BandLimitTexts() {
  std::array<std::string, kBandLimits> limits;
  QWidget* options = footprint::AppWindow("TfmOptions");
  for (int k = 0; k < kBandLimits; ++k) {
    const auto* field = footprint::ControlOf<QLineEdit>(
        options, QStringLiteral("borne%1").arg(k + 1).toLatin1().constData());
    if (field != nullptr) limits[static_cast<size_t>(k)] = field->text().toStdString();
  }
  return limits;
}

}  // namespace vard99

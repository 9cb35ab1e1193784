// The corrections applied to every image a plate delivers: the native plates' own
// defects, the multiplexer's mapping, the crosstalk filters and the positioner masks.
// Images are one byte per sensor, line after line; indices outside an image are left
// alone.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "plates/plate_device.h"
#include "plates/usb_plate_open.h"

namespace vardbox {

// An image whose maximum is below this is noise: it is cleared.
constexpr uint8_t kNoiseMaximum = 10;

// Side of the multiplexer's matrix and of the plate read through it.
constexpr int kMuxMatrixSide = 64;
constexpr int kMuxPlateSide = 48;
constexpr int kMuxBorder = 8;  // matrix rows and columns around the plate

// What the correction of a native image depends on.
struct NativeCorrection {
  TPlateModel model = TPlateModel::None;
  uint16_t columns = 0;    // NbCapX
  uint16_t lines = 0;      // NbCapY
  uint8_t threshold = 0;   // ConfigThreshold
  bool lineOff = false;    // [PLATE] LigneOff: the whole first line carries no value
  int32_t positioner = 0;  // [CONFIG] Positioneur
  DiagLevelBytes diagLevels{};
  bool ghostFiltered = false;
  bool ghostColumnZpd = false;
  bool ghostEnabled = false;
  const std::vector<TGhostRecord>* ghosts = nullptr;
};

// The corrections of a native image (models 9, 11 and 14), in their order.
void CorrectNativeImage(std::span<uint8_t> image, const NativeCorrection& c);

// Clears the image when its maximum is below kNoiseMaximum.
void ClearNoise(std::span<uint8_t> image);

// The sensors a positioner (1 or 2) covers on a 48 x 48 plate; empty for others.
std::span<const int> PositionerMask(int32_t positioner);

// Model 7's crosstalk filters and the ghost correction.
void ColumnFilter(std::span<uint8_t> image, int columns, int lines);
void DiagonalFilter(std::span<uint8_t> image);  // 48 x 48 images
void ApplyGhostCorrection(std::span<uint8_t> image, const std::vector<TGhostRecord>& ghosts);

}  // namespace vardbox

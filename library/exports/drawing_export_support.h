// What the drawing exports share: their result codes, the drawing window and a
// painter on it, the loading of the acquisition they draw and the output flags of
// the stabilogram exports.
#pragma once

#include <QPainter>
#include <cstdint>
#include <optional>

#include "acquisition/acquisition.h"
#include "vardbox.h"
#include "acquisition/acquisition_type.h"

namespace platform {
class PaintBox;
}

namespace vardbox {

// Result codes of the drawing exports.
constexpr int32_t kDrawn = 1;
constexpr int32_t kNotWritten = 0;     // file or clipboard exports: nothing written
constexpr int32_t kLoadFailure = -1;   // the acquisition or the step did not load
constexpr int32_t kNoDrawWindow = -2;  // VDInitDraw not called, or given a negative handle
constexpr int32_t kBadImageNumber = -5;

// Acquisition types as the drawing exports tell them apart.

// Axis styles the exports draw with.
constexpr uint8_t kAxesNone = 0;
constexpr uint8_t kAxesCross = 1;  // the middle cross with the height line

// The drawing window is negative: none was given.
bool NoDrawWindow();

// A painter straight on the drawing window for the time of one drawing: the host's
// painter when the target is a device context, else one on the paint box's picture,
// which is repainted when the painter goes. dc() is null when the window offers no
// picture.
class TWindowPainter {
 public:
  explicit TWindowPainter(VDWindow window);
  ~TWindowPainter();
  TWindowPainter(const TWindowPainter&) = delete;
  TWindowPainter& operator=(const TWindowPainter&) = delete;

  QPainter* dc() { return dc_; }

 private:
  platform::PaintBox* box_ = nullptr;
  std::optional<QPainter> own_;
  QPainter* dc_ = nullptr;
};

// Loads record `id` into `acqui` on the library's tables: NbImages or a negative code.
int32_t LoadAcquisition(TAcqui& acqui, int32_t id);

// Loads `id` into CurrentAcqui unless it holds it: the posture record in posture mode,
// the Data record otherwise. Negative on failure.
int32_t EnsureStabilogramAcqui(int32_t id);

// Output flags of VDDrawCG and VDDrawMultiCG: 1 a file, 3 a file at print scale,
// 2 the clipboard, any other value the window.
void SetStabilogramOutput(uint8_t output);

}  // namespace vardbox

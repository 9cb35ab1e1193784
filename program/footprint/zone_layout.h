// The seven zones of one foot that the clinician adjusts on the footprint: four fixed
// frame corners and five handles in paint-box pixels, the zones' pixel ranges, the
// handle drags with their limits and the snap to the sensor grid, and the sensor cells
// each zone covers. No widget: the seven-zone window and its Excel export read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vard99::footprint {

struct ZonePoint {
  int x = 0, y = 0;
  bool operator==(const ZonePoint&) const = default;
};

// A zone's pixels: x0 <= x < x1, y0 <= y < y1.
struct ZoneRange {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// The library's rectangle of a zone: lines and columns from 1, and their counts.
struct ZoneCells {
  uint16_t firstLine = 0, firstColumn = 0, lineCount = 0, columnCount = 0;
  bool operator==(const ZoneCells&) const = default;
};

inline constexpr int kZoneCount = 7;
inline constexpr int kHandleCount = 5;

class ZoneLayout {
 public:
  // The starting layout of a box of width w and height h; the two feet start from
  // different forefoot splits.
  void Reset(int w, int h, bool rightFoot);

  // F0 top left, F1 top right, F2 bottom right, F3 bottom left.
  const ZonePoint& Frame(int corner) const { return frame_[static_cast<size_t>(corner)]; }
  // H1 to H5.
  const ZonePoint& Handle(int n) const { return handles_[static_cast<size_t>(n - 1)]; }
  bool RightFoot() const { return right_; }

  // Zone index 1 to 7.
  ZoneRange Range(int zone) const;
  // The cells under the zone for sensors of `cellSize` pixels.
  ZoneCells Cells(int zone, float cellSize) const;
  // The number the user reads on the zone: mirrored on the left foot (1<->2, 3<->4, 5<->7).
  static int ShownNumber(int zone, bool rightFoot);

  // The first handle within 4 pixels of (x, y) each way, 0 for none.
  int HandleAt(int x, int y) const;
  // The handle's box shrunk by 5 pixels holds (x, y).
  bool Inside(int handle, int x, int y) const;
  // A move during a drag: false, nothing changed, outside the handle's box; else the
  // handle takes the point and the lines it shares follow.
  bool Drag(int handle, int x, int y);
  // The release: as Drag, then snapped to the sensor grid of steps (stepX, stepY).
  bool Release(int handle, int x, int y, int stepX, int stepY);

 private:
  void Place(int handle, ZonePoint at);

  std::array<ZonePoint, 4> frame_{};
  std::array<ZonePoint, kHandleCount> handles_{};
  bool right_ = true;
};

// Rounds halves to even, as the layout's rules round.
int RoundEven(double value);

}  // namespace vard99::footprint

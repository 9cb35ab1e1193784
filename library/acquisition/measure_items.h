// The measurements placed with the measuring tools: they stay on the image, in
// sensor units, until the host clears them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QImage;

namespace vardbox {

// Kinds of measuring tool.
enum TToolKind : uint8_t {
  kToolLength = 0,
  kToolAngle = 1,
  kToolSurface = 2,
  kToolComment = 3,
  kToolPressure = 4,
  kToolMark = 5,
  kToolZone = 6,
};

// Text alignments of an item's text.
constexpr int32_t kAlignLeft = 0;   // the text starts at its point
constexpr int32_t kAlignRight = 2;  // the text ends at its point

struct TMesureItem {
  uint8_t Kind = kToolLength;
  // Point slots in sensor units (columns and lines from the left and top edges).
  double X1 = 0, X2 = 0, X3 = 0;
  double Y1 = 0, Y2 = 0, Y3 = 0;
  std::string Text;
  int32_t Tag = kAlignLeft;       // text alignment; unused for a mark
  const QImage* Icon = nullptr;  // a mark's icon, owned by the tools window's mark list
};

using TMesures = std::vector<TMesureItem>;

}  // namespace vardbox

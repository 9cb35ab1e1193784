// How the library draws a pressure image: the mode of each slot and of every drawing call.
// The numbers are the library's; the program passes them on with ModeByte only.
#pragma once

#include <cstdint>

namespace vard99 {

enum class DisplayMode : uint8_t {
  Preset = 0,           // the normal view with the library's fixed choice of overlays
  Normal = 1,           // every loaded cell in its level colour ("Normal")
  Iso = 2,              // iso-pressure zones ("Isopression")
  IsoPlain = 3,         // iso view without discs and digits: the centres of pressure and traces
                        // ("Centres de pression"); for a posture slot, the zoomed stabilogram
  Percent = 4,          // each cell's percentage of the image's maximum ("Pourcentages")
  ContactWeighted = 5,  // contact durations weighted by the maximum image, in reds (impulse)
  ContactCount = 6,     // contact durations in images, in blues (contact time)
  Medial = 7,           // the medial and lateral sides of each step
};

// The byte the library's drawing calls take.
constexpr uint8_t ModeByte(DisplayMode mode) {
  return static_cast<uint8_t>(mode);
}

// A contact map draws one picture of the whole recording: no image to step through.
constexpr bool IsContactMap(DisplayMode mode) {
  return mode == DisplayMode::ContactWeighted || mode == DisplayMode::ContactCount;
}

// The views drawn in the level colours, whose colour scale is shown beside them.
constexpr bool ShowsColourScale(DisplayMode mode) {
  return mode == DisplayMode::Normal || IsContactMap(mode);
}

}  // namespace vard99

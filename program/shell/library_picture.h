// One picture of the library, asked for by a view, a report or an export: the request
// holds what differs from one picture to the next, and DrawPicture makes the library
// calls in the one order they take (drawing window, switches, tools, colours, the
// centre-of-pressure trace, iso levels, the picture itself).
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "shell/library_switches.h"
#include "shell/palette_entry.h"

namespace platform {
class PaintBox;
}

namespace vard99 {

// The library call that draws the picture.
enum class PictureKind : uint8_t {
  None,          // only the settings and the trace: the trace's output choice is the point
  Image,         // one image of an acquisition (key, image, foot, mode)
  Mosaic,        // images image..last in a grid
  MosaicFile,    // the same grid into a bitmap file of width x height
  Step,          // a recorded step of a multi-step acquisition (key, output)
  WalkPass,      // a walkway pass (key, mode, output)
  WalkFoot,      // one footprint of a walkway acquisition (key, image, step, mode, output)
};

struct PictureZoom {
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  float factor = 1.0f;
};

// The measuring tools' flags and the split-line height; the mosaic keeps the posture
// foot pictures as they are, the views clear them.
struct PictureTools {
  int32_t flags = 0;
  float lineHeight = 0.0f;
  bool keepFootPictures = false;
};

// The four posture channels drawn over each other: the caller's four-entry arrays.
struct StabilogramChannels {
  const uint16_t* images = nullptr;
  const int32_t* colours = nullptr;
  const int32_t* cgColours = nullptr;
  const int32_t* norms = nullptr;
};

// The centre-of-pressure trace drawn before the picture: of one acquisition, or of the
// loaded posture channels when `channels` is given. Its output choice (window, file,
// clipboard) stays with the library for the picture that follows.
struct CentreTrace {
  int32_t key = 0;
  int32_t image = 0;
  PictureZoom zoom;
  uint8_t centreBase = 0;
  uint8_t output = 0;
  std::optional<StabilogramChannels> channels;
};

struct IsoLevels {
  uint8_t pc1 = 0, pc2 = 0, pc3 = 0;
};

using SwitchValues = std::vector<std::pair<LibrarySwitch, int32_t>>;

struct PictureRequest {
  PictureKind kind = PictureKind::Image;
  // The drawing rectangle in the box, from its top left corner; none: the whole box.
  std::optional<std::pair<uint16_t, uint16_t>> area;  // height, width
  SwitchValues switches;                              // before everything else
  std::optional<PictureTools> tools;
  PaletteColours colours;
  std::optional<CentreTrace> trace;
  int32_t centreKey = 0;  // above 0: that acquisition centred on the plate first
  std::optional<IsoLevels> iso;
  SwitchValues imageSwitches;  // after the trace, before the picture
  int32_t key = 0;
  int32_t image = 0;
  int32_t last = 0;  // the mosaic's last image
  int32_t step = 0;  // the walkway footprint's step
  uint8_t foot = 0;
  uint8_t mode = 0;
  uint8_t output = 0;
  uint16_t width = 0, height = 0;  // the mosaic file's bitmap
  const char* file = nullptr;      // the mosaic file, null for the clipboard
};

// Points the library at the box (the request's area, else the whole box) and draws.
int32_t DrawPicture(platform::PaintBox& box, const PictureRequest& request);
// Draws into the window the library was last pointed at (a file or clipboard output, or a
// routine whose caller chose the window). The result is the picture call's, 0 for None.
int32_t DrawPicture(const PictureRequest& request);

}  // namespace vard99

// The walkway page's arithmetic, free of widgets: the current-image slider, the
// animation interval, the zoom overview's frame and origin, and the page's layout.
#pragma once

#include <cstdint>
#include <optional>

namespace vard99::walkway {

// The slider (0..100) of the current image (1-based) of `count` images, and back.
int SliderOfImage(int image, int count);
int ImageOfSlider(int position, int count);

// The animation interval in ms for `frequency` images a second and the speed slider's
// position: never under 1 ms; none when the frequency is unknown (0).
std::optional<int> AnimationInterval(int frequency, int speed);

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
};

// The zoomed part of the track as a frame in the overview box (`overviewWidth` x
// `overviewHeight`), from (left, top), kept inside the box with its size.
Box ZoomFrame(int overviewWidth, int overviewHeight, int left, int top, int zoom);

// The library's zoom origin: the frame's corner in track pixels, x in the high 16 bits
// and y in the low 16 bits.
int32_t ZoomOrigin(int trackWidth, int trackHeight, int overviewWidth, int overviewHeight, int left,
                   int top, int zoom, int minimum);

// The page's boxes for a view of width x height; `wide` is a plate twice as long as it
// is high (ratio 2), else 3. The boxes under the track keep their own heights.
struct PageLayout {
  Box track, slider, phases, chart;
};
PageLayout LayOutPage(int width, int height, bool wide, int trackTop, int sliderHeight,
                      int phasesHeight);

}  // namespace vard99::walkway

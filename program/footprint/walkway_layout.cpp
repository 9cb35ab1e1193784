/*
 * Pure arithmetic for the walkway page: each result depends on the arguments alone, so callers may
 * ask in whatever order they like. Image numbers, speeds and view sizes come in; slider positions,
 * timer intervals and pixel boxes go out. Divisions between integers truncate, while Round takes
 * halves to the even neighbour.
 */
#include "footprint/walkway_layout.h"

#include <algorithm>
#include <cmath>

namespace vard99::walkway {

namespace {

constexpr int kSliderSpan = 100;
// A speed step shortens the interval by this much.
constexpr int kSpeedStepMs = 65;
// The left panel's width, and the room kept around the track and its chart.
constexpr int kInfoWidth = 200;
constexpr int kInfoGap = 204;
constexpr int kBelowMargin = 190;
constexpr int kChartMargin = 40;
constexpr int kGap = 5;

int Round(double value) {
  return static_cast<int>(std::nearbyint(value));
}

}  // namespace

// Image 1 gives 0 and image 50 of 50 gives 49 * 100 / 50 = 98. Above 100 images, neighbours share
// a position.
int SliderOfImage(int image, int count) {
  return count == 0 ? 0 : (image - 1) * kSliderSpan / count;
}

int ImageOfSlider(int position, int count) {
  return position * count / kSliderSpan + 1;
}

// At 10 images a second, speed 1 gives 100 - 65 = 35 ms; speed 2 would give -30 and is raised to
// 1.
std::optional<int> AnimationInterval(int frequency, int speed) {
  if (frequency == 0) return std::nullopt;
  return std::max(1, 1000 / frequency - kSpeedStepMs * speed);
}

Box ZoomFrame(int overviewWidth, int overviewHeight, int left, int top, int zoom) {
  Box frame;
  frame.width = Round(overviewWidth * 100.0 / zoom);
  frame.height = Round(overviewHeight * 100.0 / zoom);
  // The max comes last, so a frame wider than the box (zoom under 100) starts at 0.
  frame.left = std::max(0, std::min(left, overviewWidth - frame.width));
  frame.top = std::max(0, std::min(top, overviewHeight - frame.height));
  return frame;
}

int32_t ZoomOrigin(int trackWidth, int trackHeight, int overviewWidth, int overviewHeight, int left,
                   int top, int zoom, int minimum) {
  if (overviewWidth <= 0 || overviewHeight <= 0 || minimum <= 0) return 0;
  const double scale = static_cast<double>(zoom) / minimum;
  const int x = Round(static_cast<double>(trackWidth) * left / overviewWidth * scale);
  const int y = Round(static_cast<double>(trackHeight) * top / overviewHeight * scale);
  // The masks keep a negative y from spilling into x's half.
  return static_cast<int32_t>((static_cast<uint32_t>(x & 0xFFFF) << 16) | static_cast<uint32_t>(y & 0xFFFF));
}

PageLayout LayOutPage(int width, int height, bool wide, int trackTop, int sliderHeight,
                      int phasesHeight) {
  const int ratio = wide ? 2 : 3;
  int w = width - kInfoWidth;
  int h = height - phasesHeight - sliderHeight - kBelowMargin;
  // The tighter side decides: with ratio 2, w 800 and h 350, 400 does not fit, so w becomes 700.
  if (w / ratio < h)
    h = w / ratio;
  else
    w = h * ratio;
  w = std::max(0, w);
  h = std::max(0, h);
  PageLayout page;
  page.track = {(width - w - kInfoWidth) / 2 + kInfoGap, trackTop, w, h};
  page.slider = {page.track.left, trackTop + h + kGap, w, sliderHeight};
  page.phases = {page.track.left, page.slider.top + sliderHeight + kGap, w, phasesHeight};
  page.chart = {page.track.left, page.phases.top + phasesHeight + kGap, w,
                std::max(0, height - phasesHeight - sliderHeight - h - kChartMargin)};
  return page;
}

}  // namespace vard99::walkway

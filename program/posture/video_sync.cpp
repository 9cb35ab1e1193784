/*
 * Does the video page's calculations as free functions that keep no state, so they can be called
 * in any order. Positions and offsets stay 64-bit counts of 100 ns and are divided down to
 * milliseconds for the video's label. Several functions answer input beyond the range with a
 * bound, such as 0 or the stop, and not with an error.
 */
#include "posture/video_sync.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vard99::video {

namespace {

// An older offset was kept in milliseconds: anything under a second's worth of units.
constexpr int32_t kOldOffsetLimit = 10000;
// Space left beside the two areas, and their proportions to the unit.
constexpr int kMargin = 105;
// Each share is the pressure area's width in units plus 1.33 for the video: 2, 3 or 1 units.
constexpr double kSmallShare = 3.33, kWalkwayShare = 4.33, kOtherShare = 2.33;
constexpr int kOtherHeightMargin = 200;
constexpr double kVideoAspect = 1.33;

std::string Upper(std::string_view text) {
  std::string out(text);
  // toupper is undefined for negative values, which a plain char above 127 can be, hence the
  // unsigned cast.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The result keeps its dot. A dot before the last separator belongs to a folder, so "a.b/clip" has
// no extension.
std::string Extension(std::string_view name) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.find_last_of("/\\");
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return std::string(name.substr(dot));
}

}  // namespace

// At 40 ms per image and offset 0, image 3 lies two intervals in: 80 ms, or 800000 units. Image 1
// and anything below it give the offset itself.
int64_t ImageVideoTime(int32_t image, float msPerImage, int64_t offset) {
  if (image <= 1) return offset;
  const float elapsedMs = static_cast<float>(image - 1) * msPerImage;
  return static_cast<int64_t>(std::trunc(static_cast<double>(elapsedMs) * kUnitsPerMs)) + offset;
}

// On an ".avi" path 250 becomes 2500000 and is marked for writing back, while 10000 is already
// taken as units. Once rewritten, a value is at least 10000, so it is not scaled twice.
LoadedOffset OffsetFromStored(int32_t stored, std::string_view fullPath) {
  if (stored <= 0) return {};
  if (stored < kOldOffsetLimit && fullPath.find(".avi") != std::string_view::npos)
    return {int64_t{stored} * kUnitsPerMs, true};
  return {stored, false};
}

bool OffsetFitsField(int64_t offset) {
  return offset >= 0 && offset <= std::numeric_limits<int32_t>::max();
}

std::string StoredVideoName(int64_t acquisitionKey, int side, std::string_view extension) {
  return "media" + std::to_string(acquisitionKey) + (side == 1 ? "l" : "r") + std::string(extension);
}

bool IsBareFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 4 keeps the NUL character in the searched set; a plain literal would end
  // before it.
  return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

bool IsPictureName(std::string_view name) {
  const std::string ext = Upper(Extension(name));
  return ext == ".JPG" || ext == ".JPEG" || ext == ".BMP";
}

int64_t StepBack(int64_t position) { return position <= kVideoStep ? 0 : position - kVideoStep; }

int64_t StepOn(int64_t position, int64_t stop) { return std::min(position + kVideoStep, stop); }

std::string VideoTimeText(int64_t position, int64_t stop) {
  char text[64];
  std::snprintf(text, sizeof text, "%lld / %lld ms ", static_cast<long long>(position / kUnitsPerMs),
                static_cast<long long>(stop / kUnitsPerMs));
  return text;
}

std::string DoraTimeText(int32_t image, int32_t totalMs, int32_t imageCount) {
  if (imageCount == 0) return {};
  char text[64];
  // The product is made in double, so it cannot overflow an int: image 50 of 100 over 2000 ms
  // gives "1000 / 2000 ms ".
  std::snprintf(text, sizeof text, "%3.f / %d ms ", double(image) * totalMs / imageCount, totalMs);
  return text;
}

// The fields are not padded with zeros: 3725042 ms reads "1:2:5:42".
std::string RecordingTimeText(int64_t ms) {
  char text[64];
  std::snprintf(text, sizeof text, "%lld:%lld:%lld:%lld", static_cast<long long>(ms / 3600000),
                static_cast<long long>(ms / 60000 % 60), static_cast<long long>(ms / 1000 % 60),
                static_cast<long long>(ms % 1000));
  return text;
}

int BarPosition(int64_t position, int64_t stop, int maximum) {
  if (stop == 0) return 0;
  // Multiplying first keeps the fraction that integer division would drop: 50 of 200 on a bar of
  // 100 gives 25, not 0.
  return static_cast<int>(position * maximum / stop);
}

// A client width of 1105 leaves 1000; for Small the unit is 300, the pressure area 600 wide and
// the video 399.
VideoPageLayout LayoutFor(int clientWidth, int panelHeight, VideoPlate plate) {
  const double free = clientWidth - kMargin;
  VideoPageLayout layout;
  switch (plate) {
    case VideoPlate::Small:
      layout.unit = static_cast<int>(std::nearbyint(free / kSmallShare));
      layout.pressureWidth = 2 * layout.unit;
      break;
    case VideoPlate::Walkway:
      layout.unit = static_cast<int>(std::nearbyint(free / kWalkwayShare));
      layout.pressureWidth = 3 * layout.unit;
      break;
    case VideoPlate::Other:
      layout.unit = std::min(static_cast<int>(std::nearbyint(free / kOtherShare)), panelHeight - kOtherHeightMargin);
      layout.pressureWidth = layout.unit;
      break;
  }
  // A client narrower than the margin, or for Other a panel lower than 200, would give negative
  // sizes.
  layout.unit = std::max(layout.unit, 0);
  layout.pressureWidth = std::max(layout.pressureWidth, 0);
  layout.videoWidth = static_cast<int>(std::nearbyint(kVideoAspect * layout.unit));
  return layout;
}

}  // namespace vard99::video

// The arithmetic of the video page: video times of pressure images, the stored
// synchronisation offsets, the names of linked files and the page's layout. Video times
// count in units of 100 ns, as the measurement rows store them; the player counts in ms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vard99::video {

// 100-ns units in a millisecond.
inline constexpr int64_t kUnitsPerMs = 10000;
// One step of the video's own buttons: 10 ms.
inline constexpr int64_t kVideoStep = 100000;

// The video time of pressure image `image` (from 1): the offset for the first image, then
// the images' elapsed time added to it.
int64_t ImageVideoTime(int32_t image, float msPerImage, int64_t offset);

// A stored offset as the page uses it. An old offset in milliseconds (a positive value
// under 10000 on an ".avi" link) is brought to 100-ns units and is to be written back; a
// negative one cannot be an instant of the video and counts as not synchronised.
struct LoadedOffset {
  int64_t offset = 0;
  bool writeBack = false;
};
LoadedOffset OffsetFromStored(int32_t stored, std::string_view fullPath);

// The offset fits the measurement row's 32-bit field without changing.
bool OffsetFitsField(int64_t offset);

// The name a linked file takes in the movies folder: "media", the acquisition key, "l"
// for the left foot or "r" for the right one, and the source's extension.
std::string StoredVideoName(int64_t acquisitionKey, int side, std::string_view extension);

// A stored link names a file inside the movies folder only when it is a bare file name.
bool IsBareFileName(std::string_view name);

// A still picture rather than a video, by its extension.
bool IsPictureName(std::string_view name);

// Stepping the video: back to 0 from 10 ms or less, on at most to the end.
int64_t StepBack(int64_t position);
int64_t StepOn(int64_t position, int64_t stop);

// "position / stop ms " in whole milliseconds, the video's time label.
std::string VideoTimeText(int64_t position, int64_t stop);
// The pressure images' time label: "elapsed / total ms ".
std::string DoraTimeText(int32_t image, int32_t totalMs, int32_t imageCount);
// The recording time "h:m:s:ms".
std::string RecordingTimeText(int64_t ms);

// The track-bar position of `position` within `stop` on a bar of `maximum`; 0 without a stop.
int BarPosition(int64_t position, int64_t stop, int maximum);

// The layout of the page for a client width and the height of the pressure panel.
enum class VideoPlate { Small, Walkway, Other };  // images of 8192 bytes, walkway, others
struct VideoPageLayout {
  int unit = 0;           // a: the pressure area's height and the video area's height
  int pressureWidth = 0;  // the pressure area's width
  int videoWidth = 0;     // the video area's width, 1.33 a
};
VideoPageLayout LayoutFor(int clientWidth, int panelHeight, VideoPlate plate);

}  // namespace vard99::video

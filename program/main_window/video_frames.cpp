/*
 * Chooses the frame size of a video export and passes its pictures to the AVI writer one at a time
 * through a single bitmap file. Each pass overwrites that file and reads it back before the next
 * begins.
 */
#include "main_window/video_frames.h"

#include <QImage>
#include <QString>

#include "platform/avi_writer.h"
#include "vardbox.h"

namespace vard99 {

namespace {
// Images of this many bytes get a frame twice as wide as high.
constexpr int32_t kWideImageBytes = 8192;
constexpr QSize kWideFrame(1000, 500);
constexpr QSize kWalkwayFrame(900, 300);
constexpr QSize kSquareFrame(500, 500);
}  // namespace

QSize VideoFrameSize(int32_t imageBytes, MeasureKind kind) {
  // The byte size is tested before the kind, so a walkway image of 8192 bytes gets 1000 x 500, not
  // 900 x 300.
  if (imageBytes == kWideImageBytes) return kWideFrame;
  if (kind == MeasureKind::Walkway) return kWalkwayFrame;
  return kSquareFrame;
}

bool RenderImage(int32_t key, int32_t image, uint8_t foot, DisplayMode mode, QSize size) {
  return VDSaveToFile(key, image, foot, ModeByte(mode), 0, 0, size.width(), size.height(),
                      kHandOverBitmap, 0) == 1;
}

bool AddRenderedFrames(platform::AviWriter& writer, int32_t count,
                       const std::function<bool(int32_t)>& render,
                       const std::function<void()>& afterFrame, std::string& error) {
  QImage picture;
  for (int32_t frame = 1; frame <= count; ++frame) {
    // Rendering must succeed before the load, otherwise the previous frame's bitmap would be read
    // again. A count of 0 skips the loop and succeeds.
    if (!render(frame) || !picture.load(QString::fromLatin1(kHandOverBitmap))) {
      writer.Abandon();
      error = "Impossible de dessiner l'image " + std::to_string(frame) + " de la vidéo";
      return false;
    }
    if (!writer.AddFrame(picture)) {
      error = writer.Error();
      return false;
    }
    if (afterFrame) afterFrame();
  }
  return true;
}

}  // namespace vard99

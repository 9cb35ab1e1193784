// VDRotateFoot: turns the feet of a two-feet dynamic acquisition, as a preview on the
// two maximum images or for every image, the turned acquisition then stored anew.
#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "settings/data_module.h"
#include "settings/library_lock.h"
#include "settings/dictionary.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/message_pump.h"
#include "forms/progress_window.h"
#include "acquisition/acquisition.h"
#include "acquisition/current_acquisition.h"
#include "numeric/foot_rotation.h"
#include "drawing/rotation_pictures.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "vardbox.h"
#include "settings/current_measure.h"

namespace vardbox {

namespace {

constexpr int32_t kNoRecord = -1;  // a preview, or the rotation could not run

// The debug files of the left foot's pass, in the host folder.
constexpr const char* kLeftPassFile = "_left.txt";
constexpr const char* kInTextFile = "_in.txt";
constexpr const char* kInPictureFile = "_in.bmp";
constexpr const char* kOutPictureFile = "_out.bmp";

constexpr const char* kLeftFootLabel = "Pied gauche";
constexpr const char* kRightFootLabel = "Pied droit";

constexpr uint32_t kStartPauseMs = 2;  // after the progress window is set up
constexpr uint32_t kImagePauseMs = 1;  // after each image

// Debug files are diagnostics: one that cannot be written does not stop the rotation.
std::filesystem::path DebugFile(const char* name) {
  return platform::resolveNoCase(HostFolder, name);
}
void WriteDebugText(const char* name, const std::string& text) {
  std::ofstream(DebugFile(name), std::ios::binary | std::ios::trunc) << text;
}
void WriteDebugPicture(const char* name, const QImage& picture) {
  picture.save(QString::fromStdString(DebugFile(name).string()), "BMP");
}

// Hides the progress window however the rotation ends.
struct ProgressHidden {
  ~ProgressHidden() {
    try {
      HideProgress();
    } catch (...) {
    }
  }
};

// The images [first, end) of the stream turned by `angle`; the left foot's pass also
// writes the debug files of each image and shows its number.
void RotatePass(TAcqui& a, int first, int end, int32_t angle, bool leftPass) {
  const int columns = a.Plate.NbCapX;
  const int lines = a.Plate.NbCapY;
  const uint8_t threshold = SensorThreshold;
  std::vector<uint8_t> block(a.DimImage);
  if (leftPass) WriteDebugText(kLeftPassFile, "");
  for (int n = first; n < end; ++n) {
    if (a.Image(n).empty()) break;
    const std::span<uint8_t> image(a.Images.data() + std::size_t{a.DimImage} * n, a.DimImage);
    if (leftPass) {
      WriteDebugText(kInTextFile, RotationDumpText(image));
      const QImage grey = GreyPicture(image, columns, lines, threshold);
      WriteDebugPicture(kInPictureFile, grey);
      WriteDebugPicture(kOutPictureFile, RotatePicture(grey, angle));
    }
    RotateFootValues(image, block, columns, lines, angle, threshold);
    std::copy(block.begin(), block.end(), image.begin());
    SetProgressPosition(n);
    if (leftPass) SetProgressLabel(std::to_string(n));
    platform::sleepMs(kImagePauseMs);
  }
}

int32_t RotateFoot(int32_t id, int32_t leftAngle, int32_t rightAngle, bool save) {
  const ProgressHidden hidden;
  if (!DataModule || !CurrentAcqui) return kNoRecord;
  TAcqui& a = *CurrentAcqui;
  // Without the record there is nothing of this acquisition to turn or to store.
  if (LoadCurrentAcqui(id) < 0) return kNoRecord;
  // A grid larger than an image would read past it.
  const std::size_t grid = std::size_t{a.Plate.NbCapX} * a.Plate.NbCapY;
  if (grid == 0 || grid > a.DimImage) return kNoRecord;

  if (save) ShowProgress();
  ResetProgress(a.NbImages);
  SetProgressLabel(Translate(kLeftFootLabel));
  PumpMessages();
  platform::sleepMs(kStartPauseMs);

  const int half = a.NbImages / 2;
  if (leftAngle != 0) {
    if (save)
      RotatePass(a, 0, half, leftAngle, true);
    else
      RotatePass(a, a.NbImages, a.NbImages + 1, leftAngle, true);
  }
  SetProgressLabel(Translate(kRightFootLabel));
  if (rightAngle != 0) {
    if (save)
      RotatePass(a, half, a.NbImages, rightAngle, false);
    else
      RotatePass(a, a.NbImages + 1, a.NbImages + 2, rightAngle, false);
  }

  int32_t result = kNoRecord;
  if (save) {
    a.Normalize(NormMax);
    a.BuildMaxImages();
    result = a.AppendToDB(DataModule->TAcq);
  }
  a.CalcResults(CurrentMeasureSettings());
  return result;
}

}  // namespace
}  // namespace vardbox

VD_EXPORT int32_t VDRotateFoot(int32_t id, int32_t leftAngle, int32_t rightAngle, uint8_t save) {
  try {
    const vardbox::LibraryLock lock;
    return vardbox::RotateFoot(id, leftAngle, rightAngle, save != 0);
  } catch (...) {
    // The progress window was hidden on the way out.
    return vardbox::kNoRecord;
  }
}

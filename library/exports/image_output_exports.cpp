// One image of an acquisition rendered into a BMP or JPEG file or onto the clipboard,
// in print colours, through the outputs' own acquisition so that the display is untouched.
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QObject>
#include <QTemporaryFile>
#include <cmath>
#include <filesystem>
#include <string>

#include "acquisition/acquisition.h"
#include "acquisition/acquisition_type.h"
#include "acquisition/measure_list.h"
#include "drawing/palette.h"
#include "exports/drawing_export_support.h"
#include "exports/foot_image_number.h"
#include "exports/output_acquisition.h"
#include "exports/run_export.h"
#include "platform/file_mode.h"
#include "settings/display_options.h"
#include "settings/drawing_state.h"
#include "settings/library_state.h"
#include "vardbox.h"

namespace vardbox {
namespace {

// Display modes whose picture depends on the foot even outside a two-feet image.
constexpr uint8_t kModeDurationPressure = 5;
constexpr uint8_t kModeContactDuration = 6;

// The engine writes a fresh file beside the target, which then replaces the target:
// a write that failed leaves the earlier file whole and is told from one that worked.
class TFileReplacement {
 public:
  explicit TFileReplacement(const std::string& target) : target_(target) {
    const std::filesystem::path path(target);
    // The extension stays last, for the engine chooses BMP or JPEG by it.
    const std::filesystem::path pattern =
        path.parent_path() / (path.stem().string() + ".XXXXXX" + path.extension().string());
    scratch_.setFileTemplate(QString::fromStdString(pattern.string()));
    if (scratch_.open()) {
      scratch_.close();
      path_ = scratch_.fileName().toStdString();
    }
  }
  // False when no scratch file could be made beside the target.
  bool Ready() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  // Puts the written file in the target's place: false when nothing was written.
  bool Commit() {
    if (QFileInfo(QString::fromStdString(path_)).size() <= 0) return false;
    std::error_code ec;
    const bool fresh = !std::filesystem::exists(target_, ec);
    std::filesystem::rename(path_, target_, ec);
    // The scratch file was private; a new picture is the user's file like any other.
    if (!ec && fresh) platform::giveNewFileMode(target_);
    return !ec;
  }

 private:
  std::string target_;
  std::string path_;
  QTemporaryFile scratch_;  // removes itself when it was not committed
};

// Counts the clipboard's changes while it lives.
class TClipboardWatch {
 public:
  TClipboardWatch() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
    connection_ = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged,
                                   [this] { ++changes_; });
  }
  ~TClipboardWatch() { QObject::disconnect(connection_); }
  bool Changed() const { return changes_ > 0; }

 private:
  QMetaObject::Connection connection_;
  int changes_ = 0;
};

// Image n of a file or clipboard output: the engine's index and axis style by type;
// false for the types that draw nothing.
bool OutputView(TAcqType type, int32_t n, uint16_t& index, uint8_t& axes) {
  switch (type) {
    case TAcqType::Static:
      index = 0;
      axes = kAxesCross;
      return true;
    case TAcqType::TwoFeet:
    case TAcqType::Walkway:
      index = static_cast<uint16_t>(n - 1);
      axes = kAxesNone;
      return true;
    case TAcqType::Sequence:
    case TAcqType::Coupled:
      index = static_cast<uint16_t>(n - 1);
      axes = kAxesCross;
      return true;
    default:
      return false;
  }
}

enum class TOutcome { Refused, NothingToDraw, Drawn };

struct TOutputRequest {
  int32_t id;
  int32_t imageNo;
  uint8_t foot;
  uint8_t mode;
  TRect rect;
  const char* checkName;
  bool toFile;
  std::string fileName;  // the engine's file, for toFile
  bool printScale;
};

// Loads the request's acquisition into the outputs' object and draws its image with
// the output flags on, in print colours; everything is put back afterwards.
TOutcome RenderImage(const TOutputRequest& request) {
  TAcqui* loaded = nullptr;
  if (LoadOutputAcquisition(request.id, loaded) <= 0) return TOutcome::Refused;
  TAcqui& acqui = *loaded;
  int32_t n = request.imageNo & 0xFFFF;
  if (!acqui.CheckImageNumber(n, request.checkName)) return TOutcome::Refused;
  n = FootImageNumber(acqui, n, request.foot);
  if (request.toFile || request.mode == kModeDurationPressure ||
      request.mode == kModeContactDuration) {
    acqui.Foot = request.foot;
  }
  uint16_t index = 0;
  uint8_t axes = kAxesNone;
  if (!OutputView(acqui.TypeAcq, n, index, axes)) return TOutcome::NothingToDraw;

  Palette.SaveState();
  if (request.toFile && DisplayOptions.OptGreyFile != 0) Palette.SetGreyScale();
  Palette.ResetSpecialColors();
  const TRect savedRect = Drawing.DrawRect;
  Drawing.DrawRect = request.rect;
  if (request.toFile) {
    Drawing.DrawToFile = true;
    Drawing.DrawFileName = request.fileName;
    Drawing.DrawPrintScale = request.printScale;
  } else {
    Drawing.DrawToClipboard = true;
  }
  if (CurrentAcqui) acqui.LineHeight = std::nearbyint(CurrentAcqui->LineHeight * 100.0f) / 100.0f;
  try {
    acqui.Draw(nullptr, index, request.mode, axes, Drawing.DrawRect, &Mesures);
  } catch (...) {
  }
  Drawing.DrawRect = savedRect;
  Drawing.DrawToFile = false;
  Drawing.DrawToClipboard = false;
  Palette.RestoreState();
  return TOutcome::Drawn;
}

}  // namespace
}  // namespace vardbox

using namespace vardbox;

VD_EXPORT int32_t VDSaveToFile(int32_t id, int32_t imageNo, uint8_t foot, uint8_t mode,
                               int32_t left, int32_t top, int32_t right, int32_t bottom,
                               const char* fileName, uint8_t printScale) {
  return RunExport(kNotWritten, [&]() -> int32_t {
    if (fileName == nullptr) return kNotWritten;
    TFileReplacement file(fileName);
    const TOutputRequest request{
        id,   imageNo,     foot,           mode, {left, top, right, bottom}, "VDSaveToFile",
        true, file.Path(), printScale != 0};
    // Without a scratch file beside it, the target's folder cannot take a file either.
    if (!file.Ready()) return kNotWritten;
    switch (RenderImage(request)) {
      case TOutcome::Refused:
        return kNotWritten;
      case TOutcome::NothingToDraw:
        return kDrawn;
      case TOutcome::Drawn:
        return file.Commit() ? kDrawn : kNotWritten;
    }
    return kNotWritten;
  });
}

VD_EXPORT int32_t VDCopyToClipBoard(int32_t id, int32_t imageNo, uint8_t foot, uint8_t mode,
                                    int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return RunExport(kNotWritten, [&]() -> int32_t {
    TClipboardWatch clipboard;
    const TOutputRequest request{
        id, imageNo, foot, mode, {left, top, right, bottom}, "VDCopyToClip", false, {}, false};
    switch (RenderImage(request)) {
      case TOutcome::Refused:
        return kNotWritten;
      case TOutcome::NothingToDraw:
        return kDrawn;
      case TOutcome::Drawn:
        return clipboard.Changed() ? kDrawn : kNotWritten;
    }
    return kNotWritten;
  });
}

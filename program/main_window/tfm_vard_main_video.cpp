// "Exporter une vidéo": the images of the current slot, rendered one by one as the
// analysis views show them, written as an AVI file at the measurement's own pace; a
// two-feet measurement gives a file per foot.
#include <QProgressBar>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/avi_writer.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "exchange/export_files.h"
#include "measurements/measure_views.h"
#include "exchange/partner_programs.h"
#include "measurements/t_mesures.h"
#include "shell/tf_data.h"
#include "shell/tfm_compressor.h"
#include "shell/tfm_display.h"
#include "settings/tfm_options.h"
#include "main_window/main_window_views.h"
#include "main_window/tfm_vard_main.h"
#include "main_window/tfm_vard_main_acquisition.h"
#include "main_window/video_frames.h"
#include "shell/foot.h"
#include "vardbox.h"

namespace vard99 {

namespace {

constexpr const char* kVideoFilter = "Vidéo AVI (*.avi)";
constexpr const char* kVideoSuffix = "avi";
constexpr const char* kExporting = "Compression et enregistrement des vidéos en cours ... Patientez";
// [Video] Compress.
constexpr int kCompressNone = 0;
constexpr int kCompressOwnCodec = 4;
// The chosen name's extension, replaced by the foot's suffix for a two-feet measurement.
constexpr size_t kExtensionLength = 4;
// The writer counts rates in thousandths of a frame per second and quality in 1/10000.
constexpr uint32_t kRateScale = 1000;
constexpr int kQualityPerJpegPoint = 100;
constexpr uint8_t kVideoEdition = 2;

// The compression of the settings; nothing when the user cancels the compressor dialog.
// The program's own codec is Motion JPEG, always there, so the settings' dialog fallback
// for a missing codec is never needed.
std::optional<VideoCompression> ChosenCompression(Configuration& config, QWidget* parent) {
  const Settings* settings = CurrentSettings();
  const int code = settings != nullptr ? settings->Compress : kCompressOwnCodec;
  if (code == kCompressNone) return VideoCompression{platform::AviCodec::Uncompressed};
  if (code == kCompressOwnCodec) return VideoCompression{};
  TfmCompressor dialog(config, parent);
  return dialog.Choose(VideoCompression{});
}

// One file of the export and how its frames are drawn.
struct VideoFile {
  std::filesystem::path name;
  int32_t frames = 0;
  std::function<bool(int32_t)> render;
};

// Writes every file; they take their names only once all are complete. False with the
// reason in `error`, nothing left on disk.
bool WriteVideoFiles(const std::vector<VideoFile>& files, const platform::AviFormat& format,
                     QProgressBar& bar, std::string& error) {
  std::vector<std::unique_ptr<platform::AviWriter>> writers;
  for (const VideoFile& file : files) {
    auto writer = std::make_unique<platform::AviWriter>();
    bar.setValue(0);
    platform::AviWriter& w = *writer;
    const auto progress = [&] {
      bar.setValue(w.FrameCount());
      bar.window()->repaint();  // no event loop runs during the export: the whole window
    };
    if (!w.Start(file.name, format) || !AddRenderedFrames(w, file.frames, file.render, progress, error) ||
        !w.Finish()) {
      if (error.empty()) error = w.Error();
      return false;
    }
    writers.push_back(std::move(writer));
  }
  for (size_t i = 0; i < writers.size(); ++i) {
    if (writers[i]->Commit()) continue;
    error = writers[i]->Error();
    std::error_code ignored;
    for (size_t done = 0; done < i; ++done) std::filesystem::remove(files[done].name, ignored);
    return false;
  }
  return true;
}

}  // namespace

void TfmVardMain::popExportVideoClick() {
  if (data_ == nullptr || mesures_ == nullptr) return;
  SetAnimation(false);
  platform::FileQuestion question;
  question.folder = config_.DocumentsFolder.string();
  question.filter = kVideoFilter;
  question.defaultSuffix = kVideoSuffix;
  std::string chosen;
  if (!data_->SaveDial(question, chosen)) return;
  const std::optional<VideoCompression> compression = ChosenCompression(config_, this);
  if (!compression) return;

  const int current = mesures_->CurrentSlot;
  TMesureSlot& slot = mesures_->Slot(current);
  const int32_t shownImage = slot.CurrentImage;
  const QSize size = VideoFrameSize(VDSize(slot.AcqKey), slot.Kind);
  platform::AviFormat format;
  format.width = size.width();
  format.height = size.height();
  format.rate = uint32_t{slot.Frequency} * kRateScale;
  format.scale = kRateScale;
  format.codec = compression->codec;
  format.quality = compression->jpegQuality * kQualityPerJpegPoint;

  const auto imagesOf = [size](const TMesureSlot& s) {
    return [&s, size](int32_t frame) {
      // A static measurement is its own global image: the library takes only image 1.
      const int32_t image = s.Kind == MeasureKind::Static ? 1 : frame;
      return RenderImage(s.AcqKey, image, s.Foot, s.DisplayMode, size);
    };
  };
  std::vector<VideoFile> files;
  if (slot.Kind == MeasureKind::Dynamic) {
    // A file per foot, named after the chosen one; nothing under the chosen name itself.
    const std::string base = chosen.substr(0, chosen.size() - std::min(chosen.size(), kExtensionLength));
    const bool left = slot.Foot == kLeftFoot;
    const TMesureSlot& partner = mesures_->Slot(left ? current + 1 : current - 1);
    files.push_back({base + (left ? "_L.avi" : "_R.avi"), slot.ImageCount + 1, imagesOf(slot)});
    files.push_back({base + (left ? "_R.avi" : "_L.avi"), partner.ImageCount + 1, imagesOf(partner)});
  } else if (slot.Kind == MeasureKind::Coupled) {
    // The posture view draws every loaded posture slot at the sample.
    files.push_back({chosen, slot.ImageCount + 1, [this, current, &slot](int32_t sample) {
                       slot.CouplingIndex = sample;
                       slot.CurrentImage = mesures_->CouplingImageIndex(current);
                       return main_views::DrawPostureToFile(current);
                     }});
  } else {
    files.push_back({chosen, slot.ImageCount + 1, imagesOf(slot)});
  }

  auto* wait = new TfmDisplay(config_);  // frees itself when closed
  wait->ProgressBar()->setMaximum(slot.ImageCount + 1);
  wait->ProgressBar()->setValue(0);
  wait->Show(QString::fromUtf8(kExporting), true);
  std::string error;
  const bool written = WriteVideoFiles(files, format, *wait->ProgressBar(), error);
  std::error_code ignored;
  std::filesystem::remove(kHandOverBitmap, ignored);
  wait->close();
  // A coupled slot keeps the last sample, as the posture view leaves it.
  slot.CurrentImage = shownImage;
  if (!written) {
    platform::showMessage(error, {}, platform::PromptIcon::Error);
    return;
  }
  if (config_.EditionCode == kVideoEdition)
    WriteMeasurementIni(files.back().name.string(), true);
  platform::showMessage(kDone);
}

}  // namespace vard99

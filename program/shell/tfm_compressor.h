// TfmCompressor, "Compression vidéo": the choice of how the frames of an exported video
// are stored, no compression or Motion JPEG with its quality.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>

#include "platform/avi_writer.h"

namespace Ui {
class TfmCompressor;
}

namespace vard99 {

struct Configuration;

struct VideoCompression {
  platform::AviCodec codec = platform::AviCodec::MotionJpeg;
  int jpegQuality = 70;  // 1..100
};

class TfmCompressor : public QDialog {
  Q_OBJECT

 public:
  explicit TfmCompressor(Configuration& config, QWidget* parent = nullptr);
  ~TfmCompressor() override;

  // The choice, starting from `current`; nothing when cancelled. Tests answer it as an
  // input box: "0" for no compression, 1..100 for Motion JPEG of that quality.
  std::optional<VideoCompression> Choose(const VideoCompression& current);

 private:
  void Show(const VideoCompression& choice);
  VideoCompression Chosen() const;
  std::unique_ptr<Ui::TfmCompressor> ui_;
};

}  // namespace vard99

/*
 * Asks how video frames are to be stored and returns a codec with a quality, or nothing on cancel.
 * The controls themselves hold the choice while the dialog is open: one method writes a choice
 * into them and another reads it back. When a test responder is installed, an input box takes the
 * place of the modal loop.
 */
#include "shell/tfm_compressor.h"

#include "platform/prompt.h"
#include "shell/form_style.h"
#include "ui_tfm_compressor.h"

namespace vard99 {

namespace {
constexpr int kNoCompressionAnswer = 0;
}

TfmCompressor::TfmCompressor(Configuration& config, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfmCompressor>()) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  connect(ui_->rbMjpeg, &QRadioButton::toggled, ui_->seQuality, &QWidget::setEnabled);
  connect(ui_->btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui_->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  ApplyFormStyle(this, config);
  Show(VideoCompression{});
}

// Defined where the generated Ui class is complete, which the unique_ptr needs to delete it.
TfmCompressor::~TfmCompressor() = default;

void TfmCompressor::Show(const VideoCompression& choice) {
  const bool jpeg = choice.codec == platform::AviCodec::MotionJpeg;
  (jpeg ? ui_->rbMjpeg : ui_->rbNone)->setChecked(true);
  ui_->seQuality->setValue(choice.jpegQuality);
  // Set here as well, because toggled is emitted only when the radio button changes state.
  ui_->seQuality->setEnabled(jpeg);
}

VideoCompression TfmCompressor::Chosen() const {
  VideoCompression choice;
  choice.codec = ui_->rbMjpeg->isChecked() ? platform::AviCodec::MotionJpeg
                                           : platform::AviCodec::Uncompressed;
  choice.jpegQuality = ui_->seQuality->value();
  return choice;
}

std::optional<VideoCompression> TfmCompressor::Choose(const VideoCompression& current) {
  Show(current);
  if (platform::responderForTestsInstalled()) {
    const int asked = current.codec == platform::AviCodec::MotionJpeg ? current.jpegQuality
                                                                      : kNoCompressionAnswer;
    std::string value;
    if (!platform::inputBox(windowTitle().toStdString(), ui_->lblChoice->text().toStdString(),
                            std::to_string(asked), value))
      return std::nullopt;
    // Text that is not a whole number gives 0, so "abc" counts as no compression.
    const int answer = QString::fromStdString(value).trimmed().toInt();
    // The quality returned here is the default 70, not the one in `current`.
    if (answer == kNoCompressionAnswer) return VideoCompression{platform::AviCodec::Uncompressed};
    ui_->seQuality->setValue(answer);  // kept within 1..100
    return VideoCompression{platform::AviCodec::MotionJpeg, ui_->seQuality->value()};
  }
  if (exec() != QDialog::Accepted) return std::nullopt;
  return Chosen();
}

}  // namespace vard99

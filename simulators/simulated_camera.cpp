#include "simulators/simulated_camera.h"

#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "platform/avi_writer.h"

namespace vard99::simulators {

namespace {

// Frame n's colour: red and green steps for its units and tens; far enough apart that
// the compression does not move one onto another.
constexpr int kBase = 30, kStep = 22, kBlue = 128, kTolerance = 9;
constexpr int kQuality = 9000;

QRgb ColourOf(int n) { return qRgb(kBase + (n % 10) * kStep, kBase + (n / 10 % 10) * kStep, kBlue); }

}  // namespace

SimulatedCamera::SimulatedCamera() = default;
SimulatedCamera::~SimulatedCamera() {
  if (writer_) writer_->Abandon();
}

bool SimulatedCamera::Start(const std::filesystem::path& file) {
  auto writer = std::make_unique<platform::AviWriter>();
  platform::AviFormat format;
  format.width = kWidth;
  format.height = kHeight;
  format.rate = kFramesPerSecond;
  format.scale = 1;
  format.codec = platform::AviCodec::MotionJpeg;
  format.quality = kQuality;
  if (!writer->Start(file, format)) return false;
  writer_ = std::move(writer);
  frames_ = 0;
  return true;
}

bool SimulatedCamera::AddFrame() {
  if (!writer_ || !writer_->AddFrame(Picture(frames_))) return false;
  ++frames_;
  return true;
}

bool SimulatedCamera::Stop() {
  if (!writer_) return false;
  const bool done = writer_->Finish() && writer_->Commit();
  writer_.reset();
  return done;
}

QImage SimulatedCamera::Picture(int n) {
  QImage picture(kWidth, kHeight, QImage::Format_RGB32);
  picture.fill(ColourOf(n));
  // The number in a small corner, leaving the middle plain for the colour.
  QPainter painter(&picture);
  painter.setPen(Qt::white);
  painter.drawText(QRect(4, 4, 60, 20), Qt::AlignLeft, QString::number(n));
  return picture;
}

int SimulatedCamera::NumberOf(QRgb colour) {
  // Players may read the frames as video-range pictures, stretching every level: each
  // frame's colour is looked for both as written and as stretched.
  const auto stretched = [](int level) { return (level - 16) * 255.0 / 219.0; };
  int best = -1;
  double nearest = 3.0 * kTolerance;
  for (int n = 0; n < 100; ++n) {
    const QRgb c = ColourOf(n);
    for (bool stretch : {false, true}) {
      const double r = stretch ? stretched(qRed(c)) : qRed(c);
      const double g = stretch ? stretched(qGreen(c)) : qGreen(c);
      const double b = stretch ? stretched(qBlue(c)) : qBlue(c);
      const double d = std::abs(qRed(colour) - r) + std::abs(qGreen(colour) - g) + std::abs(qBlue(colour) - b);
      if (d <= nearest) {
        nearest = d;
        best = n;
      }
    }
  }
  return best;
}

}  // namespace vard99::simulators

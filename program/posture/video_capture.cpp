/*
 * Gives the video page one of two interchangeable sources, chosen by MakeVideoCapture. The real
 * one joins camera, microphone and recorder in a Qt capture session, which feeds both the preview
 * window's sink and the file. The simulated one runs from a timer whose tick adds a frame to the
 * file while recording and shows it in the window. A real camera must be selected before Preview
 * or Record, which otherwise return false; the simulated one needs no selection.
 */
#include "posture/video_capture.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QTimer>
#include <QUrl>
#include <filesystem>

#include "platform/ini.h"
#include "posture/video_window.h"
#include "shell/configuration.h"
#include "simulators/simulated_camera.h"

namespace vard99 {

namespace {

// The simulated camera films at 25 images a second.
constexpr int kSimulatedFrameMs = 40;

// The machine's cameras and microphones through Qt Multimedia.
class CameraCapture : public VideoCapture {
 public:
  CameraCapture() {
    for (const QCameraDevice& d : QMediaDevices::videoInputs()) cameras_.push_back(d);
    for (const QAudioDevice& d : QMediaDevices::audioInputs()) microphones_.push_back(d);
    recorder_.setQuality(QMediaRecorder::HighQuality);
    QMediaFormat format(QMediaFormat::AVI);
    format.setVideoCodec(QMediaFormat::VideoCodec::MotionJPEG);
    recorder_.setMediaFormat(format);
    session_.setRecorder(&recorder_);
    // The signal follows the recorder's change of state and not the call to Record, since record()
    // can return before writing has begun.
    connect(&recorder_, &QMediaRecorder::recorderStateChanged, this, [this](QMediaRecorder::RecorderState s) {
      if (s == QMediaRecorder::RecordingState) emit recordingStarted();
    });
  }
  QStringList VideoDevices() const override {
    QStringList names;
    for (const QCameraDevice& d : cameras_) names << d.description();
    return names;
  }
  QStringList AudioDevices() const override {
    QStringList names;
    for (const QAudioDevice& d : microphones_) names << d.description();
    return names;
  }
  // An index outside the list, such as the -1 InitialVideoDevice gives for no device, keeps the
  // present camera. Sound comes from the first microphone whichever camera is chosen.
  void SelectDevice(int index) override {
    if (index < 0 || index >= cameras_.size()) return;
    camera_ = std::make_unique<QCamera>(cameras_[index]);
    session_.setCamera(camera_.get());
    if (!microphones_.isEmpty()) {
      audio_ = std::make_unique<QAudioInput>(microphones_.front());
      session_.setAudioInput(audio_.get());
    }
  }
  bool Preview(VideoWindow* window) override {
    if (!camera_) return false;
    session_.setVideoSink(window->Sink());
    camera_->start();
    return true;
  }
  bool Record(const std::filesystem::path& file) override {
    if (!camera_) return false;
    recorder_.setOutputLocation(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    recorder_.record();
    return true;
  }
  void Stop() override {
    recorder_.stop();
    if (camera_) camera_->stop();
    session_.setVideoSink(nullptr);
  }
  bool Recording() const override { return recorder_.recorderState() == QMediaRecorder::RecordingState; }
  int64_t RecordedMs() const override { return recorder_.duration(); }

 private:
  QList<QCameraDevice> cameras_;
  QList<QAudioDevice> microphones_;
  QMediaCaptureSession session_;
  QMediaRecorder recorder_;
  std::unique_ptr<QCamera> camera_;
  std::unique_ptr<QAudioInput> audio_;
};

// The simulated camera: numbered frames of plain colours, written at its pace.
class SimulatedCapture : public VideoCapture {
 public:
  SimulatedCapture() {
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.setInterval(kSimulatedFrameMs);
  }
  QStringList VideoDevices() const override { return {QStringLiteral("Caméra simulée")}; }
  QStringList AudioDevices() const override { return {}; }
  void SelectDevice(int) override {}
  bool Preview(VideoWindow* window) override {
    window_ = window;
    timer_.start();
    return true;
  }
  bool Record(const std::filesystem::path& file) override {
    if (!camera_.Start(file)) return false;
    // Without a preview this start is what makes the frames come; with one running it begins a new
    // 40 ms interval.
    timer_.start();
    emit recordingStarted();
    return true;
  }
  void Stop() override {
    timer_.stop();
    if (camera_.Recording()) camera_.Stop();
    window_ = nullptr;
  }
  bool Recording() const override { return camera_.Recording(); }
  // Time is counted in frames and not by a clock: 25 frames give 1000 ms. The count is widened to
  // 64 bits before the product.
  int64_t RecordedMs() const override { return int64_t{camera_.FrameCount()} * kSimulatedFrameMs; }

 private:
  // The frame is added before the picture is fetched, so the window shows the count that includes
  // it. During a mere preview nothing is added.
  void Tick() {
    if (camera_.Recording()) camera_.AddFrame();
    if (window_ != nullptr) window_->SetFrame(camera_.Picture(camera_.FrameCount()));
  }

  simulators::SimulatedCamera camera_;
  QTimer timer_;
  VideoWindow* window_ = nullptr;
};

}  // namespace

// Only an existing settings file holding exactly "simulated" selects the simulated camera; a
// missing file or another value gives the machine's cameras.
std::unique_ptr<VideoCapture> MakeVideoCapture(const Configuration& config) {
  const std::filesystem::path settings = config.ProgramSettings();
  if (std::filesystem::exists(settings) &&
      platform::IniFile(settings).readString("Video", "Camera") == "simulated")
    return std::make_unique<SimulatedCapture>();
  return std::make_unique<CameraCapture>();
}

// An unnamed first device followed by a named one gives 1, two named devices give 0, and a single
// unnamed device still gives 0.
int InitialVideoDevice(const QStringList& devices) {
  if (devices.isEmpty()) return -1;
  return devices.size() >= 2 && devices.front().isEmpty() ? 1 : 0;
}

}  // namespace vard99

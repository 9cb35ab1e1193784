// Where the video page records from: a camera with its live picture, written as a Motion
// JPEG AVI file. The cameras of the machine through Qt Multimedia, or the simulated
// camera that [Video] Camera=simulated of the settings file chooses.
#pragma once

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace vard99 {

struct Configuration;
class VideoWindow;

class VideoCapture : public QObject {
  Q_OBJECT

 public:
  // The video and audio input devices, in their enumeration order.
  virtual QStringList VideoDevices() const = 0;
  virtual QStringList AudioDevices() const = 0;
  virtual void SelectDevice(int index) = 0;
  // The camera's picture goes to the window until Stop.
  virtual bool Preview(VideoWindow* window) = 0;
  // Writing `file` starts; recordingStarted follows once the recorder writes.
  virtual bool Record(const std::filesystem::path& file) = 0;
  // Preview and recording end; the file is complete.
  virtual void Stop() = 0;
  virtual bool Recording() const = 0;
  // The time recorded so far, ms.
  virtual int64_t RecordedMs() const = 0;

 signals:
  void recordingStarted();
};

// The capture the settings file chooses.
std::unique_ptr<VideoCapture> MakeVideoCapture(const Configuration& config);

// The device chosen at creation: the second when there are several and the first has no
// name, else the first; -1 without any.
int InitialVideoDevice(const QStringList& devices);

}  // namespace vard99

// The two alarm sounds of the live posture windows: "AlarmAnt.wav" for the
// antero-posterior direction and "AlarmLat.wav" for the lateral one, from the home folder.
#pragma once

#include <QObject>
#include <functional>

class QSoundEffect;

namespace vardbox {

inline constexpr const char* kAlarmAntFile = "AlarmAnt.wav";
inline constexpr const char* kAlarmLatFile = "AlarmLat.wav";

class TAlarmSounds : public QObject {
 public:
  explicit TAlarmSounds(QObject* parent = nullptr);

  // Opens both files: false when either is missing. `failed` is called when a sound
  // later turns out not to load (a file that is no wave, no audio output).
  bool Open(std::function<void()> failed);
  void PlayAnt();
  void PlayLat();

 private:
  QSoundEffect* Make(const char* file, bool& found);

  QSoundEffect* ant_ = nullptr;
  QSoundEffect* lat_ = nullptr;
  std::function<void()> failed_;
};

}  // namespace vardbox

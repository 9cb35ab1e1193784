/*
 * Loads the two alarm sounds as children of this object, which therefore frees them, and plays
 * each on request if its file was found.
 */
#include "forms/alarm_sounds.h"

#include <QSoundEffect>
#include <QUrl>

#include "forms/posture_window_links.h"

namespace vardbox {

TAlarmSounds::TAlarmSounds(QObject* parent) : QObject(parent) {}

QSoundEffect* TAlarmSounds::Make(const char* file, bool& found) {
  const std::filesystem::path path = HomeSoundFile(file);
  found = !path.empty();
  if (!found) return nullptr;
  auto* sound = new QSoundEffect(this);
  // Connected before the source is set, so an error raised while loading is not missed.
  connect(sound, &QSoundEffect::statusChanged, this, [this, sound] {
    if (sound->status() == QSoundEffect::Error && failed_) failed_();
  });
  sound->setSource(QUrl::fromLocalFile(QString::fromStdString(path.string())));
  return sound;
}

bool TAlarmSounds::Open(std::function<void()> failed) {
  failed_ = std::move(failed);
  bool antFound = false;
  bool latFound = false;
  // Both are tried before the result is given, so one missing file leaves the other playable.
  ant_ = Make(kAlarmAntFile, antFound);
  lat_ = Make(kAlarmLatFile, latFound);
  return antFound && latFound;
}

void TAlarmSounds::PlayAnt() {
  if (ant_ != nullptr) ant_->play();
}

void TAlarmSounds::PlayLat() {
  if (lat_ != nullptr) lat_->play();
}

}  // namespace vardbox

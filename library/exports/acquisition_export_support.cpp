/*
 * Helpers around a recording: a sound, a wait that keeps handling messages, a digit reader and two
 * guards whose destructors reset shared settings, on early returns as well.
 */
#include "exports/acquisition_export_support.h"

#include <QApplication>

#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/message_pump.h"
#include "platform/clock.h"

namespace vardbox {

namespace {
constexpr uint32_t kPausePollMs = 1;
}  // namespace

void Beep() {
  // Without an application object, or with one that has no widgets, the cast gives null and no
  // sound is made.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) QApplication::beep();
}

void PumpWhilePaused() {
  // Both flags are read again after each pump, since a handled message may change them.
  while (Paused && !Idle) {
    PumpMessages();
    platform::sleepMs(kPausePollMs);
  }
}

uint8_t SituationNumber(const std::string& situation) {
  // "S2" gives 2, while "2" and "SA" give 0.
  if (situation.size() < 2 || situation[1] < '0' || situation[1] > '9') return 0;
  return static_cast<uint8_t>(situation[1] - '0');
}

TIdleOnExit::~TIdleOnExit() {
  Idle = true;
}

TSavedRecordingOptions::TSavedRecordingOptions()
    : gaitLine_(DisplayOptions.OptGaitLine),
      maxLine_(DisplayOptions.OptMaxLine),
      distribution_(DisplayOptions.OptDistribution),
      maxTrace_(DisplayOptions.OptMaxTrace),
      copTrace_(DisplayOptions.OptCopTrace),
      positioner_(Positioner) {}

TSavedRecordingOptions::~TSavedRecordingOptions() {
  DisplayOptions.OptGaitLine = gaitLine_;
  DisplayOptions.OptMaxLine = maxLine_;
  DisplayOptions.OptDistribution = distribution_;
  DisplayOptions.OptMaxTrace = maxTrace_;
  DisplayOptions.OptCopTrace = copTrace_;
  Positioner = positioner_;
}

}  // namespace vardbox

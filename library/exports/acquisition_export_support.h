// What the acquisition exports share: their result codes, the sound and the pause
// around a recording, the guards that every exit of a recording passes, and the
// reading of a situation text.
#pragma once

#include <cstdint>
#include <string>

#include "settings/display_options.h"

namespace vardbox {

// Result codes of the acquisition exports.
constexpr int32_t kAcqFailed = -1;           // dialog refused, or nothing could be stored
constexpr int32_t kAcqNoWindow = -2;         // VDInitDraw has given no drawing window
constexpr int32_t kAcqBusyOrCancelled = -3;  // a recording runs, or the host cancelled
constexpr int32_t kAcqNothingRecorded = -5;  // the recording gave nothing
constexpr int32_t kAcqPlateFailed = -6;      // the pressure plate could not be (re)started

// The situation of a trial recording, which is shown but never stored.
inline constexpr const char* kTestSituation = "TEST";

// The system's default sound, when the host runs a widget application.
void Beep();

// While the host holds the recording paused (and does not cancel it), only its
// messages are handled.
void PumpWhilePaused();

// The situation's number: the digit of its second character; 0 when it has none.
uint8_t SituationNumber(const std::string& situation);

// Sets Idle when it goes: every exit of a recording leaves the library idle.
class TIdleOnExit {
 public:
  TIdleOnExit() = default;
  ~TIdleOnExit();
  TIdleOnExit(const TIdleOnExit&) = delete;
  TIdleOnExit& operator=(const TIdleOnExit&) = delete;
};

// The display options and positioner a recording changes, put back when it goes.
class TSavedRecordingOptions {
 public:
  TSavedRecordingOptions();
  ~TSavedRecordingOptions();
  TSavedRecordingOptions(const TSavedRecordingOptions&) = delete;
  TSavedRecordingOptions& operator=(const TSavedRecordingOptions&) = delete;

 private:
  uint8_t gaitLine_, maxLine_, distribution_, maxTrace_, copTrace_;
  int32_t positioner_;
};

}  // namespace vardbox

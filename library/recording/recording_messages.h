// What the user is told when a reading thread of a coupled or stabilometry recording
// fails to start or to stop.
#pragma once

#include <cstdint>
#include <string>

namespace vardbox {

enum class TThreadRecording { kCoupled, kStabilometry };
enum class TThreadStep { kStart, kStop };

// The message of the thread's result `code`.
std::string ReadingThreadMessage(TThreadRecording recording, TThreadStep step, int32_t code);

}  // namespace vardbox

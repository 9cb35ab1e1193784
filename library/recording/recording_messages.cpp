/*
 * Turns the result code of a reading thread into the French text shown to the user. The code picks
 * the case, then the kind of recording or the step chooses between two texts. A code other than
 * the four named ones ends as an unexpected error.
 */
#include "recording/recording_messages.h"

#include "plates/posture_thread.h"

namespace vardbox {

namespace {

// The frames of the posture plate came damaged: what the user can do about it.
constexpr const char* kDataError =
    "Flux de la plate-forme posturale endommagé : vérifiez le câble et recommencez la mesure";
constexpr const char* kBadParams = "Erreur Paramètres incorrects";
constexpr const char* kPostureStartError = "Erreur init plate POSTURO 1";
constexpr const char* kPostureStopError = "Erreur init plate POSTURO 2";
constexpr const char* kPressurePlateError = "Erreur init plate TALO";
constexpr const char* kUnexpected = "Erreur inattendue";
constexpr const char* kUnexpectedWithCode = "Erreur inattendue: ";

}  // namespace

std::string ReadingThreadMessage(TThreadRecording recording, TThreadStep step, int32_t code) {
  const bool coupled = recording == TThreadRecording::kCoupled;
  const bool start = step == TThreadStep::kStart;
  switch (code) {
    case kReadUndecodable:
      // Only a stabilometry start gives the general text; a coupled start gives kDataError, as
      // both stops do.
      return coupled || !start ? kDataError : kUnexpected;
    case kReadBadParams:
      return kBadParams;
    case kReadFailed:
      return start ? kPostureStartError : kPostureStopError;
    case kReadNotStarted:
      return coupled ? kPressurePlateError : kUnexpected;
    default:
      // Only a coupled recording shows the number: -2 gives "Erreur inattendue: -2" there and the
      // bare text in stabilometry.
      return coupled ? kUnexpectedWithCode + std::to_string(code) : kUnexpected;
  }
}

}  // namespace vardbox

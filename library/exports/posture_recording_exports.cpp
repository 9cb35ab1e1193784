// The recordings with the posture plate: the coupled recording of both plates, and
// stabilometry on the posture plate alone, stored as a posture record only.
#include <cmath>
#include <string>

#include "exports/acquisition_export_support.h"
#include "exports/run_export.h"
#include "plates/connected_plate.h"
#include "plates/coupling_thread.h"
#include "settings/data_module.h"
#include "exports/drawing_export_support.h"
#include "settings/library_state.h"
#include "settings/message_pump.h"
#include "forms/param_dialog_shared.h"
#include "plates/posture_thread.h"
#include "acquisition/acquisition.h"
#include "platform/clock.h"
#include "vardbox.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

namespace {

constexpr uint32_t kWaitPollMs = 1;

// A null pointer from the host becomes an empty string here, because building a std::string from
// null is undefined.
std::string TextOf(const char* text) {
  return text != nullptr ? text : "";
}

// The header fields that the posture record keeps.
void SetPostureHeader(TAcqui& acqui, int32_t frequency, const std::string& codeType,
                      uint8_t typePatient, uint16_t pointure, uint16_t taille) {
  acqui.TypePatient = typePatient;
  acqui.Pointure = pointure;
  acqui.Taille = taille;
  acqui.Frequence = frequency;
  acqui.CodeType = codeType;
}

// Sets up the coupling thread and the header of the current acquisition, then leaves the recording
// itself to VDCreate, whose result goes back to the host unchanged.
int32_t CreateCouplage(int32_t duration, int32_t frequency, const std::string& codeType,
                       const std::string& situation, uint8_t typePatient, uint16_t pointure,
                       uint16_t taille, float weight, bool withoutPressurePlate) {
  // A recording that runs keeps its thread's timing and its header.
  if (!Idle) return kAcqBusyOrCancelled;
  if (!CouplingThread || !CurrentAcqui) return kAcqFailed;
  CouplingThread->DurationMs = duration;
  CouplingThread->Frequency = frequency;
  CouplingThread->UsePressurePlate = !withoutPressurePlate;
  TAcqui& acqui = *CurrentAcqui;
  // The test situation has no number looked up, so SituationNo keeps its earlier value, while the
  // text is stored below in both cases.
  if (situation != kTestSituation) acqui.SituationNo = SituationNumber(situation);
  SetPostureHeader(acqui, frequency, codeType, typePatient, pointure, taille);
  acqui.Situation = situation;
  uint16_t unused = 0;
  return VDCreate(CodeOf(TAcqType::Coupled), weight, &unused, false, false);
}

// Waits for the host to validate, records on the posture thread and appends one posture row. Each
// refusal before the wait returns its own code and leaves thread and header as they were.
int32_t CreateBrenx(int32_t duration, int32_t frequency, const std::string& codeType,
                    const std::string& situation, uint8_t typePatient, uint16_t pointure,
                    uint16_t taille) {
  if (!Idle) return kAcqBusyOrCancelled;
  // Outside posture mode the library has no posture thread to record with.
  if (!PostureThread || !DataModule || !CurrentAcqui) return kAcqFailed;
  if (NoDrawWindow()) return kAcqNoWindow;
  TAcqPosturo& thread = *PostureThread;
  thread.DurationMs = duration;
  thread.Frequency = frequency;
  TAcqui& acqui = *CurrentAcqui;
  const bool trial = situation == kTestSituation;
  // Unlike in CreateCouplage, a trial leaves both the number and the text of the situation
  // untouched.
  if (!trial) {
    acqui.SituationNo = SituationNumber(situation);
    acqui.Situation = situation;
  }
  SetPostureHeader(acqui, frequency, codeType, typePatient, pointure, taille);

  // Declared before Idle goes false, so its destructor runs on every way out from here, an
  // exception included.
  const TIdleOnExit idle;
  Idle = false;
  Validated = false;
  Paused = false;
  // The loop body sets neither flag itself. Validated leads on to the recording; Idle without
  // Validated ends as kAcqBusyOrCancelled. If both are set, Validated wins.
  while (!Idle && !Validated) {
    PumpWhilePaused();
    PumpMessages();
    platform::sleepMs(kWaitPollMs);
  }
  Idle = true;
  if (!Validated) return kAcqBusyOrCancelled;

  Beep();
  // The image count is milliseconds times rate: 30000 ms at 40 per second gives 1200. It is
  // rounded, not truncated, since 0.001 has no exact binary value and a product just below a whole
  // number would lose an image.
  acqui.ReadPlatForm(ConnectedPlate, TAcqType::Stabilometry,
                     SaturatedCount(std::llround(duration * 0.001 * frequency)),
                     SaturatedCount(frequency), duration);
  // A trial is recorded in full but stops here, before its samples are taken over or a row is
  // written, and returns the same code as an empty recording.
  if (!acqui.Loaded || trial) return kAcqNothingRecorded;
  // One copy of the thread's timing serves both the samples and the stored row, so the two agree.
  const TThreadTiming timing{thread.Frequency, thread.DurationMs};
  acqui.TakePosturoSamples({timing.Frequency, timing.DurationMs, thread.Pairs, thread.FramesDone});
  const int32_t key = acqui.AppendPosturoRecord(DataModule->TPosturo, timing);
  Beep();
  return key;
}

}  // namespace
}  // namespace vardbox

using namespace vardbox;

VD_EXPORT int32_t VDCreateCouplage(int32_t duration, int32_t frequency, const char* codeType,
                                   const char* situation, uint8_t typePatient, uint16_t pointure,
                                   uint16_t taille, float weight, bool withoutPressurePlate) {
  return RunExport(kAcqFailed, [&]() -> int32_t {
    return CreateCouplage(duration, frequency, TextOf(codeType), TextOf(situation), typePatient,
                          pointure, taille, weight, withoutPressurePlate);
  });
}

VD_EXPORT int32_t VDCreateBrenx(int32_t duration, int32_t frequency, const char* codeType,
                                const char* situation, uint8_t typePatient, uint16_t pointure,
                                uint16_t taille) {
  return RunExport(kAcqFailed, [&]() -> int32_t {
    return CreateBrenx(duration, frequency, TextOf(codeType), TextOf(situation), typePatient,
                       pointure, taille);
  });
}

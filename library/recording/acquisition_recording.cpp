// Recording new acquisitions from the plates: the preparation every type shares and
// the single images of the live preview and of a static acquisition.
#include "recording/acquisition_recording.h"

#include "acquisition/acquisition.h"
#include "plates/plate_family.h"
#include "plates/simulated_recording.h"
#include "platform/prompt.h"
#include "recording/recording_support.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"

namespace vardbox {

namespace {

constexpr const char* kUnknownError = "TAcqui.ReadPlatForm : unknown error";

}  // namespace

void RecordSingleImage(TAcqui& a, TPlate& plate, int scans) {
  a.Images.assign(a.DimImage, 0);
  plate.Stop();
  plate.ReadImage(a.Images.data(), scans);
  NormalizeRecording(a);
  a.Loaded = true;
}

void TAcqui::ReadPlatForm(TPlate& plate, TAcqType type, uint16_t imageCount, uint16_t frequency,
                          int32_t durationMs) {
  Loaded = false;
  IdAcq = -1;
  Plate = plate;
  DimImage = plate.SensorCount;
  NbImages = imageCount;
  Frequence = frequency;
  TypeAcq = type;
  ImagePeriodMs = frequency < 1 ? 0.0f : 1000.0f / frequency;
  Images.clear();
  ShowSimulatedRecording(plate, type == TAcqType::TwoFeet ? SimulatedRecording::kTwoFeetSteps
                                                          : SimulatedRecording::kStanding);
  try {
    switch (type) {
      case TAcqType::Static:
        RecordSingleImage(*this, plate, IsNativeUsb(plate.Model) ? 1 : StaticNbScan);
        break;
      case TAcqType::TwoFeet:
        RecordTwoFeetDynamic(*this, plate, durationMs);
        break;
      case TAcqType::Sequence:
        RecordTimedSequence(*this, plate, durationMs);
        break;
      case TAcqType::SingleImage:
        RecordSingleImage(*this, plate, 1);
        break;
      case TAcqType::Coupled:
        RecordCoupled(*this, frequency);
        break;
      case TAcqType::Stabilometry:
        RecordStabilometry(*this, frequency);
        break;
      default:
        break;  // the walkway records through its own routine
    }
  } catch (...) {
    // The recording ends here.
    EndRecordingDisplay();
    Idle = true;
    platform::showMessage(kUnknownError, {}, platform::PromptIcon::Error);
  }
}

}  // namespace vardbox

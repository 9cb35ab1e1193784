// Recording new acquisitions from the plates: the preparation every type shares and
// the single images of the live preview and of a static acquisition.
#include "recording/acquisition_recording.h"

#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "acquisition/acquisition.h"
#include "recording/recording_support.h"
#include "platform/prompt.h"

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

void TAcqui::ReadPlatForm(TPlate& plate, uint8_t type, uint16_t imageCount, uint16_t frequency,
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
  try {
    switch (type) {
      case 0:
        RecordSingleImage(*this, plate, ReadsBackToBack(plate.Model) ? 1 : StaticNbScan);
        break;
      case 1:
        RecordTwoFeetDynamic(*this, plate, durationMs);
        break;
      case 2:
        RecordTimedSequence(*this, plate, durationMs);
        break;
      case 3:
        RecordSingleImage(*this, plate, 1);
        break;
      case 4:
        RecordCoupled(*this, frequency);
        break;
      case 6:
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

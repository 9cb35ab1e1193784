// The posture plate's commands, its calibration and offsets, and its start-up check.
#include <cmath>
#include <string_view>

#include "settings/box_log.h"
#include "plates/posture/hex_number.h"
#include "settings/library_settings.h"
#include "settings/message_pump.h"
#include "plates/posture/posture_plate.h"
#include "platform/clock.h"
#include "platform/ini.h"

namespace vardbox {

namespace {

constexpr int32_t kIdentLength = 35;     // bytes of the identification reply
constexpr int32_t kConverterLength = 3;  // bytes of the converter test reply
constexpr int32_t kResetWaitMs = 3500;   // the plate restarts before it answers
constexpr std::size_t kResetReplyLength = 9;
constexpr int32_t kIdentRetryWaitMs = 2000;  // kind 1: after a reset, before asking again
constexpr int kResetPumpSleepMs = 10;
// Calibration text: three 6-digit numbers and the date, two digits each of day, month, year.
constexpr std::size_t kCalibrationLength = 24;
constexpr int kCalibrationPairs = 12;            // kind 1 reads it two digits at a time
constexpr double kCalibrationUnit = 0.002;       // raw units per kilogram of one count
constexpr double kIniCoefficientScale = 1000.0;  // the settings keep coefficients x 1000
constexpr int32_t kOffsetLimitUsb = 20000;       // above it something is on the kind 2 plate
constexpr int32_t kOffsetLimitSerial = 10000;

// Characters `first` to `last` (counted from 1) of a reply.
std::string_view Chars(const std::array<char, kPostureBufferSize>& reply, std::size_t first,
                       std::size_t last) {
  // Both ends are included: 29 to 31 covers indexes 28 to 30. The view points into the reply
  // buffer itself, so it must be used or copied before the next Transact clears that buffer.
  return std::string_view(reply.data() + first - 1, last - first + 1);
}

const char* CoefficientKey(int k) {
  static constexpr const char* kKeys[] = {"CCalibration0", "CCalibration1", "CCalibration2"};
  return kKeys[k];
}
const char* OffsetKey(int k) {
  static constexpr const char* kKeys[] = {"Offset0", "Offset1", "Offset2"};
  return kKeys[k];
}

}  // namespace

int32_t TPlatePosturo::ReadIdent() {
  SetCommand("ST\r");
  Expected = kIdentLength;
  if (const int32_t status = Transact(); status != kPostureOk) return status;
  // Silence also ends Transact's wait, so an accepted reply can still be too short to hold the
  // field checked below.
  if (Received < kIdentLength) return kPostureNoReply;
  return HexNumber(Chars(Reply, 29, 31)) ? kPostureOk : kPostureBadReply;
}

int32_t TPlatePosturo::TestConverter() {
  SetCommand("TE\r");
  Expected = kConverterLength;
  if (const int32_t status = Transact(); status != kPostureOk) return status;
  return ReplyText().find("22") != std::string::npos ? kPostureOk : kPostureBadReply;
}

// Goes round Transact, whose wait ends after at most 350 ms of silence and which would then send
// the command again while the plate restarts.
int32_t TPlatePosturo::Reset() {
  if (!IsOpen) return kPosturePortClosed;
  SetupPort(kPortModeImmediate);
  static constexpr uint8_t kReset[] = {'R', 'E', '\r'};
  Port.write(kReset);
  // The host's windows stay alive while the plate restarts.
  const uint32_t start = platform::tickCount();
  while (platform::tickCount() - start < static_cast<uint32_t>(kResetWaitMs)) {
    PumpMessages();
    platform::sleepMs(kResetPumpSleepMs);
  }
  uint8_t reply[kResetReplyLength + 1] = {};
  const int n = Port.read({reply, kResetReplyLength});
  if (n <= 0) return kPostureNoReply;
  const std::string text(reinterpret_cast<const char*>(reply));
  if (text.find("BUSY") == std::string::npos || text.find("OK") == std::string::npos) {
    return kPostureBadReply;
  }
  SetupPort(kPortModeWaiting);
  return kPostureOk;
}

int32_t TPlatePosturo::Halt() {
  SetCommand("HA\r");
  Expected = kPostureFrameLength;
  const int32_t status = Transact();
  Purge();
  // Only a closed port is reported; a missing or BADCOM reply still counts as success, so Init can
  // send HA without knowing the plate's state.
  return status == kPosturePortClosed ? status : kPostureOk;
}

int32_t TPlatePosturo::ReadChannels(std::array<int32_t, 3>& values) {
  if (!Enabled) return kPostureNotEnabled;
  if (!IsOpen && !Open()) return kPosturePortClosed;
  SetCommand("AU\r");
  Expected = kPostureFrameLength;
  if (const int32_t status = Transact(); status != kPostureOk) return status;
  std::array<int32_t, 3> read{};
  for (std::size_t k = 0; k < 3; ++k) {
    // k = 0, 1 and 2 take characters 1-4, 5-8 and 9-12. A short reply leaves zero bytes there,
    // which HexNumber refuses.
    const auto value = HexNumber(Chars(Reply, 1 + 4 * k, 4 + 4 * k));
    if (!value) return kPostureBadReply;
    read[k] = *value;
  }
  // Assigned only once all three fields are read, so a failure leaves the caller's values as they
  // were; MeasureOffsets relies on this.
  values = read;
  return kPostureOk;
}

// Builds the calibration text two digits at a time: requests for addresses 0 to B append their
// pairs in order, which gives 24 characters. One failed request ends the whole reading.
int32_t TPlatePosturo::ReadCoefficientsKind1(std::string& calibration) {
  static constexpr char kDigits[] = "0123456789AB";
  for (int i = 0; i < kCalibrationPairs; ++i) {
    // The address digit, a carriage return and a zero byte: seven bytes.
    const char command[] = {'L', 'E', '0', '0', kDigits[i], '\r', '\0'};
    SetCommand(command, sizeof command);
    Expected = kPostureFrameLength;
    if (const int32_t status = Transact(); status != kPostureOk) return status;
    const std::string_view pair = Chars(Reply, 14, 15);
    if (ReplyText().rfind("OK", 0) != 0 || !HexNumber(pair)) return kPostureBadReply;
    calibration.append(pair);
  }
  return kPostureOk;
}

int32_t TPlatePosturo::ReadCoefficientsKind2(std::string& calibration) {
  SetCommand("LE000012\r");
  Expected = kPostureFrameLength;
  if (const int32_t status = Transact(); status != kPostureOk) return status;
  // Copied without a check of its digits; ReadCoefficients refuses the text if any of the first 18
  // characters is not hexadecimal.
  calibration = Chars(Reply, 1, kCalibrationLength);
  return kPostureOk;
}

int32_t TPlatePosturo::ReadCoefficients() {
  if (!Enabled) return kPostureNotEnabled;
  if (!IsOpen) return kPosturePortClosed;
  std::string calibration;
  const int32_t status = TypePlate == kPostureKindSerial ? ReadCoefficientsKind1(calibration)
                                                         : ReadCoefficientsKind2(calibration);
  if (status != kPostureOk) return status;
  std::array<float, 3> read{};
  for (std::size_t k = 0; k < 3; ++k) {
    const auto number = HexNumber(std::string_view(calibration).substr(6 * k, 6));
    if (!number) return kPostureBadReply;
    // For example, 00015E is 350 counts, which gives 0.7 raw units per kilogram.
    read[k] = static_cast<float>(*number * kCalibrationUnit);
  }
  Coefficients = read;
  SaveCoefficients();
  return kPostureOk;
}

void TPlatePosturo::LoadCoefficientsFromIni() {
  const platform::IniFile ini(SettingsFilePath());
  for (int k = 0; k < 3; ++k) {
    // A missing key reads as 1000, a coefficient of 1.0.
    Coefficients[k] = static_cast<float>(ini.readInteger(kPostureSection, CoefficientKey(k), 1000) /
                                         kIniCoefficientScale);
  }
}

void TPlatePosturo::SaveCoefficients() {
  platform::IniFile ini(SettingsFilePath());
  for (int k = 0; k < 3; ++k) {
    // Rounding matters: 0.7 as a float is slightly less than 0.7, and cutting 699.99999 short
    // would save 699 instead of 700.
    ini.writeInteger(kPostureSection, CoefficientKey(k),
                     static_cast<int>(std::nearbyint(Coefficients[k] * kIniCoefficientScale)));
  }
}

int32_t TPlatePosturo::MeasureOffsets() {
  if (!Enabled) return kPostureNotEnabled;
  if (!IsOpen) return kPosturePortClosed;
  // Cleared first because ReadChannels leaves its argument alone on failure; a failed read
  // therefore leaves zeros, and these are what is saved below.
  Offsets = {};
  int32_t result = ReadChannels(Offsets);
  const int32_t limit = TypePlate == kPostureKindUsb ? kOffsetLimitUsb : kOffsetLimitSerial;
  if (result == kPostureOk) {
    for (const int32_t offset : Offsets) {
      // On a kind 2 plate 20000 still passes and 20001 gives 2. The loaded values are kept and
      // saved all the same.
      if (offset > limit) result = kPostureLoaded;
    }
  }
  platform::IniFile ini(SettingsFilePath());
  for (int k = 0; k < 3; ++k) ini.writeInteger(kPostureSection, OffsetKey(k), Offsets[k]);
  return result;
}

// Runs in a fixed order: port, plate test and identification, coefficients, then offsets. A step
// that still fails after its retries returns its code, and the later steps are left undone.
int32_t TPlatePosturo::Init(bool offsetsFromSettings) {
  SystemDebugOutput("Init plate posturo");
  if (!Enabled) {
    SystemDebugOutput("Port non detecte");
    return kPostureNotEnabled;
  }
  if (!IsOpen && (!Open() || !SetupPort(kPortModeWaiting))) return kPosturePortClosed;
  Purge();

  int32_t result;
  if (TypePlate == kPostureKindUsb) {
    SystemDebugOutput("Test Adc");
    result = TestConverter();
    if (result != kPostureOk) {
      Halt();
      result = TestConverter();
      if (result != kPostureOk) {
        SystemDebugOutput("Reset");
        // The reset does not rescue this call: its outcome is ignored and the failed test's code
        // is returned, so the caller has to run Init again.
        Reset();
        return result;
      }
    }
    SystemDebugOutput("Read soft infos-version USB");
    result = ReadIdent();
  } else {
    SystemDebugOutput("Read soft infos-version serie");
    Halt();
    Purge();
    result = ReadIdent();
    if (result != kPostureOk) {
      // Unlike kind 2, this kind is asked again after the reset, and the second answer decides the
      // result.
      Reset();
      platform::sleepMs(kIdentRetryWaitMs);
      result = ReadIdent();
    }
  }
  if (result != kPostureOk) return result;

  // Either flag is enough, so the settings are used only when both are off. Reading from the plate
  // also rewrites the coefficients in the settings.
  if (LectureCoeff || ProPlate) {
    SystemDebugOutput("Read EEprom");
    result = ReadCoefficients();
    if (result != kPostureOk) return result;
  } else {
    LoadCoefficientsFromIni();
  }

  SystemDebugOutput("Read offset values");
  if (offsetsFromSettings) {
    const platform::IniFile ini(SettingsFilePath());
    // A missing key gives 0, and the load limit is not checked on this path.
    for (int k = 0; k < 3; ++k) Offsets[k] = ini.readInteger(kPostureSection, OffsetKey(k), 0);
    return kPostureOk;
  }
  return MeasureOffsets();
}

}  // namespace vardbox

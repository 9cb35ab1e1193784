/*
 * Tells other running programs over the local bus that something was exported or changed. The
 * public functions choose the names in different ways and share NotifyPrograms for the sending.
 * Where a file goes with the notice, it is written first, so that a program reacting at once finds
 * it there.
 */
#include "exchange/partner_programs.h"

#include "platform/ini.h"
#include "platform/local_bus.h"
#include "shell/configuration.h"
#include "exchange/coupling_files.h"
#include "exchange/export_files.h"

namespace vard99 {

namespace {

constexpr const char* kPatientIniFile = "patient.ini";
constexpr const char* kMeasurementSection = "Measurement";
// A two-feet video file name ends with this many characters that the left and right
// names replace.
constexpr size_t kVideoSuffixLength = 6;

// Wanted is a test on the name; a program counts as reached when its send succeeds.
template <typename Wanted>
std::vector<std::string> NotifyPrograms(Wanted wanted) {
  std::vector<std::string> reached;
  for (const std::string& name : platform::otherProgramNames()) {
    if (wanted(name) && platform::sendToProgram(name, kCouplingMessage, 0, 0))
      reached.push_back(name);
  }
  return reached;
}

}  // namespace

std::vector<std::string> NotifyPartnerWindows(const Configuration& config) {
  return NotifyPrograms([&](const std::string& name) {
    return (!config.Partner1.empty() && name == config.Partner1) ||
           (!config.Partner2.empty() && name == config.Partner2);
  });
}

std::vector<std::string> NotifyShoeSizeProgram(TF_Data& data, const Configuration& config,
                                               char letter) {
  if (!config.ShoeSizeCoupling) return {};
  WriteCouplingRecord(data, config, letter, config.LinkFolder / kExchangeOutFile);
  return NotifyShoeSizeWindows();
}

std::vector<std::string> NotifyShoeSizeWindows() {
  return NotifyPrograms([](const std::string& name) {
    // rfind from position 0 can match at the start alone, which makes it a prefix test.
    return name.rfind(kShoeSizeProgramPrefix, 0) == 0;
  });
}

void WriteMeasurementIni(TF_Data& data, const Configuration& config, const std::string& fileName,
                         bool isVideo, bool twoFeetVideo) {
  const std::filesystem::path file = config.ExportFolder / kPatientIniFile;
  // Comes first: the section below is added to the patient file written here.
  WriteExportIni(data, config, file);
  platform::IniFile ini(file, {platform::IniEncoding::Windows1252, true});
  std::string left, right, image;
  if (!isVideo) {
    image = fileName;
  } else if (twoFeetVideo) {
    // A 12-character name keeps its first 6. At 6 or fewer the stem is empty, since the unsigned
    // subtraction would wrap.
    const std::string stem =
        fileName.substr(0, fileName.size() > kVideoSuffixLength ? fileName.size() - kVideoSuffixLength : 0);
    left = stem + "_L.avi";
    right = stem + "_R.avi";
  } else {
    left = fileName;
  }
  // All three keys are written, empty ones too, so no name of an earlier export lingers.
  ini.writeString(kMeasurementSection, "ImgName", image);
  ini.writeString(kMeasurementSection, "VideoDoraLeft", left);
  ini.writeString(kMeasurementSection, "VideoDoraRight", right);
  NotifyPartnerWindows(config);
}

}  // namespace vard99

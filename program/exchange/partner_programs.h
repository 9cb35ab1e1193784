// The outside programs the main window tells about its exports and patient changes, over
// the local bus: the two partner programs named in the settings and the shoe-size
// program. A notification is one line 32531 0 0, with no reply.
#pragma once

#include <string>
#include <vector>

namespace vard99 {

struct Configuration;
class TF_Data;

inline constexpr uint32_t kCouplingMessage = 32531;
// Bus names of the shoe-size program begin with this.
inline constexpr const char* kShoeSizeProgramPrefix = "Taldors";

// The running programs whose names equal Partner1 or Partner2 of the settings (an empty
// setting names nobody); each gets the notification. Returns the names reached.
std::vector<std::string> NotifyPartnerWindows(const Configuration& config);

// With the shoe-size coupling on: the current patient with the letter ("A" new, "M"
// modified) appended to the link folder's "ExchangeOut.txt", and every running program
// whose name begins with the shoe-size prefix notified. Returns the names reached.
std::vector<std::string> NotifyShoeSizeProgram(TF_Data& data, const Configuration& config,
                                               char letter);

// Every running program whose name begins with the shoe-size prefix notified (after a
// record was written for it). Returns the names reached.
std::vector<std::string> NotifyShoeSizeWindows();

// The export folder's "patient.ini" after an image or a video export: the patient
// information file, then its [Measurement] section names the file; the partners are
// notified. `twoFeetVideo`: the current slot is a two-feet dynamic measurement, whose
// video is a left and a right file.
void WriteMeasurementIni(TF_Data& data, const Configuration& config, const std::string& fileName,
                         bool isVideo, bool twoFeetVideo);

}  // namespace vard99

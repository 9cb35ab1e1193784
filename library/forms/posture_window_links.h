// What the live posture windows and the posture comparison take from the rest of the
// library: the plate they read, the scan count of a static image, the sensor threshold,
// the sound files and the host window. Kept in one place so that the windows read the
// library's shared state through these few calls only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vardbox {

class TAcqui;
class TPlate;

// The connected pressure plate, which the live windows read image after image.
TPlate& LivePlate();

// Starts what the plate needs to deliver live images (the multiplexer's continuous
// reading of model 7, then a second for it to settle): false when that fails.
bool StartLiveReading();
// Stops what StartLiveReading started.
void StopLiveReading();

// Scans averaged into one static image.
uint8_t StaticScans();
void SetStaticScans(uint8_t scans);

// Loading an acquisition takes the sensor threshold of its plate; this puts back the
// value held when it was made.
class TThresholdKeeper {
 public:
  TThresholdKeeper();
  ~TThresholdKeeper();
  TThresholdKeeper(const TThresholdKeeper&) = delete;
  TThresholdKeeper& operator=(const TThresholdKeeper&) = delete;

 private:
  uint8_t saved_;
};

// Loads the stored acquisition `id` into an acquisition of a window's own: its image
// count, or the load's negative code (-1 as well without a database).
int32_t LoadOwnAcquisition(TAcqui& acqui, int32_t id);

// A sound file of the home folder (whatever the letter case on disk); empty when absent.
std::filesystem::path HomeSoundFile(const std::string& name);

// Tells the host that a live window closed (it gives the focus back to its page).
void PostWindowClosedToHost();
// Asks the host to draw its current view again (a measurement placed or removed).
void PostRedrawToHost();
// Asks the host to print the report it prepared, and waits until it has.
void AskHostToPrint();

}  // namespace vardbox

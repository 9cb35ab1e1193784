// The outside driver library that the connected plate is read through, loaded by
// absolute path from drivers/ in the home folder, and the entry points bound in it.
#pragma once

#include <filesystem>
#include <string>

#include "platform/driver_entry_points.h"

namespace vardbox {

// The files that stand for Ternhub.dll, Kernova.dll and dllbouchon.dll.
inline constexpr const char* kTernhubFile = "libTernhub.so";
inline constexpr const char* kKernovaFile = "libKernova.so";
inline constexpr const char* kDllbouchonFile = "libdllbouchon.so";

// The folder of the home folder that holds them.
inline constexpr const char* kDriversFolder = "drivers";

// One variable per entry point; unset (null) until bound.
struct DriverEntryPoints {
  decltype(&::muxTest) muxTest = nullptr;
  decltype(&::muxOpen) muxOpen = nullptr;
  decltype(&::muxSetPictures) muxSetPictures = nullptr;
  decltype(&::muxMeasure) muxMeasure = nullptr;
  decltype(&::muxGetPictures) muxGetPictures = nullptr;
  decltype(&::muxGetWert) muxGetWert = nullptr;
  decltype(&::muxClose) muxClose = nullptr;
  decltype(&::muxRelease) muxRelease = nullptr;
  decltype(&::muxGetDataSize) muxGetDataSize = nullptr;
  decltype(&::muxGetData) muxGetData = nullptr;
  decltype(&::init_interface_ardune) init_interface_ardune = nullptr;
  decltype(&::acquisition_image_ardune) acquisition_image_ardune = nullptr;
  decltype(&::acquisition_image_ardune4040) acquisition_image_ardune4040 = nullptr;
  decltype(&::init_interface_orna) init_interface_orna = nullptr;
  decltype(&::reglage_tension_sortie_orna) reglage_tension_sortie_orna = nullptr;
  decltype(&::acquisition_image_orna) acquisition_image_orna = nullptr;
};

extern DriverEntryPoints DriverEntries;

// Which entry points a plate model needs from its library.
enum class DriverBinding {
  kNothing,
  kMultiplexer,          // the ten mux entry points
  kInterfaceUsb,         // init_interface_ardune and both image reads
  kInterfaceArdune,      // init_interface_ardune, acquisition_image_ardune
  kInterfaceArdune4040,  // init_interface_ardune, acquisition_image_ardune4040
  kInterfaceOrna,        // the three orna entry points
};

// Where a driver file is looked for: <home>/drivers/<file>, whatever its letter case.
std::filesystem::path DriverFilePath(const std::string& fileName);

// Loads the driver file and binds what `binding` names. False, with nothing loaded,
// when the file cannot be loaded or lacks one of those entry points.
bool LoadDriverFile(const std::string& fileName, DriverBinding binding);

bool DriverLibraryLoaded();
// The file of the loaded library; empty when none.
const std::filesystem::path& LoadedDriverFile();

// Unloads the library and unsets every entry point. Runs after the plate device is
// done with them, at library unload.
void FreeDriverLibrary();

}  // namespace vardbox

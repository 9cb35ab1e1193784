/*
 * Loads a plate's driver library and fills the table of function pointers that the plate drivers
 * call through. A load binds into a local table first and publishes handle, file and table
 * together only once every needed entry point is found, so a failed load leaves the earlier state
 * as it was. Freeing clears all three, after which no pointer copied from the table may be called.
 */
#include "plates/driver_library.h"

#include <dlfcn.h>

#include "platform/files.h"

namespace vardbox {

DriverEntryPoints DriverEntries;

namespace {

void* DriverHandle = nullptr;
std::filesystem::path DriverFile;

// Binds one entry point; false when the library does not export it.
template <typename Function>
bool Bind(void* handle, const char* name, Function& target) {
  // The cast is unchecked: the exported function must really have the signature declared for its
  // name.
  target = reinterpret_cast<Function>(dlsym(handle, name));
  return target != nullptr;
}

// Stops at the first missing name, which can leave `e` partly filled; the caller drops it on
// false.
bool BindEntryPoints(void* handle, DriverBinding binding, DriverEntryPoints& e) {
  switch (binding) {
    case DriverBinding::kNothing:
      return true;
    case DriverBinding::kMultiplexer:
      return Bind(handle, "muxTest", e.muxTest) && Bind(handle, "muxOpen", e.muxOpen) &&
             Bind(handle, "muxSetPictures", e.muxSetPictures) &&
             Bind(handle, "muxMeasure", e.muxMeasure) &&
             Bind(handle, "muxGetPictures", e.muxGetPictures) &&
             Bind(handle, "muxGetWert", e.muxGetWert) && Bind(handle, "muxClose", e.muxClose) &&
             Bind(handle, "muxRelease", e.muxRelease) &&
             Bind(handle, "muxGetDataSize", e.muxGetDataSize) &&
             Bind(handle, "muxGetData", e.muxGetData);
    case DriverBinding::kInterfaceUsb:
      return Bind(handle, "init_interface_ardune", e.init_interface_ardune) &&
             Bind(handle, "acquisition_image_ardune", e.acquisition_image_ardune) &&
             Bind(handle, "acquisition_image_ardune4040", e.acquisition_image_ardune4040);
    case DriverBinding::kInterfaceArdune:
      return Bind(handle, "init_interface_ardune", e.init_interface_ardune) &&
             Bind(handle, "acquisition_image_ardune", e.acquisition_image_ardune);
    case DriverBinding::kInterfaceArdune4040:
      return Bind(handle, "init_interface_ardune", e.init_interface_ardune) &&
             Bind(handle, "acquisition_image_ardune4040", e.acquisition_image_ardune4040);
    case DriverBinding::kInterfaceOrna:
      return Bind(handle, "init_interface_orna", e.init_interface_orna) &&
             Bind(handle, "reglage_tension_sortie_orna", e.reglage_tension_sortie_orna) &&
             Bind(handle, "acquisition_image_orna", e.acquisition_image_orna);
  }
  // Reached only by a value outside the enumerators, which then makes the load fail.
  return false;
}

}  // namespace

std::filesystem::path DriverFilePath(const std::string& fileName) {
  return platform::resolveNoCase(platform::homeFolder(),
                                 std::string(kDriversFolder) + "/" + fileName);
}

bool LoadDriverFile(const std::string& fileName, DriverBinding binding) {
  // An absolute path: dlopen then searches nowhere, the working folder least of all.
  const std::filesystem::path file = std::filesystem::absolute(DriverFilePath(fileName));
  // RTLD_NOW makes an unresolved function fail here and not at its first call; RTLD_LOCAL keeps
  // the driver's symbols from serving libraries loaded later.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return false;
  // Starts all null, so entry points outside `binding` stay null; the interface driver tests for
  // that before calling.
  DriverEntryPoints bound;
  if (!BindEntryPoints(handle, binding, bound)) {
    dlclose(handle);
    return false;
  }
  DriverHandle = handle;
  DriverFile = file;
  DriverEntries = bound;
  return true;
}

bool DriverLibraryLoaded() {
  return DriverHandle != nullptr;
}

const std::filesystem::path& LoadedDriverFile() {
  return DriverFile;
}

// The pointers are unset before dlclose, which may unmap their code. A second call finds a null
// handle and does nothing more.
void FreeDriverLibrary() {
  DriverEntries = {};
  DriverFile.clear();
  if (DriverHandle != nullptr) dlclose(DriverHandle);
  DriverHandle = nullptr;
}

}  // namespace vardbox

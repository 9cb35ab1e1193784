// VardBox: the library's one public header. Every export is a flat C function
// under its own name; the host binds them from libvardbox.so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#if defined(VARDBOX_BUILDING)
#define VD_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define VD_EXPORT extern "C"
#endif

// A host window: opaque pointer to the host's platform::PaintBox or main window object.
using VDWindow = void*;

// Library start and stop.

// Assigns the library version ("7.20", or "7,20" where the decimal separator is a comma).
VD_EXPORT void VDGetVersion(std::string* text);

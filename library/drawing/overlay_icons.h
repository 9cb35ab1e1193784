// The library's own icons of the overlay, compiled in as a resource: each by its name,
// with a print version for pictures that go to a file or the clipboard.
#pragma once

#include <QImage>
#include <string>

namespace vardbox {

constexpr const char* kIconFootCentre = "ICO_CG";   // centre of pressure of one foot
constexpr const char* kIconBothCentre = "ICO_CGC";  // centre of pressure of both feet
constexpr const char* kIconMaximum = "ICO_MAX";     // point of maximum pressure
// Appended to a name for the version drawn on white paper.
constexpr const char* kPrintIconSuffix = "_PRINT";

// The icon `name` (its print version when `print`); a null image when the library has
// no icon of that name.
QImage LibraryIcon(const std::string& name, bool print);

}  // namespace vardbox

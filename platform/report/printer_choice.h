// The printer that reports print on, for documents printed beside them (a letter printed
// by its own text layout) so that they reach the same printer.
#pragma once

#include <memory>

class QPrinter;

namespace platform::report {

// The factory's printer (setPrinterFactory), else the system's default; null when none.
std::unique_ptr<QPrinter> makePrinter();

}  // namespace platform::report

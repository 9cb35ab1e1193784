// The resolution at which pictures are scaled for printing.
#pragma once

namespace vardbox {

constexpr int kDefaultPrintResolution = 600;  // dots per inch when nothing says otherwise

struct TPrintResolution {
  int x = kDefaultPrintResolution;
  int y = kDefaultPrintResolution;
};

// The default printer's resolution when a printer is installed, else [PRINT] Resolution
// of Vardbox.ini in the home folder, else kDefaultPrintResolution.
TPrintResolution PrintResolution();

}  // namespace vardbox

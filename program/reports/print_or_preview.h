// The step that ends every print action once its report is filled: print at once, or
// show the pages in a preview window when the settings ask for one.
#pragma once

class QWidget;

namespace platform::report {
class Report;
}

namespace vard99 {

struct Configuration;

// Prints directly, or with the preview option shows a TfmPreview modally on `report`
// (owned by `owner`) and returns once it is closed. A print that fails says why.
void PrintOrPreview(const Configuration& config, platform::report::Report& report,
                    QWidget* owner = nullptr);

// The preview window modally, whatever the option (the appointment book's print).
void ShowPreview(const Configuration& config, platform::report::Report& report,
                 QWidget* owner = nullptr);

}  // namespace vard99

// The rows the exchange wizards share: a bold page title, and the file row (caption, the
// path's box with its "..." button, the progress bar under it).
#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace vard99 {

QLabel* WizardTitle(const QString& text, QWidget* parent);

struct WizardFileRow {
  QLineEdit* path = nullptr;
  QToolButton* browse = nullptr;
  QProgressBar* progress = nullptr;
};

// Adds the caption, the path row and the progress bar (at 0) to `layout`, the path box and
// the button under the names given.
WizardFileRow AddWizardFileRow(QVBoxLayout* layout, QWidget* parent, const QString& caption,
                               const char* pathName, const char* browseName);

}  // namespace vard99

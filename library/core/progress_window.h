// The library's one progress window: a counter label and a bar, shown without
// blocking the host while a long operation runs and hidden when it ends. VDInit
// creates it, VDExit releases it; the operations tell it their progress through the
// functions below, which do nothing while the window does not exist.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QLabel;
class QProgressBar;

namespace vardbox {

inline constexpr const char* kProgressCaption = "Progression";
inline constexpr const char* kProgressImageCaption = "Numéro d'image :";

class TfmProgress : public QDialog {
 public:
  explicit TfmProgress(QWidget* parent = nullptr);

  QLabel* labNbImg;
  QLabel* NbImg;  // the counter, or what the operation tells
  QProgressBar* Progress;
};

// Creates the window when the host runs a widget application and this is its thread.
void CreateProgressForm();
// Closes the window and frees it later.
void ReleaseProgressForm();
// The window, or null.
TfmProgress* ProgressForm();

void ShowProgress();  // not modal
void HideProgress();
// The bar at 0 with this maximum.
void ResetProgress(int32_t maximum);
void SetProgressPosition(int32_t position);
void SetProgressLabel(const std::string& text);

}  // namespace vardbox

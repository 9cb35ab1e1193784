// For a demonstration on a machine without a display: with VARD_SCREENSHOTS naming a
// folder, the program saves pictures of its splash and main window there ("splash.png",
// "main_window.png") and ends once the main window has been shown.
#pragma once

class QWidget;

namespace vard99 {

inline constexpr const char* kScreenshotsVariable = "VARD_SCREENSHOTS";

void SaveSplashScreenshot(QWidget& splash);
void SaveMainWindowScreenshotAndQuit(QWidget& mainWindow);

}  // namespace vard99

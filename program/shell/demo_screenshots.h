// For a demonstration on a machine without a display: with VARD_SCREENSHOTS naming a
// folder, the program saves pictures of its splash, login and main window there
// ("splash.png", "login.png", "main_window.png") and ends once the main window has been
// shown. Nobody can type a password there: the login is pictured, then cancelled.
#pragma once

class QDialog;
class QWidget;

namespace vard99 {

inline constexpr const char* kScreenshotsVariable = "VARD_SCREENSHOTS";

void SaveSplashScreenshot(QWidget& splash);
void SaveMainWindowScreenshotAndQuit(QWidget& mainWindow);
// Call before the login is shown.
void SaveLoginScreenshotAndCancel(QDialog& login);

}  // namespace vard99

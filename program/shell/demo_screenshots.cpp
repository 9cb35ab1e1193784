/*
 * Saves pictures of the splash, login and main window when the environment names a folder, and
 * does nothing otherwise. The splash is grabbed at once, after the pending events have been
 * handled; the other two wait for a timer that fires in the event loop, which for the login is the
 * dialog's own.
 */
#include "shell/demo_screenshots.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace vard99 {

namespace {

// Lets the window manager and the first paint settle before the picture.
constexpr int kSettleMs = 1500;

QString ScreenshotFolder() {
  const char* folder = std::getenv(kScreenshotsVariable);
  return folder != nullptr ? QString::fromLocal8Bit(folder) : QString();
}

void Save(QWidget& window, const char* name) {
  const QString folder = ScreenshotFolder();
  QDir().mkpath(folder);
  window.grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}

}  // namespace

void SaveSplashScreenshot(QWidget& splash) {
  if (ScreenshotFolder().isEmpty()) return;
  QApplication::processEvents();
  Save(splash, "splash.png");
}

void SaveMainWindowScreenshotAndQuit(QWidget& mainWindow) {
  if (ScreenshotFolder().isEmpty()) return;
  QTimer::singleShot(kSettleMs, &mainWindow, [window = QPointer<QWidget>(&mainWindow)] {
    if (window) Save(*window, "main_window.png");
    QApplication::exit(0);  // the demo ends without the close question
  });
}

void SaveLoginScreenshotAndCancel(QDialog& login) {
  if (ScreenshotFolder().isEmpty()) return;
  // The dialog is also the timer's context object: if it is destroyed first, the lambda does not
  // run and its reference is not used.
  QTimer::singleShot(kSettleMs, &login, [&login] {
    Save(login, "login.png");
    login.reject();
  });
}

}  // namespace vard99

// Saves a picture of a window holding charts into the screenshot folder, once its curves
// have reached the charts and the charts have laid themselves out.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QWidget>
#include <string>

namespace vard99::testing {

inline void SaveChartWindowPicture(QWidget& window, const std::string& name, int rounds = 2) {
  for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  const QString folder = QString(SCREENSHOT_FOLDER);
  QDir().mkpath(folder);
  EXPECT_TRUE(window.grab().save(folder + "/" + QString::fromStdString(name) + ".png")) << name;
}

}  // namespace vard99::testing

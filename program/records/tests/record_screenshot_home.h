// For the pictures of the record windows: the test program's home on a fresh SQLite
// database with a simulated plate, rows written straight into it, and the picture saved
// into the build folder's screenshots/.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "maintenance/schema/test_database.h"
#include "platform/db/table.h"
#include "platform/files.h"
#include "shell/configuration.h"
#include "shell/tests/fresh_database.h"
#include "shell/tf_data.h"

namespace vard99::testing {

// The library reads its settings and aliases in the test program's own home.
inline void MakeRecordScreenshotHome(std::unique_ptr<schema::TestDatabase>& fresh,
                                     Configuration& config, const char* plate) {
  const std::filesystem::path home = platform::homeFolder();
  MakeFreshDatabase(fresh, config, home);
  if (::testing::Test::HasFatalFailure()) return;
  std::ofstream(home / "Vardbox.ini", std::ios::binary)
      << "[PLATE]\nInterface=USB\nName=" << plate << "\nTransport=simulated\n";
}

inline int64_t AddRow(platform::db::Database& base, const char* table,
                      const std::vector<std::pair<const char*, platform::db::Value>>& values) {
  platform::db::Table t(base);
  EXPECT_TRUE(t.open(table).ok());
  EXPECT_TRUE(t.append().ok());
  for (const auto& [field, value] : values) EXPECT_TRUE(t.setValue(field, value).ok()) << field;
  EXPECT_TRUE(t.post().ok());
  return t.lastInsertId();
}

inline void SavePicture(QWidget& window, const char* name) {
  QDir().mkpath(SCREENSHOT_FOLDER);
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  const QString file = QDir(SCREENSHOT_FOLDER).filePath(QString::fromLatin1(name));
  EXPECT_TRUE(window.grab().save(file)) << file.toStdString();
}

}  // namespace vard99::testing

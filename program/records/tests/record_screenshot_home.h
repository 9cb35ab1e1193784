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
#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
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

// The pictures' set-up: the home above on a plate of the test's choice, and a responder
// that answers whatever is asked, so that no message blocks; the test reads what was asked.
class RecordScreenshotTest : public ::testing::Test {
 protected:
  explicit RecordScreenshotTest(const char* plate = "MELKA") : plate_(plate) {}
  void SetUp() override {
    platform::testing::qtApp();
    MakeRecordScreenshotHome(fresh_, config_, plate_);
    if (HasFatalFailure()) return;
    platform::setResponderForTests(&responder_);
  }
  void TearDown() override { platform::setResponderForTests(nullptr); }

  std::unique_ptr<schema::TestDatabase> fresh_;
  Configuration config_;
  platform::ScriptedResponder responder_;

 private:
  const char* plate_;
};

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

// The upgrade window over a database at level 280, as a person sees it: written as a
// PNG to the file named by the first argument.
#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <filesystem>

#include "maintenance/schema/create_database.h"
#include "maintenance/upgrade/tfm_db_upgrade.h"
#include "platform/db/database.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  QTemporaryDir folder;
  platform::db::Database db;
  const std::filesystem::path home = folder.path().toStdString();
  if (!db.openSqlite(home / "vard.sqlite", true) || !schema::createDatabaseAtLevel(db, 280)) {
    std::fprintf(stderr, "cannot make the database: %s\n", db.lastError().c_str());
    return 1;
  }
  // A few patients, so that the counts are not all nought.
  for (const char* name : {"MARTIN", "DURAND", "LEROY"})
    (void)db.execute("INSERT INTO \"Patient\" (\"NOM\") VALUES (?)", {platform::db::Value(name)});
  harvel::TfmDBUpgrade window(db, home);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  QTest::qWait(200);
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out.parent_path());
  if (!window.grab().save(QString::fromStdString(out.string()))) return 1;
  std::printf("%s\n", out.c_str());
  return 0;
}

// A throw-away SQLite database that the library reaches by an alias written in the test's
// home, with the Qt application its windows need: what every export test starts from.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "maintenance/schema/test_database.h"
#include "platform/tests/qt_test_app.h"
#include "settings/tests/library_home.h"

namespace vardbox::testing {

// Null, with the reason as a test failure, when the database or its alias cannot be made.
inline std::unique_ptr<schema::TestDatabase> AliasDatabase(const LibraryHome& home,
                                                           const char* alias) {
  platform::testing::qtApp();
  std::string whyNot;
  auto database = schema::TestDatabase::create(platform::db::Engine::Sqlite, true, &whyNot);
  if (!database) {
    ADD_FAILURE() << whyNot;
    return nullptr;
  }
  if (!database->writeAlias(alias, home.folder())) {
    ADD_FAILURE() << "the alias " << alias << " cannot be written";
    return nullptr;
  }
  return database;
}

}  // namespace vardbox::testing

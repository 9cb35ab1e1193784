// A program test's fresh database: a copy of the run's prepared one, named by the
// program's alias in the test's home, so that the data module made on the configuration
// opens it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "maintenance/schema/test_database.h"
#include "platform/db/db.h"
#include "shell/configuration.h"

namespace vard99::testing {

// `home`: the program's folder, where the alias is written; the database's own folder
// when empty. Callers check HasFatalFailure() after it.
inline void MakeFreshDatabase(std::unique_ptr<schema::TestDatabase>& fresh,
                              Configuration& config, const std::filesystem::path& home = {},
                              platform::db::Engine engine = platform::db::Engine::Sqlite) {
  std::string why;
  fresh = schema::TestDatabase::create(engine, true, &why);
  ASSERT_TRUE(fresh) << why;
  config.ProgramFolder = home.empty() ? fresh->folder() : home;
  config.DatabaseAlias = kMainAlias;
  config.CreateAlias = false;
  ASSERT_TRUE(fresh->writeAlias(kMainAlias, config.ProgramFolder));
}

}  // namespace vard99::testing

// For the pictures of the windows: a standard plate installation's home on a fresh SQLite
// database, with the configuration that names it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "maintenance/schema/test_database.h"
#include "shell/configuration.h"
#include "shell/tf_data.h"

namespace vard99::testing {

inline void MakeScreenshotHome(std::unique_ptr<schema::TestDatabase>& fresh,
                               Configuration& config) {
  std::string why;
  fresh = schema::TestDatabase::create(platform::db::Engine::Sqlite, true, &why);
  ASSERT_TRUE(fresh) << why;
  config.ProgramFolder = fresh->folder();
  config.DatabaseAlias = kMainAlias;
  config.CreateAlias = false;
  ASSERT_TRUE(fresh->writeAlias(kMainAlias, config.ProgramFolder));
  std::ofstream(config.ProgramFolder / "Vardbox.ini") << "[PLATE]\nName=LOVRA\n";
  std::filesystem::copy_file(std::filesystem::path(BRANDING_FOLDER) / "vard_podo.png",
                             config.ProgramFolder / "vard_podo.png");
}

}  // namespace vard99::testing

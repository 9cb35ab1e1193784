// For the pictures of the windows: a standard plate installation's home on a fresh SQLite
// database, with the configuration that names it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "maintenance/schema/test_database.h"
#include "shell/configuration.h"
#include "shell/tests/fresh_database.h"
#include "shell/tf_data.h"

namespace vard99::testing {

inline void MakeScreenshotHome(std::unique_ptr<schema::TestDatabase>& fresh,
                               Configuration& config) {
  MakeFreshDatabase(fresh, config);
  if (::testing::Test::HasFatalFailure()) return;
  std::ofstream(config.ProgramFolder / "Vardbox.ini") << "[PLATE]\nName=LOVRA\n";
  std::filesystem::copy_file(std::filesystem::path(BRANDING_FOLDER) / "vard_podo.png",
                             config.ProgramFolder / "vard_podo.png");
}

}  // namespace vard99::testing

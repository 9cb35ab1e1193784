// Linked into every test program of the library: each test starts from the settings
// as they are at load, whatever the test before it changed.
#include <gtest/gtest.h>

#include "settings/library_settings.h"

namespace vardbox::testing {
namespace {

class SettingsResetListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { ResetSettings(); }
};

const bool kListening = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new SettingsResetListener);
  return true;
}();

}  // namespace
}  // namespace vardbox::testing

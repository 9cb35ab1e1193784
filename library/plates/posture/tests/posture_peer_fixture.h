// A host folder whose Vardbox.ini names a simulated posture plate on a
// pseudo-terminal, and the library's posture plate set up from it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "settings/library_state.h"
#include "plates/posture/posture_plate.h"
#include "settings/tests/library_home.h"
#include "platform/ini.h"
#include "simulators/posture_plate_peer.h"

namespace vardbox::testing {

class PosturePeerTest : public ::testing::Test {
 protected:
  ~PosturePeerTest() override { ResetPosturePlate(HostFolder); }

  // A peer of `kind`, the settings naming it (plus `moreSettings` in [PlatePosturo])
  // and the plate as at load, configured.
  void StartPeer(int32_t kind, const std::string& moreSettings = "") {
    peer = std::make_unique<simulators::PosturePlatePeer>(kind);
    home.write("Vardbox.ini", "[PlatePosturo]\nPortDevice=" + peer->devicePath().string() +
                                  "\nTypePlate=" + std::to_string(kind) + "\n" + moreSettings);
    ResetPosturePlate(HostFolder);
    PosturePlate.Enabled = true;
  }

  // Settings naming a port that cannot be opened.
  void NoPort(int32_t kind = 2) {
    home.write("Vardbox.ini", "[PlatePosturo]\nPortDevice=" + (home.folder() / "ttyNone").string() +
                                  "\nTypePlate=" + std::to_string(kind) + "\n");
    ResetPosturePlate(HostFolder);
    PosturePlate.Enabled = true;
  }

  // The plate's port open and set up, the commands seen so far forgotten.
  void OpenPort() {
    ASSERT_TRUE(PosturePlate.Open());
    peer->ClearCommands();
  }

  // A plate of `kind` streaming `pace` times faster than asked, open and calibrated, as
  // the reading threads find it.
  void OpenCalibratedPlate(int32_t kind, int32_t pace) {
    StartPeer(kind);
    peer->SetPace(pace);
    ASSERT_TRUE(PosturePlate.Open());
    PosturePlate.Coefficients = {20.0f, 20.0f, 20.0f};
    PosturePlate.Offsets = simulators::PosturePlatePeer::kOffsets;
  }

  int ReadSetting(const char* key, int def = -99999) const {
    return platform::IniFile(home.folder() / "Vardbox.ini").readInteger(kPostureSection, key, def);
  }

  LibraryHome home;
  std::unique_ptr<simulators::PosturePlatePeer> peer;
};

}  // namespace vardbox::testing

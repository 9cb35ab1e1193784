// The library started on the simulated walkway of three modules (192 columns) over a
// throw-away alias database, drawing into a paint box twice the walkway's size.
#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "exports/tests/alias_database.h"
#include "maintenance/schema/test_database.h"
#include "plates/connected_plate.h"
#include "platform/clock.h"
#include "platform/paint_box.h"
#include "settings/data_module.h"
#include "settings/display_options.h"
#include "settings/drawing_state.h"
#include "settings/library_state.h"
#include "settings/tests/library_home.h"
#include "vardbox.h"

namespace vardbox::testing {

// Starts and stops the library around each walkway test. SetUp needs its order: the alias database
// and the settings file naming the plate must be there before VDInit, and the paint box must have
// its size before VDInitDraw. TearDown puts the shared drawing and display state back, since it
// outlives the fixture and would reach the next test.
class WalkwayLibraryTest : public ::testing::Test {
 protected:
  static constexpr int kColumns = 192;
  static constexpr int32_t kBothDialogs = 3;

  explicit WalkwayLibraryTest(std::string alias) : alias_(std::move(alias)) {}

  void SetUp() override {
    database_ = AliasDatabase(home_, alias_.c_str());
    ASSERT_TRUE(database_);
    home_.write("Vardbox.ini", "[PLATE]\nInterface=USB\nNAME=DROVAN\nTransport=simulated\n");
    const platform::FakeClock settle;
    ASSERT_EQ(VDInit(0, &host_, alias_.c_str(), kBothDialogs), 1);
    box_ = std::make_unique<platform::PaintBox>();
    box_->resize(2 * kColumns, 2 * 64);
    box_->ensureSize();
    // The height, 128, goes in before the width, 384, the reverse of resize above.
    VDInitDraw(box_.get(), 0, 0, 2 * 64, 2 * kColumns);
  }
  void TearDown() override {
    Idle = true;
    VDExit();
    Drawing = TDrawingState{};
    DisplayOptions = TDisplayOptions{};
    DrawWindow = kNoWindow;
  }

  // The connected walkway becomes `device`.
  template <class Device>
  Device* Use(std::unique_ptr<Device> device) {
    // Kept because ownership moves to ConnectedPlate; the pointer is good until the transport is
    // replaced again.
    Device* raw = device.get();
    // The old plate is closed before its transport is exchanged, and the new one is opened
    // afterwards.
    ConnectedPlate.Close();
    ConnectedPlate.SetTransport(std::move(device));
    const platform::FakeClock settle;
    EXPECT_EQ(ConnectedPlate.Open("DROVAN", DataModule->TPla), 1);
    return raw;
  }

  // The texts of the questions and messages the library showed.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& request : home_.responder.asked()) texts.push_back(request.text);
    return texts;
  }

  LibraryHome home_;
  std::unique_ptr<schema::TestDatabase> database_;
  QObject host_;
  std::unique_ptr<platform::PaintBox> box_;

 private:
  std::string alias_;
};

}  // namespace vardbox::testing

// The outputs of a measurement's images one after the other read its row once, and write
// the files that a load for each output wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "exports/output_acquisition.h"
#include "exports/tests/drawing_fixture.h"
#include "settings/data_module.h"
#include "settings/library_settings.h"
#include "vardbox.h"

namespace vardbox {
namespace {

using testing::DrawingExports;

class OutputAcquisition : public DrawingExports {
 protected:
  std::filesystem::path File(const std::string& name) const { return home_.folder() / name; }
  // The bytes of image `image` of `key` written as a 120 x 90 bitmap.
  std::string Output(int32_t key, int32_t image, uint8_t foot, uint8_t mode) {
    const std::filesystem::path file = File("frame.bmp");
    EXPECT_EQ(VDSaveToFile(key, image, foot, mode, 0, 0, 120, 90, file.c_str(), 0), 1)
        << key << " image " << image;
    return Read(file);
  }
};

TEST_F(OutputAcquisition, EveryImageInARowReadsTheRowOnceAndWritesTheSameFiles) {
  const struct {
    uint8_t type;
    uint16_t images;
    uint8_t foot;
    uint8_t mode;
  } cases[] = {{1, 40, 1, 1}, {1, 40, 2, 5}, {0, 1, 0, 1}, {2, 10, 0, 2}, {2, 10, 0, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << int{c.type} << " mode " << int{c.mode});
    const int32_t key = Store(c.type, c.images);
    const int32_t other = Store(0, 1);
    const int32_t frames = c.type == 0 ? 1 : VDNbImg(key) + 1;
    ASSERT_GE(frames, c.type == 0 ? 1 : 5);
    // Each image after another record's output: each one a load of its own, as before.
    std::vector<std::string> loadedEach;
    for (int32_t f = 1; f <= frames; ++f) {
      loadedEach.push_back(Output(key, f, c.foot, c.mode));
      Output(other, 1, 0, 1);
    }
    const int before = OutputRowReads();
    for (int32_t f = 1; f <= frames; ++f)
      EXPECT_EQ(Output(key, f, c.foot, c.mode), loadedEach[static_cast<size_t>(f - 1)])
          << "image " << f;
    EXPECT_EQ(OutputRowReads() - before, 1);
  }
}

TEST_F(OutputAcquisition, AWriteOrAChangedSettingReadsTheRowAgain) {
  const int32_t key = Store(1, 20);
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"a write through the library's connection",
       [&] {
         ASSERT_TRUE(DataModule->Database.execute(
             "UPDATE \"Data\" SET \"I5\" = ? WHERE \"ID_Acq\" = ?", {3, key}));
       }},
      {"the threshold", [] { SensorThreshold = SensorThreshold.load() + 5; }},
      {"the ageing rule", [] { AgeingOff = !AgeingOff; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Output(key, 2, 1, 1);
    const int before = OutputRowReads();
    c.change();
    Output(key, 3, 1, 1);
    Output(key, 4, 1, 1);
    EXPECT_EQ(OutputRowReads() - before, 1);
  }
}

}  // namespace
}  // namespace vardbox

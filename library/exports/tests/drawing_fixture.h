// What the drawing export tests share: a database with acquisitions of plate model 9,
// the step store, an offscreen paint box bound with VDInitDraw, the working folder
// moved into the test's home, and the drawing state put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "settings/data_module.h"
#include "drawing/palette.h"
#include "settings/library_state.h"
#include "acquisition/measure_list.h"
#include "acquisition/acquisition.h"
#include "settings/display_options.h"
#include "settings/drawing_state.h"
#include "acquisition/tests/acquisition_fixture.h"
#include "platform/canvas.h"
#include "platform/paint_box.h"
#include "platform/tests/qt_test_app.h"
#include "vardbox.h"

namespace vardbox::testing {

// Image index no drawing can give: tells that nothing was drawn.
constexpr uint16_t kNotDrawn = 0xFFFF;
// A colour no drawing uses: a picture filled with it shows what was drawn over it.
inline const QColor kUntouched(3, 141, 59);

class DrawingExports : public ::testing::Test {
 protected:
  void SetUp() override {
    oldFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(home_.folder());
    std::string whyNot;
    database_ = schema::TestDatabase::create(platform::db::Engine::Sqlite, true, &whyNot);
    ASSERT_TRUE(database_) << whyNot;
    ASSERT_TRUE(database_->writeAlias("VARDTEST", home_.folder()));
    DataModule = std::make_unique<TfmMain>();
    DataModule->OpenDatabase("VARDTEST");
    DataModule->OpenMainTables();
    DataModule->OpenPosturo();
    DataModule->OpenStepStore(home_.folder() / "Data");
    Mesures.clear();
    box_.resize(kWidth, kHeight);
    box_.ensureSize();
  }
  void TearDown() override {
    DataModule.reset();
    Mesures.clear();
    ToolsView = {};
    std::filesystem::current_path(oldFolder_);
  }

  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  // A stored acquisition of `images` recorded images: its key.
  int32_t Store(uint8_t type, uint16_t images) {
    TAcqui record;
    Prepare(record, DataModule->TPla, 9, type, images);
    const int32_t key = record.AppendToDB(DataModule->TAcq);
    EXPECT_GT(key, 0);
    return key;
  }
  // A key no Data row has.
  static constexpr int32_t kMissingKey = 999999;

  // Binds the test's paint box, whole, as the drawing window.
  void BindBox() { VDInitDraw(&box_, 0, 0, kHeight, kWidth); }

  std::string Read(const std::filesystem::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Pixels of the picture in that colour.
  static int Count(const QImage& picture, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) count += picture.pixelColor(x, y) == colour;
    }
    return count;
  }
  // Pixels of the picture unlike the background colour of the colour scale.
  static int Painted(const QImage& picture) {
    return picture.width() * picture.height() -
           Count(picture, platform::colorFromRef(Palette.Color(0)));
  }
  // The colour covers most of the picture.
  static bool Mostly(const QImage& picture, const QColor& colour) {
    return 2 * Count(picture, colour) > picture.width() * picture.height();
  }

  const bool appReady_ = (platform::testing::qtApp(), true);  // before the paint box
  LibraryHome home_;
  EngineState state_;
  std::unique_ptr<schema::TestDatabase> database_;
  platform::PaintBox box_;
  std::filesystem::path oldFolder_;
};

}  // namespace vardbox::testing

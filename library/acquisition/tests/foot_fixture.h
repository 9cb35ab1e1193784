// What the foot-result tests share: a small acquisition in memory whose sensors are
// set one by one, with the threshold and the unit table put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "settings/library_settings.h"
#include "settings/unit_table.h"
#include "acquisition/acquisition.h"

namespace vardbox::testing {

class FootTest : public ::testing::Test {
 protected:
  FootTest() : units_(Units) {
    SensorThreshold = 0;
    Units = TUnitTable{};
  }
  ~FootTest() override { Units = units_; }

  // `a` becomes an acquisition of `images` empty images of columns x lines sensors,
  // with room for its type's maximum images.
  static void Shape(TAcqui& a, int columns, int lines, uint8_t type, int images,
                    float pitch = 7.62f, double poids = 70) {
    a.TypeAcq = AcqTypeOf(type);
    a.Plate.NbCapX = static_cast<uint16_t>(columns);
    a.Plate.NbCapY = static_cast<uint16_t>(lines);
    a.Plate.DimCapX = pitch;
    a.Plate.DimCapY = pitch;
    a.DimImage = static_cast<uint16_t>(columns * lines);
    a.NbImages = static_cast<uint16_t>(images);
    a.Poids = poids;
    a.Images.assign(std::size_t(images + a.MaxImageCount()) * a.DimImage, 0);
  }

  // Sensor at `column` and `line`, from 0, of image `image`.
  static void Set(TAcqui& a, int image, int column, int line, uint8_t value) {
    a.Images[std::size_t(image) * a.DimImage + std::size_t(line) * a.Plate.NbCapX + column] = value;
  }

 private:
  uint8_t threshold_;
  TUnitTable units_;
};

}  // namespace vardbox::testing

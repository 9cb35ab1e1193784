/*
 * Checks the picture made from sensor values and its rotation. A grid of bytes becomes a picture
 * with eight pixels a sensor, which the rotation tests then turn and probe at cell centres; both
 * steps leave white wherever no loaded sensor is painted.
 */
#include "drawing/rotation_pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <vector>

namespace vardbox {
namespace {

using Bytes = std::vector<uint8_t>;

// The colour of the centre pixel of the cell (line, column).
QRgb CellCentre(const QImage& picture, int line, int column) {
  return picture.pixel(column * 8 + 4, line * 8 + 4);
}

TEST(GreyPicture, PaintsEachLoadedSensorAsAnEightPixelSquareOfItsGrey) {
  // Three lines of four columns; the threshold is 20.
  const Bytes image{0,  20, 0, 0,  //
                    19, 0,  0, 0,  //
                    0,  0,  0, 200};
  const QImage p = GreyPicture(image, 4, 3, 20);
  EXPECT_EQ(p.size(), QSize(32, 24));
  EXPECT_EQ(p.depth(), 24);
  EXPECT_EQ(p.pixel(8, 0), qRgb(20, 20, 20));
  EXPECT_EQ(p.pixel(15, 7), qRgb(20, 20, 20));
  EXPECT_EQ(p.pixel(16, 0), qRgb(255, 255, 255));
  EXPECT_EQ(CellCentre(p, 1, 0), qRgb(255, 255, 255)) << "below the threshold";
  EXPECT_EQ(CellCentre(p, 2, 3), qRgb(200, 200, 200));
  EXPECT_EQ(p.pixel(31, 23), qRgb(200, 200, 200));
}

TEST(GreyPicture, IsWhiteForAnImageSmallerThanItsGrid) {
  // Five bytes cannot fill the twelve cells, so nothing is painted, but the size still follows the
  // grid.
  const QImage p = GreyPicture(Bytes(5, 100), 4, 3, 1);
  EXPECT_EQ(p.size(), QSize(32, 24));
  EXPECT_EQ(p.pixel(0, 0), qRgb(255, 255, 255));
}

TEST(RotatePicture, ZeroDegreesCopiesThePicture) {
  const Bytes image{0, 50, 0, 0, 90, 0, 0, 0, 0, 0, 0, 200};
  const QImage p = GreyPicture(image, 4, 3, 1);
  EXPECT_EQ(RotatePicture(p, 0), p);
}

TEST(RotatePicture, AQuarterTurnTakesTheTopLeftCellToTheTopRight) {
  Bytes image(16, 0);
  image[0] = 60;  // line 0, column 0 of a 4 x 4 grid
  const QImage turned = RotatePicture(GreyPicture(image, 4, 4, 1), 90);
  EXPECT_EQ(turned.depth(), 24);
  EXPECT_EQ(CellCentre(turned, 0, 3), qRgb(60, 60, 60));
  EXPECT_EQ(CellCentre(turned, 0, 0), qRgb(255, 255, 255));
}

TEST(RotatePicture, WhatComesFromOutsideIsWhite) {
  const QImage p = GreyPicture(Bytes(16, 80), 4, 4, 1);
  const QImage turned = RotatePicture(p, 45);
  // The corner is about 22.6 pixels from the centre of the 32 x 32 picture. Turned back by 45
  // degrees it falls on an axis, beyond the edge at 16.
  EXPECT_EQ(turned.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(turned.pixel(16, 16), qRgb(80, 80, 80));
}

}  // namespace
}  // namespace vardbox

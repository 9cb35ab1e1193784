// Where the comparison frame puts its child windows: a grid ("Mosaique verticale") or
// horizontal bands ("Mosaique horizontale"), from the main window's size.
#pragma once

#include <QRect>
#include <vector>

namespace vard99 {

// What the tiling reads of the main window.
struct CompareSpace {
  int mainWidth = 0, mainHeight = 0;
  int toolBarHeight = 0;  // the comparison page's tool bar
  int tabHeight = 0;      // the page control's tabs
};

// The grid's columns for `count` children: all in one row up to two, else the rounded
// square root, with one more row when the square falls short.
struct GridShape {
  int columns = 0, rows = 0;
};
GridShape VerticalGrid(int count);

// One rectangle per child, in the order of their slots; none without children.
std::vector<QRect> VerticalTiles(int count, const CompareSpace& space);
std::vector<QRect> HorizontalTiles(int count, const CompareSpace& space);

}  // namespace vard99

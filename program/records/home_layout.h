// Where the home page puts its panels for a page of a given size: the list of today's
// appointments, the news, the buttons and their two decoration panels, and the picture.
#pragma once

#include <QRect>
#include <QSize>

namespace vard99 {

struct HomeLayoutInput {
  QSize Page;         // W × H
  QSize Buttons;      // P_Boutons
  int DecoWidth = 0;  // P_Boutons_0 and P_Boutons_1
  bool RecapShown = true;
  bool WebShown = true;
};

struct HomeLayout {
  QRect Recap, Web, Buttons, Deco0, Deco1;
  bool DecoShown = true;
  int PictureWidth = 0;
};

HomeLayout ComputeHomeLayout(const HomeLayoutInput& in);

}  // namespace vard99

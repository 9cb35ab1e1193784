/*
 * Computes the home page's rectangles from sizes alone, touching no widget. Side panels and
 * margins come first, then the buttons and decorations are placed according to which side panels
 * are shown. All panels share one top and height, centred on the page.
 */
#include "records/home_layout.h"

#include <algorithm>

namespace vard99 {

namespace {

constexpr int kSideRoom = 64;
constexpr int kDecoGap = 16;
constexpr int kWidePage = 1600;
constexpr int kPictureShare = 332;
constexpr int kPictureBase = 1080;

}  // namespace

HomeLayout ComputeHomeLayout(const HomeLayoutInput& in) {
  HomeLayout out;
  const int W = in.Page.width();
  const int H = in.Page.height();
  const int bw = in.Buttons.width();
  const int bh = in.Buttons.height();
  const int dw = in.DecoWidth;
  // A page 1600 wide with buttons of 400 gives a = min(568, 600) = 568, b = 64, c = 16 and d = 16.
  const int a = std::min((W - bw - kSideRoom) / 2, (3 * bw) / 2);
  const int b = W - bw - 2 * a;
  const int c = b / 4;
  const int d = (b - 2 * c) / 2;
  const int e = (H - bh) / 2;
  out.Recap = QRect(d, e, a, bh);
  out.Web = QRect(W - a - c, e, a, bh);
  out.PictureWidth = H * kPictureShare / kPictureBase;
  out.DecoShown = !(in.WebShown && in.RecapShown);
  if (!in.WebShown && in.RecapShown) {
    out.Deco0 = QRect(out.Recap.x() + a + c, e, dw, bh);
    out.Buttons = QRect(out.Deco0.x() + dw + kDecoGap, e, bw, bh);
    out.Deco1 = QRect(out.Buttons.x() + bw + kDecoGap, e, dw, bh);
  } else if (in.RecapShown || !in.WebShown) {
    out.Buttons = QRect(out.Recap.x() + a + c, e, bw, bh);
    out.Deco0 = QRect(out.Buttons.x() - kDecoGap - dw, e, dw, bh);
    out.Deco1 = QRect(out.Buttons.x() + bw + kDecoGap, e, dw, bh);
  } else {
    // Only a page wider than 1600 makes room for the picture on the right.
    if (W > kWidePage) out.Web.moveLeft(W - a - out.PictureWidth - c);
    out.Deco1 = QRect(out.Web.x() - c - dw, e, dw, bh);
    out.Buttons = QRect(out.Deco1.x() - kDecoGap - bw, e, bw, bh);
    out.Deco0 = QRect(out.Buttons.x() - kDecoGap - dw, e, dw, bh);
  }
  return out;
}

}  // namespace vard99

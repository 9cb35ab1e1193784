// The walking-phase chart: the contact time of every step in the lane of its foot,
// and the double- and single-support times of the walk, each bar labelled in ms.
#include <QPainter>
#include <array>
#include <cstdio>
#include <string>

#include "acquisition/walkway_acquisition.h"
#include "drawing/cell_geometry.h"
#include "drawing/draw_surface.h"
#include "drawing/overlay_layer.h"
#include "drawing/walkway_drawing.h"
#include "settings/box_log.h"
#include "settings/dictionary.h"

namespace vardbox {

namespace {

// Tops of the four lanes (left foot, right foot, double support, single support).
constexpr std::array<int, 4> kLaneTops = {25, 49, 73, 97};
// The tops are 24 pixels apart, which leaves a gap of 6 between two lanes.
constexpr int kLaneHeight = 18;
constexpr int kDoubleSupportLane = 2;
constexpr int kLabelLeft = 10;  // a bar's label starts this far left of its middle
constexpr int kDoubleSupportLabelLeft = 12;
constexpr int kSingleSupportSteps = 3;  // single-support bars at most
constexpr const char* kLaneNames[] = {"Pied gauche", "Pied droit", "Double Appui",
                                      "Simple Appui"};
const QColor kLeftBar(255, 0, 0);
const QColor kRightBar(0, 128, 0);
const QColor kSupportBar(128, 0, 128);
const QColor kWhite(255, 255, 255);

// Draws bars given in image numbers. It keeps a reference to the painter, which must outlive it,
// and it divides by nbImages, which DrawPhases has checked to be above 0.
struct TPhaseChart {
  TOverlayPainter& dc;
  int width;
  int nbImages;
  int frequence;

  void Bar(int lane, int u, int v, const QColor& colour) {
    const int y = kLaneTops[lane];
    // The full width stands for the whole recording. With 600 pixels and 300 images, a bar from
    // image 20 to image 80 runs from pixel 40 to 160, and at 100 Hz its label is 600 ms.
    const int xu = Rnd(double(u) * width / nbImages), xv = Rnd(double(v) * width / nbImages);
    dc.FillRect(xu, y, xv, y + kLaneHeight, colour);
    // Without a known rate the bar is still drawn, but its time cannot be given.
    std::string label = ".. ms";
    if (frequence > 0) label = std::to_string(Rnd(double(v - u) * 1000 / frequence)) + " ms";
    const int left = lane == kDoubleSupportLane ? kDoubleSupportLabelLeft : kLabelLeft;
    dc.SetTextColor(kWhite);
    dc.Text(xu + (xv - xu) / 2 - left, y + 2, label);
  }
};

}  // namespace

void TAcquiDR::DrawPhases(void* target, const TRect& rect) {
  TDrawSurface surface;
  if (!surface.Open(target, rect)) return;
  const TDrResults& r = DrResults;
  // The chart computes no results itself and draws only when there is one for every image and one
  // for the maximum image.
  if (r.ImageResults.size() != std::size_t{NbImages} + 1 || NbImages == 0) {
    char text[80];
    std::snprintf(text, sizeof text, "display phases :  nb res %d, nb img %d",
                  static_cast<int>(r.ImageResults.size()), int{NbImages});
    DebugTrace(text);
    return;
  }
  {
    // The inner block ends this painter before the surface is output.
    TOverlayPainter dc(surface.Painter());
    dc.SetOpaque(false);
    dc.SetBackgroundColor(OverlayEntry(kEntryBackground));
    dc.SelectFont(OverlayFont(false));
    const int w = rect.Width();
    for (int top : kLaneTops) dc.FillRect(0, top, w, top + kLaneHeight, OverlayEntry(kEntryPositioning));
    TPhaseChart chart{dc, w, NbImages, Frequence};
    const auto first = [&](int k) { return r.E[kWalkFirstImage + k]; };
    const auto end = [&](int k) { return r.E[kWalkEndImage + k]; };
    // Keeps every step index within its part of the table.
    const int steps = std::min(r.StepCount, kWalkSteps);
    for (int k = 0; k < steps; ++k) {
      const bool left = r.StepSide(k) == 1;
      chart.Bar(left ? 0 : 1, first(k), end(k), left ? kLeftBar : kRightBar);
    }
    // Both feet are down from the start of a step to the end of the one before. If step 0 ends at
    // image 60 and step 1 starts at 50, the bar covers 50 to 60.
    for (int k = 1; k < steps; ++k) chart.Bar(2, first(k), end(k - 1), kSupportBar);
    // Between the end of step k and the start of step k + 2, step k + 1 stands alone. Four steps
    // give bars for k = 0 and k = 1.
    for (int k = 0; k < kSingleSupportSteps && k + 2 < steps; ++k)
      chart.Bar(3, end(k), first(k + 2), kSupportBar);
    // The names come last so that no bar covers them.
    dc.SetTextColor(kWhite);
    for (std::size_t lane = 0; lane < kLaneTops.size(); ++lane)
      dc.Text(kLabelLeft, kLaneTops[lane] + 1, Translate(kLaneNames[lane]));
  }
  surface.Output(0);
}

}  // namespace vardbox

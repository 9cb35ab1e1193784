// What the parts of the overlay layer share during one drawing, and the parts
// themselves, in the order the layer draws them.
#pragma once

#include <QColor>
#include <QImage>
#include <cstdint>
#include <map>
#include <string>

#include "acquisition/acquisition.h"
#include "drawing/overlay_mappings.h"
#include "drawing/overlay_painter.h"
#include "drawing/overlay_rules.h"
#include "drawing/palette.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

// Entry `entry` of the library's colour scale.
QColor OverlayEntry(int entry);

struct TOverlayLayer {
  TOverlayLayer(TAcqui& acq, TOverlayPainter& dc) : Acq(acq), Dc(dc) {}

  TAcqui& Acq;
  TOverlayPainter& Dc;
  TOverlayScale Scale;
  TRect Rect;
  uint16_t W = 0;  // picture width and height
  uint16_t H = 0;
  uint16_t ImageIndex = 0;
  TImageRange Range;   // images the traces cover
  TLastLines Lines;    // last loaded lines of image ImageIndex
  TMeasureSettings Measure;  // the threshold the overlay measures with
  bool Print = false;  // drawing to a file or the clipboard: print icons

  // The results of image i; null when the acquisition holds none for it.
  const TResults* ResultOf(int i) const;
  // Icon `name` with its top left corner at `corner`; loaded once per drawing.
  void DrawIcon(const char* name, TPixel corner);

 private:
  std::map<std::string, QImage> icons_;
};

// Steps 1 to 4: the axes of the style, the angle guides, the marks of the last loaded
// lines and their digit column.
void DrawAxes(TOverlayLayer& layer, uint8_t axisStyle);
void DrawAngleGuides(TOverlayLayer& layer);
void DrawLastLineMarks(TOverlayLayer& layer);
// The centre-of-pressure traces, the foot traces and the maximum trace.
void DrawTraces(TOverlayLayer& layer);
// The image caption with its time and phase label; the load distribution.
void DrawCaption(TOverlayLayer& layer);
void DrawDistribution(TOverlayLayer& layer);
// The measuring-tool items, in list order.
void DrawToolItems(TOverlayLayer& layer, const TMesures& tools);
// Icons, axis lines, lengths, widths and angle of a static or single image.
void DrawFootGeometry(TOverlayLayer& layer);
// The step timing bracket from image firstImage, placed with the scale's cell size.
void DrawStepTimingWith(const TAcqui& a, TOverlayPainter& dc, const TOverlayScale& scale,
                        int32_t firstImage);

}  // namespace vardbox

// The feet under the stabilogram: the two foot pictures in posture mode and the foot
// schema with its reference centres.
#include <QImage>

#include "drawing/palette.h"
#include "settings/library_state.h"
#include "acquisition/acquisition.h"
#include "acquisition/posture_input_from_acquisition.h"
#include "results/result_posturo.h"
#include "drawing/stabilogram_layers.h"

namespace vardbox {

namespace {

constexpr float kLargestPictureZoom = 3;   // above it the pictures would hide the trace
constexpr uint8_t kBaseForceCentre = 1;    // "Centre Forces"
constexpr uint8_t kBaseMalleolarAxis = 2;  // "Axe Inter-Malléol."
// A centre's circle lies in a box from 5 pixels (and 2 more) before its point to 10 after.
constexpr int kCircleBefore = 5;
constexpr int kCircleMargin = 2;
constexpr int kCircleAfter = 10;
constexpr int kCentreLineHalf = 50;  // the inter-malleolar line either side of its point
constexpr int kSchemaPen = 2;        // pixels

// Stretches `picture` onto `target` so that its white parts leave the drawing as it is
// and its black parts take `brush`: per bit ((destination xor brush) and picture) xor brush.
void StampPicture(QPainter& dc, const QImage& picture, const TPixelRect& target,
                  const QColor& brush) {
  if (target.width <= 0 || target.height <= 0 || picture.isNull()) return;
  const QImage stretched =
      picture.scaled(target.width, target.height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  const QRect area(target.left, target.top, target.width, target.height);
  dc.save();
  dc.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  dc.fillRect(area, brush);
  dc.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  dc.drawImage(area.topLeft(), stretched.convertToFormat(QImage::Format_RGB32));
  dc.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  dc.fillRect(area, brush);
  dc.restore();
}

}  // namespace

void TAcqui::DrawFeetPictures(QPainter* dc, uint16_t height, uint16_t width, float fieldWidth) {
  if (!dc || !LeftFootPicture || !RightFootPicture || LeftFootPicture->isNull() ||
      RightFootPicture->isNull() || ViewZoom > kLargestPictureZoom || !(fieldWidth > 0))
    return;
  const TStabilogramGeometry g = StabilogramGeometryOf(*this, width, height, fieldWidth, false);
  const QColor brush = platform::colorFromRef(Palette.Color(kEntryGlobalImage));
  StampPicture(*dc, *LeftFootPicture, FootPictureRect(g, Pointure, false), brush);
  StampPicture(*dc, *RightFootPicture, FootPictureRect(g, Pointure, true), brush);
}

void TAcqui::DrawFootSchema(QPainter* dc, uint16_t height, uint16_t width, float fieldWidth) {
  if (!dc || !(fieldWidth > 0)) return;
  // The schema stands where the feet stand on the posture plate, whatever the mode.
  const TStabilogramGeometry g(true, width, height, fieldWidth, ViewOffsetX, ViewOffsetY, ViewZoom);
  platform::Canvas canvas(*dc);
  canvas.setPen(platform::colorFromRef(Palette.Color(kEntryText)));
  canvas.setNoBrush();

  const TPostureInput input = PostureHeaderFrom(*this);
  TResultPosturo results(input);
  QPoint centre;
  for (const uint8_t base : {kBaseForceCentre, kBaseMalleolarAxis}) {
    results.SetCentreBase(base);
    const TPointD p = g.Posture(0, results.BaseOffset);
    centre = PixelOf(p);
    canvas.ellipse(Nearest(p.x - kCircleBefore) - kCircleMargin,
                   Nearest(p.y - kCircleBefore) - kCircleMargin, Nearest(p.x + kCircleAfter),
                   Nearest(p.y + kCircleAfter));
  }
  canvas.line(centre.x() - kCentreLineHalf, centre.y(), centre.x() + kCentreLineHalf, centre.y());

  canvas.setPen(platform::colorFromRef(Palette.Color(kEntryGlobalImage)), kSchemaPen);
  for (const TSegment& s : FootSchemaLines(Pointure)) {
    const QPoint from = PixelOf(g.Posture(s.from.x, s.from.y));
    const QPoint to = PixelOf(g.Posture(s.to.x, s.to.y));
    canvas.line(from.x(), from.y(), to.x(), to.y());
  }
}

}  // namespace vardbox

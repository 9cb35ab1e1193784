// Contact-duration map and medial/lateral view.
#include <QPainter>
#include <algorithm>
#include <span>
#include <vector>

#include "acquisition/acquisition.h"
#include "drawing/cell_drawing.h"
#include "drawing/contact_ramps.h"
#include "drawing/display_grid.h"
#include "settings/display_options.h"
#include "numeric/image_buffers.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

namespace {

// The value of Foot that selects the second half of a two-foot contact map and the second of the
// two maximum images.
constexpr uint8_t kRightFoot = 2;

// Colours of the two parts of the medial/lateral view.
constexpr QRgb kMedialPart1 = qRgb(192, 192, 192);
constexpr QRgb kMedialPart2 = qRgb(255, 149, 2);

// `count` bytes of `stream` from `start`, fewer when it ends sooner.
std::span<const uint8_t> Slice(const TStream& stream, std::size_t start, std::size_t count) {
  // Must come before the subtraction below, which is unsigned and would wrap. If the map holds one
  // foot only and the second is asked for, start equals the size: the empty slice becomes a grid
  // of zeros and no cell is drawn.
  if (start >= stream.size()) return {};
  return std::span<const uint8_t>(stream).subspan(start, std::min(count, stream.size() - start));
}

}  // namespace

// Needs ContactMap filled by BuildContactMap beforehand. `largest` is the value that counts as 100
// percent; BuildContactMap returns a single maximum for both feet, so passing that result puts the
// two feet on one scale.
void TAcqui::DrawContactMap(QPainter* dc, const TRect& rect, int32_t largest, uint8_t style,
                            const TMeasureSettings& measure) {
  if (dc == nullptr) return;
  const TDisplayOptions& opt = DisplayOptions;
  const uint16_t w = rect.Width(), h = rect.Height();
  const std::size_t start = Foot == kRightFoot ? DimImage : 0;
  const TDisplayGrid grid =
      DisplayGrid(Slice(ContactMap, start, DimImage), Plate.NbCapX, Plate.NbCapY,
                  DoublingsFor(opt.OptInterpolation), measure.Threshold);
  const int c = grid.columns, l = grid.lines;

  {
    platform::Canvas canvas(*dc);
    canvas.setPen(EntryColor(kEntryText));
    canvas.setBrush(EntryColor(kEntryBackground));
    canvas.fillRect(0, 0, w, h);
    // A largest value of 0 leaves no percentage to draw: the background alone.
    if (c > 0 && l > 0 && largest > 0) {
      // The pitch is narrowed to float here and widened again in the products below; keeping it in
      // double throughout could move a cell edge by a pixel.
      const auto cw = static_cast<float>(static_cast<double>(w) / c * DrawPercent * 0.01);
      const auto ch = static_cast<float>(static_cast<double>(h) / l * DrawPercent * 0.01);
      const TContactRamp& ramp = ContactRamp(style);
      TCellPainter cells(canvas, opt.OptSquareCells);
      for (int y = 0; y < l; ++y) {
        for (int x = 0; x < c; ++x) {
          // A value of 128 with a largest of 255 is 50 percent, which falls in class 3.
          const int cls = ContactClass(grid.values[std::size_t(y) * c + x], largest);
          if (cls == kNoContactClass) continue;
          const QRgb colour = platform::colorFromRef(ramp[cls]).rgb();
          // Pen and brush are the same, so the outline does not show and the classes form even
          // areas.
          cells.Select({colour, colour});
          // Cells are placed by their edges, not their centres. The far edge lies about one pixel
          // beyond the start of the next cell, so rounding opens no gap: at a pitch of 10 without
          // shift, cell 0 is bounded by 0 and 11 and cell 1 starts at 10.
          cells.Shape(Rnd(x * double{cw}) - DrawShiftX, Rnd(y * double{ch}) - DrawShiftY,
                      Rnd((x + 1) * double{cw} - DrawShiftX + 1),
                      Rnd((y + 1) * double{ch} - DrawShiftY + 1));
        }
      }
    }
  }
  TOverlayHandOver handOver(*dc, nullptr);
  if (opt.OptOverlays) {
    // The map covers a whole step and has no image of its own, so the overlay gets the index of
    // that foot's maximum image.
    DrawOverlay(dc, static_cast<uint16_t>(Foot == kRightFoot ? NbImages + 1 : NbImages), nullptr, 0,
                rect, measure);
  }
}

// Splits the foot by asking the image's results, cell by cell, on which side each loaded cell
// lies, and colours the two parts apart. The maximum image, if asked for, is painted first and
// stays behind them.
void TAcqui::DrawMedialView(QPainter* dc, uint16_t imageIndex, const TMesures* tools,
                            uint8_t axisStyle, const TRect& rect, const TMeasureSettings& measure) {
  if (dc == nullptr) return;
  const TDisplayOptions& opt = DisplayOptions;
  const uint8_t threshold = measure.Threshold;
  const uint16_t w = rect.Width(), h = rect.Height();
  const uint8_t f = opt.OptInterpolation;
  const int doublings = DoublingsFor(f);

  TDisplayGrid grid =
      DisplayGrid(Image(imageIndex), Plate.NbCapX, Plate.NbCapY, doublings, threshold);
  ZeroBelow(grid.values, threshold);
  TDisplayGrid global;
  if (opt.OptGlobalImage) {
    int globalIndex = imageIndex;
    if (TypeAcq == TAcqType::TwoFeet) {
      // With 10 images, image 4 takes the maximum at index 10 and image 5 the one at 11.
      globalIndex = imageIndex > (NbImages - 1) / 2 ? NbImages + 1 : NbImages;
    }
    global = DisplayGrid(Image(globalIndex), Plate.NbCapX, Plate.NbCapY, doublings, threshold);
  }
  const int c = grid.columns, l = grid.lines;

  {
    platform::Canvas canvas(*dc);
    canvas.setPen(EntryColor(kEntryText));
    canvas.setBrush(EntryColor(kEntryBackground));
    canvas.fillRect(0, 0, w, h);
    if (c > 0 && l > 0) {
      // DrawPercent, the shifts and the pan are left out: this view always fits the whole grid
      // into the rectangle.
      const auto cw = static_cast<float>(static_cast<double>(w) / c),
                 ch = static_cast<float>(static_cast<double>(h) / l);
      const float hx = cw * 0.5f, hy = ch * 0.5f;
      const TPixelOffset offset = MedialGridOffset(f, cw, ch);
      // The offset is rounded apart from the centre, so every cell moves by the same whole number
      // of pixels: at factor 4 and a pitch of 4 that is 1.5 * 4 = 6.
      auto cellX = [&](int j) { return Rnd(j * double{cw} + hx) + offset.x; };
      auto cellY = [&](int k) { return Rnd(k * double{ch} + hy) + offset.y; };
      const THalfSize full = FullHalfSize(cw, ch, f);
      // The part number stands in for a level, so at a pitch of 20 both sizes end at the minimum
      // of 1, a shape three pixels wide.
      const THalfSize partSize[] = {LevelHalfSize(1, cw, ch), LevelHalfSize(2, cw, ch)};
      const QRgb gridPen = EntryColor(kEntryCellGrid).rgb();
      const TCellStyle partStyle[] = {{opt.OptCellGrid ? gridPen : kMedialPart1, kMedialPart1},
                                      {opt.OptCellGrid ? gridPen : kMedialPart2, kMedialPart2}};
      TCellPainter cells(canvas, opt.OptSquareCells);

      if (opt.OptGlobalImage) {
        cells.Select(EntryStyle(kEntryGlobalImage, opt.OptCellGrid));
        for (int k = 0; k < l; ++k) {
          for (int j = 0; j < c; ++j) {
            if (global.values[std::size_t(k) * c + j] >= threshold) {
              cells.Cell(cellX(j), cellY(k), full);
            }
          }
        }
      }
      // Without the results of the image there is no centre line to split the foot by.
      if (imageIndex < Results.size()) {
        const TResults& r = Results[imageIndex];
        // Brings display cells back to sensor units for MedialSide: at factor 4 column 10 becomes
        // 2.5. Factor 0 means no interpolation and must not become the divisor.
        const float d = f == 0 ? 1.0f : static_cast<float>(f);
        for (int k = 0; k < l; ++k) {
          for (int j = 0; j < c; ++j) {
            if (grid.values[std::size_t(k) * c + j] < threshold) continue;
            const int part =
                r.MedialSide(Foot, static_cast<float>(j) / d, static_cast<float>(k) / d);
            // Any answer other than 2 counts as the first part, so every loaded cell gets a
            // colour.
            const int p = part == 2 ? 1 : 0;
            cells.Select(partStyle[p]);
            cells.Cell(cellX(j), cellY(k), opt.OptFullCells ? full : partSize[p]);
          }
        }
      }
    }
  }
  TOverlayHandOver handOver(*dc, nullptr);
  if (opt.OptOverlays) DrawOverlay(dc, imageIndex, tools, axisStyle, rect, measure);
}

}  // namespace vardbox

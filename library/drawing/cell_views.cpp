// Sensor-cell views: normal, iso-pressure and percentage.
#include <QPainter>
#include <vector>

#include "settings/box_log.h"
#include "acquisition/acquisition.h"
#include "drawing/cell_drawing.h"
#include "drawing/display_grid.h"
#include "settings/display_options.h"
#include "settings/drawing_state.h"
#include "numeric/byte_scan.h"
#include "numeric/image_buffers.h"
#include "drawing/iso_pressure.h"
#include "drawing/pressure_level.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

namespace {

// The zone digit of an iso entry.
const char* ZoneDigit(uint8_t entry) {
  // The iso view passes over outside and contour entries before it asks for a digit, so the
  // default case is reached by the remaining zone only.
  switch (entry) {
    case kIsoZone1:
      return "1";
    case kIsoZone2:
      return "2";
    default:
      return "3";
  }
}

// Image `index` as a full C x L grid, bytes it lacks read as 0.
std::vector<uint8_t> PlateImage(const TAcqui& a, int index) {
  // No doublings are asked for, so the iso and percentage views keep one value per sensor whatever
  // the interpolation option says.
  return DisplayGrid(a.Image(index), a.Plate.NbCapX, a.Plate.NbCapY, 0, 0).values;
}

// Cell centres of the views: the walkway is placed by its shift alone, every other
// type also by the pan and the zoom of the picture.
TCellPlacement Placement(const TAcqui& a, const TRect& rect, int columns, int lines) {
  // The shifts are read from the acquisition, not worked out here: the normal view has to store
  // them before it calls this, and the other views take them as they stand. The half sizes come
  // from the pitch, so the zoom set here spreads the centres without enlarging the cells.
  TCellPlacement p;
  p.pitchX = CellPitch(rect.Width(), columns, a.DrawPercent);
  p.pitchY = CellPitch(rect.Height(), lines, a.DrawPercent);
  const bool walkway = a.TypeAcq == TAcqType::Walkway;
  p.originX = a.DrawShiftX + (walkway ? 0 : a.ViewOffsetX);
  p.originY = a.DrawShiftY + (walkway ? 0 : a.ViewOffsetY);
  p.zoom = walkway ? 1.0 : a.ViewZoom;
  return p;
}

}  // namespace

// Paints in layers, each over the one before: background, the foot's maximum image if asked for,
// the cells of the image, then overlays and stabilogram. The cells go through a canvas, the last
// two straight through the painter.
void TAcqui::DrawNormalView(QPainter* dc, uint16_t imageIndex, const TMesures* tools,
                            const TRect& rect, uint8_t axisStyle, const TMeasureSettings& measure) {
  if (dc == nullptr) return;
  if (TypeAcq == TAcqType::Walkway) {
    // An index equal to NbImages passes, since the maximum image is stored behind the recorded
    // ones. A refused index returns before the background is filled, so the picture stays as it
    // was.
    if (imageIndex > NbImages) {
      DebugTrace("no img invalid");
      return;
    }
  } else {
    // Stored in the members, so the value outlasts this call and reaches the other views that read
    // it. A DrawPercent of 110 gives 40 pixels both ways.
    DrawShiftX = DrawShiftY = DrawShiftFor(DrawPercent);
  }
  const TDisplayOptions& opt = DisplayOptions;
  const uint8_t threshold = measure.Threshold;

  const std::vector<uint8_t>* global = nullptr;
  if (opt.OptGlobalImage && TypeAcq == TAcqType::TwoFeet) {
    // With 10 images the limit is (10 - 1) / 2 = 4: images 0 to 4 take the left maximum, 5 to 9
    // the right one.
    global = imageIndex > (NbImages - 1) / 2 ? &MaxImageRight : &MaxImageLeft;
  }
  TDisplayGrid grid = DisplayGrid(Image(imageIndex), Plate.NbCapX, Plate.NbCapY,
                                  DoublingsFor(opt.OptInterpolation), threshold);
  // Values below the threshold are passed over by the cell loop: no need to zero them.
  // At factors 4 and 8 the foot behind is drawn at every 4th or 8th cell only.
  const int globalStep = grid.doublings == 3 ? 8 : grid.doublings == 2 ? 4 : 1;

  {
    // The braces end the canvas's life before the overlays paint with the same painter.
    platform::Canvas canvas(*dc);
    canvas.fillRect(0, 0, rect.Width(), rect.Height(), EntryColor(kEntryBackground));
    const int c = grid.columns, l = grid.lines;
    if (c > 0 && l > 0) {
      const TCellPlacement at = Placement(*this, rect, c, l);
      const auto styles = LevelStyles(opt.OptCellGrid);
      const THalfSize full = FullHalfSize(at.pitchX, at.pitchY, opt.OptInterpolation);
      // A column's x does not depend on the line, nor a line's y on the column, so c + l roundings
      // replace two for every cell.
      std::vector<int> xs(c), ys(l);
      for (int j = 0; j < c; ++j) xs[j] = at.X(j);
      for (int i = 0; i < l; ++i) ys[i] = at.Y(i);
      TCellPainter cells(canvas, opt.OptSquareCells);
      // Each value's cell (size, stamp and colours by its level), looked up once.
      std::array<TCellPainter::TPrepared, kLevelCount + 1> levelCells;
      for (int k = 1; k <= kLevelCount; ++k) {
        // Full cells have one size at all levels, so there the level shows in the colours alone.
        // Entry 0 is left unprepared, as the levels start at 1.
        levelCells[k] = cells.Prepare(
            opt.OptFullCells ? full : LevelHalfSize(k, at.pitchX, at.pitchY), styles[k]);
      }

      // Drawn before the image at full size, so the smaller level cells leave part of it visible
      // around them.
      if (global != nullptr) {
        cells.Select(EntryStyle(kEntryGlobalImage, opt.OptCellGrid));
        for (int i = 0; i < l; i += globalStep) {
          for (int j = 0; j < c; j += globalStep) {
            // A maximum image made at another factor is only read where it has values.
            const std::size_t k = std::size_t(i) * c + j;
            if (k < global->size() && (*global)[k] >= threshold) cells.Cell(xs[j], ys[i], full);
          }
        }
      }
      for (int i = 0; i < l; ++i) {
        const uint8_t* line = grid.values.data() + std::size_t(i) * c;
        ForEachAtLeast(line, c, threshold, [&](std::size_t j) {
          cells.Cell(xs[j], ys[i], levelCells[PressureLevel(line[j])]);
        });
      }
    }
  }
  // Lives to the end of the function, so the caller's painter state comes back only after both the
  // overlays and the stabilogram are done.
  TOverlayHandOver handOver(*dc, nullptr);
  if (opt.OptOverlays) DrawOverlay(dc, imageIndex, tools, axisStyle, rect, measure);
  // The stabilogram follows PostureImage, not the image drawn above.
  if (TypeAcq == TAcqType::Coupled && !MultiCGPending) DrawStabilogram(dc, PostureImage, rect, measure);
}

void TAcqui::DrawIsoView(QPainter* dc, uint16_t imageIndex, const TMesures* tools,
                         const TRect& rect, uint8_t axisStyle, const TMeasureSettings& measure) {
  if (dc == nullptr) return;
  const TDisplayOptions& opt = DisplayOptions;
  const int c = Plate.NbCapX, l = Plate.NbCapY;
  const std::vector<uint8_t> image = PlateImage(*this, imageIndex);
  // Starts with every cell outside; the zones are built into it first and the contour marks are
  // added afterwards. Both calls read the pressures from the untouched image.
  std::vector<uint8_t> iso(image.size(), kIsoOutside);
  BuildIsoImage(image, iso, static_cast<uint16_t>(iso.size()), measure.Threshold);
  if (opt.OptIsoContours) {
    // The two halves are outlined apart; the middle column belongs to both.
    const auto columns = static_cast<int16_t>(c), lines = static_cast<int16_t>(l);
    const auto middle = static_cast<int16_t>(c / 2);
    // With 48 columns the middle is 24: the first call covers columns 1 to 24, the second 24 to
    // 48.
    MarkIsoContour(image, iso, 1, columns, middle, lines, 1, measure.Threshold);
    MarkIsoContour(image, iso, 1, columns, columns, lines, middle, measure.Threshold);
  }

  const bool printColours = Drawing.DrawToFile || Drawing.DrawToClipboard;
  const QColor textColour = printColours ? QColor(Qt::white) : EntryColor(kEntryText);
  {
    platform::Canvas canvas(*dc);
    canvas.setFont(StockVariableFont());
    canvas.setTextColor(textColour);
    canvas.fillRect(0, 0, rect.Width(), rect.Height(), EntryColor(kEntryBackground));
    if (c > 0 && l > 0) {
      const TCellPlacement at = Placement(*this, rect, c, l);
      const THalfSize half = TruncatedHalfSize(at.pitchX, at.pitchY);
      TCellPainter discs(canvas, false);
      // Runs from the last line up, so where shapes overlap, the cell of the upper line lies on
      // top.
      for (int i = l - 1; i >= 0; --i) {
        for (int j = 0; j < c; ++j) {
          const uint8_t z = iso[std::size_t(i) * c + j];
          if (z == kIsoOutside) continue;
          const int x = at.X(j), y = at.Y(i);
          // The iso value is itself the entry in the colour scale, so no table stands between zone
          // and colour.
          discs.Select(EntryStyle(z, false));
          if (z == kIsoContour) {
            // A contour cell is a dot of fixed size, bounded two pixels apart whatever the pitch,
            // and gets neither disc nor digit.
            discs.Shape(x - 1, y - 1, x + 1, y + 1);
            continue;
          }
          if (opt.OptIsoDiscs) discs.Shape(x - half.x, y - half.y, x + half.x, y + half.y);
          if (opt.OptIsoDigits) {
            canvas.textCentred(x - half.x, y - half.y, x + half.x, y + half.y, ZoneDigit(z));
          }
        }
      }
    }
  }
  TOverlayHandOver handOver(*dc, &textColour);
  if (opt.OptOverlays) DrawOverlay(dc, imageIndex, tools, axisStyle, rect, measure);
  if (TypeAcq == TAcqType::Coupled && !MultiCGPending) DrawStabilogram(dc, PostureImage, rect, measure);
}

void TAcqui::DrawPercentView(QPainter* dc, uint16_t imageIndex, const TMesures* tools,
                             const TRect& rect, uint8_t axisStyle, const TMeasureSettings& measure) {
  if (dc == nullptr) return;
  const TDisplayOptions& opt = DisplayOptions;
  const uint8_t threshold = measure.Threshold;
  const int c = Plate.NbCapX, l = Plate.NbCapY;
  const std::vector<uint8_t> image = PlateImage(*this, imageIndex);
  // Taken over the whole image before the threshold is applied. The labels are relative to this
  // one image: 50 under a maximum of 200 reads 25, and a cell holding the maximum reads "%".
  const uint8_t maximum = FindMaxByte(image).value;

  const QColor textColour = EntryColor(kEntryText);
  {
    platform::Canvas canvas(*dc);
    canvas.setFont(PercentFont());
    canvas.setTextColor(textColour);
    canvas.fillRect(0, 0, rect.Width(), rect.Height(), EntryColor(kEntryBackground));
    // An image without any value has no percentages: the background alone.
    if (c > 0 && l > 0 && maximum > 0) {
      const TCellPlacement at = Placement(*this, rect, c, l);
      const THalfSize half = TruncatedHalfSize(at.pitchX, at.pitchY);
      const auto styles = LevelStyles(opt.OptCellGrid);
      TCellPainter cells(canvas, true);
      for (int i = 0; i < l; ++i) {
        for (int j = 0; j < c; ++j) {
          const uint8_t v = image[std::size_t(i) * c + j];
          if (v < threshold) continue;
          // The colour depends on the value alone, the label also on the maximum: equal values in
          // two images share a colour but may differ in percentage.
          cells.Select(styles[PressureLevel(v)]);
          // Shape leaves out the right and bottom edges, so at pitch 21 and zoom 1 the half size
          // 10 gives a box of 20 pixels and one pixel of background stays between neighbours.
          const int x1 = at.X(j) - half.x, y1 = at.Y(i) - half.y;
          const int x2 = at.X(j) + half.x, y2 = at.Y(i) + half.y;
          cells.Shape(x1, y1, x2, y2);
          canvas.textCentred(x1, y1, x2, y2, PercentLabel(v, maximum));
        }
      }
    }
  }
  TOverlayHandOver handOver(*dc, &textColour);
  if (opt.OptOverlays) DrawOverlay(dc, imageIndex, tools, axisStyle, rect, measure);
}

}  // namespace vardbox

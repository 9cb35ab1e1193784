// The axis points of the feet (quadrant centres and peaks, medial and lateral edge
// points) and the axis profile of the toes.
#include <vector>

#include "acquisition/foot_region.h"
#include "acquisition/foot_results.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

namespace {

// Starting bound of a scan for the smallest edge column: any column of a plate beats it.
constexpr int kEdgeScanBound = 255;
// Lines from the top examined by the axis profile.
constexpr int kProfileLines = 18;
// The profile stops climbing at this line once a line is two sensors wider than the best.
constexpr int kProfileStopLine = 14;

constexpr int kLeftFoot = 1;
constexpr int kMedial = 1;

// One line of the edge table: the first loaded sensor met from the scan side.
struct TEdge {
  uint8_t value = 0;  // 0: none met
  int column = 0;     // from 0
  int line = 0;       // from 0
};

}  // namespace

void TResults::ComputeAxisPoints(int image) {
  const int columns = Acqui->Plate.NbCapX;
  // The column count's half also splits the upper and lower halves, as on square plates.
  const int h = columns / 2;
  TResults scratch(*Acqui, Measure);
  auto centre = [&](int firstLine, int firstColumn, int lineCount, int columnCount) {
    scratch.Centre = {};
    scratch.ComputePart(image, 0, firstLine, firstColumn, lineCount, columnCount);
    return scratch.Centre;
  };
  if (Acqui->TypeAcq == TAcqType::TwoFeet) {  // one foot fills the width
    LeftUpperCentre = centre(1, 1, h, 2 * h);
    LeftLowerCentre = centre(h + 1, 1, h, 2 * h);
    RightUpperCentre.Valid = false;
    RightLowerCentre.Valid = false;
  } else {
    LeftUpperCentre = centre(1, 1, h, h);
    RightUpperCentre = centre(1, h + 1, h, h);
    LeftLowerCentre = centre(h + 1, 1, h, h);
    RightLowerCentre = centre(h + 1, h + 1, h, h);
  }

  TResultPoint* const peaks[] = {&LeftUpperPeak, &RightUpperPeak, &LeftLowerPeak, &RightLowerPeak};
  for (int q = 0; q < 4; ++q) {
    scratch.PeakPoint = {};
    scratch.ComputePeak(image, q < 2 ? 1 : h + 1, q % 2 == 0 ? 1 : h + 1, h, h);
    *peaks[q] = scratch.PeakPoint;
    QuadrantPeaks[q] = scratch.PeakValue;
  }

  if (Acqui->TypeAcq == TAcqType::TwoFeet) {  // the one foot is treated as a left foot
    ComputeEdgePoints(image, 1, 1, 1, 1, columns, columns);
    ComputeEdgePoints(image, 1, 2, 1, 1, columns, columns);
    RightMedialFore.Valid = RightMedialRear.Valid = false;
    RightLateralFore.Valid = RightLateralRear.Valid = false;
  } else {
    ComputeEdgePoints(image, 1, 1, 1, 1, columns, h);
    ComputeEdgePoints(image, 2, 1, 1, h + 1, columns, h);
    ComputeEdgePoints(image, 1, 2, 1, 1, columns, h);
    ComputeEdgePoints(image, 2, 2, 1, h + 1, columns, h);
  }
}

void TResults::ComputeEdgePoints(int image, int side, int mode, int firstLine, int firstColumn,
                                 int lineCount, int columnCount) {
  const auto pixels = ImageBytes(image);
  const auto grid = foot::GridOf(*Acqui, pixels);
  const auto region = foot::Clip(grid, 1, firstColumn, grid.lines, columnCount);
  const uint8_t threshold = Measure.Threshold;
  const bool left = side == kLeftFoot;
  const int g = firstLine;
  const int h = std::max(lineCount, 0);

  // Entry t is line t from 1; entry 0 stays empty and stands for "found nowhere".
  std::vector<TEdge> table(std::size_t(std::max(g, 0) + h) + 1);
  const int lastLine = std::min(g + h - 1, grid.lines);
  auto visit = [&](int column) {
    for (int t = std::max(g, 1); t <= lastLine; ++t) {
      const uint8_t v = pixels[std::size_t(t - 1) * grid.columns + column];
      if (v >= threshold && table[t].value == 0) table[t] = {v, column, t - 1};
    }
  };
  // The scan stops before the last column in its direction.
  const bool fromLast = left == (mode == kMedial);
  if (fromLast) {
    for (int c = region.columnEnd - 1; c > region.columnBegin; --c) visit(c);
  } else {
    for (int c = region.columnBegin; c < region.columnEnd - 1; ++c) visit(c);
  }

  auto at = [&](int t) -> const TEdge& {
    return t >= 0 && t < static_cast<int>(table.size()) ? table[t] : table[0];
  };
  auto point = [](const TEdge& e, int shift) {
    return TResultPoint{true, static_cast<float>(e.column + shift), static_cast<float>(e.line)};
  };

  if (mode == kMedial) {
    // Top down; the left foot takes the largest column, the right one the smallest.
    auto pick = [&](int from, int to) -> const TEdge& {
      int best = left ? 0 : kEdgeScanBound, bestLine = 0;
      for (int t = from; t <= to; ++t) {
        const int c = at(t).column;
        if (left ? c > best : c != 0 && c < best) {
          best = c;
          bestLine = t;
        }
      }
      return at(bestLine);
    };
    const TEdge& fore = pick(g, g + h / 2 - 1);
    const TEdge& rear = pick(g + h / 2, g + h - 1);
    if (left) {
      LeftMedialFore = point(fore, 0);
      LeftMedialRear = point(rear, 0);
    } else {
      RightMedialFore = point(fore, -1);
      RightMedialRear = point(rear, -1);
    }
    return;
  }
  // Lateral, both feet: bottom up, the smallest filled column; the middle line is
  // examined by both halves.
  auto pick = [&](int from, int downTo) -> const TEdge& {
    int best = kEdgeScanBound, bestLine = 0;
    for (int t = from; t >= downTo; --t) {
      if (at(t).value != 0 && at(t).column < best) {
        best = at(t).column;
        bestLine = t;
      }
    }
    return at(bestLine);
  };
  const TEdge& fore = pick(g + h / 2 - 1, g);
  const TEdge& rear = pick(g + h - 1, g + h / 2 - 1);
  (left ? LeftLateralFore : RightLateralFore) = point(fore, 0);
  (left ? LeftLateralRear : RightLateralRear) = point(rear, 0);
}

int32_t TResults::ComputeAxisProfile(int image) {
  const auto pixels = ImageBytes(image);
  const auto grid = foot::GridOf(*Acqui, pixels);
  const uint8_t threshold = Measure.Threshold;
  int counts[kProfileLines + 1] = {};
  int firstLoaded = Acqui->Plate.NbCapY;
  for (int line = kProfileLines; line >= 1; --line) {
    if (line > grid.lines) continue;
    const uint8_t* row = pixels.data() + std::size_t(line - 1) * grid.columns;
    for (int c = 0; c < grid.columns; ++c) counts[line] += row[c] >= threshold;
    if (counts[line] > 0) firstLoaded = line;
  }
  FirstLoadedLine = firstLoaded - 1;

  int best = counts[kProfileLines], answer = kProfileLines;
  for (int line = kProfileLines - 1; line >= 2; --line) {
    if (counts[line] < best) {
      best = counts[line];
      answer = line;
    } else if (line <= kProfileStopLine && counts[line] >= best + 2) {
      break;
    }
  }
  return answer;
}

}  // namespace vardbox

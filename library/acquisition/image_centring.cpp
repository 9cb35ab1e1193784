// Centring of a footprint on the plate: the loaded lines (or columns) of the foot's
// reference image are brought to the middle of the grid, one shift at a time.
#include "acquisition/acquisition.h"
#include "acquisition/image_edit_grid.h"
#include "settings/current_measure.h"

namespace vardbox {

namespace {

using namespace edit::directions;

// The image whose footprint is centred; -1 when the foot is not centred at all.
int ReferenceImage(const TAcqui& a, uint8_t foot) {
  switch (a.TypeAcq) {
    case TAcqType::TwoFeet:  // each foot on its own maximum image; both at once are not centred
      if (foot == 0) return -1;
      return foot == 1 ? a.NbImages : a.NbImages + 1;
    case TAcqType::Sequence:
    case TAcqType::Coupled:
      return a.NbImages;
    default:
      return 0;
  }
}

// Signed sensors that bring the span [low, high] of `count` sensors to the middle:
// 0 when `loaded` finds nothing from the start, or nothing from the end down to 1.
template <class Loaded>
int CentringMove(int count, Loaded loaded) {
  int low = 0;
  while (low < count && !loaded(low)) ++low;
  if (low == count) return 0;
  int high = count - 1;
  while (high >= 1 && !loaded(high)) --high;
  if (high < 1) return 0;
  const int middle = (count - 1 + low - high) / 2;
  return middle - low;
}

// `steps` shifts towards `forward` when positive, towards `backward` when negative; a
// refused shift does not stop the others.
void ShiftBy(TAcqui& a, uint8_t foot, int steps, uint8_t forward, uint8_t backward) {
  for (int i = 0; i < steps; ++i) a.ShiftImages(foot, forward);
  for (int i = 0; i < -steps; ++i) a.ShiftImages(foot, backward);
}

}  // namespace

void TAcqui::CenterVertically(uint8_t foot) {
  const int image = ReferenceImage(*this, foot);
  if (image < 0) return;
  const uint8_t threshold = CurrentMeasureSettings().Threshold;
  const int d = CentringMove(edit::GridOf(*this).lines,
                             [&](int line) { return RowHasPressure(image, 0, line, threshold); });
  if (d == 0) return;
  ShiftY = d;
  ShiftBy(*this, foot, d, kTowardsLastLine, kTowardsFirstLine);
}

void TAcqui::CenterHorizontally(uint8_t foot) {
  const int image = ReferenceImage(*this, foot);
  if (image < 0) return;
  const uint8_t threshold = CurrentMeasureSettings().Threshold;
  const int d = CentringMove(edit::GridOf(*this).columns,
                             [&](int column) { return ColumnHasPressure(image, column, threshold); });
  if (d == 0) return;
  ShiftX = d;
  ShiftBy(*this, foot, d, kTowardsLastColumn, kTowardsFirstColumn);
}

}  // namespace vardbox

/*
 * Lends the display options to a preset drawing and takes them back. The setters overwrite options
 * without keeping the old values, so a caller must Save first, then set and draw, then Restore.
 * One template copies in both directions, which keeps the two field lists the same.
 */
#include "drawing/preset_options.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

namespace {


// Copies every option of the save area from `from` to `to`.
template <class From, class To>
void CopyPresetFields(const From& from, To& to) {
  // An option that a setter below changes must be listed here and in TPresetSaveArea, or it stays
  // changed after the restore.
  to.OptInterpolation = from.OptInterpolation;
  to.OptSquareCells = from.OptSquareCells;
  to.OptFullCells = from.OptFullCells;
  to.OptCentreIcon = from.OptCentreIcon;
  to.OptLeftCentreIcon = from.OptLeftCentreIcon;
  to.OptRightCentreIcon = from.OptRightCentreIcon;
  to.OptMaxIcon = from.OptMaxIcon;
  to.OptCopTrace = from.OptCopTrace;
  to.OptLeftCopTrace = from.OptLeftCopTrace;
  to.OptRightCopTrace = from.OptRightCopTrace;
  to.OptMaxTrace = from.OptMaxTrace;
  to.OptIsoDigits = from.OptIsoDigits;
  to.OptIsoContours = from.OptIsoContours;
  to.OptImageNumber = from.OptImageNumber;
  to.OptOverlays = from.OptOverlays;
  to.OptStepTicks = from.OptStepTicks;
  to.OptToolItems = from.OptToolItems;
  to.OptImageCount = from.OptImageCount;
  to.OptAxes = from.OptAxes;
  to.OptGaitLine = from.OptGaitLine;
  to.OptMaxLine = from.OptMaxLine;
  to.OptDistribution = from.OptDistribution;
}

}  // namespace

void TPresetSaveArea::Save(const TDisplayOptions& options) {
  CopyPresetFields(options, *this);
}

void TPresetSaveArea::Restore(TDisplayOptions& options) const {
  CopyPresetFields(*this, options);
}

// Built at the first call and kept until the program ends. It holds one set of options, so a Save
// inside another drawing's Save and Restore loses the first set.
TPresetSaveArea& PresetSaveArea() {
  static TPresetSaveArea area;
  return area;
}

void SetPresetViewOptions(TDisplayOptions& o, TAcqType typeAcq) {
  // The common choice comes first and the branches then correct it by type, so this order must
  // stay. Options not named here, such as OptAxes or OptIsoDigits, keep the caller's values.
  o.OptGaitLine = o.OptMaxLine = o.OptDistribution = o.OptStepTicks = 0;
  o.OptInterpolation = o.OptToolItems = 0;
  o.OptLeftCentreIcon = o.OptRightCentreIcon = o.OptMaxIcon = 0;
  o.OptLeftCopTrace = o.OptRightCopTrace = o.OptMaxTrace = 0;
  o.OptSquareCells = o.OptFullCells = o.OptCentreIcon = o.OptCopTrace = 1;
  if (typeAcq == TAcqType::Static) {
    o.OptCopTrace = 0;
    o.OptCentreIcon = o.OptLeftCentreIcon = o.OptRightCentreIcon = 1;
  } else if (typeAcq == TAcqType::Coupled) {
    o.OptCopTrace = 0;
    o.OptLeftCopTrace = o.OptRightCopTrace = 1;
  }
}

// Cell shape and interpolation are not set, so the mosaic takes them from the current options.
void SetMosaicOptions(TDisplayOptions& o) {
  o.OptImageNumber = 1;
  o.OptStepTicks = o.OptImageCount = o.OptToolItems = 0;
  o.OptAxes = 1;
  o.OptCentreIcon = o.OptLeftCentreIcon = o.OptRightCentreIcon = o.OptMaxIcon = 0;
  o.OptCopTrace = 1;
  o.OptLeftCopTrace = o.OptRightCopTrace = o.OptMaxTrace = 0;
}

}  // namespace vardbox

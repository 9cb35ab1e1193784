/*
 * Works out a measuring zone's surface, peak pressure and contact time by one of two routes,
 * chosen by acquisition type. Both first run through the recording, counting the images with a
 * loaded surface inside the zone, then compute the current image last, because one results object
 * is reused and must end up holding that image's figures. Surface and peak are scaled by the
 * shared Units table, while the count becomes milliseconds through the recording frequency.
 */
#include "forms/tool_mes_zone.h"

#include "acquisition/acquisition.h"
#include "acquisition/foot_results.h"
#include "acquisition/walkway_acquisition.h"
#include "results/walkway_results.h"
#include "settings/current_measure.h"
#include "settings/unit_table.h"

namespace vardbox {

namespace {

// The images whose load counts for the contact time: those of the foot shown of a
// two-feet recording, every recorded image otherwise.
struct TImageSpan {
  int First = 0;
  int End = 0;
};

TImageSpan ContactImages(const TAcqui& a) {
  if (a.TypeAcq != TAcqType::TwoFeet) return {0, a.NbImages};
  const int half = a.NbImages / 2;
  // End is exclusive: with 60 images foot 1 takes 0 to 29 and another foot 30 to 59; an odd count
  // leaves the extra image in the second half.
  return a.Foot == 1 ? TImageSpan{0, half} : TImageSpan{half, a.NbImages};
}

double ContactTime(const TAcqui& a, int loadedImages) {
  if (a.Frequence == 0 || a.TypeAcq == TAcqType::Static) return 0;
  // 50 loaded images at 100 Hz give 500 ms; the 1000.0 keeps fractions.
  return loadedImages * 1000.0 / a.Frequence;
}

TZoneValues PlateZone(TAcqui& a, const TZoneCells& z) {
  const TMeasureSettings measure = CurrentMeasureSettings();
  TResults r(a, measure);
  const auto rect = [&](int image) {
    r.ComputeRect(image, z.FirstLine, z.FirstColumn, z.LineCount, z.ColumnCount);
  };
  const TImageSpan span = ContactImages(a);
  int loaded = 0;
  for (int k = span.First; k < span.End; ++k) {
    rect(k);
    if (r.Surface > 0) ++loaded;
  }
  rect(a.CurImage);
  TZoneValues v;
  v.Computed = r.Computed;
  v.Surface = r.Surface * double{Units.SurfaceFactor};
  // Guards both the division and the index below; when it fails, Peak keeps its initial value.
  const bool weighed = a.MaxLoadSum >= 1 && a.CurImage < a.Results.size();
  if (weighed) {
    v.Peak = static_cast<double>(r.PeakValue) * a.Results[a.CurImage].WeightPressure / a.MaxLoadSum *
             Units.PressureFactor;
  }
  v.TimeMs = ContactTime(a, loaded);
  return v;
}

// A walkway pass: the walkway's image results over the rectangle, its pressures from
// the pass's own weighing.
TZoneValues WalkwayZone(TAcqui& a, const TZoneCells& z) {
  const TPlateGrid grid = a.Plate.Grid();
  // One-based start and count become zero-based inclusive bounds: first column 5 with count 4
  // gives 4 to 7.
  const TWalkTable e = RegionTable(z.FirstColumn - 1, z.FirstLine - 1,
                                   z.FirstColumn + z.ColumnCount - 2,
                                   z.FirstLine + z.LineCount - 2);
  TImgRes r;
  int loaded = 0;
  for (int k = 0; k < a.NbImages; ++k) {
    r.Compute(a.Image(k), grid, e, a.Poids);
    if (r.Surface > 0) ++loaded;
  }
  r.Compute(a.Image(a.CurImage), grid, e, a.Poids);
  TZoneValues v;
  v.Computed = r.Computed;
  v.Surface = r.Surface * double{Units.SurfaceFactor};
  if (CurrentWalk && CurrentWalk->DrResults.WalkLoadSum >= 1) {
    const TDrResults& walk = CurrentWalk->DrResults;
    v.Peak = static_cast<double>(walk.WeightPressure) * r.PeakValue / walk.WalkLoadSum * Units.PressureFactor;
  }
  v.TimeMs = ContactTime(a, loaded);
  return v;
}

}  // namespace

TZoneValues ZoneValues(TAcqui& acqui, const TZoneCells& zone) {
  if (acqui.TypeAcq == TAcqType::Walkway) return WalkwayZone(acqui, zone);
  return PlateZone(acqui, zone);
}

}  // namespace vardbox

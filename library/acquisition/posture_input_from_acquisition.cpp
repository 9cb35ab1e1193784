/*
 * Gathers what the posture computations read into one TPostureInput, so that they need no TAcqui.
 * PostureInputFrom starts from PostureHeaderFrom and adds the sample streams and image centres, so
 * a value added to the header reaches both callers. Part of the header comes from module state
 * (frame layout, units, ratios) and is read at the time of the call.
 */
#include "acquisition/posture_input_from_acquisition.h"

#include <algorithm>
#include <cstring>

#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/unit_table.h"
#include "acquisition/acquisition.h"

namespace vardbox {

namespace {

std::vector<float> AsSingles(const TStream& bytes) {
  // The division drops an incomplete last single: 10 bytes give 2 singles, and the copy below then
  // takes 8 bytes.
  std::vector<float> singles(bytes.size() / sizeof(float));
  // An empty vector may give a null data(), which memcpy must not receive even for a length of 0.
  if (!singles.empty()) std::memcpy(singles.data(), bytes.data(), singles.size() * sizeof(float));
  return singles;
}

}  // namespace

TPostureInput PostureHeaderFrom(const TAcqui& acqui) {
  TPostureInput input;
  input.PairsPerFrame = PairsPerFrame;
  input.PostureSampleOffset = PostureSampleOffset;
  input.IdAcq = acqui.IdAcq;
  input.Frequence = acqui.Frequence;
  input.Taille = acqui.Taille;
  input.Pointure = acqui.Pointure;
  input.SituationNo = acqui.SituationNo;
  input.TypePatient = acqui.TypePatient;
  input.NbImages = acqui.NbImages;
  input.ImagePeriodMs = acqui.ImagePeriodMs;
  input.SpectrumKind = acqui.SpectrumKind;
  input.SpectrumWindow = acqui.SpectrumWindow;
  input.Plate = acqui.Plate.Grid();
  input.LengthFactor = Units.LengthFactor;
  input.SurfaceFactor = Units.SurfaceFactor;
  input.CgHeightRatio = CgHeightRatio;
  input.ForceCentreRatio = ForceCentreRatio;
  input.MalleolarAxisRatio = MalleolarAxisRatio;
  return input;
}

TPostureInput PostureInputFrom(const TAcqui& acqui) {
  TPostureInput input = PostureHeaderFrom(acqui);
  input.Samples = AsSingles(acqui.Samples);
  input.FilteredSamples = AsSingles(acqui.FilteredSamples);
  // The whole-image centre of each recorded image; the maximum images do not count.
  const std::size_t images = std::min<std::size_t>(acqui.NbImages, acqui.Results.size());
  input.ImageCentres.reserve(images);
  for (std::size_t i = 0; i < images; ++i) {
    const TResultPoint& centre = acqui.Results[i].Centre;
    // An invalid centre is passed on with its flag rather than skipped, so entry i stays image i.
    input.ImageCentres.push_back({centre.Valid, centre.X, centre.Y});
  }
  return input;
}

}  // namespace vardbox

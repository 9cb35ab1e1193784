/*
 * Reads one static image per call and computes it at once with the current measure settings, so
 * FirstResult reflects the latest read.
 */
#include "forms/live_image_reader.h"

#include "forms/posture_window_links.h"
#include "settings/current_measure.h"

namespace vardbox {

void TLiveImageReader::ReadImage() {
  acqui_.ReadPlatForm(LivePlate(), TAcqType::Static, 1, 0, 0);
  acqui_.CalcResults(CurrentMeasureSettings());
}

const TResults* TLiveImageReader::FirstResult() const {
  if (!acqui_.Loaded || acqui_.Results.empty()) return nullptr;
  return &acqui_.Results.front();
}

}  // namespace vardbox

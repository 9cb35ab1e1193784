// The images of the live posture windows: one static image at a time from the plate,
// read into an acquisition of the window's own so that the host's current acquisition
// and its unsaved edits stay as they were, with the foot results of each image.
#pragma once

#include "acquisition/acquisition.h"

namespace vardbox {

class TLiveImageReader {
 public:
  // Reads one static image and computes its results.
  void ReadImage();
  // The first result of the last image, or null before the first image.
  const TResults* FirstResult() const;
  // The plate's sensor columns and lines.
  uint16_t Columns() const { return acqui_.Plate.NbCapX; }
  uint16_t Lines() const { return acqui_.Plate.NbCapY; }

 private:
  TAcqui acqui_;
};

}  // namespace vardbox

// The 3D view's image and the surface's points, kept from one image to the next: an
// animation tick reads the image from the library, doubles it and rewrites the heights
// of the points it already has, instead of building thousands of points afresh.
#pragma once

#include <QList>
#include <cstdint>
#include <vector>

#include "footprint/surface_heights.h"

class QSurfaceDataItem;
class QSurfaceDataProxy;

namespace vard99::surface {

class SurfaceData {
 public:
  SurfaceData() = default;
  SurfaceData(const SurfaceData&) = delete;
  SurfaceData& operator=(const SurfaceData&) = delete;

  // One tick: image `image` of measurement `key` read for foot `mode` (`size` bytes an
  // image) as a `grid`, doubled when it differs from the image read before, and the
  // proxy's points given its heights for the quarter turn and the threshold (no proxy:
  // the doubled image only). -1 when nothing was read: the image and the points stay.
  int Tick(int32_t key, int image, uint8_t mode, int32_t size, SensorGrid grid,
           QSurfaceDataProxy* proxy, int orientation, int threshold);

  // The image read from the library and taken: -1 when nothing was read (the doubled
  // image stays), else as `Take`.
  int Read(int32_t key, int image, uint8_t mode, int32_t size, SensorGrid grid);
  // The image of `grid` cells row after row doubled: 0 when its bytes and grid are those
  // of the image before (nothing is done), 1 when new.
  int Take(const uint8_t* cells, SensorGrid grid);
  // The heights of the doubled image, turned, into the proxy's points. The points of the
  // last fill are rewritten in place while the proxy still holds them and the number of
  // points is the same; nothing is written when nothing changed since.
  void Fill(QSurfaceDataProxy& proxy, int orientation, int threshold);

  const DoubledImage& Doubled() const { return doubled_; }

 private:
  using Rows = QList<QList<QSurfaceDataItem>*>;

  bool SameAsShown(SensorGrid grid) const;
  void Double(SensorGrid grid);
  bool HoldsOurPoints(const QSurfaceDataProxy& proxy, SurfaceSize points) const;
  void WriteHeights(int orientation, int threshold);

  std::vector<uint8_t> reading_;  // the library's bytes of the image being read
  std::vector<uint8_t> shown_;    // those of the image doubled
  SensorGrid shownGrid_{0, 0};
  bool haveImage_ = false;
  DoubledImage doubled_;
  // Counts the doubled images, so that a fill knows whether its heights are current.
  uint64_t imageCount_ = 0;
  // The proxy's array as last handed to it (the proxy owns it), and what it was filled from.
  Rows* rows_ = nullptr;
  const QSurfaceDataProxy* filledProxy_ = nullptr;
  uint64_t filledImage_ = 0;
  int filledOrientation_ = -1;
  int filledThreshold_ = 0;
};

}  // namespace vard99::surface

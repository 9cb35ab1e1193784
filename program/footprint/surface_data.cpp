#include "footprint/surface_data.h"

#include <QSurfaceDataProxy>
#include <algorithm>
#include <array>
#include <cstddef>

#include "vardbox.h"

namespace vard99::surface {

int SurfaceData::Tick(int32_t key, int image, uint8_t mode, int32_t size, SensorGrid grid,
                      QSurfaceDataProxy* proxy, int orientation, int threshold) {
  const int read = Read(key, image, mode, size, grid);
  if (read >= 0 && proxy != nullptr) Fill(*proxy, orientation, threshold);
  return read;
}

int SurfaceData::Read(int32_t key, int image, uint8_t mode, int32_t size, SensorGrid grid) {
  // The library copies a whole image: nothing is read into a buffer of no size.
  if (size <= 0) return -1;
  // The grid may ask for more cells than an image holds: those stay 0.
  const auto cells = static_cast<std::size_t>(std::max(grid.rows, 0)) *
                     static_cast<std::size_t>(std::max(grid.columns, 0));
  reading_.assign(std::max(cells, static_cast<std::size_t>(size)), 0);
  uint8_t* target = reading_.data();
  if (VDGetMatrix(key, static_cast<uint16_t>(image), mode, &target) < 0) return -1;
  if (SameAsShown(grid)) return 0;
  // The bytes read become the image shown; the buffer of the one before takes the next read.
  reading_.swap(shown_);
  Double(grid);
  return 1;
}

int SurfaceData::Take(const uint8_t* cells, SensorGrid grid) {
  const auto count = static_cast<std::size_t>(std::max(grid.rows, 0)) *
                     static_cast<std::size_t>(std::max(grid.columns, 0));
  reading_.assign(cells, cells + count);
  if (SameAsShown(grid)) return 0;
  reading_.swap(shown_);
  Double(grid);
  return 1;
}

bool SurfaceData::SameAsShown(SensorGrid grid) const {
  return haveImage_ && grid.rows == shownGrid_.rows && grid.columns == shownGrid_.columns &&
         reading_ == shown_;
}

void SurfaceData::Double(SensorGrid grid) {
  shownGrid_ = grid;
  haveImage_ = true;
  Upsample2x(shown_.data(), grid.rows, grid.columns, doubled_);
  ++imageCount_;
}

bool SurfaceData::HoldsOurPoints(const QSurfaceDataProxy& proxy, SurfaceSize points) const {
  // Another array handed to the proxy since, or another shape: the points are built anew.
  return rows_ != nullptr && &proxy == filledProxy_ && proxy.array() == rows_ &&
         rows_->size() == points.deep &&
         (points.deep == 0 || rows_->front()->size() == points.across);
}

void SurfaceData::Fill(QSurfaceDataProxy& proxy, int orientation, int threshold) {
  const SurfaceSize points = SizeOf(doubled_, orientation);
  if (HoldsOurPoints(proxy, points)) {
    if (filledImage_ == imageCount_ && filledOrientation_ == orientation &&
        filledThreshold_ == threshold)
      return;
  } else {
    // Each point's place across and deep stays; only its height changes from one fill
    // to the next.
    rows_ = new Rows;
    rows_->reserve(points.deep);
    for (int z = 1; z <= points.deep; ++z) {
      auto* row = new QSurfaceDataRow(points.across);
      QSurfaceDataItem* item = row->data();
      for (int x = 1; x <= points.across; ++x)
        item[x - 1].setPosition(QVector3D(float(x), 0.0f, float(z)));
      rows_->append(row);
    }
    filledProxy_ = &proxy;
  }
  WriteHeights(orientation, threshold);
  filledImage_ = imageCount_;
  filledOrientation_ = orientation;
  filledThreshold_ = threshold;
  // The same array again only tells the chart that its points changed.
  proxy.resetArray(rows_);
}

void SurfaceData::WriteHeights(int orientation, int threshold) {
  // The height of each byte value: the value above the threshold, else flat.
  std::array<float, 256> heights{};
  for (int v = 0; v < 256; ++v)
    heights[static_cast<std::size_t>(v)] = v > threshold ? float(v) : 0.0f;
  const auto w = static_cast<std::ptrdiff_t>(doubled_.width);
  const auto h = static_cast<std::ptrdiff_t>(doubled_.height);
  const uint8_t* cells = doubled_.cells.data();
  const auto deep = static_cast<std::ptrdiff_t>(rows_->size());
  for (std::ptrdiff_t z = 1; z <= deep; ++z) {
    // The cell under point (x, z) is cells[first + (x - 1) x step], as `HeightAt` turns it.
    std::ptrdiff_t first = z * w + 1;
    std::ptrdiff_t step = 1;
    switch (orientation) {
      case 1:  // row h - x, column z
        first = (h - 1) * w + z;
        step = -w;
        break;
      case 2:  // row h - z, column w - x
        first = (h - z) * w + w - 1;
        step = -1;
        break;
      case 3:  // row x, column w - z
        first = w + w - z;
        step = w;
        break;
      default:
        break;
    }
    QSurfaceDataRow& row = *(*rows_)[z - 1];
    QSurfaceDataItem* item = row.data();
    const auto across = static_cast<std::ptrdiff_t>(row.size());
    for (std::ptrdiff_t x = 0, at = first; x < across; ++x, at += step)
      item[x].setY(heights[cells[at]]);
  }
}

}  // namespace vard99::surface

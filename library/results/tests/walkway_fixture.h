// Walks drawn as rectangles: each footprint is loaded with one value over its columns
// and lines for a run of images; the maximum image follows the recorded ones.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "results/walkway_results.h"

namespace vardbox::testing {

struct TFootprint {
  int firstColumn, lastColumn, firstLine, lastLine;
  int firstImage, endImage;  // loaded in images firstImage .. endImage - 1
  uint8_t value = 100;
};

class TDrawnWalk {
 public:
  static constexpr int kColumns = 192;
  static constexpr int kLines = 64;
  static constexpr float kPitch = 7.62f;

  TDrawnWalk(int images, const std::vector<TFootprint>& feet) : images_(images) {
    const std::size_t dim = std::size_t{kColumns} * kLines;
    bytes_.assign((std::size_t(images) + 1) * dim, 0);
    for (const TFootprint& f : feet) Draw(f);
    BuildMax();
  }

  // Paints one rectangle into image k and rebuilds the maximum image.
  void Set(int k, int line, int column, uint8_t value) {
    bytes_[std::size_t(k) * kColumns * kLines + std::size_t(line) * kColumns + column] = value;
    BuildMax();
  }

  // The recorded images, then the maximum image.
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  int Images() const { return images_; }

  TWalkInput Input(int32_t key = 1) const {
    TWalkInput in;
    in.Images = bytes_;
    in.NbImages = static_cast<uint16_t>(images_);
    in.Plate = {kColumns, kLines, kPitch, kPitch};
    in.Key = key;
    in.ImagePeriodMs = 10;
    in.Frequence = 100;
    in.Poids = 70;
    in.Threshold = 30;
    return in;
  }

 private:
  void Draw(const TFootprint& f) {
    for (int k = f.firstImage; k < f.endImage && k < images_; ++k) {
      for (int l = f.firstLine; l <= f.lastLine; ++l) {
        for (int c = f.firstColumn; c <= f.lastColumn; ++c) {
          bytes_[std::size_t(k) * kColumns * kLines + std::size_t(l) * kColumns + c] = f.value;
        }
      }
    }
  }
  void BuildMax() {
    const std::size_t dim = std::size_t{kColumns} * kLines;
    auto max = bytes_.begin() + std::ptrdiff_t(images_ * dim);
    std::fill(max, max + std::ptrdiff_t(dim), 0);
    for (int k = 0; k < images_; ++k) {
      for (std::size_t s = 0; s < dim; ++s) max[s] = std::max(max[s], bytes_[k * dim + s]);
    }
  }

  int images_;
  std::vector<uint8_t> bytes_;
};

// Footprint k of a walk whose steps are 42 columns apart and start at the images
// given; the left foot (lines 20..27) first unless `rightFirst`.
inline TFootprint WalkStep(int k, int firstImage, bool rightFirst = false) {
  const bool upper = (k % 2 == 0) != rightFirst;
  const int line = upper ? 20 : 36;
  return {6 + 42 * k, 31 + 42 * k, line, line + 7, firstImage, firstImage + 68};
}

}  // namespace vardbox::testing

#include "exports/matrix_file.h"

#include <algorithm>
#include <span>
#include <vector>

#include "acquisition/acquisition_type.h"
#include "numeric/image_interpolation.h"
#include "platform/text.h"

namespace vardbox {
namespace {

constexpr uint8_t kLeftFoot = 1;
constexpr int kMagnifiedBy = 4;
constexpr double kCoordinateScale = 10.0;
constexpr double kPercent = 0.01;

// Walkway step table entries of the first (left foot) and second step.
constexpr int kFirstColumn = 0;
constexpr int kLastColumn = 4;
constexpr int kFirstImage = 16;
constexpr int kLastImage = 20;
// Start column of the second cut-out when the walk has fewer than two steps.
constexpr int32_t kSecondHalfColumn = 64;

// The cut-out's first column puts the step's columns in its middle.
int32_t CentredStart(int32_t first, int32_t last) {
  return std::max(0, first - (kCutOutSize - (last - first) - 1) / 2);
}

// The values of one image, line after line; cells the plate or the stream lacks are 0.
std::vector<std::vector<uint8_t>> Cells(const TAcqui& a, int image, const TMatrixSelection& s,
                                        uint8_t threshold) {
  const std::span<const uint8_t> pixels = a.Image(image);
  const int columns = a.Plate.NbCapX;
  const int lines = s.CutOut ? kCutOutSize : a.Plate.NbCapY;
  const int width = s.CutOut ? kCutOutSize : columns;
  std::vector<std::vector<uint8_t>> cells(lines, std::vector<uint8_t>(width, 0));
  for (int r = 0; r < lines; ++r) {
    for (int c = 0; c < width; ++c) {
      std::size_t index = 0;
      if (s.CutOut) {
        const int column = s.StartColumn + c;
        if (column >= columns || r >= a.Plate.NbCapY) continue;
        index = static_cast<std::size_t>(column) + static_cast<std::size_t>(r) * columns;
      } else {
        // A line steps by NbCapY values, as the reading programs expect.
        index = static_cast<std::size_t>(c) + static_cast<std::size_t>(r) * a.Plate.NbCapY;
      }
      if (index >= pixels.size()) continue;
      cells[r][c] = pixels[index] < threshold ? 0 : pixels[index];
    }
  }
  return cells;
}

}  // namespace

TMatrixSelection MatrixSelection(const TAcqui& a, uint8_t foot, const TDrResults& walk) {
  TMatrixSelection s{0, a.NbImages - 1};
  if (a.TypeAcq == TAcqType::TwoFeet) {
    const int32_t half = a.NbImages / 2;
    s = foot == kLeftFoot ? TMatrixSelection{0, half - 1} : TMatrixSelection{half, a.NbImages - 1};
  } else if (a.TypeAcq == TAcqType::Walkway) {
    s.CutOut = true;
    // The second step's entries follow the first's.
    const int step = foot == kLeftFoot ? 0 : 1;
    if (step == 1 && walk.StepCount < 2) {
      s.StartColumn = kSecondHalfColumn;
    } else {
      const auto& e = walk.E;
      s.First = e[kFirstImage + step];
      s.Last = e[kLastImage + step];
      s.StartColumn = CentredStart(e[kFirstColumn + step], e[kLastColumn + step]);
    }
  }
  return s;
}

std::string BuildMatrixFile(const TAcqui& a, const TMatrixSelection& s, TMatrixFormat format,
                            uint8_t threshold) {
  std::string bytes;
  for (int k = s.First; k <= s.Last; ++k) {
    const auto cells = Cells(a, k, s, threshold);
    if (format == TMatrixFormat::Raw) {
      for (const auto& line : cells) bytes.append(line.begin(), line.end());
      continue;
    }
    std::vector<std::string> lines = {"Picture" + std::to_string(k + 1)};
    for (const auto& line : cells) {
      std::string text;
      for (const uint8_t v : line) text += std::to_string(v) + ",";
      lines.push_back(std::move(text));
    }
    bytes += platform::joinCrlf(lines);
  }
  return bytes;
}

std::string BuildIsoNcFile(const TAcqui& a, int image, uint8_t peakValue, uint8_t threshold) {
  const std::span<const uint8_t> source = a.Image(image);
  uint16_t columns = a.Plate.NbCapX;
  uint16_t lines = a.Plate.NbCapY;
  std::vector<uint8_t> magnified(source.begin(), source.end());
  for (int done = 1; done < kMagnifiedBy; done *= 2) {
    // Zeroed: the doubling leaves the last line and column of its output untouched.
    std::vector<uint8_t> doubled(std::size_t{4} * columns * lines, 0);
    if (!Interpolate2x(magnified, doubled, columns, lines, threshold)) return {};
    magnified = std::move(doubled);
    columns *= 2;
    lines *= 2;
  }
  const auto f = [](double v) {
    return platform::formatNumber("%4.2f", v, platform::DecimalSeparator::Dot);
  };
  std::vector<std::string> points;
  for (int r = 0; r < lines; ++r) {
    for (int c = 0; c < columns; ++c) {
      const double z = magnified[static_cast<std::size_t>(r) * columns + c] *
                       static_cast<double>(peakValue) * kPercent;
      if (!(z > 0)) continue;
      points.push_back("X" + f(r * kCoordinateScale) + "Y" + f(c * kCoordinateScale) + "Z" + f(z));
    }
  }
  return platform::joinCrlf(points);
}

}  // namespace vardbox

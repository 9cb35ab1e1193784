// The image queries that several parts share: image-number check, normalisation,
// rows, columns and bounds with pressure, display maximum images, load-cell statistics
// and the sensor-ageing compensation of the images in memory.
#include <algorithm>
#include <cmath>
#include <string>

#include "settings/library_state.h"
#include "acquisition/acquisition.h"
#include "settings/display_options.h"
#include "numeric/image_interpolation.h"
#include "platform/prompt.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

namespace {

// The line break of the image-number messages: a line feed, then a carriage return.
constexpr const char* kBreak = "\n\r";

// Column span [first, last] of a part of a line: 0 whole line, 1 left half, 2 right half.
void PartColumns(int part, int columns, int& first, int& last) {
  first = part == 2 ? columns / 2 : 0;
  last = part == 1 ? columns / 2 - 1 : columns - 1;
}

}  // namespace

bool TAcqui::CheckImageNumber(int32_t& n, const std::string& callerName) {
  if (!Loaded) {
    platform::showMessage(
        "Acqui not loaded : " + std::to_string(n) + kBreak + "Function         :" + callerName +
            kBreak + "Acqui ID         :" + std::to_string(IdAcq) + kBreak + "Acqui Type       :" +
            std::to_string(CodeOf(TypeAcq)) + kBreak + "Acqui NbImg      :" + std::to_string(NbImages),
        {}, platform::PromptIcon::None);
    return false;
  }
  bool valid = false;
  switch (TypeAcq) {
    case TAcqType::Static:
      valid = n == 1;
      break;
    case TAcqType::TwoFeet:
      valid = n >= 1 && n <= NbImages + 2;
      break;
    case TAcqType::Sequence:
    case TAcqType::Coupled:
    case TAcqType::Walkway:
      valid = n >= 1 && n <= NbImages + 1;
      break;
    case TAcqType::Stabilometry:
      valid = n >= 1 && n <= NbImages;
      break;
    default:
      valid = false;
  }
  if (valid) return true;
  platform::showMessage("Invalid img nr : " + std::to_string(n) + kBreak + "Function       :" +
                            callerName + kBreak + "Acqui ID       :" + std::to_string(IdAcq) +
                            kBreak + "Acqui type     :" + std::to_string(CodeOf(TypeAcq)) + kBreak +
                            "Acqui NbImg    :" + std::to_string(NbImages),
                        {}, platform::PromptIcon::None);
  n = 1;
  return false;
}

float TAcqui::Normalize(uint8_t target) {
  std::span<uint8_t> recorded = RecordedImages();
  // A single image (static, live) is measured on itself.
  const std::size_t searched = TypeAcq == TAcqType::Static || TypeAcq == TAcqType::SingleImage
                                   ? std::min<std::size_t>(recorded.size(), DimImage)
                                   : recorded.size();
  uint8_t largest = 0;
  for (std::size_t i = 0; i < searched; ++i) largest = std::max(largest, recorded[i]);
  if (largest == 0) return 1.0f;
  const float factor = static_cast<float>(target) / static_cast<float>(largest);
  for (uint8_t& v : recorded) {
    const double scaled = std::nearbyint(static_cast<double>(v) * static_cast<double>(factor));
    v = static_cast<uint8_t>(std::min(scaled, 255.0));
  }
  return factor;
}

bool TAcqui::RowHasPressure(int image, int part, int line, uint8_t threshold) const {
  const std::span<const uint8_t> img = Image(image);
  const int columns = Plate.NbCapX;
  int first = 0;
  int last = 0;
  PartColumns(part, columns, first, last);
  for (int c = first; c <= last; ++c) {
    const std::size_t i = static_cast<std::size_t>(line) * columns + c;
    if (line >= 0 && i < img.size() && img[i] > threshold) return true;
  }
  return false;
}

bool TAcqui::ColumnHasPressure(int image, int column, uint8_t threshold) const {
  const std::span<const uint8_t> img = Image(image);
  const int columns = Plate.NbCapX;
  if (column < 0 || column >= columns) return false;
  for (std::size_t i = column; i < img.size(); i += columns)
    if (img[i] > threshold) return true;
  return false;
}

void TAcqui::FootBounds(uint8_t foot, uint8_t threshold, int32_t& top, int32_t& left, int32_t& height,
                        int32_t& width) const {
  top = left = height = width = 0;
  int image = 0;  // static and live images: the image itself
  if (TypeAcq == TAcqType::TwoFeet) {
    image = foot == 1 ? NbImages : NbImages + 1;
  } else if (TypeAcq == TAcqType::Sequence || TypeAcq == TAcqType::Coupled || TypeAcq == TAcqType::Walkway) {
    image = NbImages;  // the maximum image
  }
  const int columns = Plate.NbCapX;
  const int lines = Plate.NbCapY;
  // A grid the image cannot hold comes from a damaged plate row: no bounds, rather than
  // a walk over every sensor of a grid that is not there.
  if (columns <= 0 || lines <= 0 ||
      std::size_t(columns) * std::size_t(lines) > Image(image).size())
    return;
  int first = 0;
  int last = columns - 1;
  if (TypeAcq == TAcqType::Static && foot == 1) {
    last = columns / 2 - 1;
  } else if (TypeAcq == TAcqType::Static && foot >= 2) {
    first = columns / 2 - 1;  // the middle column belongs to both feet
  }
  int l = first;
  while (l < last && !ColumnHasPressure(image, l, threshold)) ++l;
  int r = last;
  while (r > l && !ColumnHasPressure(image, r, threshold)) --r;
  left = l;
  width = r - l + 1;
  int t = 0;
  while (t < lines && !RowHasPressure(image, 0, t, threshold)) ++t;
  int b = lines - 1;
  while (b > t && !RowHasPressure(image, 0, b, threshold)) --b;
  top = t;
  height = std::max(b - t + 1, 0);
}

void TAcqui::MakeDisplayMaxImages(uint8_t threshold) {
  const uint8_t factor = DisplayOptions.OptInterpolation;
  for (int i = 0; i < 2; ++i) {
    const std::span<const uint8_t> max = Image(NbImages + i);
    std::vector<uint8_t> shown(max.begin(), max.end());
    uint16_t columns = Plate.NbCapX;
    uint16_t lines = Plate.NbCapY;
    // Each doubling takes the previous result: x2, then x4, then x8.
    for (int done = 1; done < factor && !shown.empty(); done *= 2) {
      std::vector<uint8_t> doubled(std::size_t{4} * columns * lines);
      if (!Interpolate2x(shown, doubled, columns, lines, threshold)) break;
      shown = std::move(doubled);
      columns *= 2;
      lines *= 2;
    }
    (i == 0 ? MaxImageLeft : MaxImageRight) = std::move(shown);
  }
}

void TAcqui::ChannelStats(std::span<const uint16_t> cellReadings, int32_t& min, int32_t& max,
                          int32_t& mean) const {
  const std::size_t frameBytes = std::size_t{8} * std::max<uint8_t>(PairsPerFrame, 1);
  const std::size_t frames = Samples.size() / frameBytes;
  const std::size_t count = std::min(frames, cellReadings.size());
  min = max = 0;
  if (count == 0) return;
  min = max = cellReadings[0];
  int64_t sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    min = std::min<int32_t>(min, cellReadings[i]);
    max = std::max<int32_t>(max, cellReadings[i]);
    sum += cellReadings[i];
  }
  mean = static_cast<int32_t>(sum / static_cast<int64_t>(count));
}

void TAcqui::CompensateAgeing(const TMeasureSettings& measure) {
  const uint8_t threshold = measure.Threshold;
  for (uint8_t& v : RecordedImages())
    if (v > threshold) v = static_cast<uint8_t>(std::nearbyint(std::sqrt(static_cast<double>(v))));
  Normalize(255);
  CalcResults(measure);
}

}  // namespace vardbox

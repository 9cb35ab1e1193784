// The walkway recording's images: decoding the plate's image records, turning a walk
// that ran the other way, cropping to a shorter plate model, keeping the recording in
// the step store and computing its results.
#include "acquisition/walkway_acquisition.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "plates/connected_plate.h"
#include "settings/box_log.h"
#include "settings/current_measure.h"
#include "settings/library_settings.h"
#include "settings/message_pump.h"
#include "settings/unit_table.h"

namespace vardbox {

std::unique_ptr<TAcquiDR> CurrentWalk;

namespace {

// Offsets in an image record of the information block.
constexpr std::size_t kRecFirstColumn = 2, kRecLastColumn = 3, kRecFirstLine = 4,
                      kRecLastLine = 5, kRecByteCount = 6;
// The window a crop keeps: the lines of one walkway module.
constexpr int kCropLines = 64;
// CropToWidth compares its width with this value: 64 selects the Passo model and any other width
// selects Passox.
constexpr int32_t kNarrowWidth = 64;

// Returns `columns`, one past the last valid index, when no column of the image is pressed, so
// callers must cope with that value.
int FirstPressedColumn(const TAcqui& a, int image, int columns, uint8_t threshold) {
  int c = 0;
  while (c < columns && !a.ColumnHasPressure(image, c, threshold)) ++c;
  return c;
}

// What passes between the current acquisition and the walkway object; not the foot,
// the phase marks, VP or the posture streams.
void CopyWalkFields(TAcqui& to, const TAcqui& from) {
  to.IdAcq = from.IdAcq;
  to.TypeAcq = from.TypeAcq;
  to.CurImage = from.CurImage;
  to.NbImages = from.NbImages;
  to.DimImage = from.DimImage;
  to.MaxLoadImage = from.MaxLoadImage;
  to.MaxLoadSum = from.MaxLoadSum;
  to.Poids = from.Poids;
  to.Plate = from.Plate;
  to.ImagePeriodMs = from.ImagePeriodMs;
  to.Frequence = from.Frequence;
  to.Loaded = from.Loaded;
  to.DrawPercent = from.DrawPercent;
  to.DrawShiftX = from.DrawShiftX;
  to.DrawShiftY = from.DrawShiftY;
  // NbImages and DimImage tell how this stream is cut into images, so the three have to be copied
  // together.
  to.Images = from.Images;
}

}  // namespace

TAcquiDR::TAcquiDR() { Plate = ConnectedPlate; }

void TAcquiDR::CopyFrom(const TAcqui& source) {
  CopyWalkFields(*this, source);
  StepStoreKey = false;  // what the current acquisition holds comes from Data
}

// StepStoreKey is not carried over, so the target receives IdAcq without the mark that tells which
// store the key belongs to.
void CopyFromWalk(TAcqui& target, const TAcquiDR& walk) { CopyWalkFields(target, walk); }

int32_t TAcquiDR::ExtractImage(std::span<const uint8_t> info, std::span<const uint8_t> data) {
  // The slot of image CurImage must already exist in Images; nothing here enlarges the stream.
  const std::size_t start = std::size_t{CurImage} * DimImage;
  if (info.size() < kWalkInfoRecord || start + DimImage > Images.size()) return -1;
  const std::span<uint8_t> image = std::span<uint8_t>(Images).subspan(start, DimImage);
  // Cleared before the record is checked, so a rejected record leaves an empty image instead of
  // the slot's earlier content.
  std::fill(image.begin(), image.end(), 0);
  const int firstColumn = info[kRecFirstColumn], lastColumn = info[kRecLastColumn];
  const int firstLine = info[kRecFirstLine], lastLine = info[kRecLastLine];
  // The count is stored low byte first: the bytes 16 and 1 give 16 + 256 = 272.
  const std::size_t bytes = info[kRecByteCount] | (info[kRecByteCount + 1] << 8);
  int32_t result = 1;
  // Each check overwrites the result of the one before, so a record with several errors reports
  // the last that applies: -6 wins over -4, -4 over -3 and -3 over -2.
  if (firstLine > lastLine || firstColumn > lastColumn) result = -2;
  if (firstLine >= Plate.NbCapY || lastLine >= Plate.NbCapY) result = -3;
  if (firstColumn >= Plate.NbCapX || lastColumn >= Plate.NbCapX) result = -4;
  if (bytes > DimImage) result = -6;
  if (result != 1) return result;
  const std::size_t area = std::size_t(lastLine - firstLine + 1) * (lastColumn - firstColumn + 1);
  // A mismatch is traced but not refused. The copy below stops at whichever ends first, the
  // rectangle or the bytes, and cells without a byte stay 0.
  if (area != bytes) {
    DebugTrace("diff " + std::to_string(static_cast<long>(bytes) - static_cast<long>(area)));
    if (area > bytes) DebugTrace("ExtractImage: rectangle larger than its bytes");
  }
  // Bytes that run past the data block are not read: the image stays empty.
  if (bytes > data.size()) return -1;
  std::size_t used = 0;
  for (int l = firstLine; l <= lastLine && used < bytes; ++l) {
    for (int c = firstColumn; c <= lastColumn && used < bytes; ++c) {
      image[std::size_t(l) * Plate.NbCapX + c] = data[used++];
    }
  }
  return 1;
}

// Works on the image at index NbImages, the maximum image, so that must be built first. With no
// pressed column, first is `columns` and last stays at columns - 1, which gives -1 here too.
int32_t TAcquiDR::PressedWidth() const {
  if (TypeAcq != TAcqType::Sequence) return -1;
  const int columns = Plate.NbCapX;
  const uint8_t threshold = CurrentMeasureSettings().Threshold;
  const int first = FirstPressedColumn(*this, NbImages, columns, threshold);
  int last = columns - 1;
  while (last > first && !ColumnHasPressure(NbImages, last, threshold)) --last;
  char text[40];
  std::snprintf(text, sizeof text, "start %3d, end %3d", first, last);
  DebugTrace(text);
  return last - first;
}

int32_t TAcquiDR::CropToWidth(int32_t width, platform::db::Table& plates) {
  const int columns = Plate.NbCapX;
  const int lines = Plate.NbCapY;
  const bool single = TypeAcq == TAcqType::Static;
  // A static recording has one image, at index 0. The others have NbImages images followed by the
  // maximum image, which is cropped as well and also locates the feet.
  const int count = single ? 1 : NbImages + 1;
  const int reference = single ? 0 : NbImages;
  int d = FirstPressedColumn(*this, reference, columns, CurrentMeasureSettings().Threshold);
  if (d > 0) --d;  // one empty column before the foot
  // Moves the window left when it would pass the right edge: with 128 columns, a width of 64 and a
  // first pressed column of 100, d goes from 99 to 64. An empty reference image ends at the same
  // place.
  if (columns - d < width) d = columns - width;
  // A plate narrower than `width` would give a negative offset; the window then starts at column 0
  // and the columns beyond the plate stay 0.
  d = std::max(d, 0);
  const std::size_t out = std::size_t(kCropLines) * width;
  TStream cropped(out * count, 0);
  for (int k = 0; k < count; ++k) {
    const std::span<const uint8_t> source = Image(k);
    for (int l = 0; l < kCropLines && l < lines && !source.empty(); ++l) {
      for (int c = 0; c < width && d + c < columns; ++c) {
        cropped[k * out + std::size_t(l) * width + c] = source[std::size_t(l) * columns + d + c];
      }
    }
    PumpMessages();
  }
  // Replaced only after the loop has read every old image; the plate grid and DimImage must then
  // follow, because later reads cut the stream by them.
  Images = std::move(cropped);
  Plate.LoadById(CodeOf(width == kNarrowWidth ? TPlateModel::Passo : TPlateModel::Passox),
                 plates);
  // A Plates row of another grid would describe the cropped images wrongly.
  Plate.NbCapX = static_cast<uint16_t>(width);
  Plate.NbCapY = kCropLines;
  Plate.SensorCount = static_cast<uint16_t>(out);
  DimImage = Plate.SensorCount;
  return 1;
}

// Only image 0 decides. With 128 columns, half is 64: the walk is turned when columns 0 to 63 are
// all unpressed and the last pressed column is 66 or higher.
int32_t TAcquiDR::NormalizeDirection() {
  if (TypeAcq != TAcqType::Walkway) return 1;
  const int columns = Plate.NbCapX;
  const int half = columns / 2;
  const uint8_t threshold = CurrentMeasureSettings().Threshold;
  int i = 0;
  while (i < half && !ColumnHasPressure(0, i, threshold)) ++i;
  int j = columns - 1;
  while (j > half && !ColumnHasPressure(0, j, threshold)) --j;
  if (i != half || j <= half + 1) return 1;
  for (int k = 0; k < NbImages; ++k) {
    const std::size_t start = std::size_t(k) * DimImage;
    if (start + DimImage > Images.size()) break;
    // Reversing the flat image mirrors lines and columns together, which is a half turn: the first
    // cell of the first line becomes the last cell of the last line.
    std::reverse(Images.begin() + start, Images.begin() + start + DimImage);
  }
  // The loop leaves out the maximum image at index NbImages, so it has to be rebuilt from the
  // turned images.
  BuildMaxImages();
  return 1;
}

int32_t TAcquiDR::SaveToTmpStep(platform::db::Table& tmpStep) { return SaveTmpStep(tmpStep); }

TWalkInput TAcquiDR::WalkInput() const {
  TWalkInput in;
  in.Images = Images;
  in.NbImages = NbImages;
  in.Plate = Plate.Grid();
  in.Static = TypeAcq == TAcqType::Static;
  in.Key = IdAcq;
  in.StepStore = StepStoreKey;
  in.ImagePeriodMs = ImagePeriodMs;
  in.Frequence = Frequence;
  in.Poids = Poids;
  // Threshold and pressure factor are the settings at the time of the call, not those in force
  // when the walk was recorded.
  const TMeasureSettings measure = CurrentMeasureSettings();
  in.Threshold = measure.Threshold;
  in.PressureFactor = measure.PressureFactor;
  in.ForceUnit = WalkForceUnit(PressureUnit);
  return in;
}

// Builds a new input on each call and leaves it to Calculate to decide whether the results must be
// computed again.
int32_t TAcquiDR::EnsureResults() {
  return DrResults.Calculate(WalkInput());
}

}  // namespace vardbox

// The Data record of an acquisition: load, append, rewrite and phase marks, with the
// image blob stored raw or as a zlib stream.
#include <QDate>
#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

#include "settings/library_settings.h"
#include "settings/current_measure.h"
#include "acquisition/acquisition.h"
#include "acquisition/damaged_rows.h"
#include "acquisition/walkway_acquisition.h"
#include "numeric/zlib_stream.h"
#include "platform/db/table.h"
#include "acquisition/acquisition_type.h"
#include "acquisition/stored_header.h"
#include "plates/plate_family.h"

namespace vardbox {

namespace {

using platform::db::Database;
using platform::db::Table;
using platform::db::Value;

// Dates are counted in days from this one, as the host passes them.
const QDate kDateOrigin(1899, 12, 30);

// A database failure inside the guarded part of a load.
void Require(const platform::db::Status& status) {
  if (!status.ok()) throw std::runtime_error(status.message());
}

// The phase mark fields I1..I8, in order.
constexpr const char* kMarkFields[] = {"I1", "I2", "I3", "I4", "I5", "I6", "I7", "I8"};

// Leading positive marks: I1 > 0 gives 1, then I2 > 0 gives 2, and so on.
int16_t LeadingMarks(std::initializer_list<int32_t> marks) {
  int16_t count = 0;
  for (const int32_t m : marks) {
    if (m <= 0) break;
    ++count;
  }
  return count;
}

// The image of `dim` bytes is the plate's grid (a walkway's modules side by side).
bool ImageIsPlateGrid(const TPlate& plate, std::size_t dim) {
  return dim == plate.SensorCount && plate.NbCapX > 0 && plate.NbCapY > 0 &&
         std::size_t{plate.NbCapX} * plate.NbCapY <= dim;
}

}  // namespace

int32_t TAcqui::LoadFromDB(int32_t id, Table& data, Table& plates, Table& posturo,
                           TThreadTiming& thread) {
  if (!data.findKey({Value(id)})) return kLoadNoRecord;
  ++RowReadCount;
  if (const int32_t refused = TakeHeader(StoredHeaderOf(data), plates); refused < 0) {
    return refused;
  }

  int32_t result = kLoadFailed;
  try {
    result = LoadGuarded(data, posturo, thread);
  } catch (const std::exception&) {
    result = kLoadFailed;
  }
  if (result < 0) {
    // The header fields read no longer match the images in memory.
    Loaded = false;
    IdAcq = -1;
  }
  return result;
}

int32_t TAcqui::LoadFromDB(int32_t id, Database& db, Table& data, Table& plates, Table& posturo,
                           TThreadTiming& thread) {
  // A row refused on its header or its blob's length alone is refused without the
  // cursor reading it: its blob may be far larger than its images, and stays where it is.
  const std::optional<TStoredHeader> header = ReadStoredHeader(db, data, id);
  if (header && header->Zipped && IsMarkedDamaged(id, *header)) {
    // Found damaged earlier in the session: refused at once, neither read nor inflated.
    if (const int32_t refused = TakeHeader(*header, plates); refused < 0) return refused;
    Images.clear();
    Foot = 0;
    CurImage = 0;
    return kLoadDamaged;
  }
  if (header && RefusedUnread(*header, plates)) {
    if (const int32_t refused = TakeHeader(*header, plates); refused < 0) return refused;
    // Refused as empty: the images in memory are no longer the record's.
    Images.clear();
    Foot = 0;
    CurImage = 0;
    return kLoadEmpty;
  }
  return LoadFromDB(id, data, plates, posturo, thread);
}

int32_t TAcqui::TakeHeader(const TStoredHeader& header, Table& plates) {
  IdAcq = -1;
  DrawPercent = 100.0f;
  DrawShiftX = 0;
  DrawShiftY = 0;
  Loaded = false;
  TypeAcq = AcqTypeOf(header.TypeAcq);
  const bool countsPlausible = StoredCountsPlausible(header.NbImages, header.DimImage);
  DimImage = countsPlausible ? static_cast<uint16_t>(header.DimImage) : 0;
  NbImages = countsPlausible ? static_cast<uint16_t>(header.NbImages) : 0;
  Poids = header.Poids;
  Frequence = header.Frequence;
  ImagePeriodMs = Frequence >= 1 ? 1000.0f / static_cast<float>(Frequence) : 0.0f;
  Plate.SensorCount = DimImage;  // a walkway of several modules keeps its width
  if (!Plate.LoadById(header.IdPla, plates)) return kLoadNoPlate;
  // Nothing is sized from a header that cannot describe images of this plate.
  if (!countsPlausible || !HeaderFitsPlate()) return kLoadDamaged;
  return 0;
}

bool TAcqui::RefusedUnread(const TStoredHeader& header, Table& plates) const {
  if (!StoredCountsPlausible(header.NbImages, header.DimImage)) return true;
  // The plate as the load would take it, without touching this object's.
  TPlate plate;
  plate.SensorCount = static_cast<uint16_t>(header.DimImage);
  if (!plate.LoadById(header.IdPla, plates)) return true;
  const auto dim = static_cast<std::size_t>(header.DimImage);
  if (!ImageIsPlateGrid(plate, dim)) return true;
  if (header.BlobLength <= 0) return true;
  if (header.Zipped) return false;  // only its inflation tells
  // A raw blob holds the images and their maximum images, or the images alone.
  const auto length = static_cast<std::size_t>(header.BlobLength);
  const std::size_t recorded = static_cast<std::size_t>(header.NbImages) * dim;
  const std::size_t full = recorded + dim * MaxImageCountOf(AcqTypeOf(header.TypeAcq));
  return length < full && length != recorded;
}

int32_t TAcqui::LoadGuarded(Table& data, Table& posturo, TThreadTiming& thread) {
  // Read where the record holds it: a compressed blob is inflated straight into Images.
  const std::span<const uint8_t> blob = data.field("Data").bytesInPlace();
  const bool zipped = data.field("zipped").asInt() == 1;
  if (blob.empty() || !zipped) Images.assign(blob.begin(), blob.end());
  if (blob.empty()) return kLoadEmpty;
  Loaded = true;
  IdAcq = data.field("ID_Acq").asInt();
  Foot = 0;
  CurImage = 0;
  const int32_t result = NbImages;

  if (zipped) {
    const TStoredHeader header = StoredHeaderOf(data);
    if (KnownDamaged(IdAcq, blob) || IsMarkedDamaged(IdAcq, header)) return kLoadDamaged;
    const int64_t inflated = Decompress(blob);
    if (inflated < 0) {
      LastDamaged = TDamagedBlob{IdAcq, NbImages, DimImage, TStream(blob.begin(), blob.end())};
      MarkDamaged(IdAcq, header);
      return kLoadDamaged;
    }
    if (inflated == 0) return kLoadEmpty;
  }
  // Never read past what the blob holds; a blob written without its maximum images
  // gets them rebuilt.
  const std::size_t recorded = std::size_t{NbImages} * DimImage;
  const std::size_t full = recorded + std::size_t{DimImage} * MaxImageCount();
  const bool withoutMaxImages = full > recorded && Images.size() == recorded;
  if (Images.size() < full && !withoutMaxImages) return kLoadEmpty;

  if (TypeAcq == TAcqType::Coupled) {
    VP = data.field("VP").asInt();
    if (LoadPosturo(VP, posturo, kChannelToSamples, thread) < 0) return kLoadNoPosturo;
  }
  SensorThreshold = ThresholdForLoadedModel(Plate.Model);
  if (withoutMaxImages) RebuildMaxImages();

  if (TypeAcq == TAcqType::Walkway) {
    if (!CurrentWalk) CurrentWalk = std::make_unique<TAcquiDR>();
    CurrentWalk->CopyFrom(*this);
    CurrentWalk->DrResults.ComputedFor = -1;
    CurrentWalk->EnsureResults();
  } else {
    CalcResults(CurrentMeasureSettings());
  }
  if (TypeAcq == TAcqType::TwoFeet) MakeDisplayMaxImages(CurrentMeasureSettings().Threshold);

  int32_t* const marks[] = {&I1, &I2, &I3, &I4, &I5, &I6, &I7, &I8};
  for (int i = 0; i < 8; ++i) *marks[i] = data.field(kMarkFields[i]).asInt();
  NbMarksLeft = LeadingMarks({I1, I2, I3, I4});
  NbMarksRight = LeadingMarks({I5, I6, I7, I8});

  // The stored images stay raw: the compensation is applied to the copy in memory at
  // every load, and the record remembers it by I1 = 1.
  AgeingComp = false;
  const bool ageingType = TypeAcq == TAcqType::Static || TypeAcq == TAcqType::Sequence || TypeAcq == TAcqType::Coupled;
  if (ageingType && !AgeingOff) {
    if (I1 == 1) {
      AgeingComp = true;
    } else if (AgeingEnabled && AgeingDate.isValid() &&
               AcqDate >= static_cast<double>(kDateOrigin.daysTo(AgeingDate))) {
      if (TypeAcq == TAcqType::Coupled) {
        CheckSensorAgeing(false);
      } else {
        AgeingComp = true;
      }
    }
  }
  if (AgeingComp) {
    Require(data.edit());
    Require(data.postOrCancel(data.setValue("I1", Value(1))));
    CompensateAgeing(CurrentMeasureSettings());
  }
  return result;
}

platform::db::Status TAcqui::WriteRecord(Table& data, bool compressed) {
  platform::db::Status s = data.setValues({{"TypeAcq", Value(int{CodeOf(TypeAcq)})},
                                           {"NbImages", Value(int{NbImages})},
                                           {"DimImage", Value(int{Plate.SensorCount})},
                                           {"Poids", Value(Poids)},
                                           {"ID_Pla", Value(CodeOf(Plate.Model))},
                                           {"Frequence", Value(Frequence)}});
  if (!s) return s;
  if (compressed) {
    TStream blob;
    Compress(blob);
    return data.setValue("Data", Value(std::move(blob)));
  }
  return data.setValue("Data", Value(Images));
}

int32_t TAcqui::AppendToDB(Table& data) {
  if (!data.append().ok()) return -1;
  const bool compressed = std::size_t{NbImages} * Plate.SensorCount > kCompressAbove;
  platform::db::Status s = WriteRecord(data, compressed);
  if (s) s = data.setValues({{"zipped", Value(compressed ? 1 : 0)}, {"VP", Value(VP)}});
  for (const char* mark : kMarkFields) {
    if (s) s = data.setValue(mark, Value(0));
  }
  if (!data.postOrCancel(s)) return -1;
  // The record keeps the raw images; only the copy in memory is compensated.
  if (AgeingComp) CompensateAgeing(CurrentMeasureSettings());
  IdAcq = static_cast<int32_t>(data.lastInsertId());
  return IdAcq;
}

int32_t TAcqui::SaveModified(Table& data) {
  if (!data.findKey({Value(IdAcq)}) || !data.edit().ok()) return -1;
  // The record's own choice of storage stands, whatever the size now.
  if (!data.postOrCancel(WriteRecord(data, data.field("zipped").asInt() == 1))) return -1;
  if (AgeingComp) CompensateAgeing(CurrentMeasureSettings());
  return 1;
}

bool TAcqui::SavePhaseMarks(Table& data) {
  if (!data.findKey({Value(IdAcq)}) || !data.edit().ok()) return false;
  const int32_t marks[] = {I1, I2, I3, I4, I5, I6, I7, I8};
  platform::db::Status s;
  for (int i = 0; i < 8; ++i) {
    if (s) s = data.setValue(kMarkFields[i], Value(marks[i]));
  }
  return data.postOrCancel(s).ok();
}

int64_t TAcqui::Compress(TStream& destination) const {
  destination = ZlibCompress(Images);
  return static_cast<int64_t>(destination.size());
}

bool StoredCountsPlausible(int64_t nbImages, int64_t dimImage) {
  constexpr int64_t kMostStored = std::numeric_limits<uint16_t>::max();
  return nbImages >= 1 && nbImages <= kMostStored && dimImage >= 1 && dimImage <= kMostStored;
}

bool TAcqui::GridFitsImage() const {
  return Plate.NbCapX > 0 && Plate.NbCapY > 0 &&
         std::size_t(Plate.NbCapX) * std::size_t(Plate.NbCapY) <= DimImage;
}

bool TAcqui::HeaderFitsPlate() const {
  return ImageIsPlateGrid(Plate, DimImage);
}

bool TAcqui::InflateRecord(std::span<const uint8_t> blob, TStream& out) {
  ++InflateCount;
  const std::size_t capacity = (std::size_t{NbImages} + MaxImageCount()) * DimImage;
  const InflateResult result = ZlibInflate(blob, capacity, out, capacity);
  return result == InflateResult::Done || result == InflateResult::Truncated;
}

bool TAcqui::KnownDamaged(int32_t key, std::span<const uint8_t> blob) const {
  return LastDamaged && LastDamaged->Key == key && LastDamaged->NbImages == NbImages &&
         LastDamaged->DimImage == DimImage && std::ranges::equal(LastDamaged->Blob, blob);
}

int64_t TAcqui::Decompress(std::span<const uint8_t> blob) {
  if (!InflateRecord(blob, Images)) return -1;  // the inflation left Images empty
  return static_cast<int64_t>(Images.size());
}

}  // namespace vardbox

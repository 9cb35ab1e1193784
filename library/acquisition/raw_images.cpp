// The raw images of a record whose copy in memory is compensated for sensor ageing:
// an edit works on them, and the record is rewritten with them.
#include "acquisition/acquisition.h"
#include "acquisition/damaged_rows.h"
#include "acquisition/stored_header.h"
#include "platform/db/table.h"

namespace vardbox {

namespace {

constexpr int32_t kRawEmpty = -2;
constexpr int32_t kRawInflatedEmpty = -3;

}  // namespace

int32_t TAcqui::RestoreRawImages(platform::db::Table& data) {
  // The record is looked up by its key: another export may have moved the cursor.
  if (!data.findKey({platform::db::Value(IdAcq)})) return kRawEmpty;
  TStream raw = data.field("Data").asBytes();
  if (raw.empty()) return kRawEmpty;
  if (data.field("zipped").asInt() == 1) {
    const TStoredHeader header = StoredHeaderOf(data);
    if (IsMarkedDamaged(IdAcq, header)) return kRawInflatedEmpty;
    TStream inflated;
    if (!InflateRecord(raw, inflated)) {
      MarkDamaged(IdAcq, header);
      return kRawInflatedEmpty;
    }
    if (inflated.empty()) return kRawInflatedEmpty;
    raw = std::move(inflated);
  }
  Images = std::move(raw);
  // A blob stored without its maximum images gets them rebuilt.
  if (Images.size() < (std::size_t{NbImages} + MaxImageCount()) * DimImage) RebuildMaxImages();
  return 1;
}

}  // namespace vardbox

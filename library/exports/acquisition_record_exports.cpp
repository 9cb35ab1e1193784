// The exports that read or delete a stored acquisition record without loading it.
#include <cstdint>
#include <optional>

#include "exports/run_export.h"
#include "settings/data_module.h"
#include "settings/library_state.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "vardbox.h"
#include "acquisition/acquisition.h"
#include "acquisition/acquisition_type.h"
#include "acquisition/stored_header.h"

namespace vardbox {

namespace {

using platform::db::Table;
using platform::db::Value;

constexpr int32_t kMissing = -1;

// The record `key` of the table the counting exports read in this mode; null when
// there is none. The search reads the row afresh, one written meanwhile elsewhere too.
Table* FindRecord(int32_t key, bool postureTable) {
  if (!DataModule) return nullptr;
  Table& table = postureTable ? DataModule->TPosturo : DataModule->TAcq;
  if (!table.isOpen()) return nullptr;
  return table.findKey({Value(key)}) ? &table : nullptr;
}

// The header of Data row `key`, read without its blob (the read-backs ask for a count or
// a rate, never for the images); none when there is no such row.
std::optional<TStoredHeader> DataHeader(int32_t key) {
  if (!DataModule || !DataModule->TAcq.isOpen()) return std::nullopt;
  return ReadStoredHeader(DataModule->Database, DataModule->TAcq, key);
}

// The counts of the Data row, checked as a load checks them: false when damaged.
bool PlausibleCounts(const TStoredHeader& header) {
  return StoredCountsPlausible(header.NbImages, header.DimImage);
}

int32_t Size(int32_t key) {
  if (key == 0) return 0;
  const auto header = DataHeader(key);
  return header && PlausibleCounts(*header) ? static_cast<int32_t>(header->DimImage) : kMissing;
}

int32_t Type(int32_t key) {
  if (!PostureMode) {
    const auto header = DataHeader(key);
    return header ? header->TypeAcq : kMissing;
  }
  Table* record = FindRecord(key, true);
  return record ? record->field("TypeAcq").asInt() : kMissing;
}

int32_t Frequency(int32_t key) {
  if (!PostureMode) {
    const auto header = DataHeader(key);
    return header ? header->Frequence : 0;
  }
  Table* record = FindRecord(key, true);
  return record ? record->field("Frequence").asInt() : 0;
}

int32_t ImageCount(int32_t key) {
  if (PostureMode) {
    Table* record = FindRecord(key, true);
    if (!record) return kMissing;
    const int64_t frequency = record->field("Frequence").asInt64();
    if (frequency < 1 || frequency > kHighestPostureRate) return kMissing;
    return static_cast<int32_t>(int64_t{record->field("Duree").asInt()} * frequency / 1000);
  }
  const auto header = DataHeader(key);
  if (!header || !PlausibleCounts(*header)) return kMissing;
  const auto images = static_cast<int32_t>(header->NbImages);
  return AcqTypeOf(header->TypeAcq) == TAcqType::TwoFeet ? images / 2 : images;
}

double Duration(int32_t key) {
  if (PostureMode) {
    Table* record = FindRecord(key, true);
    return record ? record->field("Duree").asInt() * 0.001 : kMissing;
  }
  const auto header = DataHeader(key);
  if (!header) return kMissing;
  if (AcqTypeOf(header->TypeAcq) == TAcqType::Static) return 0;
  // Without a frequency the record tells no duration.
  if (header->Frequence == 0) return 0;
  return static_cast<double>(header->NbImages) / header->Frequence;
}

int32_t Delete(int32_t key) {
  Table* data = FindRecord(key, false);
  if (!data) return kMissing;
  // The coupled record and its posture part go together or not at all.
  platform::db::Transaction transaction(DataModule->Database);
  if (!transaction.status().ok()) return kMissing;
  if (!PostureMode && AcqTypeOf(data->field("TypeAcq").asInt()) == TAcqType::Coupled) {
    Table& posturo = DataModule->TPosturo;
    if (posturo.isOpen() && posturo.findKey({Value(data->field("VP").asInt())}) &&
        !posturo.remove().ok())
      return kMissing;
  }
  if (!data->remove().ok() || !transaction.commit().ok()) return kMissing;
  return 1;
}

}  // namespace
}  // namespace vardbox

VD_EXPORT int32_t VDSize(int32_t key) {
  return vardbox::RunExport(vardbox::kMissing, [&]() -> int32_t {
    return vardbox::Size(key);
  });
}

VD_EXPORT int32_t VDType(int32_t key) {
  return vardbox::RunExport(vardbox::kMissing, [&]() -> int32_t {
    return vardbox::Type(key);
  });
}

VD_EXPORT int32_t VDGetFreq(int32_t key) {
  return vardbox::RunExport(0, [&]() -> int32_t {
    return vardbox::Frequency(key);
  });
}

VD_EXPORT int32_t VDNbImg(int32_t key) {
  return vardbox::RunExport(vardbox::kMissing, [&]() -> int32_t {
    return vardbox::ImageCount(key);
  });
}

VD_EXPORT double VDGetDuree(int32_t key) {
  return vardbox::RunExport(vardbox::kMissing, [&]() -> double {
    return vardbox::Duration(key);
  });
}

VD_EXPORT int32_t VDDelete(int32_t key) {
  return vardbox::RunExport(vardbox::kMissing, [&]() -> int32_t {
    return vardbox::Delete(key);
  });
}

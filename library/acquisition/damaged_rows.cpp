/*
 * Keeps, per row key, the counts and blob length a damaged row had, in one mutex-guarded map that
 * marking fills and lookups compare with the current header.
 */
#include "acquisition/damaged_rows.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "acquisition/stored_header.h"
#include "settings/box_log.h"

namespace vardbox {
namespace {

struct TDamagedMark {
  int64_t NbImages = 0;
  int64_t DimImage = 0;
  int64_t BlobLength = 0;
};

// Built on first call, so it exists even for a caller running during static initialisation.
std::mutex& MarksLock() {
  static std::mutex lock;
  return lock;
}

std::unordered_map<int32_t, TDamagedMark>& Marks() {
  static std::unordered_map<int32_t, TDamagedMark> marks;
  return marks;
}

}  // namespace

bool IsMarkedDamaged(int32_t key, const TStoredHeader& header) {
  const std::lock_guard<std::mutex> hold(MarksLock());
  const auto found = Marks().find(key);
  return found != Marks().end() && found->second.NbImages == header.NbImages &&
         found->second.DimImage == header.DimImage && found->second.BlobLength == header.BlobLength;
}

void MarkDamaged(int32_t key, const TStoredHeader& header) {
  bool first = false;
  {
    const std::lock_guard<std::mutex> hold(MarksLock());
    // Must come before the assignment, whose operator[] inserts the key.
    first = !Marks().contains(key);
    // A key marked again takes the newer header, without a second log line.
    Marks()[key] = {header.NbImages, header.DimImage, header.BlobLength};
  }
  // Logged once the lock is released, so lookups need not wait for it.
  if (first)
    WriteBoxLog("Enregistrement Data " + std::to_string(key) +
                " endommagé : décompression impossible, refusé jusqu'à la fin de la session");
}

void ForgetDamagedRows() {
  const std::lock_guard<std::mutex> hold(MarksLock());
  Marks().clear();
}

}  // namespace vardbox

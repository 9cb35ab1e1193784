// The walkway recording: an acquisition of the long plate whose images show several
// steps of both feet, its reading from the plate's blocks, and its gait results.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "acquisition/acquisition.h"
#include "results/walkway_results.h"

namespace vardbox {

// Bytes of one image record of the walkway's information block.
constexpr std::size_t kWalkInfoRecord = 12;

class TAcquiDR : public TAcqui {
 public:
  // Its plate description a copy of the connected plate's.
  TAcquiDR();

  // The fields a walkway export needs of `source`, and its whole image stream.
  void CopyFrom(const TAcqui& source);

  // --- Recording (the plate calls go to the connected plate's device) ---

  // The plate configured for a recording of TypeAcq: 1, or -1.
  int32_t SendParams();
  // The plate records NbImages images: 1, or -1.
  int32_t StartScan();
  // Waits, showing the progress, until the plate has every image: 1, or -1 after
  // `timeoutMs` without progress or on the host's cancel.
  int32_t WaitForImages(int32_t timeoutMs);
  // Reads and decodes the plate's blocks: 1, or -1.
  int32_t ReadImages();

  // --- The images ---

  // Decodes one information record and the data block from the image's first byte
  // into image CurImage: 1; -1 bytes beyond the block, -2 bounds in the wrong order,
  // -3 a line, -4 a column off the plate, -6 more bytes than an image.
  int32_t ExtractImage(std::span<const uint8_t> info, std::span<const uint8_t> data);
  // A timed sequence: last - first pressed column of the maximum image; -1 otherwise.
  int32_t PressedWidth() const;
  // Keeps a window of 64 lines by `width` columns around the feet, on the plate
  // model of that width from `plates`: 1.
  int32_t CropToWidth(int32_t width, platform::db::Table& plates);
  // Turns every image half round when the walk started at the far end: 1.
  int32_t NormalizeDirection();
  // Appends the recording to the step store and writes it to disk: its key.
  int32_t SaveToTmpStep(platform::db::Table& tmpStep);
  // Computes the results when they belong to another recording: 1 or Calculate's code.
  int32_t EnsureResults();
  // The images and settings the results are computed from.
  TWalkInput WalkInput() const;

  TDrResults DrResults;
};

// The reverse of TAcquiDR::CopyFrom: the same fields of `walk` into `target`.
void CopyFromWalk(TAcqui& target, const TAcquiDR& walk);

// The library's walkway object; none until a walkway recording or load needs one.
extern std::unique_ptr<TAcquiDR> CurrentWalk;

}  // namespace vardbox

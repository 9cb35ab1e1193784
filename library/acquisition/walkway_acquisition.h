// The walkway recording: an acquisition of the long plate whose images show several
// steps of both feet, its reading from the plate's blocks, and its gait results.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "acquisition/acquisition.h"
#include "numeric/rect.h"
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
  // Waits for a walking pass, polling the plate's count without showing the progress:
  // true once it has every image (or the host validated); false on the host's cancel, or
  // at the first poll after `limitMs` that finds the count where it was.
  bool WaitForPass(uint32_t limitMs);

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

  // --- Drawing (defined with the drawing engine; dc's origin is the picture's top left) ---

  // The overlay of the whole walkway over image `imageIndex` (NbImages the maximum
  // image): centre paths, maximum path, caption, icon, tool items, step marks.
  void DrawDetail(QPainter* dc, uint16_t imageIndex, const TMesures* tools, const TRect& rect);
  // One step on its 64 x 64 window, walking upwards: the cells of image `image`
  // (counted from the step's first image, NbImages the maximum image) in mode 1, or
  // the two sides of its centre path in mode 7.
  void DrawNormal(QPainter* dc, uint16_t image, int32_t step, const TRect& rect, uint8_t mode);
  // The iso-pressure zones of the step.
  void DrawIso(QPainter* dc, uint16_t image, int32_t step, const TRect& rect);
  // The step's contact-duration map of `side` (1 blues, 2 reds); `scale` stands for 100 %.
  void DrawContactMap(QPainter* dc, int32_t step, const TRect& rect, uint8_t side,
                      int32_t scale);
  // Axis, caption and the step's centre path over a step view of window offset `offset`.
  void DrawStepOverlay(QPainter* dc, int32_t imageIndex, int32_t step, const TRect& rect,
                       int32_t offset);
  // The walking-phase chart into `target` (a window, or a device context when the
  // drawing state says so) or the file or clipboard the output flags choose.
  void DrawPhases(void* target, const TRect& rect);

  TDrResults DrResults;
  bool StepStoreKey = false;  // IdAcq is a key of the step store, not of Data
};

// The reverse of TAcquiDR::CopyFrom: the same fields of `walk` into `target`.
void CopyFromWalk(TAcqui& target, const TAcquiDR& walk);

// The library's walkway object; none until a walkway recording or load needs one.
extern std::unique_ptr<TAcquiDR> CurrentWalk;

}  // namespace vardbox

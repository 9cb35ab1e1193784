// The exports that edit the images of the current acquisition in memory, and the one
// that stores them.
#include <cstdint>

#include "exports/run_export.h"
#include "settings/data_module.h"
#include "settings/dictionary.h"
#include "settings/library_state.h"
#include "acquisition/acquisition.h"
#include "acquisition/current_acquisition.h"
#include "vardbox.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

namespace {

constexpr int32_t kFailed = -1;
constexpr int32_t kRawEmpty = -2;
// The dictionary language whose readers see the sequence mirrored rather than turned.
constexpr int32_t kMirroringLanguage = 7;

TAcqui* Held() {
  return CurrentAcqui && CurrentAcqui->Loaded ? CurrentAcqui.get() : nullptr;
}

// Edits of a compensated acquisition work on its raw images: 1, or the failure code.
int32_t RawImagesFirst(TAcqui& a) {
  if (!a.AgeingComp) return 1;
  if (!DataModule) return kRawEmpty;
  return a.RestoreRawImages(DataModule->TAcq);
}

int32_t Move(uint8_t foot, uint8_t direction) {
  TAcqui* a = Held();
  if (!a || RawImagesFirst(*a) < 0) return kFailed;
  // A move that would push pressure off the plate is simply not made.
  a->ShiftImages(foot, direction);
  return 1;
}

int32_t Rotate(uint8_t foot, bool clockwise) {
  TAcqui* a = Held();
  if (!a) return kFailed;
  // A timed sequence of the walkway plate model 13 is flipped as a whole, on the images
  // as they are; the flips refuse any other acquisition.
  const bool mirror = DictionaryIndex() == kMirroringLanguage;
  if ((mirror ? a->MirrorSequence() : a->TurnSequence()) == 1) return 1;
  // A turn on a grid that is not square would scramble the images.
  if (a->Plate.NbCapX != a->Plate.NbCapY) return kFailed;
  if (const int32_t raw = RawImagesFirst(*a); raw < 0) return raw;
  return a->RotateImages(foot, clockwise);
}

int32_t Center(int32_t key, uint8_t foot) {
  if (EnsureCurrentAcqui(key) < 0) return kFailed;
  TAcqui& a = *CurrentAcqui;
  if (const int32_t raw = RawImagesFirst(a); raw < 0) return raw;
  a.CenterVertically(foot);
  if (a.TypeAcq != TAcqType::Coupled) a.CenterHorizontally(foot);
  return 1;
}

int32_t SaveModif() {
  if (!CurrentAcqui || CurrentAcqui->IdAcq < 0 || !DataModule) return kFailed;
  return CurrentAcqui->SaveModified(DataModule->TAcq);
}

}  // namespace
}  // namespace vardbox

VD_EXPORT int32_t VDMove(uint8_t foot, uint8_t direction) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> int32_t {
    return vardbox::Move(foot, direction);
  });
}

VD_EXPORT int32_t VDRotateLeft(uint8_t foot) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> int32_t {
    return vardbox::Rotate(foot, false);
  });
}

VD_EXPORT int32_t VDRotateRight(uint8_t foot) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> int32_t {
    return vardbox::Rotate(foot, true);
  });
}

VD_EXPORT int32_t VDCenter(int32_t key, uint8_t foot) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> int32_t {
    return vardbox::Center(key, foot);
  });
}

VD_EXPORT int32_t VDSaveModif() {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> int32_t {
    return vardbox::SaveModif();
  });
}

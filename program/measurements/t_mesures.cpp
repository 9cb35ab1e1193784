/*
 * Keeps the four measurement slots consistent while they are emptied, copied, stepped through and
 * painted. A change in which slots are filled leads to Recount, which refreshes LoadedCount and
 * tells the views, so a new way to fill or empty a slot has to call it too. A two-feet measurement
 * is held twice, once in either slot of its pair; unloading, image stepping and view settings
 * reach the other half through Partner. Coupled slots also feed PostureKeyList, which
 * LoadMultiPost rebuilds from the slots and hands to the library.
 */
#include "measurements/t_mesures.h"

#include <QCoreApplication>
#include <stdexcept>

#include "measurements/measure_views.h"

namespace vard99 {

namespace views = measure_views;

// `data` and `config` are kept as references, so both must outlive the model; a later change to
// the configuration is seen by the next load.
TMesures::TMesures(platform::PaintBox* box, TF_Data& data, const Configuration& config)
    : AcquisitionBox(box),
      AnalysisBox(box),
      SequenceBox(box),
      VideoBox(box),
      data_(data),
      config_(config) {}

// Slots count from 1 but the array from 0; a number outside 1 to 4 throws instead of reaching past
// the array.
TMesureSlot& TMesures::Slot(int slot) {
  if (slot < 1 || slot > kSlotCount)
    throw std::out_of_range("no measurement slot " + std::to_string(slot));
  return slots_[slot - 1];
}

const TMesureSlot& TMesures::Slot(int slot) const {
  return const_cast<TMesures*>(this)->Slot(slot);
}

int TMesures::Partner(int slot) {
  return slot % 2 == 1 ? slot + 1 : slot - 1;
}

// The slots keep their own PostureKey, so a later LoadMultiPost fills the list again.
void TMesures::FreeStreams() {
  PostureKeyList.fill(0);
}

// Counts afresh from the slots. Keys 7, 7, 3, 0 with 7 a two-feet pair give 2, because slot 2 is
// dynamic like slot 1 and has the same key. A right foot whose left slot was emptied counts by
// itself.
void TMesures::Recount() {
  int count = 0;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const TMesureSlot& s = Slot(slot);
    if (s.AcqKey <= 0) continue;
    // The right foot of a two-feet pair is the left foot's measurement.
    const TMesureSlot& first = Slot(Partner(slot));
    if (slot % 2 == 0 && s.Kind == MeasureKind::Dynamic && first.Kind == MeasureKind::Dynamic &&
        first.AcqKey == s.AcqKey)
      continue;
    ++count;
  }
  LoadedCount = static_cast<uint8_t>(count);
  views::MeasuresChanged();
}

TMesureSlot TMesures::Emptied(const TMesureSlot& s) {
  TMesureSlot fresh;
  fresh.QueuedExamKey = s.QueuedExamKey;
  fresh.QueuedMeasureKey = s.QueuedMeasureKey;
  fresh.IsoPc1 = s.IsoPc1;
  fresh.IsoPc2 = s.IsoPc2;
  fresh.IsoPc3 = s.IsoPc3;
  return fresh;
}

void TMesures::ResetSlot(int slot) {
  Slot(slot) = Emptied(Slot(slot));
  views::FreeComparisonChild(slot);
  Recount();
}

void TMesures::UnloadSlot(int slot) {
  // The kind has to be read before the slot itself is reset: a reset turns it into Static, and the
  // pair would no longer be recognised.
  if (Slot(slot).Kind == MeasureKind::Dynamic) ResetSlot(Partner(slot));
  ResetSlot(slot);
  views::EnableComparisonLoad();
}

void TMesures::CopySlot(int to, int from) {
  // Taken before the copy overwrites the target, because replacing a coupled measurement also has
  // to take its posture key out of the library's list.
  const bool coupled =
      Slot(to).Kind == MeasureKind::Coupled || Slot(from).Kind == MeasureKind::Coupled;
  TMesureSlot& target = Slot(to);
  const int32_t queuedExam = target.QueuedExamKey;
  const int32_t queuedMeasure = target.QueuedMeasureKey;
  target = Slot(from);
  target.QueuedExamKey = queuedExam;
  target.QueuedMeasureKey = queuedMeasure;
  if (coupled) LoadMultiPost();
  Recount();
}

void TMesures::SetSlotView(int slot, uint8_t iso1, uint8_t iso2, uint8_t iso3) {
  const auto set = [&](TMesureSlot& s) {
    s.IsoPc1 = iso1;
    s.IsoPc2 = iso2;
    s.IsoPc3 = iso3;
  };
  set(Slot(slot));
  if (Slot(slot).Kind == MeasureKind::Dynamic) set(Slot(Partner(slot)));
}

void TMesures::PartnerFollows(int slot) {
  if (Slot(slot).Kind == MeasureKind::Dynamic)
    Slot(Partner(slot)).CurrentImage = Slot(slot).CurrentImage;
}

void TMesures::FirstImage(int slot) {
  Slot(slot).CurrentImage = 1;
  PartnerFollows(slot);
  Slot(slot).CouplingIndex = 1;
}

void TMesures::NextImage(int slot) {
  TMesureSlot& s = Slot(slot);
  if (s.Kind == MeasureKind::Coupled) {
    // With ImageCount 10 the steps run 10, 11, 1: position 11 is the global image, and the step
    // after it wraps.
    if (++s.CouplingIndex > s.ImageCount + 1) s.CouplingIndex = 1;
    s.CurrentImage = CouplingImageIndex(slot);
    return;
  }
  if (++s.CurrentImage > s.ImageCount + 1) s.CurrentImage = 1;
  PartnerFollows(slot);
}

void TMesures::PrevImage(int slot) {
  TMesureSlot& s = Slot(slot);
  if (s.Kind == MeasureKind::Coupled) {
    // The mirror of NextImage: from 1 the step back lands on the global position, 11 for
    // ImageCount 10.
    if (--s.CouplingIndex <= 0) s.CouplingIndex = s.ImageCount + 1;
    s.CurrentImage = CouplingImageIndex(slot);
    return;
  }
  if (--s.CurrentImage <= 0) s.CurrentImage = s.ImageCount + 1;
  PartnerFollows(slot);
}

void TMesures::LastImage(int slot) {
  TMesureSlot& s = Slot(slot);
  if (s.Kind == MeasureKind::Coupled) {
    s.CouplingIndex = s.ImageCount + 1;
    s.CurrentImage = CouplingImageIndex(slot);
    return;
  }
  s.CurrentImage = s.ImageCount + 1;
  PartnerFollows(slot);
}

// At frequency 20 a pressure image spans 20 / 5 = 4 samples, so 10 images make 40 samples. Samples
// 1 to 3 give image 1, 4 to 7 image 2, and 41, the global position, gives 41 / 4 + 1 = 11. Sample
// 40 would give 11 as well, so the last sample is lowered to 39 and stays on image 10.
int32_t TMesures::CouplingImageIndex(int slot) const {
  const TMesureSlot& s = Slot(slot);
  const int32_t step = s.Frequency / kCoupledFrequencyDivisor;
  // Also keeps a frequency below 5, whose step is 0, away from the division.
  if (step <= 1) return s.CouplingIndex;
  const int32_t sample = s.CouplingIndex == s.ImageCount ? s.CouplingIndex - 1 : s.CouplingIndex;
  return sample / step + 1;
}

int32_t TMesures::LoadMultiPost() {
  for (int slot = 1; slot <= kSlotCount; ++slot) PostureKeyList[slot - 1] = Slot(slot).PostureKey;
  return VDLoadMultiPost(PostureKeyList.data());
}

int32_t TMesures::RefreshView(uint8_t view) {
  // Pending events run first and may change the current slot, so the slot is looked up after them.
  QCoreApplication::processEvents();
  const TMesureSlot& current = Slot(CurrentSlot);
  switch (view) {
    case kViewAcquisition:
      views::PaintNow(AcquisitionBox);
      break;
    case kViewAnalysis: {
      const bool twoFeet = current.Kind == MeasureKind::Dynamic && views::TwoFeetButtonDown();
      platform::PaintBox* scale =
          ShowsColourScale(current.DisplayMode)
              ? views::ColourScaleBox(current.Kind == MeasureKind::Coupled ? views::ScaleOf::Posture
                                      : twoFeet                            ? views::ScaleOf::TwoFeet
                                                : views::ScaleOf::SingleFootprint)
              : nullptr;
      // The drawings and their scale reach the screen together.
      if (twoFeet) {
        views::PaintNow({views::TwoFeetBox("pbDessin3"), views::TwoFeetBox("pbDessin4"), scale});
      } else {
        views::PaintNow({AnalysisBox, scale});
      }
      break;
    }
    case kViewSequence:
      views::PaintNow(SequenceBox);
      break;
    case kViewComparison:
      views::RepaintComparisonChild(CurrentSlot);
      if (current.Kind == MeasureKind::Dynamic && CurrentSlot < kSlotCount)
        views::RepaintComparisonChild(CurrentSlot + 1);
      break;
    case kViewVideo:
      views::PaintNow(VideoBox);
      break;
    default:
      break;
  }
  return view;
}

void TMesures::RelayoutViews(bool relayout) {
  views::ClearComposer();
  if (relayout) views::RelayoutMainViews();
}

}  // namespace vard99

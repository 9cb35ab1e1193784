/*
 * Saves slot state in constructors and writes it back in destructors, so the model must outlive
 * both objects.
 */
#include "footprint/slot_display_keeper.h"

#include "measurements/t_mesures.h"

namespace vard99 {

SlotDisplayKeeper::SlotDisplayKeeper(TMesures& model) : model_(model) {
  for (int s = 1; s <= kSlotCount; ++s) {
    // Slots count from 1, the arrays from 0.
    modes_[static_cast<size_t>(s - 1)] = model.Slot(s).DisplayMode;
    feet_[static_cast<size_t>(s - 1)] = model.Slot(s).Foot;
  }
}

SlotDisplayKeeper::~SlotDisplayKeeper() {
  for (int s = 1; s <= kSlotCount; ++s) {
    model_.Slot(s).DisplayMode = modes_[static_cast<size_t>(s - 1)];
    model_.Slot(s).Foot = feet_[static_cast<size_t>(s - 1)];
  }
}

SlotDrawingScope::SlotDrawingScope(TMesures& model, int slot, uint8_t foot, int32_t image)
    : model_(model),
      slot_(slot),
      current_(model.CurrentSlot),
      foot_(model.Slot(slot).Foot),
      image_(model.Slot(slot).CurrentImage) {
  // The initialisers above have already read the old values; these writes must stay after them.
  model.CurrentSlot = static_cast<uint8_t>(slot);
  model.Slot(slot).Foot = foot;
  model.Slot(slot).CurrentImage = image;
}

SlotDrawingScope::~SlotDrawingScope() {
  // Foot and image return to the slot that was drawn, which may differ from the slot that was
  // current before.
  model_.Slot(slot_).Foot = foot_;
  model_.Slot(slot_).CurrentImage = image_;
  model_.CurrentSlot = current_;
}

}  // namespace vard99

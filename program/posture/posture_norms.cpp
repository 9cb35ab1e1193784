/*
 * Looks up a slot's norm and its bounds, and keeps both until the look-up object or the slot's
 * choice inputs change.
 */
#include "posture/posture_norms.h"

namespace vard99 {

const PostureNorms::Entry& PostureNorms::For(int slot) {
  // Static, so the reference returned for an invalid slot stays valid after the call.
  static const Entry kNone;
  TNormes* normes = TNormes::Instance();
  if (normes == nullptr || slot < 1 || slot > static_cast<int>(entries_.size())) return kNone;
  Entry& e = entries_[static_cast<size_t>(slot - 1)];
  NormChoice choice = normes->ChoiceInputs(slot);
  if (e.normes != normes || !(e.choice == choice)) {
    e.normes = normes;
    e.choice = std::move(choice);
    e.key = normes->NormFor(slot);
    e.bounds = normes->BoundsOfNorm(e.key);
  }
  return e;
}

const AllNormBounds& PostureNorms::Bounds(int slot) { return For(slot).bounds; }

int32_t PostureNorms::Key(int slot) { return For(slot).key; }

}  // namespace vard99

#include "posture/posture_norms.h"

namespace vard99 {

namespace {

const NormBounds kNoBounds;

}  // namespace

const PostureNorms::Entry& PostureNorms::For(int slot) {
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

const NormBounds& PostureNorms::Bounds(int slot, int parameter) {
  if (parameter < 0 || parameter >= kNormParameterCount) return kNoBounds;
  return For(slot).bounds[static_cast<size_t>(parameter)];
}

int32_t PostureNorms::Key(int slot) { return For(slot).key; }

bool PostureNorms::Inside(int slot, int parameter, float value) {
  return Bounds(slot, parameter).Inside(value);
}

QString PostureNorms::Text(int slot, int parameter) { return Bounds(slot, parameter).Text(); }

}  // namespace vard99

/*
 * Holds one wizard routine for the program and passes calls to it, testing first because calling
 * an empty std::function throws.
 */
#include "shell/reference_wizard.h"

namespace vard99 {

namespace {

constexpr int kCancelled = 2;

ReferenceWizard& Wizard() {
  static ReferenceWizard wizard;
  return wizard;
}

}  // namespace

void SetReferenceWizard(ReferenceWizard wizard) {
  Wizard() = std::move(wizard);
}

int RunReferenceWizard(QWidget* owner, ReferenceKind kind, int64_t key, const QString& name) {
  return Wizard() ? Wizard()(owner, kind, key, name) : kCancelled;
}

}  // namespace vard99

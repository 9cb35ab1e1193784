/*
 * Builds the deletion question around the given name and asks it in the long-lived confirmation
 * window if there is one, otherwise in a local window that ends with the call.
 */
#include "shell/delete_question.h"

#include <QCoreApplication>

#include "shell/long_lived.h"
#include "shell/tf_confirm.h"

namespace vard99 {

namespace {

constexpr int kConfirmOk = 1;

}  // namespace

bool ConfirmDelete(Configuration& config, QWidget* owner, const QString& name) {
  const QString question =
      QCoreApplication::translate("ConfirmDelete", "Voulez-vous vraiment supprimer ") + name +
      QStringLiteral(" ?");
  if (auto* confirm = LongLived<TF_Confirm>()) return confirm->ShowModal(question) == kConfirmOk;
  TF_Confirm own(config, owner);
  return own.ShowModal(question) == kConfirmOk;
}

}  // namespace vard99

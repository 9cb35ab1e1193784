/*
 * Gives two fixed French texts, looked up in the translations at each call, so a translator
 * installed later takes effect the next time one is asked for.
 */
#include "shell/small_dialog_texts.h"

#include <QCoreApplication>

namespace vard99 {

QString PatientDeletionQuestion() {
  return QCoreApplication::translate(
      "Vard99", "Voulez-vous supprimer ce PATIENT, les examens et les mesures associés ?");
}

QString MissingWeightWarning() {
  return QCoreApplication::translate("Vard99",
                                     "Attention ! Le poids n'est pas renseigné, les valeurs "
                                     "relatives aux pressions ne seront pas calculées.");
}

}  // namespace vard99

/*
 * Supplies the settings window's messages, each built on demand by a function without arguments.
 * They all pass their French source text through one helper, which looks it up in the
 * application's installed translators. No text is kept between calls, so a change of language
 * shows at the next message.
 */
#include "settings/tfm_options_texts.h"

#include <QCoreApplication>

namespace vard99 {

namespace {

// The context "TfmOptions" is part of the lookup key and must match the translation files; a text
// without a translation comes back in French.
QString Tr(const char* text) {
  return QCoreApplication::translate("TfmOptions", text);
}

}  // namespace

QString RestartMessageText() {
  return Tr(
      "Les modifications ne seront prises en compte qu'au prochain démarrage de l'application.");
}

QString MissingFolderText() {
  return Tr("Le répertoire n'existe pas.");
}

QString MissingBackupFolderText() {
  return Tr("Le répertoire de sauvegarde n'existe pas");
}

QString EditingRefusalText() {
  return Tr("Mode édition activé ... Vous devez valider ou annuler !");
}

QString ColourResetQuestion() {
  return Tr("Initialisation des couleurs par défaut ?");
}

// Ends with a space because the port is appended to it; a translation must keep that space.
QString PlateFoundText() {
  return Tr("Plate-forme détectée sur le port ");
}

QString OpeningPortText() {
  return Tr("Ouvre le port ");
}

QString StepOffPlateText() {
  return Tr(
      "Faire descendre le patient de la plate-forme et relancer l'application pour accéder aux "
      "acquisitions !");
}

QString PlateCheckText() {
  return Tr("La plate-forme doit être contrôlée. Veuillez contacter le service après-vente.");
}

QString SaveConfigurationQuestion() {
  return Tr("Voulez-vous enregistrer cette configuration ?");
}

QString PlateAbsentText() {
  return Tr("Plate-forme posturo absente ou défectueuse !");
}

QString PortErrorText() {
  return Tr("Erreur Port Com");
}

QString ReplyErrorText() {
  return Tr("Erreur Réponse");
}

QString UnexpectedErrorText() {
  return Tr("Erreur inattendue");
}

QString PlateRecalibratedText() {
  return Tr("Plate-forme recalibrée.");
}

}  // namespace vard99

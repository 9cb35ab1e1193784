/*
 * Keeps one shared table of purposes, starting from the designed values, and looks up labels and
 * colours in it by index.
 */
#include "records/agenda_objets.h"

namespace vard99 {

AgendaObjets DesignObjets() {
  AgendaObjets o;
  o.labels = {QStringLiteral("Examen Clinique"), QStringLiteral("Soin"),
              QStringLiteral("Remise Semelle"), QStringLiteral("Vérification"),
              QStringLiteral("Personnel")};
  o.colours = {57455, 15780518, 10878975, 8421504, 8355839};
  return o;
}

AgendaObjets& ObjetTables() {
  // Filled on the first call; changes made through the reference show in later lookups.
  static AgendaObjets tables = DesignObjets();
  return tables;
}

uint32_t ObjetColour(int objet) {
  return objet >= 0 && objet < kObjetCount ? ObjetTables().colours[objet] : kWhiteRef;
}

QString ObjetLabel(int objet) {
  return ObjetTables().labels[objet >= 0 && objet < kObjetCount ? objet : 0];
}

}  // namespace vard99

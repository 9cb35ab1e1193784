/*
 * Answers three questions about a composer item kind by plain lookup: its hint, its home panel and
 * its palette size. The functions don't call each other and share only the kind numbering, so a
 * new kind may need a place in each of them. None of them rejects a number: an unknown kind gets
 * an empty hint, the panel P_Pizza1 and the size 70 by 50.
 */
#include "reports/composer_kinds.h"

#include <QCoreApplication>
#include <array>

namespace vard99 {

namespace {

// Looks the text up in the "TfmPizza" translation context. Qt hands the source text back when it
// has no translation, so the French wording doubles as key and fallback; changing a literal
// detaches it from its translation.
QString Tr(const char* text) {
  return QCoreApplication::translate("TfmPizza", text);
}

}  // namespace

QString ComposerHint(int kind) {
  // The six photos share one translatable pattern, and the number is put in after translation:
  // kind 4 gives "Photo 4".
  if (kind >= 1 && kind <= 6) return Tr("Photo %1").arg(kind);
  // Entry i belongs to kind i + 7, so the order is fixed and 61 entries cover kinds 7 to 67. Kind
  // 63 reads entry 56, "Calculs FFT". An entry inserted in the middle would shift the hint of each
  // later kind. The table keeps the untranslated texts and each call translates anew, so a
  // translator installed later still takes effect.
  static const std::array<const char*, 61> kHints = {"Cartographie des pressions",
                                                     "Isopressions",
                                                     "Contour",
                                                     "3D",
                                                     "Cartographie des pressions PD",
                                                     "Isopressions PD",
                                                     "Contour PD",
                                                     "3D PD",
                                                     "Impulse PD",
                                                     "Temps de contact PD",
                                                     "Impulse PG",
                                                     "Temps de contact PG",
                                                     "Note patient",
                                                     "Note examen",
                                                     "Note mesure",
                                                     "Résultats",
                                                     "Note personnelle",
                                                     "Note personnelle",
                                                     "Résultats PD",
                                                     "Résultats 2 mesures",
                                                     "Stabilogramme XY",
                                                     "Stabilogramme X",
                                                     "Stabilogramme Y",
                                                     "Histogramme XY",
                                                     "Histogramme X",
                                                     "Histogramme Y",
                                                     "Histogramme Sectoriel",
                                                     "FFT XY",
                                                     "FFT X",
                                                     "FFT Y",
                                                     "Auto Corrélation XY",
                                                     "Auto Corrélation X",
                                                     "Auto Corrélation Y",
                                                     "Inter Corrélation",
                                                     "Rotation PG/PD",
                                                     "Rotation PG",
                                                     "Rotation PD",
                                                     "Superposition PG/PD",
                                                     "Superposition PG",
                                                     "Superposition PD",
                                                     "Surface PG/PD",
                                                     "Surface PG",
                                                     "Surface PD",
                                                     "Pression moyenne PG/PD",
                                                     "Pression moyenne PG",
                                                     "Pression moyenne PD",
                                                     "Pression maximale PG/PD",
                                                     "Pression maximale PG",
                                                     "Pression maximale PD",
                                                     "Vitesse PG/PD",
                                                     "Vitesse PG",
                                                     "Vitesse PD",
                                                     "Déviation XY",
                                                     "Déviation X",
                                                     "Déviation Y",
                                                     "Instabilité posturale",
                                                     "Calculs FFT",
                                                     "Résultats posturo",
                                                     "Force PG/PD",
                                                     "Force PG",
                                                     "Force PD"};
  // The range test guards the index: kind 7 reads entry 0 and kind 67 entry 60, while 0, negative
  // numbers and 68 upwards give a null string.
  return kind >= 7 && kind <= 67 ? Tr(kHints[static_cast<size_t>(kind - 7)]) : QString();
}

// The ranges don't overlap, so the order of the tests is free. The names returned are string
// literals: they live as long as the program and the caller must not free them.
const char* ComposerPanel(int kind) {
  if (kind == 26) return "P_2_Res";
  if (kind >= 11 && kind <= 16) return "P_Pied_Dyn";
  if (kind == 17 || kind == 18) return "P_Pied_Dyn2";
  if (kind >= 19 && kind <= 22) return "P_Res_Unitaire";
  if (kind == 25) return "P_Res_Dyn";
  if (kind >= 27 && kind <= 40) return "P_Graph_Kelmo";
  if (kind == 63 || kind == 64) return "P_Res_Kelmo";
  // Two ranges for one panel: the force curves, 65 to 67, are numbered after the result kinds 63
  // and 64 but belong with the dynamic curves 41 to 58.
  if ((kind >= 41 && kind <= 58) || (kind >= 65 && kind <= 67)) return "P_Graph_Dyn";
  if (kind >= 59 && kind <= 62) return "P_Graph_Post";
  if (kind == 23 || kind == 24) return "P_Pizza2";
  // What is left is the photos 1 to 6, the footprints 7 to 10 and any number outside 1 to 67.
  return "P_Pizza1";
}

// Kinds 22, 23, 63 and 64 are the wide ones and 26 the tall one. The narrow personal note, 24, and
// the right foot's results, 25, keep the common size although they are texts, and so does an
// unknown kind.
QSize ComposerPictureSize(int kind) {
  if (kind == 22 || kind == 23 || kind == 63 || kind == 64) return {140, 50};
  if (kind == 26) return {70, 100};
  return {70, 50};
}

}  // namespace vard99

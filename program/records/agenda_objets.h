// The labels and colours of the five appointment purposes (Objet 0 to 4): filled by the
// agenda settings, read by the appointment book.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace vard99 {

inline constexpr int kObjetCount = 5;
inline constexpr int kObjetLabelLength = 32;
inline constexpr int kPersonalObjet = 4;  // the practitioner's own time: no patient shown
inline constexpr uint32_t kWhiteRef = 16777215;

struct AgendaObjets {
  std::array<QString, kObjetCount> labels;
  std::array<uint32_t, kObjetCount> colours{};  // Windows colour numbers
};

// The designed labels and colours.
AgendaObjets DesignObjets();
// The tables of the running program.
AgendaObjets& ObjetTables();
// The colour of an Objet, white outside 0 to 4.
uint32_t ObjetColour(int objet);
// The label of an Objet, that of Objet 0 outside 0 to 4.
QString ObjetLabel(int objet);

}  // namespace vard99

/*
 * Builds the text columns of the calculations sheet, titles and values separately. Nothing but the
 * position ties a value to its title, so the two builders of a block must push the same number of
 * rows in the same order, with empty strings for headings and failed results. The footprint block
 * comes first and takes 26 rows; posture (10 rows) or coupled (34 rows) follows according to the
 * kinds. JoinRows then makes one paste text of a column.
 */
#include "reports/xl_calculs_rows.h"

#include <QString>
#include <cmath>
#include <numbers>

#include "shell/value_format.h"
#include "measurements/t_mesures.h"
#include "shell/unit_labels.h"
#include "reports/xl_sheets.h"
#include "vardbox.h"

namespace vard99 {

namespace {

std::string WithUnit(const char* title, const QString& unit) {
  return std::string(title) + " (" + unit.toStdString() + ")";
}

// Rounded as the percentages are shown: halves to the even neighbour.
std::string Rounded(double value) {
  // rint follows the current rounding mode, by default to the nearest even: 12.5 gives 12 and 13.5
  // gives 14.
  return std::to_string(static_cast<long long>(std::rint(value)));
}

// Three rows for the whole print, eleven per foot (four for each half, three for the total) and a
// closing blank: 3 + 2 * 11 + 1 = 26. AddFootprintValues must match this layout row for row.
void AddFootprintTitles(std::vector<std::string>& rows, const UnitLabels& u) {
  const std::string surface = WithUnit("Surface", u.Surface);
  rows.insert(rows.end(), {surface, WithUnit("P.Max.", u.Pressure), WithUnit("P.Moy.", u.Pressure)});
  for (const char* foot : {"PG", "PD"}) {
    for (const char* part : {"Haut", "Bas"})
      rows.insert(rows.end(), {std::string(foot) + " - " + part, surface, "Poussée (%)",
                               "Répartition (%)"});
    rows.insert(rows.end(),
                {std::string(foot) == "PG" ? "Pied gauche" : "Pied droit", surface, "Poussée (%)"});
  }
  rows.push_back("");
}

void AddFootprintValues(std::vector<std::string>& rows, const TMesureSlot& s, float ratio) {
  const auto image = static_cast<uint16_t>(s.CurrentImage);
  const std::string surface = SurfaceFormat();
  const std::string pressure = PressureFormat();
  TDoraResult r{};
  // A failed result still pushes its three rows; without them the feet below would slide up
  // against their titles.
  if (VDResult(s.AcqKey, image, s.Foot, &r) == 1)
    rows.insert(rows.end(), {FormatValue(surface, r.Surface), FormatValue(pressure, r.PMax),
                             FormatValue(pressure, r.PMoy)});
  else
    rows.insert(rows.end(), 3, "");
  for (uint8_t foot : {1, 2}) {
    TRepartResult upper{}, lower{};
    // One call yields both halves of a foot, so a failure blanks the halves and the total of that
    // foot, while the other foot is still tried.
    const bool ok = VDResultRepart(s.AcqKey, image, foot, ratio, &upper, &lower) == 1;
    for (const TRepartResult* part : {&upper, &lower}) {
      rows.push_back("");
      if (ok)
        rows.insert(rows.end(), {FormatValue(surface, part->Surface), Rounded(part->LoadShare),
                                 Rounded(part->PartShare)});
      else
        rows.insert(rows.end(), 3, "");
    }
    rows.push_back("");
    // The total is rounded after adding, so it can differ from the sum of the rows shown: halves
    // of 10.4 and 10.4 print as 10 and 10, but the total as 21.
    if (ok)
      rows.insert(rows.end(),
                  {FormatValue(surface, double(upper.Surface) + double(lower.Surface)),
                   Rounded(double(upper.LoadShare) + double(lower.LoadShare))});
    else
      rows.insert(rows.end(), 2, "");
  }
  rows.push_back("");
}

void AddPostureTitles(std::vector<std::string>& rows, const UnitLabels& u) {
  rows.insert(rows.end(), {WithUnit("Longueur", u.Length), "Surface",
                           WithUnit("L/S", u.InverseLength), WithUnit("Vit.Moy.Q.", u.Speed),
                           WithUnit("Vit.Lat.", u.Speed), WithUnit("Vit.Ant.", u.Speed),
                           WithUnit("Var.Lat.", u.Length), WithUnit("Var.Ant.", u.Length),
                           WithUnit("X moyen", u.Length), WithUnit("Y moyen", u.Length)});
}

// Posture figures carry their whole value: the sheet, not the export, rounds for the eye.
void AddPostureValues(std::vector<std::string>& rows, const TMesureSlot& s) {
  const float* v = s.PostureStats.Value;
  rows.push_back(ShortestDecimal(v[0]));
  rows.push_back(ShortestDecimal(v[1]));
  // Length over surface; a zero surface writes "#" instead of dividing.
  rows.push_back(v[1] == 0 ? "#" : ShortestDecimal(double(v[0]) / double(v[1])));
  // The indices follow the order of the titles, not their own: 7 comes before 5 because "Vit.Ant."
  // stands above "Var.Lat.".
  for (int i : {2, 3, 7, 5, 9, 11, 12}) rows.push_back(ShortestDecimal(v[i]));
}

// Coupled rows: a title, the block (1 statistics, 2 spectrum) and the index; the Slope
// row turns radians into degrees.
struct CoupledRow {
  // Titles and values are both read from this one table, so a row added or moved here stays
  // aligned on both sides. Block 0 marks a blank or heading row, whose index is not used.
  const char* title;
  int block, index;
};
constexpr CoupledRow kCoupledRows[] = {
    {"Surface (mm²)", 1, 1},
    {"Longueur XY (mm)", 1, 0},
    {"X moyen (mm)", 1, 11},
    {"Y moyen (mm)", 1, 12},
    {"LFS", 1, 25},
    {"VFY", 1, 24},
    {"Var. vit. (mm/s)", 1, 26},
    {"AN02X %", 2, 2},
    {"AN02Y %", 2, 3},
    {"Longueur X (mm) ", 1, 31},
    {"Longueur Y (mm) ", 1, 32},
    {"X max (mm) ", 1, 18},
    {"X min (mm) ", 1, 20},
    {"Y max (mm) ", 1, 19},
    {"Y min (mm) ", 1, 21},
    {"E. type X (mm) ", 1, 22},
    {"E. type Y (mm) ", 1, 23},
    {"Vitesse moy (mm/s) ", 1, 2},
    {"AN03X %", 2, 4},
    {"AN03Y % ", 2, 5},
    {"Corrélation ", 1, 30},
    {"Inclin. moy. (°) ", 1, 33},
    {"Inclin. std. (°) ", 1, 34},
    {"Déport (°) ", 1, 35},
    {"Pente (°) ", 1, 29},
    {"", 0, 0},
    {"Centre de gravité", 0, 0},
    {"Surface (mm²)", 1, 39},
    {"Longueur XY (mm)", 1, 38},
    {"X moyen (mm)", 1, 36},
    {"Y moyen (mm)", 1, 37},
    {"Vitesse moy (mm/s) ", 1, 40},
    {"AN02X %", 2, 0},
    {"AN02Y %", 2, 1},
};

void AddCoupledValues(std::vector<std::string>& rows, const TMesureSlot& s) {
  for (const CoupledRow& r : kCoupledRows) {
    if (r.block == 0) {
      rows.push_back("");
      continue;
    }
    const float value =
        r.block == 1 ? s.PostureStats.Value[r.index] : s.PostureSpectrum.Value[r.index];
    // Only index 29 of the statistics block is converted; a stored 0.5 is written as about 28.65.
    if (r.block == 1 && r.index == 29)
      rows.push_back(ShortestDecimal(double(value) * 180 / std::numbers::pi));
    else
      rows.push_back(ShortestDecimal(value));
  }
}

}  // namespace

std::vector<std::string> CalculsTitles(MeasureKind currentKind, const UnitLabels& units) {
  std::vector<std::string> rows;
  AddFootprintTitles(rows, units);
  if (currentKind == MeasureKind::Posture) AddPostureTitles(rows, units);
  if (currentKind == MeasureKind::Coupled)
    for (const CoupledRow& r : kCoupledRows) rows.emplace_back(r.title);
  return rows;
}

// The further rows need the slot's kind to equal the current kind. A coupled slot under a current
// posture measurement therefore stops after its 26 footprint rows, leaving the cells beside the
// posture titles unwritten.
std::vector<std::string> CalculsValues(const TMesureSlot& slot, MeasureKind currentKind,
                                       float ratio) {
  std::vector<std::string> rows;
  AddFootprintValues(rows, slot, ratio);
  if (currentKind == MeasureKind::Posture && slot.Kind == MeasureKind::Posture)
    AddPostureValues(rows, slot);
  if (currentKind == MeasureKind::Coupled && slot.Kind == MeasureKind::Coupled)
    AddCoupledValues(rows, slot);
  return rows;
}

// The separator stands between rows, not after the last, and empty rows keep their place: "a", ""
// and "b" become "a\r\rb". No rows give an empty text.
std::string JoinRows(const std::vector<std::string>& rows) {
  std::string text;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) text += '\r';
    text += rows[i];
  }
  return text;
}

}  // namespace vard99

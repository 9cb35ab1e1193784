/*
 * Counts measurements by kind and writes the French result texts of the scans. A one-letter type
 * is turned into a position in kMeasureKinds, and that position indexes both count arrays and the
 * labels of the text. The order of the kinds is therefore shared by all of them.
 */
#include "maintenance/analyse_counts.h"

#include <numeric>

namespace harvel {
namespace {

// The labels are tied to positions 0 to 5 of kMeasureKinds; a kind added or moved there must be
// added or moved here too.
std::string kindsLine(const char* heading, const std::array<int, kMeasureKinds.size()>& n,
                      int sum) {
  return std::string(heading) + " Sta " + std::to_string(n[0]) + ", Dyn " + std::to_string(n[1]) +
         ", Pos " + std::to_string(n[2]) + ", Kel " + std::to_string(n[3]) + ", Bren " +
         std::to_string(n[4]) + ", Track " + std::to_string(n[5]) + ", Total " +
         std::to_string(sum);
}

}  // namespace

// The match is exact: "S" gives 0 and "T" gives 5, while "s", "ST" and an empty text give nothing.
std::optional<int> measureKind(const std::string& type) {
  if (type.size() != 1) return std::nullopt;
  for (std::size_t i = 0; i < kMeasureKinds.size(); ++i) {
    if (kMeasureKinds[i] == type[0]) return static_cast<int>(i);
  }
  return std::nullopt;
}

// A dated measurement goes into both arrays, so dated never exceeds total for a kind. An unknown
// type changes neither, and datedMeasures is left to the caller.
void AnalyseCounts::addMeasure(const std::string& type, bool beforeDate) {
  const auto kind = measureKind(type);
  if (!kind) return;
  if (beforeDate) ++dated[*kind];
  ++total[*kind];
}

int AnalyseCounts::datedSum() const {
  return std::accumulate(dated.begin(), dated.end(), 0);
}

int AnalyseCounts::totalSum() const {
  return std::accumulate(total.begin(), total.end(), 0);
}

// The doubled break puts an empty line between the dated counts and the totals.
std::string datedScanText(const AnalyseCounts& counts, int patients, int examinations) {
  const std::string br = kResultBreak;
  return "Nb Patients : " + std::to_string(patients) + br +
         "Nb Examens : " + std::to_string(examinations) + br +
         "Nb Data : " + std::to_string(counts.dataDeleted) + br +
         kindsLine("Mes Filtrées", counts.dated, counts.datedSum()) + br + br +
         kindsLine("Mesures", counts.total, counts.totalSum()) + br;
}

std::string orphanLine(const char* what, int orphans, int rows) {
  return std::string(what) + " : " + std::to_string(orphans) + "/" + std::to_string(rows);
}

}  // namespace harvel

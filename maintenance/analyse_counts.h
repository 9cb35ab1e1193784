// What the analysis window counts of the measurements: by kind (S, D, P, C, W, T), among
// the examinations before the chosen date and in total, and the texts it shows of them.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace harvel {

// The kinds in the order the window shows them: static, dynamic, posture, coupled,
// the Brennix posture measurements, walkway.
inline constexpr std::array<char, 6> kMeasureKinds = {'S', 'D', 'P', 'C', 'W', 'T'};

// The place of a TYPE in kMeasureKinds; nothing for any other letter.
std::optional<int> measureKind(const std::string& type);

struct AnalyseCounts {
  std::array<int, kMeasureKinds.size()> dated{};  // of examinations before the date
  std::array<int, kMeasureKinds.size()> total{};
  int datedMeasures = 0;  // every measurement of those examinations, whatever its kind
  int dataDeleted = 0;    // acquisition rows the purge deleted

  // One measurement of an examination before the date or not.
  void addMeasure(const std::string& type, bool beforeDate);
  int datedSum() const;
  int totalSum() const;
};

// A line break of the window's result text: line feed, then carriage return.
inline constexpr const char* kResultBreak = "\n\r";

// The result text of the dated scan after an examination.
std::string datedScanText(const AnalyseCounts& counts, int patients, int examinations);

// One line of the orphan scan: "nb Exam : 2/40".
std::string orphanLine(const char* what, int orphans, int rows);

}  // namespace harvel

// The coupled-acquisition log beside the host: counters of the recordings by kind,
// the dates of the two sensor-ageing stages, and one line per coupled recording that
// the host program completes. Windows-1252 text with CR LF line ends, written whole.
#pragma once

#include <filesystem>
#include <string>

namespace vardbox {

inline constexpr const char* kKelmoLogFileName = "_kelmo.log";
inline constexpr const char* kKelmoHeader =
    "num;date;freq;videG;minG;moyG;maxG;videC;minC;moyC;maxC;videD;minD;moyD;maxD;Xpodo;Ypodo;"
    "Xpost;Ypost;deltaX;deltaY;filtre;erreurPied;erreurCalib;index;nomPat;numPat;heure;"
    "poidsFiche;poidsCalc";

// Lines of the log, counted from 1.
constexpr int kKelmoAllLine = 1;     // recordings of every kind
constexpr int kKelmoStage1Line = 6;  // "Date1", then the date of the first ageing stage
constexpr int kKelmoStage2Line = 7;  // "Date2", then the date of the second
constexpr int kKelmoHeaderLine = 8;

std::filesystem::path KelmoLogPath();

// Line `line` of an existing log := `text` (UTF-8); false, nothing written, when
// there is no log or it cannot be rewritten.
bool SetKelmoLogLine(int line, const std::string& text);

}  // namespace vardbox

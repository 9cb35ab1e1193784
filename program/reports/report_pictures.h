// The pictures and legends of the measurement reports: footprints and colour scales
// drawn by the library into the hand-over file, the iso legend, the gait and maximum
// line legend, and the posture picture that the posture view draws.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "shell/display_mode.h"

namespace platform::report {
class Picture;
class Report;
}  // namespace platform::report

namespace vard99 {

struct TMesureSlot;

// Sets the text of a label of the report; a missing label is skipped.
void SetText(const platform::report::Report& report, const char* name, const QString& text);
// Shows or hides a component of the report.
void SetVisible(const platform::report::Report& report, const char* name, bool visible);

// The names of a report's iso legend and colour scale.
struct LegendNames {
  std::array<QString, 3> levels;  // "1 : 30 %"
  std::array<QString, 3> shapes;  // the levels' colours
  QString scale, minus, plus;
};
// "<prefix>IsoNiv1".."3", "<prefix>ShapeIso1".."3", "<prefix>Img_Ech", "<prefix>Moins",
// "<prefix>Plus".
LegendNames StandardLegend(const QString& prefix);

// Iso labels and "-" / "+" empty, the iso shapes transparent, the scale 0 wide.
void ClearLegends(const platform::report::Report& report, const LegendNames& names);
// The slot's three iso percentages in the colours of the iso window's panels; the
// library draws with the same levels.
void ShowIsoLegend(const platform::report::Report& report, const LegendNames& names,
                   const TMesureSlot& slot);
// The colour scale of display mode `mode` at its designed width, with "-" and "+".
void ShowColourScale(const platform::report::Report& report, const LegendNames& names,
                     DisplayMode mode);

// The gait-line and maximum-line legend: a swatch in the line's colour and its caption
// for each line that the main window's dynamic boxes draw.
void ShowLineLegend(const platform::report::Report& report, const char* prefix);

// Gives the library the slot's iso percentages when it draws in iso mode.
void PassIsoLevels(const TMesureSlot& slot);

// The footprint of `key` into the picture, drawn at `scale` times the picture's size.
// The picture is emptied first, so that a failed drawing never leaves an earlier
// measurement's picture. With `onlyOnSuccess` the file is loaded only when the library
// says it wrote it, otherwise whenever it exists. True when a picture was loaded.
bool DrawFootprint(platform::report::Picture& picture, int32_t key, int32_t image, uint8_t foot,
                   DisplayMode mode, int scale, bool onlyOnSuccess);

// The slot drawn by the posture view into the picture (emptied first). The library is
// then put back on window output, so that the next screen drawing does not go to the
// hand-over file. True when a picture was loaded.
bool DrawPosturePicture(platform::report::Picture& picture, int slot, const TMesureSlot& s);

}  // namespace vard99

// What the measuring tools compute from the clicked pixels: positions in sensor units,
// the snapping of a zone's corners to the cell grid, lengths, angles, elliptic surfaces
// and the result texts. Nothing here knows a widget or the library's state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vardbox {

// The picture's rectangle in the host window and the plate's sensor grid.
struct TToolGrid {
  int32_t Left = 0;
  int32_t Top = 0;
  uint16_t ViewWidth = 0;
  uint16_t ViewHeight = 0;
  uint16_t Columns = 0;  // C
  uint16_t Lines = 0;    // L
  // A rectangle and a grid: without one, pixels have no place on the plate.
  bool CanPlace() const { return ViewWidth > 0 && ViewHeight > 0 && Columns > 0 && Lines > 0; }
};

struct TToolPoint {
  int32_t X = 0;
  int32_t Y = 0;
};

// Position in sensor columns (lines) from the picture's left (top) edge, fractions kept.
double PixToMMx(const TToolGrid& g, int32_t x);
double PixToMMy(const TToolGrid& g, int32_t y);
// Snaps a point to the cell grid counted from the window's origin.
TToolPoint AlignOnSensor(const TToolGrid& g, TToolPoint p);
// The 1-based column (line) of a snapped point, counted from the window's origin.
int32_t PixToColumn(const TToolGrid& g, int32_t x);
int32_t PixToLine(const TToolGrid& g, int32_t y);

// The columns and lines a zone covers, from 1.
struct TZoneCells {
  int32_t FirstColumn = 1;
  int32_t FirstLine = 1;
  int32_t ColumnCount = 0;
  int32_t LineCount = 0;
};
TZoneCells ZoneCells(const TToolGrid& g, TToolPoint a, TToolPoint b);

// Length between two sensor-unit points: both axes at the column pitch, in the unit
// of the length factor times a tenth (centimetres in the metric system).
double ToolLength(double x1, double y1, double x2, double y2, double pitchX, double lengthFactor);
// Angle in degrees at `vertex` between the two sides, 0..180; none when a side has no
// length.
std::optional<double> ToolAngle(TToolPoint a, TToolPoint vertex, TToolPoint b);
// Surface of the ellipse inscribed in the rectangle of two sensor-unit points.
double ToolSurface(double x1, double y1, double x2, double y2, double pitchX, double pitchY,
                   double surfaceFactor);

// A printf format of one number (the unit table's formats).
std::string FormatNumber(const std::string& format, double value);

// What a zone gives and the unit texts it is written with.
struct TZoneValues {
  bool Computed = false;  // the region held a load
  double Surface = 0;     // in the surface unit
  double Peak = 0;        // in the pressure unit
  double TimeMs = 0;
};
struct TZoneLabels {
  std::string Surf = "Surf.", PMax = "P.Max.", Temps = "Temps";
  std::string SurfaceFormat = "%5.0f", SurfaceUnit = "cm²";
  std::string PressureFormat = "%5.0f", PressureUnit = "g/cm²";
};
// The zone's block: surface, peak pressure and contact time on three lines.
std::string ZoneText(const TZoneValues& v, const TZoneLabels& l);
// The zone's memory line: "Zone/(x/y),(x/y)", the corners of slots 2 and 1 in sensor units.
std::string ZoneLine(double x2, double y2, double x1, double y1);

}  // namespace vardbox

// The one way the program sets the library's drawing switches: the library cannot give
// a switch back, so the last value set for each key is remembered here.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

namespace vard99 {

// The library's display switches, by the key the library takes; any non-zero value is on.
enum class LibrarySwitch : uint16_t {
  Interpolation2 = 1,  // cell views interpolated by 2; off: no interpolation
  Interpolation4 = 2,
  SquareCells = 3,  // sensor cells as rectangles rather than ellipses
  FullCells = 4,    // cells fill their pitch rather than sized by their level
  CentreIcon = 5,   // both feet's centre of pressure and the line joining the feet
  LeftCentreIcon = 6,
  RightCentreIcon = 7,
  MaxIcon = 8,   // the point of maximum pressure
  CopTrace = 9,  // the gait line: the centre of pressure over the images
  LeftCopTrace = 10,
  RightCopTrace = 11,
  MaxTrace = 12,   // the maximum line: the point of maximum pressure over the images
  IsoDigits = 13,  // the iso level written in each cell
  IsoContours = 14,
  ImageNumber = 15,  // the caption: image number, time and phase
  Overlays = 16,     // centres, traces, texts and tool items over the cells
  Axes = 17,         // the image's reference axes
  GlobalImage = 18,  // the foot's maximum image behind the current one
  CellGrid = 19,
  ToolItems = 20,         // the measuring tools' items
  JoinPoints = 21,        // traces joined by lines rather than separate points
  LastLineMarks = 22,     // a line below the last loaded line of each foot, and its digits
  AngleGuides = 23,       // guides 15 degrees either side of the vertical
  LoadDistribution = 24,  // the load in front of and behind the height line
  Interpolation8 = 25,
  StatoGlobal = 26,  // stabilogram: the posture plate's overall centre of pressure
  Phases = 27,       // the step timing bracket with the gait phases
  GreyFile = 28,     // pictures into files in the grey scale
  StatoCG = 29,      // stabilogram: the filtered centre of gravity
  // Past the display switches: the plate's filtering threshold (a cell at or below it
  // reads 0; setting it reloads the held acquisition with it), the walkway track's zoom in
  // percent and its origin (x in the high 16 bits, y in the low 16 bits, in track pixels).
  Threshold = 40,
  TrackZoom = 41,
  TrackZoomOrigin = 42,
  // Read only: the connected plate's FPGA and firmware versions times 100, -1 for a plate
  // that does not report them.
  FpgaVersion = 45,
  FirmwareVersion = 46,
};

// Switches display options off for a scope; each gets back the value the library held
// when the scope began, also when the scope ends on a failure.
class LibrarySwitchesOff {
 public:
  explicit LibrarySwitchesOff(std::initializer_list<LibrarySwitch> keys);
  ~LibrarySwitchesOff();
  LibrarySwitchesOff(const LibrarySwitchesOff&) = delete;
  LibrarySwitchesOff& operator=(const LibrarySwitchesOff&) = delete;

 private:
  std::vector<std::pair<LibrarySwitch, int32_t>> saved_;
};

class LibrarySwitches {
 public:
  // Passes the value to the library and remembers it; the library's answer.
  static int32_t Set(LibrarySwitch key, int32_t value);
  // The last value set for the key, none before the first.
  static std::optional<int32_t> Last(LibrarySwitch key);
  // The value the library holds for one of the keys past the display switches.
  static int32_t Get(LibrarySwitch key);
  // The drawing tools' flags and split-line height, without foot pictures (or keeping the
  // posture foot pictures as they are); the flags are remembered as the switches are.
  static void SetTools(int32_t flags, float lineHeight, bool keepFootPictures = false);
  static std::optional<int32_t> LastTools();

 private:
  static std::map<LibrarySwitch, int32_t>& values();
  static std::optional<int32_t>& tools();
};

}  // namespace vard99

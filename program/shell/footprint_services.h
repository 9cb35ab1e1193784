// What the footprint windows and the automatic export use of the report module and of
// the 3D view, which stand above them. The program gives its routines here when it
// starts; until then nothing is printed and no 3D picture is drawn.
#pragma once

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <functional>

class QWidget;

namespace vard99 {

// The multi-step window's pictures for its report: the chosen left and right steps and
// the curves of each foot.
struct MultiDynPictures {
  QImage left, right, chartLeft, chartRight;
};

struct FootprintServices {
  // The mosaic report filled from the mosaic window, printed or previewed.
  std::function<void(QWidget* mosaic)> printMosaic;
  // The footprint comparison report of `count` (2 or 4) slots, filled from the comparison
  // window, printed or previewed.
  std::function<void(QWidget* comparison, int count)> printDoraComp;
  // The multi-step report filled with the window's pictures, printed or previewed.
  std::function<void(QWidget* window, const MultiDynPictures& pictures)> printMultiDyn;
  // The 3D report of the key's image, filled from the 3D window, printed or previewed.
  std::function<void(QWidget* view3d, int32_t key, int32_t image, uint8_t foot)> print3D;
  // The picture into report `report`'s picture `picture` at one report unit a pixel,
  // printed or previewed.
  std::function<void(const char* report, const char* picture, const QImage& cut, QWidget* owner)>
      printRealSize;
  // The 3D view of the current measurement prepared without being shown (mode 0 the
  // whole image, 1 left foot, 2 right foot), saved as a bitmap file: true when written.
  std::function<bool(uint8_t mode, const std::filesystem::path& file)> render3D;
  // The spreadsheet export of a 12-zone or medio-lateral window, behind the availability
  // gate: its dialog opened modally, or the user told that the export cannot run.
  std::function<void(QWidget* window)> exportSeries;
  // The report of an analysis window (its own print button), filled from what the
  // window shows and printed or previewed.
  std::function<void(QWidget* window)> printAnalysis;
};

void SetFootprintServices(FootprintServices services);
const FootprintServices& CurrentFootprintServices();

}  // namespace vard99

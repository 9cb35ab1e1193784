// The picture of a chart, as the charts' popups copy it to the clipboard or save it as a
// bitmap or JPEG file where the user says.
#pragma once

#include <QBrush>
#include <QImage>
#include <QPointer>
#include <filesystem>
#include <vector>

class QWidget;

namespace vard99 {

class TF_Data;

void CopyChartPicture(QWidget* chart);
// Asks for the file (pictures of the documents folder); false when the user cancels or
// nothing could be written.
bool SaveChartPicture(QWidget* chart, TF_Data& data, const std::filesystem::path& documentsFolder);

// A report's group of charts taken on white at their screen size; each chart gets its own
// colours back when the group ends.
class ChartsOnWhite {
 public:
  ChartsOnWhite() = default;
  ~ChartsOnWhite();
  ChartsOnWhite(const ChartsOnWhite&) = delete;
  ChartsOnWhite& operator=(const ChartsOnWhite&) = delete;

  // The chart's picture on white; null for no chart.
  QImage Capture(QWidget* chart);

 private:
  struct Saved {
    QPointer<QWidget> chart;
    bool paper = false;
    QBrush chartBrush, viewBrush;
  };
  std::vector<Saved> saved_;
};

}  // namespace vard99

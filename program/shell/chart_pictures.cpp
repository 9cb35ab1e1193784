/*
 * Grabs chart widgets as images for the clipboard, a file or a report. SaveChartPicture writes a
 * .bmp directly and sends any other extension through a scratch bitmap that BmpToJpg converts.
 * ChartsOnWhite serves reports: Capture notes a chart's look before turning it white, and the
 * destructor gives the looks back, so charts stay white for as long as the object lives.
 */
#include "shell/chart_pictures.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QImage>
#include <QWidget>
#include <system_error>

#include "platform/files.h"
#include "platform/prompt.h"
#include "shell/graph_chart.h"
#include "shell/screen_capture.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPictureFilter =
    "Tout (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;"
    "Bitmaps (*.bmp)";
// The scratch bitmap of the current folder a JPEG file is made from.
constexpr const char* kScratchBitmap = "_system.bmp";

}  // namespace

void CopyChartPicture(QWidget* chart) {
  if (chart != nullptr) QApplication::clipboard()->setImage(chart->grab().toImage());
}

bool SaveChartPicture(QWidget* chart, TF_Data& data, const fs::path& documentsFolder) {
  if (chart == nullptr) return false;
  platform::FileQuestion question;
  question.filter = kPictureFilter;
  question.folder = documentsFolder.string();
  std::string chosen;
  if (!data.SaveDial(question, chosen)) return false;
  const QImage picture = chart->grab().toImage();
  if (picture.isNull()) return false;
  const fs::path target(chosen);
  if (QString::fromStdString(target.extension().string()).toLower() == QStringLiteral(".bmp"))
    return picture.save(QString::fromStdString(target.string()), "BMP");
  const fs::path bitmap = platform::resolveNoCase(fs::current_path(), kScratchBitmap);
  bool written = false;
  if (picture.save(QString::fromStdString(bitmap.string()), "BMP")) {
    // An exception from the conversion counts as a failed save, so the scratch bitmap is still
    // removed below.
    try {
      written = BmpToJpg(bitmap, target);
    } catch (const std::exception&) {
      written = false;
    }
  }
  std::error_code ec;
  // The error code keeps the removal from throwing, also when the bitmap was never written.
  fs::remove(bitmap, ec);
  return written;
}

ChartsOnWhite::~ChartsOnWhite() {
  // Undone from last to first: a chart captured twice has a second entry that recorded white, and
  // the first entry, with the real colours, has to be applied last.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    // The QPointer turns null when its widget is destroyed, so a chart closed in the meantime is
    // skipped.
    if (it->chart.isNull()) continue;
    if (auto* graph = qobject_cast<GraphChart*>(it->chart.data())) {
      graph->SetPaperLook(it->paper);
    } else if (auto* view = qobject_cast<QChartView*>(it->chart.data())) {
      if (view->chart() != nullptr) view->chart()->setBackgroundBrush(it->chartBrush);
      view->setBackgroundBrush(it->viewBrush);
    }
  }
}

QImage ChartsOnWhite::Capture(QWidget* chart) {
  if (chart == nullptr) return {};
  Saved saved;
  saved.chart = chart;
  if (auto* graph = qobject_cast<GraphChart*>(chart)) {
    saved.paper = graph->PaperLook();
    graph->SetPaperLook(true);
    graph->Flush();
  } else if (auto* view = qobject_cast<QChartView*>(chart)) {
    // Chart and view each have their own background, so both are saved and whitened; a view
    // without a chart has just the second.
    if (view->chart() != nullptr) {
      saved.chartBrush = view->chart()->backgroundBrush();
      view->chart()->setBackgroundBrush(Qt::white);
    }
    saved.viewBrush = view->backgroundBrush();
    view->setBackgroundBrush(Qt::white);
  }
  // A widget of neither kind is grabbed as it looks, and its entry restores nothing.
  saved_.push_back(saved);
  return chart->grab().toImage();
}

}  // namespace vard99

// Printing and export of the graph page: both charts redrawn in print colours for the
// graph report, a chart's picture to the clipboard or a file, the series to the
// spreadsheet export, and the pictures the report composer takes of the charts.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QPainter>
#include <filesystem>

#include "measurements/t_mesures.h"
#include "platform/prompt.h"
#include "posture/graph_picture_file.h"
#include "posture/tfm_graph.h"
#include "shell/configuration.h"
#include "shell/graph_chart.h"
#include "shell/graph_report_link.h"
#include "shell/main_window_link.h"
#include "shell/tf_data.h"
#include "ui_tfm_graph.h"

namespace vard99 {

namespace {

// The filter of the save dialog: every picture, JPEG under either extension, bitmaps.
constexpr const char* kPictureFilter =
    "Tout (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;"
    "Bitmaps (*.bmp)";
constexpr const char* kExcelNeeded = "L'exportation nécessite qu'Excel soit installé.";
constexpr int kSectorItem = 2;

// The hourglass and the disabled print button for the time of a print, whatever happens.
class PrintingTime {
 public:
  PrintingTime() : button_(footprint::MainButtonOf(MainButton::GraphPrint)) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (button_ != nullptr) button_->setEnabled(false);
  }
  ~PrintingTime() {
    if (button_ != nullptr) button_->setEnabled(true);
    QApplication::restoreOverrideCursor();
  }
  PrintingTime(const PrintingTime&) = delete;
  PrintingTime& operator=(const PrintingTime&) = delete;

 private:
  QAbstractButton* button_;
};

}  // namespace

void TfmGraph::RebuildCurrentKind() {
  switch (CurrentKind()) {
    case MeasureKind::Coupled:
      rgGraphClick();
      break;
    case MeasureKind::Dynamic:
      rgGraphDynClick();
      break;
    case MeasureKind::Posture:
      rgGraphPostClick();
      break;
    case MeasureKind::Walkway:
      rgTrackClick();
      break;
    default:
      break;
  }
}

void TfmGraph::PrintGraphs() {
  const PrintingTime busy;
  const GraphReportLink& report = CurrentGraphReportLink();
  bool prepared = false;
  {
    // The screen colours come back however the fill ends.
    struct ScreenColoursBack {
      TfmGraph& graph;
      ~ScreenColoursBack() {
        graph.Printing = false;
        graph.SetSeriesColours();
        graph.RebuildCurrentKind();
      }
    } back{*this};
    Printing = true;
    SetSeriesColours();
    RebuildCurrentKind();
    for (GraphChart* chart : {ui_->grX, ui_->grY}) chart->Flush();
    prepared = report.prepare && report.prepare(this);
  }
  if (prepared && report.printOrPreview) report.printOrPreview(window());
}

void TfmGraph::PopCopieGraphClick(GraphChart* chart) {
  if (chart == nullptr) return;
  chart->Flush();
  QApplication::clipboard()->setImage(chart->grab().toImage());
}

void TfmGraph::PopSaveGraphClick(GraphChart* chart) {
  TF_Data* data = Data();
  if (chart == nullptr || data == nullptr) return;
  platform::FileQuestion question;
  question.filter = kPictureFilter;
  question.folder = config_.DocumentsFolder.string();
  question.fileName.clear();
  question.defaultSuffix.clear();
  std::string chosen;
  if (!data->SaveDial(question, chosen)) return;
  chart->Flush();
  // A failed write throws: the program's event guard tells the user.
  SaveGraphPicture(chart->grab().toImage(), std::filesystem::path(chosen));
}

void TfmGraph::PopExportClipClick() {
  if (config_.ExcelCheckPending) CallNamed("TfmXLExp", "VerifieExcel");
  if (config_.ExcelAvailable) {
    CallNamed("TfmXLExp", "ShowModal");
  } else {
    platform::showMessage(kExcelNeeded);
  }
}

QImage TfmGraph::RenderCharts(int which, const QSize& size) {
  std::vector<GraphChart*> charts;
  if (which == 0 || which == 2) charts.push_back(ui_->grX);
  if (which == 1 || which == 2) charts.push_back(ui_->grY);
  QImage picture(size.width(), size.height() * static_cast<int>(charts.size()),
                 QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  int top = 0;
  for (GraphChart* chart : charts) {
    const QRect before = chart->geometry();
    chart->resize(size);
    chart->Flush();
    painter.drawPixmap(0, top, chart->grab());
    chart->setGeometry(before);
    top += size.height();
  }
  return picture;
}

QImage TfmGraph::RenderSectorFigure(int slot, const QSize& size) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::white);
  TMesures* model = Mesures();
  if (model == nullptr || slot < 1 || slot > kSlotCount) return picture;
  const uint8_t slotBefore = model->CurrentSlot;
  const int itemBefore = ItemIndex(ui_->rgGraph);
  model->CurrentSlot = static_cast<uint8_t>(slot);
  SetItemIndex(ui_->rgGraph, kSectorItem);
  DrawSectorHistogram();
  {
    QPainter painter(&picture);
    grXAfterDraw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  model->CurrentSlot = slotBefore;
  SetItemIndex(ui_->rgGraph, itemBefore);
  if (itemBefore != kSectorItem) sectorShown_ = false;
  return picture;
}

}  // namespace vard99

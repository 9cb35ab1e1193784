// The dynamic curves of the left and right foot: surface, mean and peak pressure of each
// foot over the images of a two-feet dynamic measurement, a cursor dragged along the
// charts choosing the image whose footprints and values are shown.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

#include "shell/named_controls.h"

namespace platform {
class PaintBox;
}

namespace Ui {
class TfmGraphDynLR;
}

namespace vard99 {

struct Configuration;
class GraphChart;
class TMesures;

class TfmGraphDynLR : public QDialog, public OwnControls<TfmGraphDynLR> {
  Q_OBJECT

 public:
  // What the graph window hands over: the pen width of its curves and whether its
  // horizontal axis counts images (else milliseconds).
  struct GraphValues {
    int PenWidth = 2;
    bool Images = true;
  };

  TfmGraphDynLR(Configuration& config, TMesures& model, const GraphValues& graph,
                QWidget* parent = nullptr);
  ~TfmGraphDynLR() override;

  int ShowModal(const QString& caption);

  // Quantity 1 surface, 2 mean pressure, 3 peak pressure.
  void FillCurves(GraphChart* chart, int quantity);
  void ShowCursorValues();
  int CursorImage() const { return cursorImage_; }
  // The cursor on the image under the bottom-axis value `x` of a chart.
  void CursorAt(double x);

  GraphChart* chSurf() const;
  GraphChart* chAvg() const;
  GraphChart* chMax() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormResize();
  void pbDessin_LPaint(platform::PaintBox& box);
  void DrawCursor(GraphChart* chart, QPainter& painter, const QRectF& plot) const;
  int32_t Key() const;
  int Frequency() const;

  Configuration& config_;
  TMesures& model_;
  GraphValues graph_;
  std::unique_ptr<Ui::TfmGraphDynLR> ui_;
  int cursorImage_ = 1;
  bool dragging_ = false;
};

}  // namespace vard99

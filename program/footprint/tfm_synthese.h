// TfmSynthese ("Graphe Synthèse"): two of the first three steps of a walk compared, each
// with its footprint at a chosen image and its surface, mean and peak pressure curves;
// pointing at a chart chooses the image of both. The graph page opens it for a walkway
// measurement with its own x unit (images or milliseconds) and pen width.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

#include "shell/named_controls.h"

class QAbstractButton;
class QPainter;
class QRectF;

namespace platform {
class PaintBox;
}

namespace Ui {
class TfmSynthese;
}

namespace vard99 {

struct Configuration;
class GraphChart;
class TMesures;

class TfmSynthese : public QDialog, public OwnControls<TfmSynthese> {
  Q_OBJECT

 public:
  TfmSynthese(Configuration& config, const TMesures& measures, bool milliseconds, int penWidth,
              QWidget* parent = nullptr);
  ~TfmSynthese() override;

  // Fills the window for the current slot and shows it modally: the dialog's result.
  int ShowModal(const QString& caption);
  // The filling steps of ShowModal, without the modal loop.
  void Prepare(const QString& caption);
  // A step button: Tags 1..3 choose the upper step, 4..6 the lower one.
  void B_Left1Click(QAbstractButton* sender);
  // The image under the bottom-axis value x becomes both steps' image.
  void MoveCursor(double x);

  int UpperStep = 0, LowerStep = 1;
  int UpperImage = 1, LowerImage = 1;
  int Frequency = 1;

  GraphChart* Chart(int n) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void LoadCurves(bool upper);
  void pbLeftPaint(platform::PaintBox& box);
  void chSurfAfterDraw(QPainter& painter, const QRectF& plot, GraphChart* chart);
  void ShowValues();
  void Repaint();
  void FormResize();
  int32_t Key() const;
  int PointCount(bool upper) const;

  Configuration& config_;
  const TMesures& measures_;
  bool milliseconds_;
  int penWidth_;
  bool dragging_ = false;
  std::unique_ptr<Ui::TfmSynthese> ui_;
};

}  // namespace vard99

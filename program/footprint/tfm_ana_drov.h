// The walkway page, docked on the Analyse page: the whole pressure track of the walk
// with its zoom overview and measuring cursor, the current-image slider, the walking
// phases, the force curves of both feet and their sum, the order of the first three
// steps, the cadence, the results of those steps and the measurement's note.
#pragma once

#include <QPointer>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "shell/named_controls.h"

class QPainter;
class QPointF;
class QRectF;
class QTimer;

namespace platform {
class PaintBox;
}

namespace Ui {
class TfmAnaDrov;
}

namespace vard99 {

struct Configuration;
class GraphChart;
class TfmAnalyse;
class TMesures;

class TfmAnaDrov : public QWidget, public OwnControls<TfmAnaDrov> {
  Q_OBJECT

 public:
  explicit TfmAnaDrov(Configuration& config, QWidget* parent = nullptr);
  ~TfmAnaDrov() override;

  // The single footprint view that draws the track and keeps the note; the
  // application's when none is given.
  void setSingleView(TfmAnalyse* view);

  // The walk's summary, cadence, curves, results and note for the current slot.
  Q_INVOKABLE void GereInfosAnaTrack();
  Q_INVOKABLE void AfficheResultats();
  // The current image changed: the slider and the marker on the chart follow.
  Q_INVOKABLE void NumImageChanged();
  Q_INVOKABLE void FormResize();
  // The track, the phases and the chart drawn again (after a colour change).
  Q_INVOKABLE void Repaint();
  // The curves of the current slot's walk, unless they are already on the chart.
  void AddSeries();

  void TrackBar1Change();
  void tbSpeedChange();
  void tbZoomChange();
  void tmZoomTimer();
  void DrawZoom();
  void pbTrackPaint(platform::PaintBox& box);
  void pbBGraphPaint(platform::PaintBox& box);
  // The marker of the current image on the sum curve, drawn over the chart.
  void Chart1AfterDraw(QPainter& painter, const QRectF& plot);
  // The chart's pixels the marker of the image covers, none when it has no point.
  QRect MarkerRect(int image) const;
  void pbZoomMouseDown(QPoint at);
  void pbZoomMouseMove(QPoint at);
  void pbZoomMouseUp(QPoint at);

  GraphChart* Chart1() const;
  // The key of the walk whose curves are on the chart, -1 none.
  int32_t CurvesKey() const { return curvesKey_; }
  int ZoomLast() const { return zoomLast_; }
  QPoint ZoomOrigin() const { return {zoomLeft_, zoomTop_}; }
  // The frame over the zoomed part in the overview.
  QRect ZoomFrameRect() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TMesures* Mesures() const;
  void FormCreate();
  void FormShow();
  void ShowSteps(uint8_t firstFoot, int32_t steps);
  void ShowCadence(int32_t key);
  void FillResults(int32_t key, int32_t images);
  void StartZoomCountdown();
  void ZoomTick();
  void PassMouseToPostureView(QObject* box, QEvent* event);
  // Only where the marker was and where it goes is painted again: the curves stay.
  void MoveMarker();
  const QPointF* MarkedPoint(int image) const;

  Configuration& config_;
  QPointer<TfmAnalyse> single_;
  std::unique_ptr<Ui::TfmAnaDrov> ui_;
  int zoomLast_ = -1;
  int zoomLeft_ = 0, zoomTop_ = 0;
  bool dragging_ = false;
  QPoint dragFrom_;
  int32_t curvesKey_ = -1;
  QRect paintedMarker_;  // where the chart last drew the marker
  // tmZoom: started at this tick of the shared clock, checked by its ticks.
  QTimer* tmZoom_ = nullptr;
  uint32_t zoomStart_ = 0;
};

}  // namespace vard99

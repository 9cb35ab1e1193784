// The graph page: curves of the loaded measurements on two charts, the upper grX and the
// lower grY, chosen by the selector of the current slot's kind. It also owns the pen
// width of curves, the choice of images or time on the horizontal axis, and the
// reference force of every force percentage (kept in measurements/).
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "shell/measure_kind.h"
#include "shell/named_controls.h"

class QAbstractButton;
class QGroupBox;
class QMenu;
class QPainter;
class QRectF;

namespace Ui {
class TfmGraph;
}

namespace vard99 {

struct Configuration;
class GraphChart;
class GraphCurve;
class TF_Data;
class TMesures;

class TfmGraph : public QWidget, public OwnControls<TfmGraph> {
  Q_OBJECT

 public:
  explicit TfmGraph(Configuration& config, QWidget* parent = nullptr);
  ~TfmGraph() override;

  // The model drawn; the main window's when none is given.
  void setMeasures(TMesures* measures) { measures_ = measures; }
  TMesures* Mesures() const;
  // The data module (reference table, save dialog); the running program's when none is set.
  void setData(TF_Data* data) { data_ = data; }
  TF_Data* Data() const;

  // Selector handlers: the graph chosen in the selector of the current kind. A sender
  // that is the selector itself (a user's click) undoes the zoom first.
  Q_INVOKABLE void rgGraphClick(QObject* sender = nullptr);
  Q_INVOKABLE void rgGraphPostClick(QObject* sender = nullptr);
  Q_INVOKABLE void rgGraphDynClick(QObject* sender = nullptr);
  Q_INVOKABLE void rgTrackClick(QObject* sender = nullptr);

  Q_INVOKABLE void UpdateMeasureButtons();
  Q_INVOKABLE void UpdatePanels();
  Q_INVOKABLE void MajUnites();
  Q_INVOKABLE void SetSeriesColours();
  Q_INVOKABLE void UndoZoom();
  // Both charts in print colours handed to the graph report, then printed or previewed.
  Q_INVOKABLE void PrintGraphs();
  // The main window's visit of the page: screen colours and the layout kept.
  Q_INVOKABLE void EnterPage();
  // The coupled selector without a choice (the report page takes the graph).
  Q_INVOKABLE void ClearGraphChoice();
  Q_INVOKABLE void OpenZoneAnalysis();
  Q_INVOKABLE void OpenAnalysis12Zones();
  Q_INVOKABLE void OpenLateralAnalysis();
  Q_INVOKABLE void OpenSynthesis();
  // The spectral band and peak windows, shown modally, and the band tables of the charts.
  Q_INVOKABLE void ShowInfosFFT();
  Q_INVOKABLE void ShowPicsFFT();
  Q_INVOKABLE void SyncFFTTables();
  // The posture value panel of a posture recording.
  void ShowPostureValues();
  // The base of reference or the spectrum parameters changed.
  void cbBaseGraphChange();
  // The base of reference chosen in the list, by position (-1 none).
  int BaseIndex() const;
  void cbTypeChange();
  // The posture view's base, which may be the plate's centre that the graph's list lacks.
  void TakeBase(int base);

  // Layouts of the two charts; `chart` is the one the popup was opened on.
  void PopPleinePageClick(GraphChart* chart);
  void PopAutreGrapheClick();
  void Pop2GraphesClick();

  void ClearSeries();
  // which: -1 both measures, 1 or 2 one; quantity 0 forces, 1 surfaces, 2 mean
  // pressures, 3 peak pressures, -1 the three of one measure together.
  void DrawDynamicCurves(int which, int quantity);
  // which: 255 both measures, 1 or 2 one.
  void DrawSpeeds(int which);
  void DrawRotations(int which);
  void DrawWalkwayCurves();
  // Posture curves; which: 255 every shown slot, 1 to 4 that slot.
  void DrawStabilogram(int which);
  void DrawHistogram(int which);
  void DrawSectorHistogram();
  void DrawFFT(int which, int kind, int window);
  void DrawAutoCorrelation(int which);
  void DrawInterCorrelation(int which);
  void DrawDeviation();
  void DrawInstability();
  // The sector figure over the plot of the upper chart.
  void DrawSectorFigure(QPainter& painter, const QRectF& plot) const;
  static void SmoothSeries(GraphCurve& curve);
  void ApplyPenWidth();

  // Gait phases of a dynamic measurement: the labels, a mark set by a click under the
  // curves of a foot (1 left, 2 right), the reset buttons and the percent option.
  Q_INVOKABLE void DrawPhases();
  void PhaseFromPress(int foot, QPointF value);
  void SetPhaseFromMouse(int foot, int image);
  void B_RAZ_GClick(QObject* sender);
  void cbPCClick();
  void grXMouseDown(QPointF value, Qt::MouseButton button);
  void grYMouseDown(QPointF value, Qt::MouseButton button);
  // The reference band of measure m's quantity, its visibility and its eight arrows.
  void DrawReferenceCurves(int measure);
  void cbRefClick();
  void btMoveLeftClick(QObject* sender);
  // The lines drawn over each chart after its curves, on any painter and plot rectangle.
  void grXAfterDraw(QPainter& painter, const QRectF& plot) const;
  void grYAfterDraw(QPainter& painter, const QRectF& plot) const;

  // The charts' popup: the picture to the clipboard or a file, the series to the
  // spreadsheet export.
  void PopCopieGraphClick(GraphChart* chart);
  void PopSaveGraphClick(GraphChart* chart);
  void PopExportClipClick();
  // For the report composer: the upper (0), lower (1) or both charts stacked (2) as they
  // are drawn now, at `size` each; and the sector figure of one slot.
  QImage RenderCharts(int which, const QSize& size);
  QImage RenderSectorFigure(int slot, const QSize& size);

  void sbWidthDownClick();
  void sbWidthUpClick();
  void rbImgClick();

  GraphChart* grX() const;
  GraphChart* grY() const;
  // The item of a selector, -1 for none.
  static int ItemIndex(const QGroupBox* selector);
  static void SetItemIndex(QGroupBox* selector, int index);

  // Gait phase marks T1 to T4 per foot (0 or below: not set).
  std::array<std::array<int, 4>, 2> PhaseMarks{};
  // The centre of pressure taken off the deviation curves.
  float DeviationOrigin[2] = {0, 0};
  // Per foot, the horizontal and vertical factor of the reference curves.
  std::array<std::array<float, 2>, 2> RefScale{{{1.0f, 1.0f}, {1.0f, 1.0f}}};
  // Acquisition keys of measure 1 and 2 of the dynamic and walkway curves; 0 none.
  std::array<int32_t, 2> MeasureKeys{};
  // Per slot, the X and Y components of the sector histogram.
  std::array<std::array<std::array<double, 37>, 2>, 4> SectorData{};
  uint8_t PenWidth = 2;
  // 0 upper chart alone, 1 lower alone, 2 both, 3 one forced by the graph.
  uint8_t ViewMode = 2;
  // The print colour set applies.
  bool Printing = false;
  // The base of reference of the posture curves (0 to 4).
  uint8_t GraphBase = 3;
  float ReferenceForce() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormCreate();
  void FormDestroy();
  void FormResize();
  void ReadSettings();
  void WriteSettings() const;
  void BuildPopup();
  void WireControls();
  // The colour of slot (or measure) n, invalid when it is not shown.
  QColor SlotColour(int n) const;
  QColor LegendColour(int n) const;
  // The abscissa of image i at frequency f.
  double Abscissa(int image, int frequency) const;
  // Unless zoomed, both axes of both charts automatic.
  void AutomaticAxes();
  void SetFootTitles(const QString& quantity, bool leftOnTop = true);
  void CommonRanges(bool bottomToo, bool leftBelowZero, bool rightToo);
  // Redraws the graph of the current kind with its selector as the sender.
  void RedrawCurrentKind();
  // The same without a sender: the zoom stays.
  void RebuildCurrentKind();
  // The overlay of one chart: 0 upper (lateral), 1 lower (antero-posterior).
  void DrawOverlay(int side, QPainter& painter, const QRectF& plot) const;
  void DrawStatisticLines(int side, QPainter& painter, const QRectF& plot) const;
  void DrawNormLines(int side, QPainter& painter, const QRectF& plot) const;
  void DrawAxisLines(int side, QPainter& painter, const QRectF& plot) const;
  void WireOverlays();
  MeasureKind CurrentKind() const;
  // The loop shared by the speed and rotation curves: per shown measure, its key and
  // frequency.
  void ForEachMeasure(int which, const std::function<void(int m, int32_t key, int f,
                                                           const QColor& colour)>& draw);
  // Posture curves' helpers.
  bool SlotShown(int which, int slot, bool needsFrequency, QColor* colour) const;
  // One shown slot's posture series: the library's streams of graph `type` and the
  // slot's curve `curve` (0-based) of the upper chart, and of the lower one with
  // `lowerToo`, made active. False when the slot is not drawn.
  struct SlotSeries {
    std::vector<uint8_t> a, b;
    GraphCurve* upper = nullptr;
    GraphCurve* lower = nullptr;
    QColor colour;
  };
  bool OpenSlotSeries(int which, int slot, bool needsFrequency, uint8_t type, int curve,
                      size_t streamBytes, bool lowerToo, SlotSeries* series);
  template <typename T, typename Draw>
  void ForEachPostureSlot(int which, bool needsFrequency, uint8_t type, int firstCurve,
                          size_t streamBytes, bool lowerToo, Draw draw);
  double PostureTime(int k, int frequency) const;
  QString TimeTitle() const;
  void ValueAxis(GraphChart* chart, int axis, bool lateral) const;
  void ForceSingleChart();
  void SpeedCurve(int32_t key, int frequency, uint8_t foot, GraphCurve& curve,
                  const QColor& colour);

  Configuration& config_;
  TMesures* measures_ = nullptr;
  TF_Data* data_ = nullptr;
  std::unique_ptr<Ui::TfmGraph> ui_;
  QMenu* popup_ = nullptr;
  GraphChart* popupChart_ = nullptr;
  bool created_ = false;
  bool sectorShown_ = false;
};

}  // namespace vard99

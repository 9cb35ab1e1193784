// The medio-lateral analysis: for up to two measurements, each foot's lateral/medial
// index at the shown image and the curves of lateral minus medial over the images, for
// force, surface, mean or peak pressure. Dynamic measurements of both feet and walkway
// steps. The graph window opens it modally; it borrows the slots' display for its time.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "shell/display_mode.h"
#include "shell/named_controls.h"
#include "vardbox.h"

class QAbstractButton;

namespace platform {
class PaintBox;
}

namespace Ui {
class TfmAnaLateral;
}

namespace vard99 {

struct Configuration;
class GraphChart;
class GraphCurve;
class SlotDisplayKeeper;
class TMesures;

class TfmAnaLateral : public QDialog, public OwnControls<TfmAnaLateral> {
  Q_OBJECT

 public:
  // What the graph window hands over: its two measures' acquisition keys (0 none) and
  // the pen width of its curves.
  struct GraphValues {
    std::array<int32_t, 2> MeasureKeys{};
    int PenWidth = 2;
  };

  TfmAnaLateral(Configuration& config, TMesures& model, const GraphValues& graph,
                QWidget* parent = nullptr);
  ~TfmAnaLateral() override;

  int ShowModal();
  // The window while it is open, else nullptr.
  static TfmAnaLateral* Showing();
  // The visible drawings afresh; while the cursor is dragged over a walkway, at most
  // every 100 ms.
  void RepaintDrawings(bool walkwayThrottle = false);

  // The indices of one measure (1 or 2) at `image`; position 0 writes the whole-foot
  // indices into eL<measure> and eR<measure>.
  void CalculeIndice(int measure, int position, int rowCount, int firstRow, int image);
  // The four difference curves of one foot (1 left, 2 right) of one measure.
  void AddMedialCurves(int measure, uint8_t foot, int rowCount, int firstRow);
  void RefreshCharts(int quantity);
  Q_INVOKABLE void rgGraphDynClick();
  // A walkway step button (its Tag: 16 x drawing bit + step).
  void toolbarManage(QAbstractButton* button);
  // A display mode button (its Tag: 1 normal ... 7 lateral/medial).
  void sbtNormalClick(DisplayMode mode);
  void FormResize();

  // The image shown, one for the whole window; moving it recomputes and repaints.
  int ShownImage() const { return shownImage_; }
  void SetShownImage(int image);
  int Quantity() const;
  void SetQuantity(int quantity);
  // The step chosen in drawing 0..3 (PBLeft1, PBRight1, PBLeft2, PBRight2).
  int Step(int drawing) const { return steps_[static_cast<size_t>(drawing)]; }
  // Gait phase images T1..T4 of measure 1 for foot 1 or 2 (dynamic measurements).
  const std::array<int32_t, 4>& Phases(int foot) const {
    return phases_[static_cast<size_t>(foot - 1)];
  }

  // The sensor rows over which a measure's indices are taken.
  int RowCount(int measure) const;

  GraphChart* chLeft() const;
  GraphChart* chRight() const;
  // The curve of a measure (1, 2) and a quantity on one chart.
  GraphCurve* Curve(GraphChart* chart, int measure, int quantity) const;

 public slots:
  void done(int result) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormClose();
  void SetUpStepBars();
  void FillWalkLists();
  void FillWalkList(int drawing);
  void PaintDrawing(platform::PaintBox& box);
  void DrawChartMarks(GraphChart* chart, int foot, QPainter& painter, const QRectF& plot) const;
  void CursorTo(double x);
  bool Walkway() const;
  bool DynamicCurrent() const;
  int32_t Key(int measure) const;
  int ImageCount(int measure) const;
  platform::PaintBox* Drawing(int drawing) const;

  Configuration& config_;
  TMesures& model_;
  GraphValues graph_;
  std::unique_ptr<Ui::TfmAnaLateral> ui_;
  std::unique_ptr<SlotDisplayKeeper> borrowed_;
  int shownImage_ = 1;
  int pressureUnit_ = 1;
  std::array<int, 4> steps_{0, 1, 0, 1};
  // Per measure and foot, the walkway ratio records of the chosen step.
  std::array<std::array<std::vector<TDrResultRec>, 2>, 2> walk_{};
  std::array<std::array<int32_t, 4>, 2> phases_{};
  bool tracking_ = false;
  uint32_t lastWalkPaint_ = 0;
  bool walkPainted_ = false;  // since the cursor was taken
  bool closed_ = false;
};

}  // namespace vard99

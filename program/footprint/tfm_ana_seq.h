// The twelve-zone page docked on "Séquentielle": one foot cut into twelve zones by lines
// the library proposes and the clinician moves, with per zone its force percentage,
// surface, peak and mean pressure as curves over the images and as a table at the image
// the track bar shows; the foot can be turned and the turned copy stored as a new
// measurement. The graph window lends the same page to the modal twelve-zone frame.
#pragma once

#include <QPointF>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "footprint/twelve_zone_markers.h"
#include "footprint/twelve_zone_table.h"
#include "shell/named_controls.h"
#include "vardbox.h"

class QLabel;
class QMouseEvent;

namespace platform {
class PaintBox;
}

namespace Ui {
class TfmAnaSeq;
}

namespace vard99 {

struct Configuration;
class GraphChart;
class TF_Data;
class TMesures;
struct TMesureSlot;

class TfmAnaSeq : public QWidget, public OwnControls<TfmAnaSeq> {
  Q_OBJECT

 public:
  enum Quantity { kForce = 0, kSurface = 1, kMaxPressure = 2, kMeanPressure = 3 };

  explicit TfmAnaSeq(Configuration& config, TF_Data* data = nullptr, QWidget* parent = nullptr);
  ~TfmAnaSeq() override;

  // The model the page shows; the main window's when none is given.
  void setMeasures(TMesures* measures) { measures_ = measures; }

  // 1 when the page is entered, 0 when it is left.
  Q_INVOKABLE void Active(int on);
  // Mode 0 reads the markers from the library, 1 the rays moved, 2 the rows moved. Mode 0
  // also works the measurement's reference force out afresh; a marker's move keeps it.
  Q_INVOKABLE void Recompute(int mode = 0);
  Q_INVOKABLE void Imprime();
  void SetGridTitles();
  void ComputeMarkers(int mode);
  void ComputeZones();
  void FillGrid();
  // The page image drawn again at once.
  void PaintPage();

  // The values of every zone on the maximum image: entry 12q + z for quantity q (0 the
  // zone force, 1 surface, 2 peak, 3 mean pressure) and zone z (1 to 12); entry 0 unused.
  std::array<double, 4 * footprint::kZones12 + 1> ZoneGlobalValues{};
  // The curves' line width: the graph window's.
  uint8_t PenWidth = 2;

  // The program's markers.
  TAxisSet& Markers() const;
  bool IsActive() const { return active_; }
  bool ZoneShown(int zone) const { return zones_[static_cast<size_t>(zone - 1)].shown; }
  GraphChart* Chart(Quantity quantity) const;
  footprint::TCellSize CellSize() const { return cell_; }
  int LeftAngle() const { return leftAngle_; }
  int RightAngle() const { return rightAngle_; }

  // The published handlers.
  void tbDoraChange();
  void ImageClick(int zone);
  void cbRotationClick();
  void B_RotateClick();
  void eAngleChange(int angle);
  void B_Valid_RotClick();
  void B_Cancel_RotClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormResize();
  void UpdateCellSize();
  void pbProtocPaint(platform::PaintBox& box);
  void DrawMarkers(QPainter& painter) const;
  void pbChiffrePaint(platform::PaintBox& box);
  void PlaceLegendImages();
  TMesures* Mesures() const;
  TMesureSlot* CurrentSlot() const;
  bool SeqLeftDown() const;
  void ResetAngles();
  float MeasurementReference(const TMesureSlot& s);

  Configuration& config_;
  TF_Data* data_;
  TMesures* measures_ = nullptr;
  std::unique_ptr<Ui::TfmAnaSeq> ui_;
  bool active_ = false;
  int pressureUnit_ = 0;
  // The reference force of the dynamic measurement shown and its key, worked out at a
  // full recompute (the page entered, a foot or measurement chosen) and kept while only
  // the markers move: they change the zones, never the images the reference is taken on,
  // and the steps, centred at the full recompute, stay where they are.
  std::optional<float> reference_;
  int32_t referenceKey_ = 0;
  std::vector<TZoneExtResultRec> work_;
  std::vector<QPointF> points_;  // a curve's points between two recomputes
  std::array<footprint::TZoneFigures, footprint::kZones12> zones_;
  std::array<QLabel*, footprint::kZones12> images_{};
  int leftAngle_ = 0, rightAngle_ = 0;
  int downX_ = 0, downY_ = 0;
  footprint::TCellSize cell_;
};

}  // namespace vard99

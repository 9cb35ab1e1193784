// "Analyse 7 zones": a dynamic measurement of both feet cut into seven zones per foot that
// the clinician drags on the footprint, with per foot the force (%), surface, peak and
// mean pressure of each zone over the images. A new window for each request, modal.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "footprint/zone_layout.h"
#include "shell/foot.h"
#include "shell/named_controls.h"
#include "vardbox.h"

class QMenu;

namespace platform {
class PaintBox;
}

namespace Ui {
class TfrmAnalZone;
}

namespace vard99 {

struct Configuration;
class GraphChart;
class TF_Data;
class TMesures;

class TfrmAnalZone : public QDialog, public OwnControls<TfrmAnalZone> {
  Q_OBJECT

 public:
  // The charts of a foot.
  enum Quantity { kForce = 0, kSurface = 1, kMaxPressure = 2, kMeanPressure = 3 };

  // `penWidth` and the caption come from the graph window that opens it.
  TfrmAnalZone(Configuration& config, TMesures& measures, uint8_t penWidth, QString caption,
               QWidget* parent = nullptr);
  ~TfrmAnalZone() override;

  // Foot 1 left, 2 right.
  void ComputeLeftZones() { ComputeZones(1); }
  void ComputeRightZones() { ComputeZones(2); }
  void ComputeZones(int foot);
  const footprint::ZoneLayout& Layout(int foot) const {
    return layouts_[foot == kLeftFoot ? 0 : 1];
  }
  platform::PaintBox* Box(int foot) const;
  GraphChart* Chart(int foot, Quantity quantity) const;
  int ShownImage() const { return shownImage_; }
  QColor ZoneColour(int shownNumber) const {
    return colours_[static_cast<size_t>(shownNumber - 1)];
  }

  // The image cursor of the left force chart, by the bottom-axis value under the mouse.
  void chForceLeftMouseDown(double axisValue);
  void chForceLeftMouseMove(double axisValue);
  void chForceLeftMouseUp();

  // The chart menu's items on `chart`.
  void PopCopieGraphClick(GraphChart* chart);
  void PopSaveGraphClick(GraphChart* chart);
  // "Exporter les calculs dans Excel": the zones of both feet at their maximum image.
  void popExportExcelClick();
  QMenu* PopGraph() const { return popGraph_; }
  // The database module whose file dialogs the menu uses; the application's when none.
  void setData(TF_Data* data) { data_ = data; }

  // The zone report's picture of a foot box: black made white, saved as "_system.bmp"
  // in `folder`. False when it could not be written.
  static bool SaveImage(platform::PaintBox* box, const std::filesystem::path& folder);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  void FormResize();
  void PBLeftPaint(platform::PaintBox& box);
  void RectZonePaint(QPainter& painter, int foot) const;
  void PBMouseDown(int foot, Qt::MouseButton button);
  void PBMouseMove(int foot, int x, int y, bool leftHeld);
  void PBMouseUp(int foot, Qt::MouseButton button, int x, int y);
  void SetShownImage(int image);
  void RedrawCharts();
  // The slot's acquisition made the library's current one.
  void LoadAcquisition() const;

  Configuration& config_;
  TMesures& measures_;
  std::unique_ptr<Ui::TfrmAnalZone> ui_;
  QMenu* popGraph_ = nullptr;
  GraphChart* popupChart_ = nullptr;
  TF_Data* data_ = nullptr;
  TF_Data* Data() const;
  uint8_t penWidth_;
  QString caption_;
  std::array<footprint::ZoneLayout, 2> layouts_;
  std::array<int, 2> selected_{};
  std::array<bool, 2> dragging_{};
  // The measurement's reference force, kept from a drag's first step to its release: a
  // drag moves zones only, and working the reference out again takes a library result
  // per image and foot at every step.
  std::optional<float> dragReference_;
  bool tracking_ = false;
  int shownImage_ = 1;
  int pressureUnit_ = 0;
  int stepX_ = 0, stepY_ = 0;
  std::array<QColor, 7> colours_;
  std::vector<TZoneResultRec> work_;
};

}  // namespace vard99

// Tfm3D ("3D"): the current pressure image of the current measurement as a coloured
// 3D surface, doubled in both directions, turned by quarter turns, flattened or
// stretched, drawn as a wire frame, animated through a dynamic measurement's images and
// printed. Also prepared without being shown, only to save its picture (the automatic
// export, the reports). Created for each use; a shown window frees itself when closed.
#pragma once

#include <QDialog>
#include <QGradient>
#include <QImage>
#include <filesystem>
#include <memory>

#include "footprint/surface_data.h"
#include "footprint/surface_heights.h"
#include "shell/named_controls.h"

class QTimer;

class Q3DSurface;
class QSurface3DSeries;

namespace Ui {
class Tfm3D;
}

namespace platform {
class PaintBox;
}

namespace vard99 {

struct Configuration;
class TF_Data;
class TMesures;

class Tfm3D : public QDialog, public OwnControls<Tfm3D> {
  Q_OBJECT

 public:
  Tfm3D(Configuration& config, TMesures& measures, TF_Data* data, QWidget* parent = nullptr);
  ~Tfm3D() override;

  // With a caption: the mode from the slot's foot, prepared and shown modally (the
  // modal result). Without one (nullptr): prepared with the mode set beforehand, never
  // shown; 0.
  int ShowModal(const QString* caption);
  // The foot passed to the library: 0 the whole image, 1 left foot, 2 right foot.
  void SetMode(uint8_t mode) { mode_ = mode; }
  uint8_t Mode() const { return mode_; }

  // Reads the slot's current image and fills the surface: 1, or -1 when nothing was read.
  int LoadSurface();
  // The height of surface point (x, z).
  int Series1GetYValue(int x, int z) const;
  const surface::DoubledImage& Doubled() const { return surface_.Doubled(); }
  surface::SurfaceSize SurfacePoints() const;
  int Orientation() const { return orientation_; }
  int Threshold() const { return threshold_; }
  // The chart's height axis maximum.
  int HeightMaximum() const { return heightMaximum_; }
  // Whether the machine draws the 3D chart at all (it needs OpenGL).
  bool HasChart() const { return graph_ != nullptr; }
  // The chart's picture at its size on screen; null without a chart.
  QImage ChartPicture() const;
  // The chart saved as a bitmap file: true when written.
  bool SaveChart(const std::filesystem::path& file) const;

  // Handlers, as the controls call them.
  void B_PrintClick();
  void B_AnimeClick(QObject* sender);
  void tmAnimTimer();
  void B_RotLeftClick(QObject* sender);
  void B_LeftFootClick();
  void cbWireClick();
  void tbWidthChange();
  void tbHeightChange();

 public slots:
  void done(int result) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormResize();
  void LayOut();
  void FillSurface();
  void ApplyPalette();
  void ApplyDepthAndHeight();
  void pbColorPaint(platform::PaintBox& box);

  Configuration& config_;
  TMesures& measures_;
  TF_Data* data_;
  std::unique_ptr<Ui::Tfm3D> ui_;
  QTimer* tmAnim_ = nullptr;
  Q3DSurface* graph_ = nullptr;
  QSurface3DSeries* series_ = nullptr;
  QWidget* container_ = nullptr;
  // The image read and doubled, and the chart's points, kept from one image to the next.
  surface::SurfaceData surface_;
  // The palette's stops as last given to the series.
  QGradientStops paletteStops_;
  int orientation_ = 0;
  int threshold_ = 0;
  int heightMaximum_ = 0;
  uint8_t mode_ = 0;
};

}  // namespace vard99

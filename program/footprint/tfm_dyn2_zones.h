// "Analyse dynamique 2 zones": each foot of a dynamic measurement of both feet cut into a
// forefoot and a rearfoot at a line the clinician drags, with the force (%) of both
// parts over the images and the whole foot's figures of the shown image. Modal, fixed
// on the whole screen; the slot's display mode and image are borrowed and given back.
#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>

#include "shell/display_mode.h"
#include "shell/named_controls.h"

class QAbstractButton;

namespace platform {
class PaintBox;
}

namespace Ui {
class TfmDyn2Zones;
}

namespace vard99 {

enum class MainButton : uint8_t;

struct Configuration;
class GraphChart;
class GraphCurve;
class TMesures;

class TfmDyn2Zones : public QDialog, public OwnControls<TfmDyn2Zones> {
  Q_OBJECT

 public:
  TfmDyn2Zones(Configuration& config, TMesures& measures, uint8_t penWidth,
               QWidget* parent = nullptr);
  ~TfmDyn2Zones() override;

  int ShowModal(const QString& caption);
  // Foot 1 left, 2 right.
  void CalculeCourbes(int foot);
  void ShowFootValues();
  void B_AnimeClick(int tag);
  void tbSpeedChange();
  void btNormClick(DisplayMode mode);
  void TimerTimer();

  // The split line's height in the foot's box, and the row it gives on the plate.
  int LineY(int foot) const { return lineY_[static_cast<size_t>(foot - 1)]; }
  int SplitRow(int foot) const;
  int PlateRows() const { return plateRows_; }
  GraphCurve* Forefoot(int foot) const;
  GraphCurve* Rearfoot(int foot) const;
  QTimer& Timer() { return timer_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormClose();
  void FormResize();
  void PBLeftPaint(platform::PaintBox& box);
  void pbLeftMouseMove(int foot, int y, bool leftHeld);
  void MoveLine(int foot, int y);
  platform::PaintBox* Box(int foot) const;
  GraphChart* Chart(int foot) const;
  QWidget* Panel(int foot) const;
  void RepaintBoxes();
  void TakeButtonLook(MainButton mainButton);

  Configuration& config_;
  TMesures& measures_;
  std::unique_ptr<Ui::TfmDyn2Zones> ui_;
  uint8_t penWidth_;
  QTimer timer_;
  std::array<int, 2> lineY_{};
  std::array<bool, 2> dragging_{};
  int plateRows_ = 40;
  int slot_ = 1;
  DisplayMode savedMode_ = DisplayMode::Normal;
  int32_t savedImage_ = 1;
  bool closed_ = false;
  // The place and size fixed once shown; moves and resizes are refused.
  QRect fixed_;
};

}  // namespace vard99

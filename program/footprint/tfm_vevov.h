// The landmark measurement: 17 landmarks placed one after the other on the footprint of
// the left or right foot of a dynamic measurement, guided by a model picture on which
// the landmark to place blinks; construction lines over the footprint, the distances
// listed, the landmarks kept in a file per measurement.
#pragma once

#include <QDialog>
#include <QImage>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "footprint/landmark_geometry.h"
#include "shell/named_controls.h"

class QTimer;

namespace platform {
class PaintBox;
}

namespace Ui {
class TfmVevov;
}

namespace vard99 {

struct Configuration;
class TF_Data;
class TMesures;

class TfmVevov : public QDialog, public OwnControls<TfmVevov> {
  Q_OBJECT

 public:
  TfmVevov(Configuration& config, TF_Data* data, QWidget* parent = nullptr);
  ~TfmVevov() override;

  // The model drawn; the main window's when none is given.
  void setMeasures(TMesures* measures) { measures_ = measures; }

  // Shows the window for the current measurement, from a clean state: 1 saved, 2 not.
  Q_INVOKABLE int ShowModal();

  // The start: footprint pictures found or made, the stored landmarks read.
  void tmStartTimer();
  void globalClickManage(int tag);
  // The next landmark at `at` (pixels of pBox).
  void pBoxMouseUp(QPoint at);
  void tmBlinkTimer();
  void FormResize();

  int PointCount() const { return pointCount_; }
  int Foot() const { return foot_; }
  const Landmarks& Points() const { return points_; }
  bool Blinking() const;
  // The results file of the current measurement.
  std::filesystem::path ResultsFile() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Keys {
    int64_t patient = 0, exam = 0, measure = 0;
  };
  Keys CurrentKeys() const;
  TMesures* Mesures() const;
  void FormShow();
  // The two footprint pictures of Docs rows of `type`; false unless two rows exist.
  bool LookUpPictures(int type);
  bool MakePictures();
  void LoadModel();
  void ReadResults();
  void WriteResults() const;
  void NewCapture();
  void ShowStoredResults();
  void ListResults();
  void ChangeFoot(int foot);
  void pBoxPaint(platform::PaintBox& box);
  void pbModelPaint(platform::PaintBox& box);
  void DrawOverlay(QPainter& p) const;

  Configuration& config_;
  TF_Data* data_;
  TMesures* measures_ = nullptr;
  std::unique_ptr<Ui::TfmVevov> ui_;
  QTimer* tmStart_;
  QTimer* tmBlink_;
  Landmarks points_{};
  int pointCount_ = 0;
  int foot_ = 1;
  bool blinkPhase_ = false;
  QImage left_, right_, model_;
};

}  // namespace vard99

// TfmMosaiq ("Mosaïque"): the images of the current measurement as a grid of
// thumbnails, paged and zoomed; a double click jumps to an image in the analysis view,
// clicks mark the gait phases of a dynamic measurement or choose up to nine images to
// print, and a Ctrl drag cuts an intermediate sequence out as a new measurement. The
// main window creates it for each use; it frees itself when closed.
#pragma once

#include <QDialog>
#include <QPoint>
#include <memory>
#include <vector>

#include "footprint/mosaic_paging.h"
#include "shell/named_controls.h"

class QLabel;

namespace Ui {
class TfmMosaiq;
}

namespace platform {
class PaintBox;
}

namespace vard99 {

struct Configuration;
class TF_Data;
class TMesures;

class TfmMosaiq : public QDialog, public OwnControls<TfmMosaiq> {
  Q_OBJECT

 public:
  TfmMosaiq(Configuration& config, TMesures& measures, TF_Data* data, QWidget* parent = nullptr);
  ~TfmMosaiq() override;

  // Prepares the window for the current slot and shows it modally, maximised.
  Q_INVOKABLE int ShowModal();
  // The preparation alone (the window not shown).
  void Prepare();
  // The thumbnails' library switches; full quality when printing or on a coarse grid.
  void SetDrawQuality(bool printing);
  void ShowPhases();
  // The image under a point of the grid.
  int ImageAt(QPoint point) const;

  const mosaic::Range& Range() const { return range_; }
  const std::vector<int>& PrintSelection() const { return selection_; }
  bool LeftFootChosen() const;
  int32_t AcquisitionKey() const { return key_; }
  // The foot code the library's images take: 1 left, 2 right.
  uint8_t Foot() const { return LeftFootChosen() ? 1 : 2; }

  // Handlers, as the controls call them.
  void B_Zoom(QObject* sender);
  void pbMosMouseDown(QPoint point, bool ctrl);
  void pbMosMouseMove(QPoint point);
  void pbMosMouseUp(QPoint point);
  void pbMosClick();
  void pbMosDblClick();
  void B_LeftFootClick();
  void btPrintClick();
  void btRAZClick();
  void rbPhClick();
  void B_DeleteClick();
  void B_Delete_AllClick();
  void btSequenceClick();

 public slots:
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void pbMosPaint(platform::PaintBox& box);
  void UpdateZoomButtons();
  void Repaint();
  bool Dynamic() const;
  bool PhaseMode() const;
  void ShowSelection();
  void ShowSequence();
  void DrawSequenceFrames();
  mosaic::Marks ReadMarks() const;
  void AddSequenceRow(int32_t key, int low, int high, int32_t images, int32_t durationMs);

  Configuration& config_;
  TMesures& measures_;
  TF_Data* data_;
  std::unique_ptr<Ui::TfmMosaiq> ui_;
  int slot_ = 1;
  int32_t key_ = 0;
  int32_t savedCount_ = 0;
  int32_t count_ = 0;
  mosaic::Range range_;
  std::vector<int> selection_;
  // The sequence marks of the left ("PG") and right ("PD") foot: start, end; -1 unset.
  int pg_[2] = {-1, -1};
  int pd_[2] = {-1, -1};
  bool selecting_ = false;
  bool dragEnded_ = false;
  bool restored_ = false;
  bool saved_ = false;
  QPoint down_;
};

}  // namespace vard99

// The walkway multi-pass recording: up to six passes over the walkway recorded one after
// the other, each shown as a thumbnail with its left and right curves, the most typical
// pass chosen against the mean of all, and the passes kept stored as walkway
// measurements. Created for each recording and shown modally; the capture loop runs in
// its start timer and pumps events between the library's blocking calls.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>

#include "shell/named_controls.h"
#include "vardbox.h"

class QMenu;
class QTimer;

namespace platform {
class PaintBox;
}

namespace Ui {
class TfmMultitrack;
}

namespace vard99 {

struct Configuration;
class GraphChart;
class TF_Data;

class TfmMultitrack : public QDialog, public OwnControls<TfmMultitrack> {
  Q_OBJECT

 public:
  static constexpr int kPasses = 6;

  // `remote`: the recording was started by the remote control (no parameter dialog, no
  // question on cancel).
  TfmMultitrack(Configuration& config, TF_Data& data, bool remote, QWidget* parent = nullptr);
  ~TfmMultitrack() override;

  int ShowModal() { return exec(); }

  // The pass n (0-based; below 0 the selected pass) stored as a walkway measurement with
  // a row of its own; the capture ends.
  void SavePass(int n);
  void btnValidateClick();
  void btnCloseClick();
  void PB0Click(int tag);
  void PB0DblClick(int tag);
  void mnuDeleteClick(int tag);
  void rgParamClick();

  // What the recording hands back: the key of the stored walkway (-1 for none) and the
  // note.
  int32_t ResultKey = -1;
  QString NoteText() const;

  int PassCount() const { return passCount_; }
  int SelectedPass() const { return selected_; }
  int32_t PassKey(int n) const { return PassKeys[static_cast<size_t>(n)]; }
  int MoyIndex() const { return moyIndex_; }
  bool Capturing() const { return looping_; }
  bool StopRequested() const { return stopRequested_; }
  GraphChart* Chart() const;

 public slots:
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void tmStartTimer();
  void LayOut();
  void AcquisitionLoop();
  void KeepPass(int32_t key, TDrResultList& left, TDrResultList& right);
  // Every curve drawn again from the passes' records for the quantity chosen, the mean
  // curves with them once two passes exist.
  void RebuildCurves();
  void AddPassCurves(int pass);
  void AddMeanCurves();
  void ChooseTypicalPass();
  void MoveSelector(int pass);
  void DrawThumbnails();
  void DrawThumbnail(platform::PaintBox& box);
  platform::PaintBox* Thumbnail(int n) const;
  void PopmnuPopup(int tag, const QPoint& at);
  void SetBanner(const QString& text, const QColor& colour);
  void tmBlinkTimer();
  // Events handled while `ms` pass on the program's clock.
  static void WaitPumping(uint32_t ms);
  // A new row of table Mesure for the examination, pending its values.
  bool NewPendingRow();

  Configuration& config_;
  TF_Data& data_;
  bool remote_;
  std::unique_ptr<Ui::TfmMultitrack> ui_;
  QTimer* tmStart_;
  QTimer* tmBlink_;
  QMenu* Popmnu_;
  int popupTag_ = -1;
  std::array<int32_t, kPasses> PassKeys{};
  std::array<TDrResultList, kPasses> LeftPassLists, RightPassLists;
  int passCount_ = 0;
  int selected_ = 0;
  int moyIndex_ = 0;
  bool stopRequested_ = false;
  bool busy_ = false;
  bool looping_ = false;
  bool started_ = false;
  // A close asked while the loop runs waits for the loop to return.
  bool closeWanted_ = false;
  // The library is inside a capture: its drawing waits until the capture returns.
  bool capturing_ = false;
  bool thumbnailsStale_ = false;
  int pendingZoom_ = -1;  // a thumbnail double-clicked during a capture
  bool blinkLime_ = true;
};

}  // namespace vard99

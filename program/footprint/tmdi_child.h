// A child window of the comparison frame: one loaded slot's picture, drawn by the main
// window's acquisition-page routine, its caption block and the results of the shown
// image. Activating it makes its slot current; closing it unloads the slot, whose reset
// frees the window.
#pragma once

#include <QMdiSubWindow>
#include <memory>

#include "shell/named_controls.h"

class QLabel;

namespace platform {
class PaintBox;
}

namespace Ui {
class TMDIChild;
}

namespace vard99 {

struct Configuration;
class TMesures;
class TfmCompare;

class TMDIChild : public QMdiSubWindow, public OwnControls<TMDIChild> {
  Q_OBJECT

 public:
  // The child of `slot` in the frame; laid out at once.
  TMDIChild(Configuration& config, TfmCompare& frame, int slot);
  ~TMDIChild() override;

  // The slot shown (1 to 4).
  int Tag = 0;

  // Caption, caption block, result panel and layout of a new child.
  void FormCreate();
  // The drawing and the caption block sized after the child and the number of children.
  void FormResize();
  // The surface and pressures of the slot's shown image.
  void AfficheValeurs(int slot);
  void pbDessinPaint(platform::PaintBox& box);
  // The slot becomes current, unless it or its two-feet pair already is.
  void FormActivate();
  void FormDeactivate();
  // The slot unloaded; the frame frees the window once this returns.
  void FormClose();
  // Inside its own close: it may not be freed before the close returns.
  bool InClose() const { return inClose_; }

  QLabel* lStimu() const;
  platform::PaintBox* pbDessin() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  TMesures* Mesures() const;

  Configuration& config_;
  TfmCompare& frame_;
  std::unique_ptr<Ui::TMDIChild> ui_;
  bool inClose_ = false;
};

}  // namespace vard99

// TfmZoomDyn ("Zoom"): one recorded step of the multi-step window, or one pass of the
// walkway multi-pass window, drawn large. Created for each use and shown modally; it
// frees itself when closed.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

#include "shell/named_controls.h"

namespace Ui {
class TfmZoomDyn;
}

namespace platform {
class PaintBox;
}

namespace vard99 {

struct Configuration;

class TfmZoomDyn : public QDialog, public OwnControls<TfmZoomDyn> {
  Q_OBJECT

 public:
  // What the window shows: a step of the step store, or any other kind, a walkway pass.
  static constexpr int kKindStep = 1;

  explicit TfmZoomDyn(Configuration& config, QWidget* parent = nullptr);
  ~TfmZoomDyn() override;

  // Shows the item modally (wider for the walkway families); the window is freed on
  // return, so nothing of it may be touched afterwards.
  int ShowItem(int32_t key, int kind);
  // The same preparation without showing the window.
  void Prepare(int32_t key, int kind);

  int32_t ItemKey() const { return key_; }
  int ItemKind() const { return kind_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void pbDessin1Paint(platform::PaintBox& box);

  Configuration& config_;
  std::unique_ptr<Ui::TfmZoomDyn> ui_;
  int32_t key_ = 0;
  int kind_ = kKindStep;
  int barHeight_ = 0;
};

}  // namespace vard99

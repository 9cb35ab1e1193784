/*
 * Draws one item, a recorded step or a walkway pass, across the paint box of a modal dialog.
 * Prepare stores the key and kind, and the paint routine reads them at each drawing, so they must
 * be set before the window is shown. A resize first settles the size with KeptZoomDynSize and then
 * redraws.
 */
#include "footprint/tfm_zoom_dyn.h"

#include <QResizeEvent>

#include "footprint/ui_tfm_zoom_dyn.h"
#include "footprint/zoom_dyn_size.h"
#include "platform/paint_box.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/main_window_link.h"
#include "shell/library_picture.h"
#include "shell/display_mode.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// VDDrawStepDyn's output for the window's own view of a step.
constexpr uint8_t kStepZoomView = 3;
// A walkway pass drawn into the window.
constexpr uint8_t kWalkToWindow = 0;

}  // namespace

TfmZoomDyn::TfmZoomDyn(Configuration& config, QWidget* parent)
    : QDialog(parent), config_(config), ui_(std::make_unique<Ui::TfmZoomDyn>()) {
  ui_->setupUi(this);
  // Qt deletes the dialog once it has closed, so it must be created with new and never on the
  // stack.
  setAttribute(Qt::WA_DeleteOnClose);
  // The bar keeps its height in the proportions though it is never shown: the window
  // is closed by its own close button.
  barHeight_ = ui_->pBoutons->minimumHeight();
  ui_->pBoutons->hide();
  ui_->pbDessin1->setDrawRoutine([this](platform::PaintBox& box) { pbDessin1Paint(box); });
  AttachMainWindowPopup(ui_->pbDessin1, MainPopup::PaintBox);
  ApplyFormStyle(this, config_);
}

TfmZoomDyn::~TfmZoomDyn() = default;

void TfmZoomDyn::Prepare(int32_t key, int kind) {
  key_ = key;
  kind_ = kind;
  if (IsWalkwayFamily(config_.PlateFamily)) resize(kZoomDynWalkwayWidth, height());
}

int TfmZoomDyn::ShowItem(int32_t key, int kind) {
  Prepare(key, kind);
  return exec();
}

void TfmZoomDyn::pbDessin1Paint(platform::PaintBox& box) {
  box.ensureSize();
  PictureRequest picture;
  picture.key = key_;
  if (kind_ == kKindStep) {
    picture.kind = PictureKind::Step;
    picture.output = kStepZoomView;
  } else {
    picture.kind = PictureKind::WalkPass;
    picture.mode = ModeByte(DisplayMode::Normal);
    picture.output = kWalkToWindow;
  }
  DrawPicture(box, picture);
}

void TfmZoomDyn::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const WindowSize kept = KeptZoomDynSize(config_.PlateFamily, event->size().width(),
                                          event->size().height(), barHeight_);
  // The correction returns as a new resizeEvent, which does the drawing, so this pass stops here.
  // KeptZoomDynSize must return its own result unchanged, or the resizes would go on. Before the
  // window is visible nothing is drawn here, since showEvent draws first.
  if (kept != WindowSize{event->size().width(), event->size().height()}) {
    resize(kept.width, kept.height);
    return;
  }
  if (isVisible()) ui_->pbDessin1->drawNow();
}

void TfmZoomDyn::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ui_->pbDessin1->drawNow();
}

}  // namespace vard99

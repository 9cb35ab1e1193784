// The multi-step window's thumbnails and curves: choosing, moving and deleting steps,
// and the charts of each foot with their mean curve.
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QFrame>
#include <QLineSeries>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QValueAxis>

#include "footprint/tfm_xacq_dyn.h"
#include "footprint/tfm_zoom_dyn.h"
#include "footprint/ui_tfm_xacq_dyn.h"
#include "platform/paint_box.h"
#include "shell/control_tag.h"
#include "shell/graph_chart.h"
#include "shell/main_window_link.h"
#include "shell/named_controls.h"
#include "shell/screen_capture.h"
#include "shell/library_picture.h"
#include "vardbox.h"

namespace vard99 {

using namespace multistep;

namespace {

// VDDrawStepDyn's preset view of a thumbnail.
constexpr uint8_t kThumbnailView = 1;
// VDModifyStepDyn: mark a step right, or left.
constexpr uint8_t kMarkRight = 1;
constexpr uint8_t kMarkLeft = 2;
// The selection frame stands this far above and left of the thumbnail's panel.
constexpr int kFrameMargin = 5;
constexpr int kMeanPenWidth = 2;
constexpr double kPercent = 100.0;

// Step n of a foot is drawn in colour n; the last, black, is the mean's.
QColor StepColour(int number, int perFoot) {
  static const QColor kColours[] = {QColor(255, 0, 0),   QColor(0, 128, 0),   QColor(0, 0, 255),
                                    QColor(128, 0, 0),   QColor(255, 0, 255), QColor(128, 0, 128),
                                    QColor(128, 128, 0), QColor(0, 0, 128)};
  return number >= 1 && number <= perFoot ? kColours[number - 1] : QColor(Qt::black);
}

// The force has no scale of its own to read: its axis is hidden.
void ShowLeftAxis(GraphChart& chart, bool on) {
  for (QAbstractAxis* axis : chart.chart()->axes(Qt::Vertical))
    if (axis->alignment() == Qt::AlignLeft) axis->setVisible(on);
}

}  // namespace

QString TfmXAcqDyn::Prefix(uint8_t foot) const {
  return QLatin1String(foot == kLeftFoot ? "PBLeft" : "PBRight") +
         QLatin1String(small_ ? "SP" : "");
}

platform::PaintBox* TfmXAcqDyn::Thumbnail(int slot) const {
  if (slot < 1 || slot > 2 * StepsPerFoot) return nullptr;
  return findChild<platform::PaintBox*>(Prefix(steps_->FootOf(slot)) +
                                        QString::number(steps_->NumberOf(slot)));
}

GraphChart* TfmXAcqDyn::Chart(uint8_t foot) const {
  if (small_) return foot == kLeftFoot ? ui_->ChartPGSP : ui_->ChartPDSP;
  return foot == kLeftFoot ? ui_->ChartPG : ui_->ChartPD;
}

int TfmXAcqDyn::CheckedKind() const {
  const char* kinds[] = {"rbForce", "rbSurface", "rbPmax", "rbPmoy"};
  for (int k = 0; k < kCurveKinds; ++k)
    if (findChild<QRadioButton*>(QLatin1String(kinds[k]) + QLatin1String(small_ ? "SP" : ""))
            ->isChecked())
      return k;
  return kForce;
}

void TfmXAcqDyn::PaintBoxPaint(platform::PaintBox& box) {
  if (StopRequested) return;
  box.ensureSize();
  const int slot = footprint::TagOf(&box);
  if (!steps_->Holds(slot)) {
    // A slot emptied by a deletion or a move shows no step any more.
    box.image().fill(Qt::white);
    box.markChanged(box.rect());
    return;
  }
  try {
    PictureRequest step;
    step.kind = PictureKind::Step;
    step.key = steps_->Key(slot);
    step.output = kThumbnailView;
    DrawPicture(box, step);
  } catch (...) {
    // A thumbnail that cannot be drawn stays as it was.
  }
}

void TfmXAcqDyn::RepaintThumbnails() {
  for (int slot = 1; slot <= 2 * StepsPerFoot; ++slot) {
    if (platform::PaintBox* box = Thumbnail(slot)) box->drawNow();
    QCoreApplication::processEvents();
  }
}

void TfmXAcqDyn::GivePopup(int slot, bool on) {
  if (platform::PaintBox* box = Thumbnail(slot))
    box->setContextMenuPolicy(on ? Qt::CustomContextMenu : Qt::NoContextMenu);
}

bool TfmXAcqDyn::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<platform::PaintBox*>(watched);
  if (box != nullptr && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    PaintBoxClick(footprint::TagOf(box));
  } else if (box != nullptr && event->type() == QEvent::MouseButtonDblClick) {
    PBLeft1DblClick(footprint::TagOf(box));
  }
  return QDialog::eventFilter(watched, event);
}

void TfmXAcqDyn::MoveSelectionFrame(uint8_t foot) {
  const int slot = steps_->Selected(foot);
  auto* frame = findChild<QFrame*>(QLatin1String(foot == kLeftFoot ? "SelectLeft" : "SelectRight") +
                                   QLatin1String(small_ ? "SP" : ""));
  platform::PaintBox* box = Thumbnail(slot);
  if (frame == nullptr || box == nullptr) return;
  const QWidget* panel = box->parentWidget();
  frame->move(panel->pos() - QPoint(kFrameMargin, kFrameMargin));
  frame->lower();
  footprint::SetTag(frame, slot);
}

void TfmXAcqDyn::PaintBoxClick(int slot) {
  if (!steps_->Holds(slot)) return;
  const uint8_t foot = steps_->FootOf(slot);
  steps_->Select(foot, slot);
  MoveSelectionFrame(foot);
}

void TfmXAcqDyn::PBLeft1DblClick(int slot) {
  int chosen = kNoSelection;
  if (steps_->FootOf(slot) == kRightFoot && steps_->SelectedRight() != kNoSelection)
    chosen = steps_->SelectedRight();
  else if (steps_->SelectedLeft() != kNoSelection)
    chosen = steps_->SelectedLeft();
  if (chosen == kNoSelection) return;
  const int32_t key = steps_->Key(chosen);
  BetweenCaptures([this, key] {
    auto* zoom = new TfmZoomDyn(config_, this);  // frees itself when closed
    zoom->ShowItem(key, TfmZoomDyn::kKindStep);
  });
}

void TfmXAcqDyn::PopTypePiedPopup(int slot) {
  popupTag_ = slot;
  footprint::SetTag(popup_, slot);
  const bool right = steps_->FootOf(slot) == kRightFoot;
  popup_->findChild<QAction*>(QStringLiteral("itemPG"))->setEnabled(right);
  popup_->findChild<QAction*>(QStringLiteral("itemPD"))->setEnabled(!right);
  if (platform::PaintBox* box = Thumbnail(slot))
    CaptureScreenRect(QRect(box->mapToGlobal(QPoint(0, 0)), box->size()), {});
}

void TfmXAcqDyn::itemPGClick() {
  const int slot = popupTag_;
  BetweenCaptures([this, slot] {
    if (Thumbnail(slot) == nullptr) {
      QApplication::beep();
      return;
    }
    const uint8_t from = steps_->FootOf(slot);
    const uint8_t to = from == kLeftFoot ? kRightFoot : kLeftFoot;
    const int32_t key = steps_->Key(slot);
    if (key <= 0 || steps_->Full(to)) return;  // refused silently
    VDModifyStepDyn(to == kLeftFoot ? kMarkLeft : kMarkRight, key, nullptr);
    GivePopup(steps_->SlotOf(from, steps_->Count(from)), false);
    const int moved = steps_->Move(slot);
    GivePopup(moved, true);
    if (steps_->Count(from) == 0) steps_->Select(from, kNoSelection);
    RemoveMeanCurves();
    ShowFootCurves(kLeftFoot);
    ShowFootCurves(kRightFoot);
    AddMeanCurves();
    AutoSelectStep(kLeftFoot);
    AutoSelectStep(kRightFoot);
    RepaintThumbnails();
    EnableActions();
  });
}

void TfmXAcqDyn::itemSuppClick() {
  const int slot = popupTag_;
  BetweenCaptures([this, slot] {
    if (!steps_->Holds(slot)) return;
    const uint8_t foot = steps_->FootOf(slot);
    RemoveMeanCurves();
    GivePopup(steps_->SlotOf(foot, steps_->Count(foot)), false);
    // The temporary step itself stays in the library's store.
    steps_->Remove(slot);
    // The 100 % of the force curves may change with the step gone.
    ShowFootCurves(kLeftFoot);
    ShowFootCurves(kRightFoot);
    AddMeanCurves();
    AutoSelectStep(foot);
    RepaintThumbnails();
    EnableActions();
  });
}

void TfmXAcqDyn::popSaveClick() {
  if (auto* save = NamedControlOf<QAction>(footprint::MainWindow(), "popSaveMes")) save->trigger();
}

// The foot's chart from the steps held: four curves a step (force, surface, Pmax, Pmoy),
// titled and coloured by the step's number, the checked kind alone active. The force reads
// "Force (%)": in percent of the largest force of the steps held, both feet.
void TfmXAcqDyn::ShowFootCurves(uint8_t foot) {
  GraphChart* chart = Chart(foot);
  chart->RemoveCurves();
  (foot == kLeftFoot ? LeftMeanIndex : RightMeanIndex) = 0;
  const int kind = CheckedKind();
  const double percent = kPercent / steps_->ForceReference();
  for (int n = 1; n <= steps_->Count(foot); ++n) {
    const StepCurves& curves = steps_->Curves(foot, n);
    for (int k = 0; k < kCurveKinds; ++k) {
      GraphCurve* curve = chart->AddCurve(QString::number(n));
      SetTag(curve->Series(), n);
      curve->SetColour(StepColour(n, StepsPerFoot));
      const Curve& values = curves[static_cast<std::size_t>(k)];
      const double scale = k == kForce ? percent : 1.0;
      for (std::size_t i = 0; i < values.size(); ++i) curve->Add(double(i + 1), values[i] * scale);
      curve->SetActive(k == kind);
    }
  }
  ShowLeftAxis(*chart, true);
}

void TfmXAcqDyn::RemoveMeanCurves() {
  for (uint8_t foot : {kLeftFoot, kRightFoot}) {
    int& index = foot == kLeftFoot ? LeftMeanIndex : RightMeanIndex;
    if (index != 0) ShowFootCurves(foot);
    index = 0;
  }
}

void TfmXAcqDyn::AddMeanCurves() {
  const int kind = CheckedKind();
  for (uint8_t foot : {kLeftFoot, kRightFoot}) {
    GraphChart* chart = Chart(foot);
    int& index = foot == kLeftFoot ? LeftMeanIndex : RightMeanIndex;
    // Two steps or more, and no mean yet.
    if (chart->CurveCount() <= 7 || index != 0) continue;
    GraphCurve* mean = chart->AddCurve(QStringLiteral("Moy"));
    mean->SetColour(StepColour(StepsPerFoot + 1, StepsPerFoot));
    mean->SetPenWidth(kMeanPenWidth);
    const Curve values = steps_->Mean(foot, kind);
    const double scale = kind == kForce ? kPercent / steps_->ForceReference() : 1.0;
    for (std::size_t i = 0; i < values.size(); ++i) mean->Add(double(i + 1), values[i] * scale);
    mean->SetActive(true);
    index = chart->CurveCount() - 1;
  }
}

void TfmXAcqDyn::ShowCurveKind(int kind) {
  for (uint8_t foot : {kLeftFoot, kRightFoot}) {
    GraphChart* chart = Chart(foot);
    for (int i = 0; i < chart->CurveCount(); ++i)
      chart->Curve(i)->SetActive(i % kCurveKinds == kind);
    ShowLeftAxis(*chart, true);
  }
}

void TfmXAcqDyn::AutoSelectStep(uint8_t foot) {
  steps_->AutoSelect(foot, CheckedKind());
  if (steps_->Selected(foot) != kNoSelection) MoveSelectionFrame(foot);
}

}  // namespace vard99

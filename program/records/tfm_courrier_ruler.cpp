// TfmCourrier's ruler: the three markers dragged, and the indents they give to the
// paragraphs of the selection.
#include <QMouseEvent>

#include "records/courrier_ruler.h"
#include "records/tfm_courrier.h"
#include "records/tfm_courrier_parts.h"
#include "ui_tfm_courrier.h"

namespace vard99 {

void TfmCourrier::SetFirstIndent() {
  const int first = FirstIndentPoints(ui_->FirstInd->x(), dragOffset_);
  ForEachSelectedBlock(*editor_, [first](QTextBlockFormat& f) {
    // The other lines keep their place relative to the first line.
    SetParagraphIndents(f, first, LeftIndentOf(f));
  });
}

// The left indent is computed against each paragraph's own first-line indent, so selected
// paragraphs with different first indents get different values from the same marker position.
void TfmCourrier::SetLeftIndent() {
  const int marker = ui_->LeftInd->x();
  const int d = dragOffset_;
  ForEachSelectedBlock(*editor_, [marker, d](QTextBlockFormat& f) {
    const int first = FirstIndentOf(f);
    SetParagraphIndents(f, first, LeftIndentPoints(marker, d, first));
  });
}

// Measured from the ruler's right side, so the result depends on the ruler's current width as well
// as on the marker.
void TfmCourrier::SetRightIndent() {
  const int right =
      RightIndentPoints(ui_->Ruler->contentsRect().width(), ui_->RightInd->x(), dragOffset_);
  ForEachSelectedBlock(*editor_,
                       [right](QTextBlockFormat& f) { SetParagraphRightIndent(f, right); });
}

// The first indent must be set before the left one, which is calculated from it.
void TfmCourrier::ApplyIndents() {
  SetFirstIndent();
  SetLeftIndent();
  SetRightIndent();
}

bool TfmCourrier::RulerEvent(QWidget* marker, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      dragOffset_ = marker->width() / 2;
      dragging_ = true;
      // Centres the marker under the mouse. The position is relative to the marker: at x 40 with
      // width 12, a press at 9 maps to 49 in the parent, and 49 - 6 moves it to 43.
      marker->move(marker->mapToParent(mouse->position().toPoint()).x() - dragOffset_, marker->y());
      return true;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Moves count only after a left press has started a drag; others go on to the marker itself.
      if (!dragging_ || !(mouse->buttons() & Qt::LeftButton)) return false;
      marker->move(marker->mapToParent(mouse->position().toPoint()).x() - dragOffset_, marker->y());
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (!dragging_) return false;
      dragging_ = false;
      ReleaseMarker(marker);
      return true;
    default:
      return false;
  }
}

// Limits are applied on release, not during the drag. Releasing the first-line marker continues
// into the left marker's branch, because a new first indent changes what that marker's position
// means.
void TfmCourrier::ReleaseMarker(QWidget* marker) {
  const auto keepRight = [](QWidget* m, int least) { m->move(std::max(least, m->x()), m->y()); };
  if (marker == ui_->FirstInd) {
    keepRight(ui_->FirstInd, kMarkerLeftmost);
    SetFirstIndent();
    marker = ui_->LeftInd;
  }
  if (marker == ui_->LeftInd) {
    keepRight(ui_->LeftInd, kMarkerLeftmost);
    SetLeftIndent();
  } else if (marker == ui_->RightInd) {
    ui_->RightInd->move(std::min(kRightIndDraggedMost, ui_->RightInd->x()), ui_->RightInd->y());
    SetRightIndent();
  }
  SelectionChange();
}

bool TfmCourrier::eventFilter(QObject* watched, QEvent* event) {
  for (QWidget* marker : {ui_->FirstInd, ui_->LeftInd, ui_->RightInd})
    if (watched == marker) return RulerEvent(marker, event);
  return QWidget::eventFilter(watched, event);
}

}  // namespace vard99

// The note of the shown measurement, for this view's memo and every memo attached to it.
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "shell/main_window_link.h"
#include "footprint/tfm_analyse.h"
#include "measurements/measure_note.h"
#include "measurements/measure_views.h"
#include "measurements/t_mesures.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace {

constexpr int kNoteMaxLength = 200;
constexpr int kNoteMaxLines = 4;

// Cuts the memo's text to the note's length, keeping the caret where it was.
void LimitLength(QPlainTextEdit& memo) {
  const QString text = memo.toPlainText();
  if (text.size() <= kNoteMaxLength) return;
  QTextCursor caret = memo.textCursor();
  const int position = std::min(caret.position(), kNoteMaxLength);
  memo.setPlainText(text.left(kNoteMaxLength));
  caret = memo.textCursor();
  caret.setPosition(position);
  memo.setTextCursor(caret);
}

}  // namespace

void TfmAnalyse::AttachNote(QPlainTextEdit* memo) {
  if (memo == nullptr) return;
  memo->installEventFilter(this);
  connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] {
    LimitLength(*memo);
    ed_NoteChange(memo);
  });
}

void TfmAnalyse::ed_NoteChange(QPlainTextEdit*) {
  if (TMesures* m = Mesures()) m->NoteModified = true;
}

bool TfmAnalyse::ed_NoteKeyPress(QPlainTextEdit* sender, int key) {
  const bool lineEnd = key == Qt::Key_Return || key == Qt::Key_Enter;
  return sender != nullptr && lineEnd && sender->document()->blockCount() >= kNoteMaxLines;
}

void TfmAnalyse::ed_NoteExit(QPlainTextEdit* sender) {
  TMesures* m = Mesures();
  if (sender == nullptr || m == nullptr || !m->NoteModified || footprint::MainRecording()) return;
  const int slot = m->CurrentSlot;
  TMesureSlot& s = m->Slot(slot);
  const QString text = sender->toPlainText();
  if (data_ != nullptr && s.MeasureKey > 0) {
    // The slot's own row: the shared cursor may stand on another measurement.
    StoreMeasureNote(*data_, s.MeasureKey, text, config_);
    (void)data_->tMes.refresh();  // a failed re-read shows the rows as they were
  }
  s.MeasureNoteLine = text.toStdString();
  if (s.Kind == MeasureKind::Dynamic)
    m->Slot(TMesures::Partner(slot)).MeasureNoteLine = s.MeasureNoteLine;
  m->NoteModified = false;
  measure_views::RefreshComparisonCaption(slot);
}

}  // namespace vard99

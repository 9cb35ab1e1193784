/*
 * Keeps a single progress dialog behind free functions, so that long operations need no pointer to
 * it. Creation comes first and release last; in between, an operation resets the bar, shows the
 * window, moves the position and hides it again.
 */
#include "core/progress_window.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>

namespace vardbox {

namespace {

// A QPointer turns null by itself if the dialog is destroyed elsewhere, so the checks below never
// meet a dangling pointer.
QPointer<TfmProgress> Form;

}  // namespace

TfmProgress::TfmProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      labNbImg(new QLabel(QString::fromUtf8(kProgressImageCaption), this)),
      NbImg(new QLabel(this)),
      Progress(new QProgressBar(this)) {
  setObjectName("fmProgress");
  setWindowTitle(QString::fromUtf8(kProgressCaption));
  setCursor(Qt::WaitCursor);
  labNbImg->setObjectName("labNbImg");
  NbImg->setObjectName("NbImg");
  Progress->setObjectName("Progress");
  QFont bold = NbImg->font();
  bold.setBold(true);
  NbImg->setFont(bold);

  auto* counter = new QHBoxLayout;
  counter->addWidget(labNbImg);
  counter->addWidget(NbImg, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(counter);
  layout->addWidget(Progress);
}

void CreateProgressForm() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  // Qt widgets may only be created on the application's thread. An existing window is kept.
  if (app == nullptr || QThread::currentThread() != app->thread() || Form) return;
  Form = new TfmProgress;
}

void ReleaseProgressForm() {
  if (!Form) return;
  Form->hide();
  Form->deleteLater();
  // Cleared at once, although deleteLater frees the dialog only when events are processed.
  Form = nullptr;
}

TfmProgress* ProgressForm() {
  return Form.data();
}

void ShowProgress() {
  if (Form) Form->show();
}

void HideProgress() {
  if (Form) Form->hide();
}

void ResetProgress(int32_t maximum) {
  if (!Form) return;
  // A maximum of 0 turns the bar into Qt's busy indicator.
  Form->Progress->setRange(0, maximum);
  Form->Progress->setValue(0);
}

void SetProgressPosition(int32_t position) {
  if (Form) Form->Progress->setValue(position);
}

void SetProgressLabel(const std::string& text) {
  if (Form) Form->NbImg->setText(QString::fromStdString(text));
}

}  // namespace vardbox

#include "shell/tfm_display.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QScreen>
#include <QThread>

#include "shell/form_style.h"
#include "ui_tfm_display.h"

namespace vard99 {

namespace {
constexpr int kLabelHeightAlone = 42;
// How long a new window may take to be put on the screen by the window system.
constexpr int kMapWaitMs = 1000;
constexpr int kMapPollMs = 5;
}

TfmDisplay::TfmDisplay(Configuration& config, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::TfmDisplay>()) {
  ui_->setupUi(this);
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(598, 66);
  ApplyFormStyle(this, config);
}

TfmDisplay::~TfmDisplay() = default;

QLabel* TfmDisplay::labMsg() const {
  return ui_->labMsg;
}

QProgressBar* TfmDisplay::ProgressBar() const {
  return ui_->ProgressBar;
}

void TfmDisplay::Show(const QString& message, bool withProgress) {
  if (QScreen* screen = this->screen()) move(screen->geometry().center() - rect().center());
  show();
  ui_->labMsg->setText(message);
  ui_->ProgressBar->setVisible(withProgress);
  if (!withProgress) {
    QRect r = ui_->labMsg->geometry();
    r.setHeight(kLabelHeightAlone);
    ui_->labMsg->setGeometry(r);
  }
  // The callers go on with long work on the main thread, where no event is handled: a
  // paint before the window system has put the window on the screen is dropped, so
  // wait for that, then paint.
  const QDeadlineTimer deadline(kMapWaitMs);
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  while (!testAttribute(Qt::WA_Mapped) && !deadline.hasExpired()) {
    QThread::msleep(kMapPollMs);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  repaint();
}

}  // namespace vard99

/*
 * Asks the user for OK or Annuler through one reusable modal box. CreateMsgBoxForm makes the box
 * in the GUI thread, ShowMsgBox fills and runs it, and ReleaseMsgBoxForm drops it. When there is
 * no box, ShowMsgBox uses the platform prompts and returns the same two codes, so callers need not
 * know which was used.
 */
#include "forms/message_box_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

#include "settings/dictionary.h"
#include "platform/prompt.h"

namespace vardbox {

namespace {

constexpr int kIconSize = 32;  // the box's fixed icon, in pixels

// Becomes null by itself if the box is destroyed elsewhere, so the tests on Form hold in that case
// too.
QPointer<TfmMsgBox> Form;

QString Text(const std::string& text) {
  return QString::fromStdString(Translate(text));
}

}  // namespace

TfmMsgBox::TfmMsgBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      Label1(new QLabel(this)),
      Image1(new QLabel(this)),
      B_OK(new QPushButton(Text(kMsgBoxOkCaption), this)),
      B_Cancel(new QPushButton(Text(kMsgBoxCancelCaption), this)) {
  setObjectName("fmMsgBox");
  setModal(true);
  Label1->setObjectName("Label1");
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  Image1->setObjectName("Image1");
  Image1->setFixedSize(kIconSize, kIconSize);
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(kIconSize));
  B_OK->setObjectName("B_OK");
  B_OK->setDefault(true);
  B_Cancel->setObjectName("B_Cancel");
  connect(B_OK, &QPushButton::clicked, this, [this] { done(kMsgBoxOk); });
  connect(B_Cancel, &QPushButton::clicked, this, [this] { done(kMsgBoxCancel); });

  auto* message = new QHBoxLayout;
  message->addWidget(Image1, 0, Qt::AlignTop);
  message->addWidget(Label1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(B_OK);
  buttons->addWidget(B_Cancel);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(message);
  layout->addLayout(buttons);
}

int32_t TfmMsgBox::ShowModal(const std::string& caption, const std::string& text, bool withCancel) {
  // Set on each call because the box is reused; reject also relies on it.
  B_Cancel->setVisible(withCancel);
  setWindowTitle(QString::fromStdString(caption));
  Label1->setText(QString::fromStdString(text));
  B_OK->setFocus();
  const int result = exec();
  // Anything but Annuler counts as OK: a result of 0, for instance, returns kMsgBoxOk.
  return result == kMsgBoxCancel ? kMsgBoxCancel : kMsgBoxOk;
}

// Replaces the default, which would end the dialog with result 0. While Annuler is hidden the call
// does nothing and the box stays open.
void TfmMsgBox::reject() {
  // Without the Annuler button the box only closes by OK.
  if (!B_Cancel->isHidden()) done(kMsgBoxCancel);
}

void CreateMsgBoxForm() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  // Widgets may only be created in the application's thread. An existing box is kept, so repeated
  // calls do no harm.
  if (app == nullptr || QThread::currentThread() != app->thread() || Form) return;
  Form = new TfmMsgBox;
}

void ReleaseMsgBoxForm() {
  if (!Form) return;
  Form->hide();
  // Deletion waits for the event loop, as the box may still be handling an event; clearing Form
  // sends later questions to the prompts at once.
  Form->deleteLater();
  Form = nullptr;
}

TfmMsgBox* MsgBoxForm() {
  return Form.data();
}

int32_t ShowMsgBox(const std::string& caption, const std::string& text, bool withCancel) {
  if (Form) return Form->ShowModal(caption, text, withCancel);
  if (!withCancel) {
    platform::showMessage(text, caption, platform::PromptIcon::Warning);
    return kMsgBoxOk;
  }
  return platform::askOkCancel(text, caption) ? kMsgBoxOk : kMsgBoxCancel;
}

}  // namespace vardbox

/*
 * Asks one OK or cancel question at a time and reduces each way out to 1 or 2. ShowModal prepares
 * the text and its background, then either runs the dialog or hands the question to a responder
 * installed by a test. As the same window serves many questions, nothing may remain from the one
 * before.
 */
#include "shell/tf_confirm.h"

#include <QApplication>
#include <QStyle>

#include "platform/prompt.h"
#include "shell/form_style.h"
#include "shell/small_dialog_texts.h"
#include "ui_tf_confirm.h"

namespace vard99 {

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;
const QColor kYellow(255, 255, 0);

// The measurement chooser, when one is shown (found by its form name).
bool ChooserVisible() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "TfmLoad" && w->isVisible()) return true;
  return false;
}

}  // namespace

TF_Confirm::TF_Confirm(Configuration& config, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TF_Confirm>()) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  ui_->Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  connect(ui_->btnOk, &QPushButton::clicked, this, [this] { done(kOk); });
  connect(ui_->btnCancel, &QPushButton::clicked, this, [this] { done(kCancel); });
  ApplyFormStyle(this, config);
}

TF_Confirm::~TF_Confirm() = default;

void TF_Confirm::reject() {
  // QDialog's own reject would end with 0; Escape has to give the same 2 as the cancel button.
  done(kCancel);
}

bool TF_Confirm::MessageHighlighted() const {
  return ui_->labMsg->palette().color(QPalette::Window) == kYellow;
}

int TF_Confirm::ShowModal(const QString& message) {
  ui_->labMsg->setText(message);
  // The whole text is compared, so a caller must pass exactly what these functions return. The
  // deletion question also needs the chooser on screen; the weight warning is yellow by itself.
  const bool yellow = (message == PatientDeletionQuestion() && ChooserVisible()) ||
                      message == MissingWeightWarning();
  QPalette palette = this->palette();  // the parent's colour otherwise
  if (yellow) palette.setColor(QPalette::Window, kYellow);
  ui_->labMsg->setPalette(palette);
  // The colour is set before this branch, so a test can check it although no window opens.
  if (platform::responderForTestsInstalled()) {
    const bool ok = platform::askOkCancel(message.toStdString(), windowTitle().toStdString(),
                                          platform::PromptIcon::Question);
    return ok ? kOk : kCancel;
  }
  const int result = exec();
  return result == kOk ? kOk : kCancel;
}

}  // namespace vard99

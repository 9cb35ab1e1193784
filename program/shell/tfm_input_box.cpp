/*
 * Runs a modal input of one or two text fields and returns 1 for OK or 2 for cancel. Each
 * ShowModal call fills the fields again and sets the mode that the second field's key filter
 * follows, so one instance serves names and passwords in turn. The first field comes back through
 * the result argument, while the second stays in its control for the caller to read. With a test
 * responder installed, a prompt request replaces the modal loop.
 */
#include "shell/tfm_input_box.h"

#include <QKeyEvent>
#include <QScreen>

#include "platform/prompt.h"
#include "shell/form_style.h"
#include "shell/password_chars.h"
#include "ui_tfm_input_box.h"

namespace vard99 {

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;
// The built-in administrator's name cannot be changed.
constexpr const char* kAdmin = "ADMIN";

}  // namespace

TfmInputBox::TfmInputBox(Configuration& config, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfmInputBox>()) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  ui_->ed2emeChamp->installEventFilter(this);
  connect(ui_->B_OK, &QPushButton::clicked, this, [this] { done(kOk); });
  connect(ui_->B_Cancel, &QPushButton::clicked, this, [this] { done(kCancel); });
  ApplyFormStyle(this, config);
}

TfmInputBox::~TfmInputBox() = default;

QLineEdit* TfmInputBox::ed2emeChamp() const {
  return ui_->ed2emeChamp;
}

QLineEdit* TfmInputBox::edName() const {
  return ui_->edName;
}

// Escape arrives here; the default reject() would end the dialog with 0, while this gives 2 like
// the Cancel button.
void TfmInputBox::reject() {
  done(kCancel);
}

// Text of any length but one is refused, the empty string included.
bool TfmInputBox::ParamKeyAccepted(const QString& text) const {
  if (text.size() != 1) return false;
  const QChar c = text.front();
  // A password with a blank, "-" or "." could never be typed at the login.
  if (password_) return PasswordCharAccepted(c);
  // A name keeps its accents ("Jérôme"): any letter, not only A to Z.
  return c == ' ' || c == '-' || c == '.' || c.isLetter() || PasswordCharAccepted(c);
}

// Returning true swallows the key press before the field sees it.
bool TfmInputBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->ed2emeChamp && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Editing keys (backspace, arrows, delete) carry no text and pass.
    if (!key->text().isEmpty() && key->text().front().isPrint() && !ParamKeyAccepted(key->text()))
      return true;
  }
  return QDialog::eventFilter(watched, event);
}

// A disabled field cannot take the focus, so with a fixed name the cursor goes to the second
// field.
void TfmInputBox::FormActivate() {
  if (ui_->edName->isEnabled())
    ui_->edName->setFocus();
  else
    ui_->ed2emeChamp->setFocus();
}

void TfmInputBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

int TfmInputBox::ShowModal(const QString& caption, const QString& secondLabel, QString& result,
                           bool showSecond, const QString& secondText, const QString& firstText,
                           InputBoxUse use) {
  const bool password = use != InputBoxUse::Text;
  // Must be set before any input, since typing and the test reply below are both filtered by it.
  password_ = password;
  ui_->ed2emeChamp->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
  setWindowTitle(caption);
  ui_->lChamp->setText(secondLabel);
  ui_->lChamp->setVisible(showSecond);
  ui_->ed2emeChamp->setVisible(showSecond);
  ui_->edName->setText(firstText);
  ui_->ed2emeChamp->setText(secondText);
  // The match is exact: "admin" leaves the name editable.
  ui_->edName->setEnabled(firstText != kAdmin && use != InputBoxUse::NewPassword);
  if (QScreen* screen = this->screen()) move(screen->geometry().center() - rect().center());

  int modal = kCancel;
  if (platform::responderForTestsInstalled()) {
    platform::PromptRequest request;
    request.kind = platform::PromptKind::Input;
    request.caption = caption.toStdString();
    request.text = secondLabel.toStdString();
    request.defaultValue = firstText.toStdString();
    const platform::PromptReply reply = platform::ask(request);
    if (reply.answer == platform::Answer::Ok) {
      modal = kOk;
      if (ui_->edName->isEnabled()) ui_->edName->setText(QString::fromStdString(reply.value));
      // The reply goes through the same key filter as typing would.
      QString second;
      // In a password mode "a-1" becomes "a1".
      for (QChar c : QString::fromStdString(reply.secondValue))
        if (ParamKeyAccepted(QString(c))) second += c;
      if (showSecond) ui_->ed2emeChamp->setText(second);
    }
  } else {
    modal = exec() == kOk ? kOk : kCancel;
  }
  // A disabled first field still gives its text, so OK returns the fixed name.
  result = modal == kOk ? ui_->edName->text() : QString();
  return modal;
}

}  // namespace vard99

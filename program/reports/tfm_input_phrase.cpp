/*
 * Shows a small dialog, built in code, with one or two text panes. ShowText and EditNote fill the
 * panes, set the window size and lay the panes out, then hand over to showModal, which places the
 * button bar and waits for the user. The edited text stays in the panes after closing, where
 * memo1Text and memo2Text read it. When a test responder is installed, a platform prompt takes the
 * place of the window.
 */
#include "reports/tfm_input_phrase.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "platform/prompt.h"
#include "shell/form_style.h"

namespace vard99 {

namespace {

constexpr int kWidth = 520;
constexpr int kOnePaneHeight = 360;
constexpr int kTwoPanesHeight = 590;
constexpr int kButtonBarHeight = 55;
constexpr int kMemoTop = 24;
constexpr int kMargin = 10;

}  // namespace

// Starts in the one-pane state, with the second pane and both labels hidden. The panes get their
// geometry later, from ShowText or EditNote.
TfmInputPhrase::TfmInputPhrase(Configuration& config, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmInputPhrase"));
  setWindowTitle(tr("Ajout d'une phrase type"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  label1_ = new QLabel(tr("Note"), this);
  label1_->setObjectName(QStringLiteral("Label1"));
  label2_ = new QLabel(tr("Compte rendu"), this);
  label2_->setObjectName(QStringLiteral("Label2"));
  memo1_ = new QPlainTextEdit(this);
  memo1_->setObjectName(QStringLiteral("Memo1"));
  memo2_ = new QPlainTextEdit(this);
  memo2_->setObjectName(QStringLiteral("Memo2"));
  panel1_ = new QFrame(this);
  panel1_->setObjectName(QStringLiteral("Panel1"));
  ok_ = new QPushButton(tr("OK"), panel1_);
  ok_->setObjectName(QStringLiteral("BitBtn1"));
  ok_->setDefault(true);
  cancel_ = new QPushButton(tr("Annuler"), panel1_);
  cancel_->setObjectName(QStringLiteral("b_cancel"));
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  label1_->hide();
  label2_->hide();
  memo2_->hide();
  setFixedSize(kWidth, kOnePaneHeight);
  ApplyFormStyle(this, config);
}

QString TfmInputPhrase::memo1Text() const {
  return memo1_->toPlainText();
}
QString TfmInputPhrase::memo2Text() const {
  return memo2_->toPlainText();
}

// Needs the final window size beforehand, since the bar, the buttons and the centring are computed
// from it. At 520 by 360 the bar starts at 305 and the buttons at 150 and 270, leaving 20 pixels
// between them.
void TfmInputPhrase::showModal(bool twoPanes) {
  // The button bar keeps the bottom; the window is centred on the screen.
  panel1_->setGeometry(0, height() - kButtonBarHeight, width(), kButtonBarHeight);
  ok_->setGeometry(width() / 2 - 110, 12, 100, 30);
  cancel_->setGeometry(width() / 2 + 10, 12, 100, 30);
  if (QScreen* screen = this->screen()) move(screen->geometry().center() - rect().center());
  if (!platform::responderForTestsInstalled()) {
    exec();
    return;
  }
  platform::PromptRequest request;
  request.kind = platform::PromptKind::Input;
  request.caption = windowTitle().toStdString();
  // The prompt offers the pane that EditNote put the note in: the second one when there are two.
  request.defaultValue = (twoPanes ? memo2_ : memo1_)->toPlainText().toStdString();
  const platform::PromptReply reply = platform::ask(request);
  // Any answer but Ok leaves the panes as they were. On Ok the first value goes to the first pane
  // even when the default came from the second.
  if (reply.answer != platform::Answer::Ok) return;
  memo1_->setPlainText(QString::fromStdString(reply.value));
  if (twoPanes) memo2_->setPlainText(QString::fromStdString(reply.secondValue));
}

void TfmInputPhrase::ShowText(const QString& caption, const QString& text) {
  cancel_->hide();
  setFixedSize(kWidth, kTwoPanesHeight);
  const int barTop = height() - kButtonBarHeight;
  // With a height of 590 the bar starts at 535 and the pane runs from 24 to 529, just above it.
  memo1_->setGeometry(kMargin, kMemoTop, width() - 2 * kMargin, barTop - 30);
  memo1_->clear();
  memo1_->setPlainText(text);
  setWindowTitle(caption);
  showModal(false);
}

void TfmInputPhrase::EditNote(const QString& caption, int panes, const QString& note) {
  // Any count other than 2 becomes 1, so the division below is by 1 or 2.
  panes = panes == 2 ? 2 : 1;
  cancel_->hide();
  memo1_->clear();
  memo2_->clear();
  setFixedSize(kWidth, panes == 2 ? kTwoPanesHeight : kOnePaneHeight);
  (panes == 2 ? memo2_ : memo1_)->setPlainText(note);
  const int barTop = height() - kButtonBarHeight;
  // With two panes the bar starts at 535, so each pane is (535 - 60) / 2 = 237 high: the first
  // from 24 to 261, its neighbour's label at 267, the second from 287 to 524. With one pane it is
  // 305 - 60 = 245.
  const int memo1Height = (barTop - 60) / panes;
  memo1_->setGeometry(kMargin, kMemoTop, width() - 2 * kMargin, memo1Height);
  label1_->move(kMargin, 4);
  label2_->move(kMargin, memo1Height + 30);
  memo2_->setGeometry(kMargin, memo1Height + 50, width() - 2 * kMargin, (barTop - 60) / 2);
  // Set on each call, as an earlier call may have used the other number of panes.
  for (QWidget* w : {static_cast<QWidget*>(memo2_), static_cast<QWidget*>(label1_),
                     static_cast<QWidget*>(label2_)})
    w->setVisible(panes == 2);
  setWindowTitle(caption);
  showModal(panes == 2);
  // Hiding keeps the text, so memo2Text still returns the edited note after this.
  memo2_->hide();
  cancel_->show();
}

}  // namespace vard99

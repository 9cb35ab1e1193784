// Answers the library's modal windows from a test (offscreen): every time a modal
// dialog shows, the next scripted button of it is clicked once its event loop runs.
// A dialog shown with nothing left to answer is closed with result 0 and counted.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <string>
#include <vector>

namespace vardbox::testing {

class ModalAnswers : public QObject {
 public:
  // What a shown dialog said.
  struct Seen {
    std::string caption;
    std::string text;  // of its label "Label1", when it has one
  };

  ModalAnswers() { qApp->installEventFilter(this); }
  ~ModalAnswers() override { qApp->removeEventFilter(this); }

  // The object name of the button to click at the next showing.
  ModalAnswers& click(std::string buttonName) {
    queue_.push_back(std::move(buttonName));
    return *this;
  }
  const std::vector<Seen>& seen() const { return seen_; }
  int unanswered() const { return unanswered_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (event->type() != QEvent::Show || dialog == nullptr || !dialog->isModal()) return false;
    const auto* label = dialog->findChild<QLabel*>("Label1");
    seen_.push_back({dialog->windowTitle().toStdString(),
                     label != nullptr ? label->text().toStdString() : std::string()});
    std::string button;
    if (queue_.empty()) {
      ++unanswered_;
    } else {
      button = queue_.front();
      queue_.pop_front();
    }
    QPointer<QDialog> target(dialog);
    QTimer::singleShot(0, dialog, [target, button] {
      if (!target) return;
      if (auto* b = target->findChild<QAbstractButton*>(QString::fromStdString(button));
          b != nullptr && !button.empty()) {
        b->click();
      } else {
        target->done(0);
      }
    });
    return false;
  }

 private:
  std::deque<std::string> queue_;
  std::vector<Seen> seen_;
  int unanswered_ = 0;
};

}  // namespace vardbox::testing

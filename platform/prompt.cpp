/*
 * Turns each question of the program into a PromptRequest and passes it through ask() to a single
 * responder, which gives back a PromptReply. The responder is the one set by
 * setResponderForTests(), or else the shared Qt one, which shows modal dialogs. The helpers at the
 * end build the request and reduce the reply to a bool and, where needed, a text. When nobody can
 * answer, both responders fall back on safeDefaultReply(), so callers see the same outcome as a
 * refusal. A responder that is set is not owned and must stay alive until it is replaced and the
 * calls using it have returned.
 */
#include "platform/prompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QThread>
#include <atomic>
#include <cstdio>

namespace platform {
namespace {

// Modal Qt dialogs; without a user to answer (no widget application, another
// thread, a headless platform) it answers the safe default instead of blocking.
class QtResponder : public PromptResponder {
 public:
  PromptReply respond(const PromptRequest& request) override {
    // Comes before any widget is made: a dialog without an application, or outside its thread, is
    // not allowed in Qt, and on a platform without a screen exec() would wait for a click that
    // cannot come.
    if (!canShowDialogs()) {
      PromptReply reply = safeDefaultReply(request);
      // The question and the answer chosen for the user go to stderr, the only trace that a
      // question was settled without one.
      std::fprintf(stderr, "prompt without a user: [%s] %s -> %s\n", request.caption.c_str(),
                   request.text.c_str(), answerName(reply.answer));
      return reply;
    }
    const QString caption = QString::fromStdString(request.caption);
    const QString text = QString::fromStdString(request.text);
    QWidget* parent = QApplication::activeWindow();
    if (request.kind == PromptKind::Input) {
      // An empty text confirmed with OK and a cancelled box both give an empty string; only this
      // flag tells them apart. Cancel returns the offered default, as safeDefaultReply() does.
      bool ok = false;
      QString typed = QInputDialog::getText(parent, caption, text, QLineEdit::Normal,
                                            QString::fromStdString(request.defaultValue), &ok);
      return ok ? PromptReply{Answer::Ok, typed.toStdString()}
                : PromptReply{Answer::Cancel, request.defaultValue};
    }
    // File choices must leave here, or the default branch below would show them as a plain box
    // with an OK button.
    if (request.kind == PromptKind::OpenFile || request.kind == PromptKind::SaveFile)
      return askFile(parent, request);
    QMessageBox box(qtIcon(request.icon), caption, text, QMessageBox::NoButton, parent);
    switch (request.kind) {
      case PromptKind::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
      case PromptKind::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
      default:
        box.setStandardButtons(QMessageBox::Ok);
    }
    switch (box.exec()) {
      case QMessageBox::Yes:
        return {Answer::Yes, {}};
      case QMessageBox::No:
        return {Answer::No, {}};
      case QMessageBox::Cancel:
        return {Answer::Cancel, {}};
      // Reached by OK and by any result not listed above.
      default:
        // Closing a yes/no box by its close button counts as No.
        return request.kind == PromptKind::YesNo ? PromptReply{Answer::No, {}}
                                                 : PromptReply{Answer::Ok, {}};
    }
  }

 private:
  // The cast gives null when there is no application or when it is not a widget one, so that test
  // comes first, before app->thread() is used. Widgets may only be used from the application's own
  // thread.
  static bool canShowDialogs() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr || QThread::currentThread() != app->thread()) return false;
    const QString platformName = QGuiApplication::platformName();
    return platformName != QLatin1String("offscreen") && platformName != QLatin1String("minimal");
  }

  static PromptReply askFile(QWidget* parent, const PromptRequest& request) {
    const bool save = request.kind == PromptKind::SaveFile;
    QFileDialog dialog(parent, QString::fromStdString(request.caption),
                       QString::fromStdString(request.folder),
                       QString::fromStdString(request.filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet; opening accepts one existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    // The Qt option is worded the other way round, hence the negation: confirmOverwrite true
    // leaves DontConfirmOverwrite off.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.defaultValue.empty())
      dialog.selectFile(QString::fromStdString(request.defaultValue));
    // The test for an empty selection also protects the call of first() below, which needs at
    // least one entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
      return {Answer::Cancel, {}};
    return {Answer::Ok, dialog.selectedFiles().first().toStdString()};
  }

  static QMessageBox::Icon qtIcon(PromptIcon icon) {
    switch (icon) {
      case PromptIcon::Information:
        return QMessageBox::Information;
      case PromptIcon::Warning:
        return QMessageBox::Warning;
      case PromptIcon::Error:
        return QMessageBox::Critical;
      case PromptIcon::Question:
        return QMessageBox::Question;
      default:
        return QMessageBox::NoIcon;
    }
  }

  static const char* answerName(Answer a) {
    switch (a) {
      case Answer::Yes:
        return "Yes";
      case Answer::No:
        return "No";
      case Answer::Cancel:
        return "Cancel";
      default:
        return "Ok";
    }
  }
};

QtResponder qtResponder;
// Atomic, because ask() may run on another thread than the one setting it. This covers the pointer
// only, not the lifetime of the object it points to.
std::atomic<PromptResponder*> testResponder{nullptr};

// Fills the fields common to all kinds; folder, filter, suffix and overwrite choice keep their
// defaults until askFileName() sets them.
PromptRequest request(PromptKind kind, PromptIcon icon, const std::string& caption,
                      const std::string& text, const std::string& defaultValue = {}) {
  PromptRequest r;
  r.kind = kind;
  r.icon = icon;
  r.caption = caption;
  r.text = text;
  r.defaultValue = defaultValue;
  return r;
}

}  // namespace

PromptReply ask(const PromptRequest& request) {
  // Loaded once into a local, so the null test and the call use the same pointer even if another
  // thread changes the responder in between.
  PromptResponder* responder = testResponder.load();
  return (responder != nullptr ? responder : &qtResponder)->respond(request);
}

bool responderForTestsInstalled() {
  return testResponder.load() != nullptr;
}

// Shared by the Qt responder without a screen and by the scripted one with an empty queue. An
// input box keeps its offered text beside the Cancel; a plain message, which has nothing to
// decide, gets Ok.
PromptReply safeDefaultReply(const PromptRequest& request) {
  switch (request.kind) {
    case PromptKind::YesNo:
      return {Answer::No, {}};
    case PromptKind::OkCancel:
      return {Answer::Cancel, {}};
    case PromptKind::Input:
      return {Answer::Cancel, request.defaultValue};
    case PromptKind::OpenFile:
    case PromptKind::SaveFile:
      return {Answer::Cancel, {}};
    default:
      return {Answer::Ok, {}};
  }
}

// Returns the object itself so that answers can be chained in the order the questions will come:
// answer(Answer::Yes).answer(Answer::Ok, "x").
ScriptedResponder& ScriptedResponder::answer(Answer a, std::string value,
                                             std::string secondValue) {
  queue_.push_back({a, std::move(value), std::move(secondValue)});
  return *this;
}

// The request is recorded before anything else, so asked() also holds messages and questions left
// without an answer. Messages return before the queue is touched: with one Yes queued, a message
// followed by a yes/no question leaves the Yes for the question. The queued answer is not matched
// against the kind, so an Ok given to a yes/no question makes askYesNo() return false.
PromptReply ScriptedResponder::respond(const PromptRequest& request) {
  asked_.push_back(request);
  if (request.kind == PromptKind::Message) return {Answer::Ok, {}};
  if (queue_.empty()) {
    ++unanswered_;
    return safeDefaultReply(request);
  }
  // Moved out before pop_front() destroys the entry.
  PromptReply reply = std::move(queue_.front());
  queue_.pop_front();
  return reply;
}

void setResponderForTests(PromptResponder* responder) {
  testResponder.store(responder);
}

void showMessage(const std::string& text, const std::string& caption, PromptIcon icon) {
  ask(request(PromptKind::Message, icon, caption, text));
}

bool askYesNo(const std::string& text, const std::string& caption, PromptIcon icon) {
  // Anything but Yes counts as a refusal, including a closed box and the safe default when no user
  // is there.
  return ask(request(PromptKind::YesNo, icon, caption, text)).answer == Answer::Yes;
}

bool askOkCancel(const std::string& text, const std::string& caption, PromptIcon icon) {
  return ask(request(PromptKind::OkCancel, icon, caption, text)).answer == Answer::Ok;
}

bool inputBox(const std::string& caption, const std::string& prompt,
              const std::string& defaultValue, std::string& value) {
  PromptReply reply =
      ask(request(PromptKind::Input, PromptIcon::None, caption, prompt, defaultValue));
  const bool ok = reply.answer == Answer::Ok;
  // The default comes from the caller's argument, not from the reply, so a scripted Cancel
  // carrying a text changes nothing. The same string may serve as defaultValue and value, as the
  // request holds its own copy.
  value = ok ? std::move(reply.value) : defaultValue;
  return ok;
}

bool askFileName(const FileQuestion& q, std::string& path) {
  // The text stays empty because a file dialog shows only the title; the proposed file name
  // travels as the default value.
  PromptRequest r = request(q.save ? PromptKind::SaveFile : PromptKind::OpenFile, PromptIcon::None,
                            q.title, {}, q.fileName);
  r.folder = q.folder;
  r.filter = q.filter;
  r.defaultSuffix = q.defaultSuffix;
  r.confirmOverwrite = q.confirmOverwrite;
  PromptReply reply = ask(std::move(r));
  // An Ok without a path, such as a scripted answer given no value, counts as cancelled, so true
  // means that path holds a name.
  if (reply.answer != Answer::Ok || reply.value.empty()) return false;
  path = std::move(reply.value);
  return true;
}

}  // namespace platform

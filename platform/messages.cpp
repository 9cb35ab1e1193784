/*
 * Delivers messages, an id with two integers, to objects in this process and keeps the table that
 * gives message names their ids. A handler attached to the object comes first, then the object's
 * own MessageReceiver interface; with neither, the answer is 0. Posting queues the call, while
 * sending waits for the answer, across threads if need be. Names, ids and top-level windows sit in
 * one registry behind one mutex, which is not held while a receiver runs. A broadcast serves the
 * local windows first and then goes out over the bus.
 */
#include "platform/messages.h"

#include <QObject>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/local_bus.h"

namespace platform {
namespace {

constexpr char kHandlerObjectName[] = "platform_message_handler";

// A handler function given to a window, kept as the window's child so that it
// goes with it.
class HandlerHolder : public QObject, public MessageReceiver {
 public:
  HandlerHolder(QObject* window, MessageHandler handler)
      : QObject(window), handler_(std::move(handler)) {
    setObjectName(QLatin1String(kHandlerObjectName));
  }
  void setHandler(MessageHandler handler) { handler_ = std::move(handler); }
  int64_t windowMessage(uint32_t msg, int64_t wParam, int64_t lParam) override {
    return handler_(msg, wParam, lParam);
  }

 private:
  MessageHandler handler_;
};

HandlerHolder* handlerOf(QObject* window) {
  // Direct children only, so that a handler on a nested widget is not taken for the window's own.
  // The cast then rules out an unrelated child that has the same object name.
  const auto children =
      window->findChildren<QObject*>(QLatin1String(kHandlerObjectName), Qt::FindDirectChildrenOnly);
  for (QObject* child : children) {
    if (auto* holder = dynamic_cast<HandlerHolder*>(child)) return holder;
  }
  return nullptr;
}

int64_t deliver(QObject* target, uint32_t msg, int64_t wParam, int64_t lParam) {
  // An attached handler hides the target's own windowMessage; the two are not both called.
  if (HandlerHolder* holder = handlerOf(target)) return holder->windowMessage(msg, wParam, lParam);
  if (auto* receiver = dynamic_cast<MessageReceiver*>(target)) {
    return receiver->windowMessage(msg, wParam, lParam);
  }
  return 0;
}

// An id is kFirstRegisteredMessage plus the position in names. Names are not removed or reordered,
// so an id stays good as long as the process runs. The QPointers turn null when their window is
// destroyed.
struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, uint32_t> idByFoldedName;
  std::vector<std::string> names;  // index: id - kFirstRegisteredMessage
  std::vector<QPointer<QObject>> topLevel;
};

Registry& registry() {
  static Registry r;
  return r;
}

// Message names are ASCII, so an ASCII fold is the whole rule.
std::string foldCase(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
  return name;
}

}  // namespace

void setMessageHandler(QObject* window, MessageHandler handler) {
  if (window == nullptr) return;
  HandlerHolder* holder = handlerOf(window);
  // An empty handler takes the present one away; deleting null does nothing when there is none.
  if (!handler) {
    delete holder;
  } else if (holder != nullptr) {
    holder->setHandler(std::move(handler));
  } else {
    // Not a leak: the window is the parent and deletes it.
    new HandlerHolder(window, std::move(handler));
  }
}

// True means queued, not handled; the handler's result is discarded.
bool postMessage(QObject* target, uint32_t msg, int64_t wParam, int64_t lParam) {
  if (target == nullptr) return false;
  // Queued with the target as context: Qt drops the call if the target dies first.
  return QMetaObject::invokeMethod(
      target, [target, msg, wParam, lParam] { deliver(target, msg, wParam, lParam); },
      Qt::QueuedConnection);
}

int64_t sendMessage(QObject* target, uint32_t msg, int64_t wParam, int64_t lParam) {
  if (target == nullptr) return 0;
  // A blocking queued call to the caller's own thread would deadlock, so this case is called
  // directly.
  if (target->thread() == QThread::currentThread()) return deliver(target, msg, wParam, lParam);
  int64_t result = 0;
  // Capturing by reference works because the caller stays blocked until the call is done. The
  // target's thread must be running its event loop, or the wait does not end.
  QMetaObject::invokeMethod(
      target, [&] { result = deliver(target, msg, wParam, lParam); }, Qt::BlockingQueuedConnection);
  return result;
}

bool isMessageName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

uint32_t registerMessage(const std::string& name) {
  // 0 stands for no message, both here and in findRegisteredMessage.
  if (!isMessageName(name)) return 0;
  const std::string folded = foldCase(name);
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // The size is taken before the name is added, so the id matches the index the name is about to
  // get. Registering "Raise" after "raise" returns the same id, and the first spelling is the one
  // kept.
  auto [it, added] = r.idByFoldedName.try_emplace(
      folded, kFirstRegisteredMessage + static_cast<uint32_t>(r.names.size()));
  if (added) r.names.push_back(name);
  return it->second;
}

uint32_t findRegisteredMessage(const std::string& name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.idByFoldedName.find(foldCase(name));
  return it == r.idByFoldedName.end() ? 0 : it->second;
}

std::string registeredMessageName(uint32_t id) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // Ids below the base are turned away before the unsigned subtraction can wrap.
  if (id < kFirstRegisteredMessage || id - kFirstRegisteredMessage >= r.names.size()) return {};
  return r.names[id - kFirstRegisteredMessage];
}

void addTopLevelWindow(QObject* window) {
  if (window == nullptr) return;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // Each addition also sweeps out windows that died without being removed. A window added twice is
  // kept once, so a broadcast reaches it once.
  std::erase_if(r.topLevel, [](const QPointer<QObject>& p) { return p.isNull(); });
  if (std::find(r.topLevel.begin(), r.topLevel.end(), window) == r.topLevel.end()) {
    r.topLevel.emplace_back(window);
  }
}

void removeTopLevelWindow(QObject* window) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  std::erase_if(r.topLevel,
                [window](const QPointer<QObject>& p) { return p.isNull() || p == window; });
}

void broadcastLocally(uint32_t msg, int64_t wParam, int64_t lParam) {
  std::vector<QPointer<QObject>> windows;
  {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // The copy holds QPointers, so a window that an earlier receiver destroys during the walk
    // reads as null and is skipped.
    windows = r.topLevel;
  }
  // Sent outside the lock: a receiver may register or broadcast in turn.
  for (const QPointer<QObject>& window : windows) {
    if (!window.isNull()) sendMessage(window.data(), msg, wParam, lParam);
  }
}

void broadcastMessage(uint32_t msg, int64_t wParam, int64_t lParam) {
  // Other programs hear of the message only after the local receivers have returned. The second
  // call leaves out programs listening in this process, so its windows do not get the message
  // twice.
  broadcastLocally(msg, wParam, lParam);
  sendToOtherPrograms(msg, wParam, lParam);
}

}  // namespace platform

// Window messages between the library and the host's windows: post, send,
// registered message names and broadcasts (which also reach the other programs
// through the local bus).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class QObject;

namespace platform {

// Ids of registered messages start here, as on Windows; fixed ids stay below.
constexpr uint32_t kFirstRegisteredMessage = 0xC000;

using MessageHandler = std::function<int64_t(uint32_t msg, int64_t wParam, int64_t lParam)>;

// A host window that answers messages: a QObject subclass that also derives
// from this interface. Other QObjects can be given a handler function instead.
class MessageReceiver {
 public:
  virtual ~MessageReceiver() = default;
  virtual int64_t windowMessage(uint32_t msg, int64_t wParam, int64_t lParam) = 0;
};

// Gives `window` a handler (it lives as long as the window); an empty one removes it.
void setMessageHandler(QObject* window, MessageHandler handler);

// Queues the message; it is delivered when the target's event loop runs, and
// dropped if the target is gone by then. False for a null target.
bool postMessage(QObject* target, uint32_t msg, int64_t wParam, int64_t lParam);

// Delivers at once (waiting for the target's thread when it lives on another)
// and returns the receiver's result; 0 when nobody handles it.
int64_t sendMessage(QObject* target, uint32_t msg, int64_t wParam, int64_t lParam);

// Letters, digits and '_', at least one: message names travel on the bus as words.
bool isMessageName(std::string_view name);

// One stable id per name in this process, the same for every spelling of its
// case; 0 for a name that is not a message name.
uint32_t registerMessage(const std::string& name);
// The id of a name already registered (in any case), or 0; registers nothing.
uint32_t findRegisteredMessage(const std::string& name);
// The name registered under `id` as first spelled, or empty.
std::string registeredMessageName(uint32_t id);

// Windows that broadcasts reach (the main windows); a destroyed one leaves by itself.
void addTopLevelWindow(QObject* window);
void removeTopLevelWindow(QObject* window);

// Sends the message to every top-level window of this process, then hands it
// to every other running program of the system through the local bus.
void broadcastMessage(uint32_t msg, int64_t wParam, int64_t lParam);
// Only the top-level windows of this process (what the bus delivers by default).
void broadcastLocally(uint32_t msg, int64_t wParam, int64_t lParam);

}  // namespace platform

// The local bus between the programs of one user: each running program listens
// on a local socket named after it in a private runtime folder and reads lines
// "message wParam lParam". A registered message travels by its name, since ids
// differ between processes.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/messages.h"

class QByteArray;
class QLocalServer;
class QLocalSocket;

namespace platform {

// Longest line a program accepts; a longer one closes the connection.
constexpr int kMaxBusLine = 256;
// Registered message that asks a running program to bring its windows to the front.
constexpr char kRaiseMessage[] = "raise";

// $XDG_RUNTIME_DIR/vard, else /tmp/vard-<uid>: created mode 0700 when missing.
// Empty (with a reason in `error`) unless it is a directory of ours with mode 0700.
std::filesystem::path runtimeFolder(std::string* error = nullptr);
// Where that folder is, whether or not it exists or may be used (for messages).
std::filesystem::path runtimeFolderLocation();

struct BusMessage {
  uint32_t msg = 0;  // 0: a registered name this process does not know
  int64_t wParam = 0;
  int64_t lParam = 0;
};

// The line for a message (without its line end); empty for an id that is
// registered nowhere in this process.
std::string busLine(uint32_t msg, int64_t wParam, int64_t lParam);
// Nothing when the line is malformed.
std::optional<BusMessage> parseBusLine(std::string_view line);

// A program answers on its socket (a quick connect test).
bool isProgramRunning(const std::string& programName);
// Writes one line to that program; false when it is not running or the line cannot go.
bool sendToProgram(const std::string& programName, uint32_t msg, int64_t wParam, int64_t lParam);
// Names of the programs on the bus except those listening in this process.
std::vector<std::string> otherProgramNames();
// Every program on the bus except those listening in this process.
void sendToOtherPrograms(uint32_t msg, int64_t wParam, int64_t lParam);

// A program's end of the bus. Messages received are delivered from the event
// loop to the handler, by default to this process's top-level windows; "raise"
// brings the program's windows to the front.
class LocalBus {
 public:
  using PeerCheck = std::function<bool(uid_t peerUid)>;

  LocalBus();
  ~LocalBus();
  LocalBus(const LocalBus&) = delete;
  LocalBus& operator=(const LocalBus&) = delete;

  // Program names are message names (letters, digits, '_'). A socket left by a
  // program that is no longer running is replaced.
  bool listen(const std::string& programName, std::string* error = nullptr);
  void setHandler(MessageHandler handler);
  // Called after "raise" has brought the windows to the front.
  void setRaiseHandler(std::function<void()> handler);
  // Who may talk to us; by default peers of our own user only.
  void setPeerCheckForTests(PeerCheck check);

 private:
  void acceptConnections();
  void readLines(QLocalSocket* socket, const std::shared_ptr<QByteArray>& pending);
  void deliver(const BusMessage& message);

  std::unique_ptr<QLocalServer> server_;
  std::string name_;
  MessageHandler handler_;
  std::function<void()> raiseHandler_;
  PeerCheck peerCheck_;
};

}  // namespace platform

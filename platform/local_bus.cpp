/*
 * Carries messages between the processes of one user as text lines over local sockets. A sender
 * turns a message into a line, connects to the receiver's socket file in the runtime folder,
 * writes and hangs up; no answer comes back. A receiver checks the user of each connection, cuts
 * the bytes into lines, parses them and queues the results to its event loop. The socket files
 * double as the list of programs to broadcast to, less the names in a set that the buses of this
 * process share under a mutex.
 */
#include "platform/local_bus.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

namespace platform {
namespace {

// How long a client waits for a program's socket before taking it as not running.
constexpr int kConnectTimeoutMs = 500;
constexpr int kWriteTimeoutMs = 1000;  // and for its line to leave
constexpr std::size_t kMaxProgramName = 64;

// Guards ownNames, which every LocalBus of the process changes and otherProgramNames copies.
std::mutex ownNamesMutex;
std::set<std::string> ownNames;  // programs listening in this process

// Empty for a bad name or a refused folder. The name is tested first, so one with a slash or a dot
// neither becomes part of a path nor causes the folder to be created.
std::filesystem::path socketPath(const std::string& programName, std::string* error = nullptr) {
  // Program names follow the rule of message names, which keeps paths plain.
  if (!isMessageName(programName) || programName.size() > kMaxProgramName) {
    if (error != nullptr) *error = "invalid program name";
    return {};
  }
  std::filesystem::path folder = runtimeFolder(error);
  return folder.empty() ? folder : folder / (programName + ".sock");
}

// Blocks the caller for up to about 1.5 s, the two timeouts together. True means that the bytes
// left this process, not that the receiver accepted or understood them.
bool writeLine(const std::filesystem::path& path, const std::string& line) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(path.string()));
  if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
  const std::string data = line + '\n';
  // write() may only fill Qt's buffer; the wait pushes the bytes out without needing an event loop
  // here.
  const bool written = socket.write(data.data(), qint64(data.size())) == qint64(data.size()) &&
                       socket.waitForBytesWritten(kWriteTimeoutMs);
  socket.disconnectFromServer();
  return written;
}

// The whole token must be a number in range: "12x" stops early, "+5" is refused because from_chars
// takes no plus sign, and 9223372036854775808 overflows.
bool parseInt64(std::string_view token, int64_t& value) {
  const char* end = token.data() + token.size();
  auto [ptr, ec] = std::from_chars(token.data(), end, value);
  return ec == std::errc() && ptr == end && !token.empty();
}

// The kernel supplies these credentials, so they do not depend on anything the client writes. No
// value means they could not be read, which the caller treats as a refusal.
std::optional<uid_t> peerUid(QLocalSocket* socket) {
  ucred cred{};
  socklen_t length = sizeof cred;
  if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0) {
    return std::nullopt;
  }
  return cred.uid;
}

void raiseWindows() {
  // A process without a QApplication has no widgets to raise.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    // Qt still counts a minimized window as visible, so it gets this far and must be restored
    // before raising it shows anything.
    if (window->isMinimized()) window->showNormal();
    window->raise();
    window->activateWindow();
  }
}

}  // namespace

std::filesystem::path runtimeFolderLocation() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  // An empty variable counts as unset. The fallback carries the uid because /tmp is shared by all
  // users.
  return (xdg != nullptr && *xdg != '\0')
             ? std::filesystem::path(xdg) / "vard"
             : std::filesystem::path("/tmp/vard-" + std::to_string(::getuid()));
}

std::filesystem::path runtimeFolder(std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error != nullptr) *error = why;
    return std::filesystem::path();
  };
  const uid_t uid = ::getuid();
  const std::filesystem::path folder = runtimeFolderLocation();
  // Creating first and looking afterwards lets two programs start together: the later one gets
  // EEXIST and goes on to the same checks.
  if (::mkdir(folder.c_str(), 0700) == 0) {
    ::chmod(folder.c_str(), 0700);  // the umask may have taken bits away
  } else if (errno != EEXIST) {
    return fail("cannot create " + folder.string() + ": " + std::strerror(errno));
  }
  struct stat st {};
  // lstat does not follow links, so a symbolic link to a directory is refused too.
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return fail(folder.string() + " is not a directory");
  }
  // An existing folder with other permissions, say 0755, is refused and not repaired.
  if (st.st_uid != uid || (st.st_mode & 0777) != 0700) {
    return fail(folder.string() + " is not private to this user");
  }
  return folder;
}

std::string busLine(uint32_t msg, int64_t wParam, int64_t lParam) {
  std::string head;
  if (msg < kFirstRegisteredMessage) {
    head = std::to_string(msg);
  } else {
    // The raise message with two zeros becomes "raise 0 0".
    head = registeredMessageName(msg);
    if (head.empty()) return {};
  }
  return head + ' ' + std::to_string(wParam) + ' ' + std::to_string(lParam);
}

std::optional<BusMessage> parseBusLine(std::string_view line) {
  if (line.size() > std::size_t(kMaxBusLine)) return std::nullopt;
  std::string_view tokens[3];
  for (int i = 0; i < 3; ++i) {
    const std::size_t space = line.find(' ');
    // Demands exactly three tokens: a space must follow the first two and none may follow the
    // third. "1 2" fails on the second pass and "1 2 3 4" on the third. Two spaces in a row give
    // an empty token, which the number parsing then refuses.
    if ((i < 2) == (space == std::string_view::npos)) return std::nullopt;
    tokens[i] = line.substr(0, space);
    line = i < 2 ? line.substr(space + 1) : std::string_view();
  }
  BusMessage message;
  if (!parseInt64(tokens[1], message.wParam) || !parseInt64(tokens[2], message.lParam)) {
    return std::nullopt;
  }
  const std::string_view head = tokens[0];
  // An empty head also passes this test, and parseInt64 then rejects it. Numbers from
  // kFirstRegisteredMessage up are refused because such ids mean something only within the process
  // that gave them out.
  if (std::all_of(head.begin(), head.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    int64_t number = 0;
    if (!parseInt64(head, number) || number >= kFirstRegisteredMessage) return std::nullopt;
    message.msg = uint32_t(number);
    return message;
  }
  if (!isMessageName(head)) return std::nullopt;
  // Only names registered here have a listener; others are well formed but go nowhere.
  message.msg = findRegisteredMessage(std::string(head));
  return message;
}

// The socket file alone proves nothing, as a crashed program leaves it behind; someone must be
// listening on it. The listener sees a connection that closes without a line.
bool isProgramRunning(const std::string& programName) {
  const std::filesystem::path path = socketPath(programName);
  if (path.empty()) return false;
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(path.string()));
  const bool running = socket.waitForConnected(kConnectTimeoutMs);
  socket.abort();
  return running;
}

bool sendToProgram(const std::string& programName, uint32_t msg, int64_t wParam, int64_t lParam) {
  const std::filesystem::path path = socketPath(programName);
  const std::string line = busLine(msg, wParam, lParam);
  return !path.empty() && !line.empty() && writeLine(path, line);
}

std::vector<std::string> otherProgramNames() {
  std::vector<std::string> names;
  const std::filesystem::path folder = runtimeFolder();
  if (folder.empty()) return names;
  std::set<std::string> own;
  {
    // Copied so that the lock is not held during the walk through the folder.
    std::lock_guard lock(ownNamesMutex);
    own = ownNames;
  }
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::filesystem::path& path = entry.path();
    // The list comes from files, not connections, so a crashed program's socket still appears in
    // it; sending to that one simply fails.
    if (path.extension() != ".sock" || !entry.is_socket(ec)) continue;
    if (own.count(path.stem().string()) == 0) names.push_back(path.stem().string());
  }
  return names;
}

void sendToOtherPrograms(uint32_t msg, int64_t wParam, int64_t lParam) {
  const std::string line = busLine(msg, wParam, lParam);
  if (line.empty()) return;
  // Programs are served one after another and failures are ignored, so one dead socket does not
  // keep the message from the rest. A stray file "a.b.sock" gives the name "a.b", which socketPath
  // refuses.
  for (const std::string& name : otherProgramNames()) {
    const std::filesystem::path path = socketPath(name);
    if (!path.empty()) writeLine(path, line);
  }
}

LocalBus::LocalBus() : server_(std::make_unique<QLocalServer>()) {
  // parseBusLine yields id 0 for a name not registered here, and readLines drops those, so without
  // this a raise request would be lost.
  registerMessage(kRaiseMessage);
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(),
                   [this] { acceptConnections(); });
}

LocalBus::~LocalBus() {
  // name_ is set only by a successful listen, so a bus that failed to listen does not erase the
  // name of another bus that holds it.
  if (!name_.empty()) {
    std::lock_guard lock(ownNamesMutex);
    ownNames.erase(name_);
  }
  server_->close();
}

bool LocalBus::listen(const std::string& programName, std::string* error) {
  const std::filesystem::path path = socketPath(programName, error);
  if (path.empty()) return false;
  const QString fullName = QString::fromStdString(path.string());
  // No socket options: with them Qt moves its socket over an existing one, and
  // the private folder already keeps other users out.
  bool listening = server_->listen(fullName);
  // An address in use means either a live program or a leftover file; the connect test tells them
  // apart, and only a socket nobody answers on is removed.
  if (!listening && server_->serverError() == QAbstractSocket::AddressInUseError &&
      !isProgramRunning(programName)) {
    QLocalServer::removeServer(fullName);  // left behind by a program that ended badly
    listening = server_->listen(fullName);
  }
  if (!listening) {
    if (error != nullptr) *error = server_->errorString().toStdString();
    return false;
  }
  name_ = programName;
  std::lock_guard lock(ownNamesMutex);
  ownNames.insert(name_);
  return true;
}

void LocalBus::setHandler(MessageHandler handler) {
  handler_ = std::move(handler);
}

void LocalBus::setRaiseHandler(std::function<void()> handler) {
  raiseHandler_ = std::move(handler);
}

void LocalBus::setPeerCheckForTests(PeerCheck check) {
  peerCheck_ = std::move(check);
}

void LocalBus::acceptConnections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    const std::optional<uid_t> uid = peerUid(socket);
    // A peer whose uid is unknown is refused before any check is asked. A set peerCheck_ replaces
    // the own-user rule and does not add to it.
    const bool allowed = uid && (peerCheck_ ? peerCheck_(*uid) : *uid == ::getuid());
    if (!allowed) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // One buffer per connection, kept alive by the slot that captures it, so that a line split
    // over several reads is joined again.
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket,
                     [this, socket, pending] { readLines(socket, pending); });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Bytes that arrived before readyRead was connected may cause no further signal.
    if (socket->bytesAvailable() > 0) readLines(socket, pending);
  }
}

void LocalBus::readLines(QLocalSocket* socket, const std::shared_ptr<QByteArray>& pending) {
  // Reads at most one line's worth beyond what is held, so a flood never grows the buffer.
  while (socket->bytesAvailable() > 0) {
    // The buffer holds at most kMaxBusLine bytes here, so the size asked for is at least 1. With
    // 250 bytes held, up to 7 more are read: room for a longest line and its line end.
    pending->append(socket->read(kMaxBusLine + 1 - pending->size()));
    qsizetype end;
    while ((end = pending->indexOf('\n')) >= 0) {
      const QByteArray line = pending->left(end);
      pending->remove(0, end + 1);
      const std::optional<BusMessage> message =
          parseBusLine(std::string_view(line.constData(), std::size_t(line.size())));
      // One malformed line ends the connection, but messages queued from earlier lines are still
      // delivered.
      if (!message) {
        socket->abort();
        return;
      }
      // Delivered from the event loop: a handler may run a long modal task.
      if (message->msg != 0) {
        // The message is copied because the local one is gone by then. With the server as context,
        // Qt drops the call if the bus is destroyed first.
        QMetaObject::invokeMethod(
            server_.get(), [this, m = *message] { deliver(m); }, Qt::QueuedConnection);
      }
    }
    // No line end is left in the buffer at this point, so more than kMaxBusLine bytes can only be
    // an overlong line.
    if (pending->size() > kMaxBusLine) {
      socket->abort();
      return;
    }
  }
}

void LocalBus::deliver(const BusMessage& message) {
  // A raise request stops here: neither handler_ nor the local windows get to see it.
  if (message.msg == findRegisteredMessage(kRaiseMessage)) {
    raiseWindows();
    if (raiseHandler_) raiseHandler_();
  } else if (handler_) {
    handler_(message.msg, message.wParam, message.lParam);
  } else {
    // Must stay the local broadcast: broadcastMessage would send the message out to the other
    // programs again, and they would pass it on in turn.
    broadcastLocally(message.msg, message.wParam, message.lParam);
  }
}

}  // namespace platform

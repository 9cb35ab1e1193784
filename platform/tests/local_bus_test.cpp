/*
 * Exercises the message bus between programs: the private folder its sockets live in, the text
 * line that carries a message, delivery between two processes, and the lock that admits one copy
 * of a program. The fixture's listen() gives a bus a handler that appends to `received`, and tests
 * wait with waitUntil before they compare that list. The other end is either the bus_peer process
 * or a raw local socket, which lets a test send or read exact bytes. A bus called x is reached at
 * x.sock in the runtime folder, so tests use different names to keep apart.
 */
#include "platform/local_bus.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QWidget>
#include <cstring>
#include <vector>

#include "platform/single_instance.h"
#include "platform/tests/qt_test_app.h"

namespace platform {
namespace {

struct Received {
  uint32_t msg;
  int64_t wParam;
  int64_t lParam;
  bool operator==(const Received&) const = default;
};

class LocalBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    testing::useTestRuntimeFolder();
  }

  // A bus listening as `name` that records what it delivers.
  void listen(LocalBus& bus, const std::string& name) {
    // The handler holds a pointer to the fixture. That works because a bus declared in a test body
    // is destroyed before the fixture and its `received` list.
    bus.setHandler([this](uint32_t msg, int64_t w, int64_t l) {
      received.push_back({msg, w, l});
      return int64_t(0);
    });
    std::string error;
    // In a helper, ASSERT_TRUE leaves only the helper: the failure is recorded, but the calling
    // test goes on.
    ASSERT_TRUE(bus.listen(name, &error)) << error;
  }

  // Connects as a client and writes raw bytes.
  static void connectAndWrite(QLocalSocket& socket, const std::string& name,
                              const QByteArray& bytes) {
    socket.connectToServer(QString::fromStdString((runtimeFolder() / (name + ".sock")).string()));
    ASSERT_TRUE(socket.waitForConnected(1000));
    socket.write(bytes);
    socket.flush();
  }

  std::vector<Received> received;
};

TEST_F(LocalBusTest, RuntimeFolderIsPrivateAndAFolderOthersCouldEnterIsRefused) {
  std::string error;
  const std::filesystem::path folder = runtimeFolder(&error);
  ASSERT_FALSE(folder.empty()) << error;
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  // The mask keeps the nine permission bits and drops the file type, which st_mode also holds.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::getuid());

  // 0755 lets others enter and read but not write, and even that must be refused. The mode is put
  // back at the end of the test.
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  EXPECT_TRUE(runtimeFolder(&error).empty());
  EXPECT_NE(error.find("not private"), std::string::npos) << error;
  LocalBus bus;
  EXPECT_FALSE(bus.listen("refused_folder"));
  ::chmod(folder.c_str(), 0700);
}

TEST_F(LocalBusTest, LinesCarryNumbersOrRegisteredNames) {
  const uint32_t impact = registerMessage("ql_impact");
  EXPECT_EQ(busLine(impact, 2, 123456), "ql_impact 2 123456");
  EXPECT_EQ(busLine(32531, 0, -5), "32531 0 -5");
  // 0xFFF0 is 65520, which lies in the range of registered ids (from 49152 up) but has no name to
  // send in its place.
  EXPECT_EQ(busLine(0xFFF0, 1, 1), "") << "an id registered nowhere cannot travel";

  struct Case {
    const char* line;
    std::optional<BusMessage> expected;
  };
  // A line is three fields parted by exactly one space, with nothing before or after. A
  // well-formed name that is not registered still parses, with msg 0, whereas a malformed line
  // gives no message at all. Names match whatever their case. The number with twenty digits is
  // larger than an int64_t can hold, which ends near 9.2 * 10^18.
  const std::vector<Case> cases = {
      {"ql_impact 2 123456", BusMessage{impact, 2, 123456}},
      {"QL_IMPACT 1 -7", BusMessage{impact, 1, -7}},
      {"32531 0 0", BusMessage{32531, 0, 0}},
      {"some_unknown_name 1 2", BusMessage{0, 1, 2}},
      {"", std::nullopt},
      {"32531 0", std::nullopt},
      {"32531 0 0 0", std::nullopt},
      {"32531  0 0", std::nullopt},
      {" 32531 0 0", std::nullopt},
      {"32531 x 0", std::nullopt},
      {"32531 0 0\r", std::nullopt},
      {"49152 0 0", std::nullopt},  // numbers stop below the registered range
      {"bad-name 0 0", std::nullopt},
      {"32531 99999999999999999999 0", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<BusMessage> parsed = parseBusLine(c.line);
    // Stops here on a mismatch, so c.expected is dereferenced below only when it holds a value.
    ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.line;
    if (parsed) {
      EXPECT_EQ(parsed->msg, c.expected->msg) << c.line;
      EXPECT_EQ(parsed->wParam, c.expected->wParam) << c.line;
      EXPECT_EQ(parsed->lParam, c.expected->lParam) << c.line;
    }
  }
}

TEST_F(LocalBusTest, MessagesTravelBetweenTwoProcessesByNameAndNumber) {
  LocalBus bus;
  listen(bus, "tests_host");
  const uint32_t impact = registerMessage("ql_impact");
  const uint32_t start = registerMessage("ql_start_acquisition");

  QProcess peer;
  peer.start(QString(BUS_PEER_PATH), {"bus_peer", "tests_host"});
  ASSERT_TRUE(peer.waitForStarted(5000));
  ASSERT_TRUE(testing::waitUntil([&] { return peer.canReadLine(); }))
      << peer.readAllStandardError().toStdString();
  // The peer's "ready" line has to be read before anything is sent to it; a started process alone
  // does not show that it can receive.
  ASSERT_EQ(peer.readLine().trimmed(), "ready");
  EXPECT_TRUE(isProgramRunning("bus_peer"));
  EXPECT_EQ(otherProgramNames(), std::vector<std::string>{"bus_peer"}) << "not this process";

  ASSERT_TRUE(sendToProgram("bus_peer", impact, 2, 123456));
  ASSERT_TRUE(sendToProgram("bus_peer", 32531, 7, -1));
  ASSERT_TRUE(testing::waitUntil([&] { return received.size() >= 2; }));
  // The peer sends each message back with wParam one higher: 2 returns as 3 and 7 as 8. The
  // registered id travels as its name, so it is compared here with this process's own number for
  // that name.
  EXPECT_EQ(received, (std::vector<Received>{{impact, 3, 123456}, {32531, 8, -1}}));

  // A broadcast reaches the other program, not this process's own bus.
  received.clear();
  broadcastMessage(start, 1, 0);
  ASSERT_TRUE(testing::waitUntil([&] { return !received.empty(); }));
  // The condition is never true, so this simply waits out the time limit, giving an unwanted
  // second delivery the chance to show up.
  testing::waitUntil([] { return false; }, 200);
  // Only the peer's answer, with wParam raised from 1 to 2. Delivery to this process's own bus
  // would have added {start, 1, 0}.
  EXPECT_EQ(received, (std::vector<Received>{{start, 2, 0}}));

  peer.kill();
  peer.waitForFinished(5000);
  // A killed process has no chance to remove its socket file, so the answer must not rest on the
  // file being there.
  EXPECT_FALSE(isProgramRunning("bus_peer"));
  EXPECT_FALSE(sendToProgram("bus_peer", 32531, 0, 0));
}

TEST_F(LocalBusTest, ConnectionFromARefusedPeerIsClosedUnread) {
  LocalBus bus;
  listen(bus, "refusing");
  std::vector<uid_t> seen;
  bus.setPeerCheckForTests([&](uid_t uid) {
    seen.push_back(uid);
    return false;
  });

  QLocalSocket client;
  // The line is well formed, so the connection can only be closed because the peer check said no,
  // not because of what was sent.
  connectAndWrite(client, "refusing", "32530 0 0\n");
  EXPECT_TRUE(testing::waitUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }));
  testing::waitUntil([] { return false; }, 100);
  EXPECT_TRUE(received.empty());
  // The check is asked exactly once and is given the user id of the connecting process, here the
  // test's own.
  EXPECT_EQ(seen, std::vector<uid_t>{::getuid()});
}

TEST_F(LocalBusTest, OverLongOrMalformedLineClosesTheConnection) {
  LocalBus bus;
  listen(bus, "strict");
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  // The first case never sends a line end, so the bus has to act on the length alone. The second
  // is one byte over the limit. The third is short enough but has one field instead of three.
  const std::vector<Case> cases = {
      {"line longer than allowed, no end", QByteArray(kMaxBusLine + 40, '1')},
      {"line longer than allowed, ended", QByteArray(kMaxBusLine + 1, '1') + "\n"},
      {"malformed line", "hello\n"},
  };
  for (const Case& c : cases) {
    QLocalSocket client;
    connectAndWrite(client, "strict", c.bytes);
    EXPECT_TRUE(testing::waitUntil([&] {
      return client.state() == QLocalSocket::UnconnectedState;
    })) << c.name;
  }
  testing::waitUntil([] { return false; }, 100);
  EXPECT_TRUE(received.empty());

  // A line of exactly the longest length is read, and the connection stays.
  std::string longest = "32530 1 ";
  // Pads lParam with leading zeros, which leave its value at 9. The prefix has 8 characters, so
  // kMaxBusLine - 9 zeros and the final 9 bring the line to the limit exactly.
  longest += std::string(kMaxBusLine - longest.size() - 1, '0') + "9";
  ASSERT_EQ(longest.size(), std::size_t(kMaxBusLine));
  QLocalSocket client;
  // The second line goes out in the same write; its arrival shows that reading continues after a
  // line of the greatest length.
  connectAndWrite(client, "strict", QByteArray::fromStdString(longest + "\n32541 0 0\n"));
  ASSERT_TRUE(testing::waitUntil([&] { return received.size() == 2; }));
  EXPECT_EQ(received, (std::vector<Received>{{32530, 1, 9}, {32541, 0, 0}}));
  EXPECT_EQ(client.state(), QLocalSocket::ConnectedState);
}

TEST_F(LocalBusTest, SocketLeftByAProgramThatEndedBadlyIsReplaced) {
  const std::filesystem::path path = runtimeFolder() / "crashed.sock";
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address starts zeroed and at most one byte less than the array is copied, so the path
  // stays terminated.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  // Binding creates the socket file. listen() is never called on it, so a connection attempt finds
  // nobody, as after a crash.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);  // the file stays, nobody listens
  EXPECT_FALSE(isProgramRunning("crashed"));

  LocalBus bus;
  listen(bus, "crashed");
  EXPECT_TRUE(isProgramRunning("crashed"));
  LocalBus second;
  EXPECT_FALSE(second.listen("crashed")) << "a running program keeps its socket";
}

TEST_F(LocalBusTest, SecondCopyOfAProgramAsksTheFirstToComeToTheFront) {
  // The running copy's socket, read raw to see the exact line.
  QLocalServer running;
  // This server takes the place of the first copy's bus, since SingleInstance on its own does not
  // show what arrives at the socket.
  ASSERT_TRUE(running.listen(QString::fromStdString((runtimeFolder() / "solo.sock").string())));

  SingleInstance first("solo");
  ASSERT_TRUE(first.tryLock());
  EXPECT_TRUE(first.tryLock()) << "holding the lock already";
  SingleInstance second("solo");
  // The refused attempt is also what sends the raise line, so it has to come before the wait for a
  // connection.
  EXPECT_FALSE(second.tryLock());

  ASSERT_TRUE(testing::waitUntil([&] { return running.hasPendingConnections(); }));
  QLocalSocket* connection = running.nextPendingConnection();
  ASSERT_TRUE(testing::waitUntil([&] { return connection->canReadLine(); }));
  EXPECT_EQ(connection->readLine(), "raise 0 0\n");
}

TEST_F(LocalBusTest, LockIsFreeAgainOnceItsHolderIsGone) {
  {
    SingleInstance first("solo_again");
    // The lock is held by the object and given up when the block destroys it; nothing releases it
    // explicitly.
    ASSERT_TRUE(first.tryLock());
  }
  SingleInstance next("solo_again");
  EXPECT_TRUE(next.tryLock());
}

// The bus folder as another user could have left it; put back as it was afterwards.
struct SpoiltRuntimeFolder {
  const char* name;
  mode_t mode;
  bool otherOwner;  // needs the rights to give a folder away
};

TEST_F(LocalBusTest, TheSingleCopyCheckFailsClosedOnAFolderThatIsNotPrivate) {
  const SpoiltRuntimeFolder cases[] = {
      {"world-writable", 0777, false},
      {"open to the group", 0770, false},
      {"made by another user", 0700, true},
  };
  const std::filesystem::path folder = runtimeFolder();
  ASSERT_FALSE(folder.empty());
  for (const SpoiltRuntimeFolder& c : cases) {
    SCOPED_TRACE(c.name);
    // Changing a folder's owner needs root, so this case is passed over for an ordinary user.
    if (c.otherOwner && ::geteuid() != 0) continue;  // only root can give a folder away
    ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
    if (c.otherOwner) {
      ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    }
    SingleInstance copy("spoilt_folder");
    EXPECT_FALSE(copy.tryLock()) << "the check is not skipped";
    EXPECT_NE(copy.refusal().find("not private"), std::string::npos) << copy.refusal();
    // The refusal must come before the lock file is created, so nothing is written into a folder
    // that others control.
    EXPECT_FALSE(std::filesystem::exists(folder / "spoilt_folder.lock")) << "nothing made there";
    if (c.otherOwner) {
      ASSERT_EQ(::chown(folder.c_str(), ::getuid(), ::getgid()), 0);
    }
    // Owner and mode are both restored before the next attempt; either one left wrong would make
    // `mended` and the following cases fail as well.
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    SingleInstance mended("spoilt_folder");
    EXPECT_TRUE(mended.tryLock()) << "a private folder is used again";
    EXPECT_TRUE(mended.refusal().empty());
  }
}

TEST_F(LocalBusTest, RaiseBringsAMinimizedWindowBack) {
  LocalBus bus;
  listen(bus, "raising");
  QWidget window;
  window.showMinimized();
  ASSERT_TRUE(window.isMinimized());

  // The process sends to its own bus by name, so the message takes the same way through the socket
  // as one from another program.
  ASSERT_TRUE(sendToProgram("raising", registerMessage(kRaiseMessage), 0, 0));
  EXPECT_TRUE(testing::waitUntil([&] { return !window.isMinimized(); }));
  EXPECT_TRUE(received.empty()) << "raise is the bus's own business";
}

}  // namespace
}  // namespace platform

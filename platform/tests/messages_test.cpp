/*
 * Tests messages exchanged between windows of one process. A receiver is either a QObject that
 * implements MessageReceiver or a plain one given a handler through setMessageHandler. Posted
 * messages wait for the event loop, sent ones are handled before the call returns and give back a
 * result, and broadcasts go to the windows on a list kept by addTopLevelWindow. Registered names
 * are turned into numbers that hold for the whole process, so the tests compare ids with each
 * other and with kFirstRegisteredMessage, never with fixed values.
 */
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <QObject>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/tests/qt_test_app.h"

namespace platform {
namespace {

struct ReceivedMessage {
  uint32_t msg;
  int64_t wParam;
  int64_t lParam;
  bool operator==(const ReceivedMessage&) const = default;
};

// A window that records what it receives and answers wParam * 2.
class RecordingWindow : public QObject, public MessageReceiver {
 public:
  int64_t windowMessage(uint32_t msg, int64_t wParam, int64_t lParam) override {
    received.push_back({msg, wParam, lParam});
    // The answer depends on wParam, so a test can tell a returned result from the 0 that stands
    // for no handler: 8 gives 16.
    return wParam * 2;
  }
  std::vector<ReceivedMessage> received;
};

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    testing::useTestRuntimeFolder();
  }
};

TEST_F(MessagesTest, PostedMessageArrivesOnlyWhenTheEventLoopRuns) {
  RecordingWindow window;
  ASSERT_TRUE(postMessage(&window, 32530, 0, 0));
  ASSERT_TRUE(postMessage(&window, 32541, 1, 2));
  EXPECT_TRUE(window.received.empty());

  QCoreApplication::processEvents();
  // Both messages arrive in one pass of the event loop, in the order in which they were posted.
  EXPECT_EQ(window.received, (std::vector<ReceivedMessage>{{32530, 0, 0}, {32541, 1, 2}}));
}

TEST_F(MessagesTest, MessagePostedToAWindowThatGoesAwayIsDropped) {
  std::vector<ReceivedMessage> received;
  auto* window = new QObject;
  setMessageHandler(window, [&](uint32_t msg, int64_t w, int64_t l) {
    received.push_back({msg, w, l});
    return int64_t(0);
  });
  postMessage(window, 32530, 0, 0);
  // The window goes while its message is still queued. The handler captures the local list, so a
  // late delivery would show up there.
  delete window;
  QCoreApplication::processEvents();
  EXPECT_TRUE(received.empty());
  EXPECT_FALSE(postMessage(nullptr, 32530, 0, 0));
}

TEST_F(MessagesTest, SentMessageIsHandledAtOnceAndReturnsTheResult) {
  RecordingWindow receiverWindow;
  EXPECT_EQ(sendMessage(&receiverWindow, 32529, 8, 0), 16);
  EXPECT_EQ(receiverWindow.received, (std::vector<ReceivedMessage>{{32529, 8, 0}}));

  QObject handledWindow;
  setMessageHandler(&handledWindow,
                    [](uint32_t msg, int64_t w, int64_t l) { return int64_t(msg) + w + l; });
  EXPECT_EQ(sendMessage(&handledWindow, 100, 20, 3), 123);

  // An empty handler removes the one set before; the window then answers 0, like one that never
  // had any.
  setMessageHandler(&handledWindow, {});
  EXPECT_EQ(sendMessage(&handledWindow, 100, 20, 3), 0) << "handler removed";
  QObject silentWindow;
  EXPECT_EQ(sendMessage(&silentWindow, 100, 20, 3), 0);
  EXPECT_EQ(sendMessage(nullptr, 100, 20, 3), 0);
}

TEST_F(MessagesTest, MessageSentFromAnotherThreadRunsOnTheWindowsThreadAndWaits) {
  QObject window;
  std::thread::id handledOn;
  setMessageHandler(&window, [&](uint32_t, int64_t w, int64_t) {
    handledOn = std::this_thread::get_id();
    return w + 1;
  });
  // -1 marks "no answer yet". The handler returns 41 + 1 = 42, so the marker cannot be mistaken
  // for a result.
  std::atomic<int64_t> result{-1};
  std::thread sender([&] { result = sendMessage(&window, 32530, 41, 0); });
  // Has to come before join(). The sender is blocked until this thread handles its message, so
  // joining first would leave both threads waiting for each other.
  EXPECT_TRUE(testing::waitUntil([&] { return result != -1; }));
  sender.join();
  EXPECT_EQ(result, 42);
  EXPECT_EQ(handledOn, std::this_thread::get_id());
}

TEST_F(MessagesTest, RegisteredNamesGiveOneStableIdPerNameWhateverTheCase) {
  const uint32_t start = registerMessage("ql_start_acquisition");
  const uint32_t impact = registerMessage("ql_impact");
  EXPECT_GE(start, kFirstRegisteredMessage);
  EXPECT_GE(impact, kFirstRegisteredMessage);
  EXPECT_NE(start, impact);
  EXPECT_EQ(registerMessage("ql_start_acquisition"), start);
  EXPECT_EQ(registerMessage("QL_Start_Acquisition"), start);
  EXPECT_EQ(findRegisteredMessage("QL_IMPACT"), impact);
  // The spelling of the first registration is kept, although "QL_Start_Acquisition" found the same
  // id.
  EXPECT_EQ(registeredMessageName(start), "ql_start_acquisition");
  EXPECT_EQ(registeredMessageName(32530), "");

  EXPECT_EQ(findRegisteredMessage("never_registered_here"), 0u);
  EXPECT_EQ(findRegisteredMessage("never_registered_here"), 0u) << "looking up registers nothing";
  // Refused names give 0, the same value as a name not found: an empty one, one with a space, one
  // with a line break and one with a letter outside ASCII.
  for (const char* bad : {"", "with space", "new\nline", "accentué"}) {
    EXPECT_EQ(registerMessage(bad), 0u) << bad;
  }
}

TEST_F(MessagesTest, BroadcastReachesEveryRegisteredTopLevelWindowAndNoOther) {
  const uint32_t stop = registerMessage("ql_stop_acquisition");
  RecordingWindow main1, main2, notRegistered, removed;
  // Made on the heap so that it can be deleted while still on the list; the broadcast must then
  // pass over it.
  auto* gone = new RecordingWindow;
  for (QObject* w : {static_cast<QObject*>(&main1), static_cast<QObject*>(&main2),
                     static_cast<QObject*>(&removed), static_cast<QObject*>(gone)}) {
    addTopLevelWindow(w);
  }
  addTopLevelWindow(&main1);  // twice: still one delivery
  removeTopLevelWindow(&removed);
  delete gone;

  broadcastMessage(stop, 0, 0);

  const std::vector<ReceivedMessage> once{{stop, 0, 0}};
  EXPECT_EQ(main1.received, once) << "delivered at once, before any event loop";
  EXPECT_EQ(main2.received, once);
  EXPECT_TRUE(notRegistered.received.empty());
  EXPECT_TRUE(removed.received.empty());
  removeTopLevelWindow(&main1);
  removeTopLevelWindow(&main2);
}

}  // namespace
}  // namespace platform

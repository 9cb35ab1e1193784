// A main window of the test process that keeps the acquisition broadcasts it gets,
// by message name.
#pragma once

#include <QObject>
#include <cstdint>
#include <string>
#include <vector>

#include "recording/acquisition_messages.h"
#include "platform/messages.h"
#include "platform/tests/qt_test_app.h"

namespace vardbox::testing {

class BroadcastListener {
 public:
  struct Message {
    std::string name;
    int64_t wParam = 0;
    int64_t lParam = 0;
    bool operator==(const Message&) const = default;
  };

  // The order counts: the messages are registered before any can arrive, and the handler is set
  // before the window joins the top-level list, so that no broadcast finds it without one.
  BroadcastListener() {
    platform::testing::qtApp();
    platform::testing::useTestRuntimeFolder();
    RegisterAcquisitionMessages();
    platform::setMessageHandler(&window_, [this](uint32_t msg, int64_t wParam, int64_t lParam) {
      received.push_back({platform::registeredMessageName(msg), wParam, lParam});
      return int64_t{0};
    });
    platform::addTopLevelWindow(&window_);
  }
  // Runs before window_ is destroyed, so the list never holds a dead window.
  ~BroadcastListener() { platform::removeTopLevelWindow(&window_); }
  // The handler has captured `this`; a copy would not receive anything.
  BroadcastListener(const BroadcastListener&) = delete;
  BroadcastListener& operator=(const BroadcastListener&) = delete;

  std::vector<Message> received;

 private:
  QObject window_;
};

}  // namespace vardbox::testing

// platform_bus_peer <own name> <reply-to name>: a second program on the bus for
// the tests. It answers every message by sending it back with wParam + 1.
#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "platform/local_bus.h"
#include "platform/messages.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) return 2;
  // Registered first so that this process's ids differ from the test's.
  platform::registerMessage("peer_private_message");
  platform::registerMessage("ql_start_acquisition");
  platform::registerMessage("ql_impact");

  const std::string replyTo = argv[2];
  platform::LocalBus bus;
  bus.setHandler([&](uint32_t msg, int64_t wParam, int64_t lParam) {
    platform::sendToProgram(replyTo, msg, wParam + 1, lParam);
    return int64_t(0);
  });
  std::string error;
  if (!bus.listen(argv[1], &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::puts("ready");
  std::fflush(stdout);
  return app.exec();
}

// The posture plate on a pseudo-terminal as a program of its own, for an installation
// without the plate (the demo): it prints the device the library is to open on its first
// line, then serves until it is told to stop (SIGTERM, SIGINT, SIGHUP) or its parent ends.
// "--kind 1" gives the older serial link; the faster link (kind 2) is the default.
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>

#include "simulators/posture_plate_peer.h"

int main(int argc, char** argv) {
  int kind = 2;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--kind") == 0 && i + 1 < argc && std::strcmp(argv[i + 1], "1") == 0) {
      kind = 1;
      ++i;
    } else if (std::strcmp(argv[i], "--kind") == 0) {
      ++i;
    } else {
      std::fprintf(stderr, "usage: %s [--kind 1|2]\n", argv[0]);
      return 2;
    }
  }
  // The stop signals are waited for below; blocked before the peer's thread starts, so
  // that no other thread takes them.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  // A plate left serving after its installation has gone would hold its terminal for ever.
  const pid_t parent = getppid();
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) return 0;
  try {
    simulators::PosturePlatePeer peer(kind);
    std::printf("%s\n", peer.devicePath().c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "posture plate peer: %s\n", e.what());
    return 1;
  }
  return 0;
}

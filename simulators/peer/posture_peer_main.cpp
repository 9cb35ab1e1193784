// The posture plate on a pseudo-terminal as a program of its own, for an installation
// without the plate (the demo): it prints the device the library is to open on its first
// line, then serves until it is told to stop (SIGTERM, SIGINT, SIGHUP) or its parent ends.
// "--kind 1" gives the older serial link; the faster link (kind 2) is the default.
// While it serves it takes two instructions, as signals: SIGUSR1 damages every stream from
// now on (its second frame, the first the library keeps, is not hexadecimal), or mends it
// again; SIGUSR2 has the person close the eyes, or open them again. Each is told on stderr.
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>

#include "simulators/posture_plate_peer.h"

namespace {

// The library drops a stream's first frame: the second is the first it decodes.
constexpr int32_t kDamagedFrame = 2;

}  // namespace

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
  sigaddset(&stop, SIGUSR1);
  sigaddset(&stop, SIGUSR2);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  // A plate left serving after its installation has gone would hold its terminal for ever.
  const pid_t parent = getppid();
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) return 0;
  try {
    simulators::PosturePlatePeer peer(kind);
    std::printf("%s\n", peer.devicePath().c_str());
    std::fflush(stdout);
    bool damaged = false;
    bool eyesClosed = false;
    for (int signal = 0; sigwait(&stop, &signal) == 0;) {
      if (signal == SIGUSR1) {
        damaged = !damaged;
        peer.SetBadFrameAt(damaged ? kDamagedFrame : 0);
        std::fprintf(stderr, "posture plate peer: %s\n",
                     damaged ? "damaged stream" : "sound stream");
      } else if (signal == SIGUSR2) {
        eyesClosed = !eyesClosed;
        peer.SetEyesClosed(eyesClosed);
        std::fprintf(stderr, "posture plate peer: eyes %s\n", eyesClosed ? "closed" : "open");
      } else {
        break;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "posture plate peer: %s\n", e.what());
    return 1;
  }
  return 0;
}

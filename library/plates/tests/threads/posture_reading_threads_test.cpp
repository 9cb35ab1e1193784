// What the two threads that read the posture plate (alone, and coupled with the
// pressure plate) both ask before they start.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "plates/coupling_thread.h"
#include "plates/posture/tests/posture_peer_fixture.h"
#include "plates/posture_thread.h"
#include "plates/tests/threads/thread_test_support.h"

namespace vardbox {
namespace {

template <class Thread>
class PostureReadingThread : public testing::PosturePeerTest {
 protected:
  ~PostureReadingThread() override { Idle = true; }
  // Starts a recording of a second at 10 Hz, the posture plate alone.
  int32_t Record(Thread& thread) {
    thread.Frequency = 10;
    thread.DurationMs = 1000;
    if constexpr (requires { thread.UsePressurePlate; }) thread.UsePressurePlate = false;
    testing::BeginRecording();
    return thread.Start();
  }
};

struct ThreadName {
  template <class Thread>
  static std::string GetName(int) {
    return std::is_same_v<Thread, TAcqCouplage> ? "Coupling" : "Posture";
  }
};

using PostureThreads = ::testing::Types<TAcqPosturo, TAcqCouplage>;
TYPED_TEST_SUITE(PostureReadingThread, PostureThreads, ThreadName);

TYPED_TEST(PostureReadingThread, NeedsAnEnabledPlateWithAPort) {
  this->NoPort();
  TypeParam thread;
  EXPECT_EQ(this->Record(thread), kReadNotStarted);
  PosturePlate.Enabled = false;
  EXPECT_EQ(this->Record(thread), kReadNotEnabled);
}

}  // namespace
}  // namespace vardbox

// The one guard of the library's shared state (the current acquisition, the connected
// plate, the drawing state). The host calls the exports on its main thread, except
// VDReadDoraCG, which its live balance display calls from a reading thread while the
// main thread goes on drawing through the library.
#pragma once

#include <mutex>

namespace vardbox {

// Recursive: an export that pumps messages may see the host call another export that
// takes the guard on the same thread.
std::recursive_mutex& LibraryMutex();

// Held for the whole of an export that reads or changes the shared state.
class LibraryLock {
 public:
  LibraryLock() : lock_(LibraryMutex()) {}

 private:
  std::scoped_lock<std::recursive_mutex> lock_;
};

}  // namespace vardbox

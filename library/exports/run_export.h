// Runs an export's body under the library's guard and turns anything it throws into the
// export's failure code: nothing thrown inside the library reaches the host.
#pragma once

#include <utility>

#include "settings/library_lock.h"

namespace vardbox {

// The body's result, or `failure` when the body throws.
template <class Body>
auto RunExport(decltype(std::declval<Body&>()()) failure, Body&& body) noexcept {
  try {
    const LibraryLock lock;
    return body();
  } catch (...) {
    return failure;
  }
}

// For the exports that return nothing.
template <class Body>
void RunExport(Body&& body) noexcept {
  try {
    const LibraryLock lock;
    body();
  } catch (...) {
  }
}

}  // namespace vardbox

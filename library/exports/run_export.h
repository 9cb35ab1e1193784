// Runs an export's body and turns anything it throws into the export's failure code:
// nothing thrown inside the library reaches the host.
#pragma once

#include <utility>

namespace vardbox {

// The body's result, or `failure` when the body throws.
template <class Body>
auto RunExport(decltype(std::declval<Body&>()()) failure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

// For the exports that return nothing.
template <class Body>
void RunExport(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

}  // namespace vardbox

/*
 * Keeps one set of posture routines for the whole program; setting it replaces every routine at
 * once.
 */
#include "shell/posture_services.h"

namespace vard99 {

namespace {

PostureServices& Services() {
  static PostureServices services;
  return services;
}

}  // namespace

void SetPostureServices(PostureServices services) {
  Services() = std::move(services);
}

const PostureServices& CurrentPostureServices() {
  return Services();
}

}  // namespace vard99

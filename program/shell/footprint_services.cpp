/*
 * Keeps one set of routines in a function-local static, empty until set; setting replaces the
 * whole set, so a routine left out becomes empty again.
 */
#include "shell/footprint_services.h"

namespace vard99 {

namespace {

FootprintServices& Services() {
  static FootprintServices services;
  return services;
}

}  // namespace

void SetFootprintServices(FootprintServices services) {
  Services() = std::move(services);
}

const FootprintServices& CurrentFootprintServices() {
  return Services();
}

}  // namespace vard99

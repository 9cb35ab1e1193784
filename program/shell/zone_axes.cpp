/*
 * Holds the shared marker set, which callers change in place through the reference.
 */
#include "shell/zone_axes.h"

namespace vard99 {

TAxisSet& ZoneAxes() {
  static TAxisSet markers;
  return markers;
}

}  // namespace vard99

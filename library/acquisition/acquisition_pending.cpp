/*
 * Keeps one routine set alive, created empty on the first call.
 */
#include "acquisition/acquisition_pending.h"

namespace vardbox {

TAcquiPending& PendingRoutines() {
  static TAcquiPending routines;
  return routines;
}

}  // namespace vardbox

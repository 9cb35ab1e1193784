// Routines that the acquisition object calls and that other parts of the engine
// build: the walkway. Until a part installs its routine here the member is empty and
// each call site goes on without it, as told at the member.
// A part that builds its routine as a member of TAcqui replaces the call sites
// (search for the member's name) and removes the member.
#pragma once

#include <cstdint>
#include <functional>

#include "acquisition/acquisition_type.h"

namespace vardbox {

class TAcqui;

struct TAcquiPending {
  // A loaded walkway record: CurrentWalk takes a copy and computes its results.
  // Not yet built: the record loads as images only.
  std::function<void(TAcqui&)> LoadWalkway;
  // Records on the walkway plate in place of the live preview and ReadPlatForm
  // (type, idOut, noDialog, videoAllowed, weight): the new key or a negative code.
  // Not yet built: -1, as for a walkway whose configuration fails.
  std::function<int32_t(TAcqType, uint16_t*, bool, bool, float)> AcquireWithWalkway;
};

// The one set; tests may install routines and restore a saved copy.
TAcquiPending& PendingRoutines();

}  // namespace vardbox

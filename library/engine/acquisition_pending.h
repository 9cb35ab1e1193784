// Routines that the acquisition object calls and that other parts of the engine
// build: the dynamic trim, the walkway, the vertical centring
// and the clearing of the drawing area. Until a part installs its routine here the
// member is empty and each call site goes on without it, as told at the member.
// A part that builds its routine as a member of TAcqui replaces the call sites
// (search for the member's name) and removes the member.
#pragma once

#include <cstdint>
#include <functional>

namespace vardbox {

class TAcqui;

struct TAcquiPending {
  // Shortens a two-feet dynamic recording. Not yet built: a merge keeps every image.
  std::function<void(TAcqui&)> TrimDynamic;
  // A loaded walkway record: CurrentWalk takes a copy and computes its results.
  // Not yet built: the record loads as images only.
  std::function<void(TAcqui&)> LoadWalkway;
  // Centres the pressure images vertically (foot 0 both), setting ShiftY. Not yet
  // built: the images stay and the posture centre base gets no shift.
  std::function<void(TAcqui&, uint8_t foot)> CenterVertically;
  // Fills the current drawing window's rectangle with the background colour. Not yet
  // built: a failed channel load leaves the drawing as it was.
  std::function<void(TAcqui&)> ClearDrawArea;
};

// The one set; tests may install routines and restore a saved copy.
TAcquiPending& PendingRoutines();

}  // namespace vardbox

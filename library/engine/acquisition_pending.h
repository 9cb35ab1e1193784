// Routines that the acquisition object calls and that other parts of the engine
// build: the foot results, the sensor-ageing check and its log, the dynamic trim,
// the walkway and the display options. Until a part installs its routine here the
// member is empty and each call site goes on without it, as told at the member.
// A part that builds its routine as a member of TAcqui replaces the call sites
// (search for the member's name) and removes the member.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace vardbox {

class TAcqui;

struct TAcquiPending {
  // Foot results of every stored image. Not yet built: no result is computed.
  std::function<void(TAcqui&)> CalcResults;
  // Maximum images after the recorded ones. Not yet built: the room made for them
  // keeps what it holds (zeros when it was added).
  std::function<void(TAcqui&)> BuildMaxImages;
  // x and y of Centre, LeftCentre and RightCentre of the foot result of one image;
  // false when there is none. Not yet built: coupled frames carry zero centres.
  std::function<bool(const TAcqui&, int image, std::array<float, 6>& centres)> ResultCentres;
  // Sensor-ageing check of a coupled acquisition; `store` writes the ring and the log.
  // Not yet built: a coupled acquisition is not compensated at load.
  std::function<void(TAcqui&, bool store)> CheckSensorAgeing;
  // Counters and line of the coupled-acquisition log. Not yet built: nothing is written.
  std::function<void(TAcqui&, float xPodo, float yPodo, float xPost, float yPost)> WriteKelmoLog;
  // Shortens a two-feet dynamic recording. Not yet built: a merge keeps every image.
  std::function<void(TAcqui&)> TrimDynamic;
  // A loaded walkway record: CurrentWalk takes a copy and computes its results.
  // Not yet built: the record loads as images only.
  std::function<void(TAcqui&)> LoadWalkway;
  // Interpolation factor of the display options (0, 2, 4 or 8). Not yet built: 0,
  // the factor the library starts with.
  std::function<uint8_t()> InterpolationFactor;
};

// The one set; tests may install routines and restore a saved copy.
TAcquiPending& PendingRoutines();

}  // namespace vardbox

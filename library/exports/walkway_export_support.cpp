/*
 * Brings the shared walkway object onto a Data record; when the load fails the walkway object
 * stays as it was.
 */
#include "exports/walkway_export_support.h"

#include <memory>

#include "acquisition/current_acquisition.h"
#include "acquisition/walkway_acquisition.h"
#include "settings/library_state.h"

namespace vardbox {

int32_t LoadWalkOf(int32_t id) {
  const int32_t loaded = EnsureCurrentAcqui(id);
  if (loaded < 0) return loaded;
  if (!CurrentWalk) CurrentWalk = std::make_unique<TAcquiDR>();
  CurrentWalk->CopyFrom(*CurrentAcqui);
  CurrentWalk->EnsureResults();
  return 1;
}

}  // namespace vardbox

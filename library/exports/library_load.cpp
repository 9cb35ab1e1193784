// The one call that sets the library's state back to what it is at load.
#include "exports/library_load.h"

#include <memory>

#include "acquisition/acquisition.h"
#include "acquisition/damaged_rows.h"
#include "acquisition/measure_list.h"
#include "acquisition/walkway_acquisition.h"
#include "drawing/palette.h"
#include "exports/step_gain.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"

namespace vardbox {

void InitializeLoadState() {
  Palette.InitColors();
  ResetModuleState();
  StepGain = 0;
  CurrentAcqui = std::make_unique<TAcqui>();
  CurrentWalk.reset();
  ToolsView = TToolsView{};
  ForgetDamagedRows();
}

void ResetForNextStart() {
  ResetSettings();
  const int64_t owner = OwnerProcessId;
  InitializeLoadState();
  OwnerProcessId = owner;
}

}  // namespace vardbox

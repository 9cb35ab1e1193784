// VDReadTension: the walkway plate's offset and electrode levels read again.
#include <memory>

#include "acquisition/walkway_acquisition.h"
#include "exports/run_export.h"
#include "plates/connected_plate.h"
#include "platform/clock.h"
#include "vardbox.h"

namespace vardbox {
namespace {
// The walkway needs a moment between two requests.
constexpr uint32_t kSettleMs = 200;
}  // namespace
}  // namespace vardbox

VD_EXPORT int32_t VDReadTension() {
  return vardbox::RunExport(0, [&]() -> int32_t {
    using namespace vardbox;
    CurrentWalk.reset();
    CurrentWalk = std::make_unique<TAcquiDR>();
    platform::sleepMs(kSettleMs);
    return ConnectedPlate.ReadThresholds();
  });
}
